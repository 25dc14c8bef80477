#include "data/DayMgr.h"

#include <ctime>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "online/AdMgr.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"

REGISTER_COMPONENT(DayMgr)

namespace {

constexpr int kAbsent = -1;  ///< what "PreDay", kPreDateKey and "PreRewardAdCount" read as before their first write

// refills
constexpr int kFreeStudent = 5;
constexpr int kRemainingTimes = 20;
constexpr int kSignGet = 1;
constexpr int kTurntable = 20;
constexpr int kShopGold = 5;

std::optional<std::int32_t> gUtcOffset;  ///< seconds east of UTC; nullopt: the machine's zone

void ResetZone() { gUtcOffset.reset(); }

struct LocalDate {
  int year = 0;
  int month = 0;  ///< 1..12
  int day = 0;    ///< 1..31

  int Key() const { return year * 10000 + month * 100 + day; }
};

LocalDate Today() {
  const auto now = static_cast<std::time_t>(engine::Time::UnixNow());
  std::tm parts{};
  bool ok = false;
  if (gUtcOffset) {
    const std::time_t shifted = now + *gUtcOffset;
    ok = gmtime_r(&shifted, &parts) != nullptr;
  } else {
    ::tzset();  // localtime_r need not read TZ itself
    ok = localtime_r(&now, &parts) != nullptr;
  }
  if (!ok) {
    // Only a clock far outside the calendar gets here; UTC keeps the check going.
    engine::Log::Warning("DayMgr: no local date for " + engine::NumberText::Int(now) + ", taking UTC");
    gmtime_r(&now, &parts);
  }
  return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}

}  // namespace

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "DayMgr.Zone", &ResetZone)

void DayMgr::SetUtcOffsetForTest(std::optional<std::int32_t> seconds) { gUtcOffset = seconds; }

void DayMgr::InitSpecialTimes() {
  const LocalDate today = Today();
  const int pre = PrefsMgr::GetInt(PrefsConst::PPConst_PreDay, kAbsent);
  const int preDate = PrefsMgr::GetInt(kPreDateKey, kAbsent);
  // By the day of the month alone, a start on the same day number a month later would count as today.
  const bool sameDay = pre != kAbsent && (preDate != kAbsent ? preDate == today.Key() : pre == today.day);
  AdMgr& ads = AdMgr::Instance();

  if (!sameDay) {
    PrefsMgr::SetInt(PrefsConst::PPConst_FreeStudent, kFreeStudent);
    PrefsMgr::SetInt(PrefsConst::PPConst_RemainingTimes, kRemainingTimes);
    PrefsMgr::SetInt(PrefsConst::PPConst_SignGet, kSignGet);
    PrefsMgr::SetInt(PrefsConst::PPConst_Turntable, kTurntable);
    PrefsMgr::SetInt(PrefsConst::PPConst_Shop_Gold, kShopGold);
    PrefsMgr::SetInt(PrefsConst::PPConst_CurrInsertAdCount, 0);
    if (pre == kAbsent) {
      PrefsMgr::SetInt(PrefsConst::PPConst_CurrRewardAdCount, 0);
      ads.SetCurrRewardAdCount(0);
      ads.SetPreRewardAdCount(0);
      engine::Log::Info("第一次进入(广告)");
      isFirstDay_ = true;
    } else {
      const int watched = PrefsMgr::GetInt(PrefsConst::PPConst_CurrRewardAdCount, 0);
      PrefsMgr::SetInt(PrefsConst::PPConst_PreRewardAdCount, watched);
      PrefsMgr::SetInt(PrefsConst::PPConst_CurrRewardAdCount, 0);
      ads.SetCurrRewardAdCount(0);
      ads.SetPreRewardAdCount(watched);
      engine::Log::Info("次日登录(广告)0_" + engine::NumberText::Int(watched));
      isFirstDay_ = false;
    }
  } else {
    const int previous = PrefsMgr::GetInt(PrefsConst::PPConst_PreRewardAdCount, kAbsent);
    const int watched = PrefsMgr::GetInt(PrefsConst::PPConst_CurrRewardAdCount, 0);
    ads.SetCurrRewardAdCount(watched);
    ads.SetPreRewardAdCount(previous);
    if (previous == kAbsent) {  // no new day has come since the first start
      engine::Log::Info("首日(广告)");
      isFirstDay_ = true;
    }
    engine::Log::Info("一天内复数次登录(广告)_" + engine::NumberText::Int(watched) + "_" +
                      engine::NumberText::Int(previous));
  }

  PrefsMgr::SetInt(PrefsConst::PPConst_PreDay, today.day);
  PrefsMgr::SetInt(kPreDateKey, today.Key());
}
