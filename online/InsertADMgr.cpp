/*
 * Decides when an interstitial ad may be shown. SetInsertAd takes in a remote record and picks a
 * tier from it; OnFrame fetches the record again at intervals and advances one of two clocks;
 * StartInsertAd uses up that clock when it is called. With the A/B test open, the waiting time is
 * compared with the group's threshold. Otherwise the tier's StartTime arms isStarted_, and its
 * CountLimit caps the number of ads.
 */
#include "online/InsertADMgr.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "online/AdMgr.h"
#include "online/AdNeighbours.h"
#include "online/AdSDKInit.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"

REGISTER_COMPONENT(InsertADMgr)

namespace {

constexpr int kOpenUpperBound = 1000;  ///< what an upper bound of 0 in a CountSection stands for

/// One whole int32 with optional blanks around it and an optional sign.
std::optional<int> ParseWhole(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but not a plus, so the plus is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters or an overflow reject the whole text: "12x" is not read as 12.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

struct CountRange {
  int low = 0;
  int high = 0;  ///< inclusive
};

/// "a_b" (further "_" parts are ignored); nullopt when it has no "_" or a or b is no whole number.
std::optional<CountRange> ParseCountSection(std::string_view section) {
  const std::size_t cut = section.find('_');
  if (cut == std::string_view::npos) return std::nullopt;
  std::string_view rest = section.substr(cut + 1);
  // With no second "_" the search gives npos and the whole rest is kept; "3_8_x" leaves "8".
  rest = rest.substr(0, rest.find('_'));
  const std::optional<int> low = ParseWhole(section.substr(0, cut));
  const std::optional<int> high = ParseWhole(rest);
  if (!low || !high) return std::nullopt;
  // "3_8" covers 3 to 8, and "5_0" covers 5 to 1000.
  return CountRange{*low, *high == 0 ? kOpenUpperBound : *high};
}

}  // namespace

void InsertADMgr::Init() { AdNeighbours::StartCheckInsert(*this); }

// the remote record

bool InsertADMgr::SetInsertAd(InsertAdInfo record) {
  // Must be set before ChooseTier, which branches on it. When ChooseTier fails, the new record is
  // already stored, but the earlier tier and ad count remain.
  IsFirstDay = AdNeighbours::IsFirstDay();
  insertAd = std::move(record);
  if (!ChooseTier()) return false;
  currInsertAdCount_ = PrefsMgr::GetInt(PrefsConst::PPConst_CurrInsertAdCount, 0);
  return true;
}

bool InsertADMgr::ChooseTier() {
  const std::vector<InsertAdInfoItem>& items = insertAd->insertAdInfoItems;
  if (IsFirstDay) {
    // The install-day tier is element 0; its CountSection is never read.
    if (items.empty()) return false;
    currItem_ = items.front();
    return true;
  }
  if (!insertAd->TierListGiven()) return false;
  const int yesterday = AdMgr::Instance().PreRewardAdCount();
  // Element 0 is the install-day tier, so the search starts at 1. The first match wins: with "0_3"
  // before "3_6", a count of 3 takes "0_3".
  for (std::size_t i = 1; i < items.size(); ++i) {
    const std::optional<CountRange> range = ParseCountSection(items[i].CountSection);
    if (!range) {
      engine::Log::Warning("InsertADMgr: tier " + std::to_string(i) + " has a malformed CountSection \"" +
                           items[i].CountSection + "\"; it matches nothing");
      continue;
    }
    if (range->low <= yesterday && yesterday <= range->high) {
      currItem_ = items[i];
      engine::Log::Info("获得挡位_" + items[i].CountSection);
      break;
    }
  }
  return true;  // no match keeps the tier chosen before
}

// every frame

void InsertADMgr::OnFrame() {
  const float dt = engine::Time::deltaTime();
  currInsertADTime += dt;
  if (currInsertADTime >= kFetchIntervalSeconds) {
    currInsertADTime = 0;
    AdNeighbours::StartCheckInsert(*this);
  }
  // While the test is open the tier clock below stands still; the fetch clock above runs in both
  // modes.
  if (IsABTestOpen()) {
    abTestWaitTime_ += dt;
    return;
  }
  // The tier clock runs only while no ad is armed. StartInsertAd disarms it, so the next ad needs
  // a full wait again: a StartTime of 2 arms after 120 seconds.
  if (isStarted_ || !CheckInsertOpen() || !currItem_ || currInsertAdCount_ >= currItem_->CountLimit) return;
  CurrStartTime += dt;
  if (CurrStartTime >= static_cast<float>(currItem_->StartTime) * 60.0f) {
    isStarted_ = true;
    CurrStartTime = 0;
  }
}

// player actions

void InsertADMgr::StartInsertAd() {
  if (IsABTestOpen()) {
    const int group = PrefsMgr::GetInt(PrefsConst::PPConst_ABTestGroup, 0);
    const float threshold =
        ABTestAdCount == 0 ? ABTestThreshold(insertAd->abtestFirstAdGroup, group, InsertAdInfo::kDefaultFirstAdSeconds)
                           : ABTestThreshold(insertAd->abtestAdCDGroup, group, InsertAdInfo::kDefaultAdCDSeconds);
    if (abTestWaitTime_ < threshold) return;
    // A fixed credit is taken off instead of clearing the clock, so waiting time beyond it counts
    // towards the next ad.
    abTestWaitTime_ = std::max(0.0f, abTestWaitTime_ - kABTestShownCredit);
    ABTestAdCount += 1;
    ShowFullScreenVideoAd();
    return;
  }
  // Returning here leaves isStarted_ set, so an ad held back by a floor event or by the
  // install-day condition stays due for a later call.
  if (!isStarted_ || !AdNeighbours::CurrentFloorHasNoEvent() || (IsFirstDay && !firstGo_)) return;
  isStarted_ = false;
  ++currInsertAdCount_;
  PrefsMgr::SetInt(PrefsConst::PPConst_CurrInsertAdCount, currInsertAdCount_);
  ShowFullScreenVideoAd();
}

float InsertADMgr::ABTestThreshold(const std::vector<int>& list, int group, int fallback) {
  // For a list of 60 and 90, group 1 gives 90 and group 5, being out of range, gives 60; the
  // fallback serves only an empty list.
  if (group >= 0 && static_cast<std::size_t>(group) < list.size()) return static_cast<float>(list[group]);
  return static_cast<float>(list.empty() ? fallback : list.front());
}

void InsertADMgr::CheckFirstDay() {
  if (!isStarted_) return;
  ++NoMoneyCount;
  // Opens the install-day condition in StartInsertAd once the counter reaches 5 with no rewarded
  // ad counted. Calls made while no ad is armed do not count.
  if (NoMoneyCount > 4 && AdMgr::Instance().CurrRewardAdCount() <= 0) firstGo_ = true;
}

void InsertADMgr::ShowFullScreenVideoAd() {
  if (AdSDKInit* ads = AdSDKInit::Instance.Get()) ads->ShowInterstitial();
}
