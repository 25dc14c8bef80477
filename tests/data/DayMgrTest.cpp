// The daily reset: refills at the first start of a new local date, the ad
// counts it hands on, and the first-day answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/DayMgr.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "online/AdMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/PrefsConst.h"
#include "support/TestWorld.h"

namespace {

using engine::Prefs;

// Unix times of local noon, UTC being the local zone in these tests.
constexpr std::int64_t kFeb5 = 1770292800;          // 2026-02-05 12:00
constexpr std::int64_t kFeb6 = kFeb5 + 86400;       // 2026-02-06
constexpr std::int64_t kMar5 = kFeb5 + 28 * 86400;  // 2026-03-05: the same day number a month later
constexpr std::int64_t kFeb5NextYear = kFeb5 + 365 * 86400;

/// The six allowances a new day refills, with their refilled values.
struct Allowance {
  const char* key;
  int refilled;
};
constexpr Allowance kAllowances[] = {
    {PrefsConst::PPConst_FreeStudent, 5}, {PrefsConst::PPConst_RemainingTimes, 20},
    {PrefsConst::PPConst_SignGet, 1},     {PrefsConst::PPConst_Turntable, 20},
    {PrefsConst::PPConst_Shop_Gold, 5},   {PrefsConst::PPConst_CurrInsertAdCount, 0},
};

/// What a start leaves for the rest of the run.
struct StartResult {
  bool isFirstDay = false;
  int currRewardAdCount = 0;  ///< the ad front's
  int preRewardAdCount = 0;   ///< the ad front's
};

class DayMgrTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    DayMgr::SetUtcOffsetForTest(0);
  }

  /// One start of the app at `unix`: the launcher adds the manager and runs the check; the app then quits.
  StartResult Start(std::int64_t unix) {
    clock().SetUnix(unix);
    engine::GameObject& launcher = engine::Scene::Get().CreateObject("GameLanch");
    DayMgr& day = LauncherOwned::Add<DayMgr>(launcher);
    AdMgr& ads = LauncherOwned::Add<AdMgr>(launcher);
    day.InitSpecialTimes();
    const StartResult result{day.IsFirstDay(), ads.CurrRewardAdCount(), ads.PreRewardAdCount()};
    engine::Scene::Get().Destroy(launcher);
    Step();
    return result;
  }

  /// Spends every allowance, as a day of play does.
  static void UseAllowances() {
    for (const Allowance& a : kAllowances) Prefs::SetInt(a.key, a.refilled == 0 ? 3 : 0);
  }

  static bool AllRefilled() {
    bool all = true;
    for (const Allowance& a : kAllowances) all = all && Prefs::GetInt(a.key, -99) == a.refilled;
    return all;
  }
};

TEST_F(DayMgrTest, FirstStartRefillsEverythingAndIsTheFirstDay) {
  const StartResult first = Start(kFeb5);
  for (const Allowance& a : kAllowances) EXPECT_EQ(Prefs::GetInt(a.key, -99), a.refilled) << a.key;
  EXPECT_TRUE(first.isFirstDay);
  EXPECT_EQ(first.currRewardAdCount, 0);
  EXPECT_EQ(first.preRewardAdCount, 0);
  EXPECT_EQ(Prefs::GetInt(PrefsConst::PPConst_CurrRewardAdCount, -99), 0);
  EXPECT_FALSE(Prefs::HasKey(PrefsConst::PPConst_PreRewardAdCount)) << "absent until the first new day";
  for (const char* untouched :
       {PrefsConst::PPConst_CurrDay, PrefsConst::PPConst_SelectIndex, PrefsConst::PPConst_SignGetCount})
    EXPECT_FALSE(Prefs::HasKey(untouched)) << untouched << " belongs to other features";
  EXPECT_EQ(Prefs::GetInt(PrefsConst::PPConst_PreDay, -99), 5);
  EXPECT_EQ(Prefs::GetInt(DayMgr::kPreDateKey, -99), 20260205);
  EXPECT_EQ(CountLogs(engine::LogType::Log, "第一次进入(广告)"), 1);
}

TEST_F(DayMgrTest, SecondStartOnTheSameDayKeepsWhatWasUsedAndIsStillTheFirstDay) {
  Start(kFeb5);
  UseAllowances();
  Prefs::SetInt(PrefsConst::PPConst_CurrRewardAdCount, 4);
  const StartResult again = Start(kFeb5 + 3 * 3600);
  for (const Allowance& a : kAllowances)
    EXPECT_EQ(Prefs::GetInt(a.key, -99), a.refilled == 0 ? 3 : 0) << a.key << " was refilled on the same day";
  EXPECT_TRUE(again.isFirstDay) << "no new day has come since the first start";
  EXPECT_EQ(again.currRewardAdCount, 4);
  EXPECT_EQ(again.preRewardAdCount, -1);
  EXPECT_EQ(CountLogs(engine::LogType::Log, "首日(广告)"), 1);
  EXPECT_EQ(CountLogs(engine::LogType::Log, "一天内复数次登录(广告)_4_-1"), 1);
}

TEST_F(DayMgrTest, NextDayMovesTheVideoCountAndEndsTheFirstDayForGood) {
  Start(kFeb5);
  UseAllowances();
  Prefs::SetInt(PrefsConst::PPConst_SignGet, 2);  // the developer sign-in button's state
  Prefs::SetInt(PrefsConst::PPConst_CurrRewardAdCount, 7);

  const StartResult next = Start(kFeb6);
  EXPECT_TRUE(AllRefilled());
  EXPECT_FALSE(Prefs::HasKey(PrefsConst::PPConst_SignGetCount)) << "a refill sets SignGet to 1 and nothing else";
  EXPECT_EQ(Prefs::GetInt(PrefsConst::PPConst_PreRewardAdCount, -99), 7);
  EXPECT_EQ(Prefs::GetInt(PrefsConst::PPConst_CurrRewardAdCount, -99), 0);
  EXPECT_FALSE(next.isFirstDay);
  EXPECT_EQ(next.currRewardAdCount, 0);
  EXPECT_EQ(next.preRewardAdCount, 7);
  EXPECT_EQ(CountLogs(engine::LogType::Log, "次日登录(广告)0_7"), 1);

  const StartResult later = Start(kFeb6 + 3600);
  EXPECT_FALSE(later.isFirstDay);
  EXPECT_EQ(later.preRewardAdCount, 7);
}

// Whether a start refills, by what the store holds from the start before.
struct RefillCase {
  const char* name;
  std::optional<int> preDay;   ///< "PreDay" of the start before
  std::optional<int> preDate;  ///< its local date; nullopt: a store from before that key
  std::int64_t now;
  int nowDate;  ///< the local date of `now`, yyyymmdd
  bool refills;
  const char* hint;  ///< what is probably wrong when the case fails
};

void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

class DayMgrRefillTest : public DayMgrTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(DayMgrRefillTest, RefillsOnlyOnANewLocalDate) {
  const RefillCase& c = GetParam();
  if (c.preDay) Prefs::SetInt(PrefsConst::PPConst_PreDay, *c.preDay);
  if (c.preDate) Prefs::SetInt(DayMgr::kPreDateKey, *c.preDate);
  UseAllowances();
  Start(c.now);
  EXPECT_EQ(AllRefilled(), c.refills) << c.hint;
  EXPECT_EQ(Prefs::GetInt(DayMgr::kPreDateKey, -99), c.nowDate) << "the date of this start is kept for the next one";
}

INSTANTIATE_TEST_SUITE_P(
    DayMgr, DayMgrRefillTest,
    ::testing::Values(RefillCase{"SameDate", 5, 20260205, kFeb5, 20260205, false, "the same date must not refill"},
                      RefillCase{"NextDay", 5, 20260205, kFeb6, 20260206, true, "the next date must refill"},
                      RefillCase{"SameDayNumberNextMonth", 5, 20260205, kMar5, 20260305, true,
                                 "the date is compared by day of the month alone"},
                      RefillCase{"SameDayNumberNextYear", 5, 20260205, kFeb5NextYear, 20270205, true,
                                 "the year is not compared"},
                      RefillCase{"OldStoreSameDayNumber", 5, std::nullopt, kMar5, 20260305, false,
                                 "without the date key the day of the month decides"},
                      RefillCase{"OldStoreOtherDayNumber", 4, std::nullopt, kFeb5, 20260205, true,
                                 "without the date key a different day of the month must refill"}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

TEST_F(DayMgrTest, TheDateIsTheLocalOne) {
  Start(kFeb5);                                                  // 12:00 UTC
  const std::int64_t lateEvening = kFeb5 + 11 * 3600 + 30 * 60;  // 23:30 UTC on the same date
  UseAllowances();
  DayMgr::SetUtcOffsetForTest(3600);  // an hour east of UTC that is already the next day
  Start(lateEvening);
  EXPECT_TRUE(AllRefilled()) << "the day must follow the local time zone, not UTC";
  EXPECT_EQ(Prefs::GetInt(DayMgr::kPreDateKey, -99), 20260206);
}

}  // namespace
