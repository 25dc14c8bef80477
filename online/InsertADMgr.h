#pragma once
// When the game shows an interstitial. It holds the remote configuration
// (InsertAdInfo, fetched at start-up and every 300 s), picks the day's tier
// from it, counts play time and today's interstitials, and shows one through
// the ad wrapper when the player taps the main screen and one is due.
//
// Two modes, chosen by the record: normal (the tier by yesterday's rewarded
// videos, a start delay, a daily cap, no floor event pending, and on the
// install day only after FirstGo) and A/B test (a wait per test group, nothing
// else). Without a record there are no interstitials at all. Times are game
// seconds summed from the frame times.

#include <optional>

#include "online/InsertAdInfo.h"
#include "shell/SceneSingleton.h"

class InsertADMgr : public SceneSingleton<InsertADMgr> {
 public:
  static constexpr float kFetchIntervalSeconds = 300;  ///< between remote-configuration fetches
  static constexpr float kABTestShownCredit = 30;      ///< seconds an A/B interstitial takes off the wait

  /// Starts the first remote-configuration fetch, on this manager's object.
  void Init();
  void OnFrame() override;

  // the remote record
  /// The latest record; nullptr until the first fetch has brought one.
  const InsertAdInfo* InsertAd() const { return insertAd ? &*insertAd : nullptr; }
  /// Takes a fetched record: stores it, chooses the tier and reads back today's
  /// count. False when the record gave no tier list to choose from (none, or an
  /// empty one on the install day): it is stored, but no tier is chosen and
  /// the count is not read, and the fetch then assigns no test group.
  bool SetInsertAd(InsertAdInfo record);

  // player actions
  /// A tap on the main screen: shows an interstitial when one is due.
  void StartInsertAd();
  /// The free-gold special event was closed: while one is due, counts towards FirstGo.
  void CheckFirstDay();
  /// Any advert was dismissed: the A/B wait starts again.
  void ResetABTestTime() { abTestWaitTime_ = 0; }
  /// An interstitial at once (also a developer button).
  void ShowFullScreenVideoAd();

  // switches read by other features; false without a record
  bool CheckSystemOpen() const { return insertAd && insertAd->IsOpenSystem; }
  bool CheckBoxAgain() const { return insertAd && insertAd->isBoxAgain; }
  bool CheckInsertOpen() const { return insertAd && insertAd->IsOpen; }
  bool IsABTestOpen() const { return insertAd && insertAd->abtestOpen > 0; }
  bool IsABTestGroupOpen() const { return insertAd && insertAd->abtestGroupOpen > 0; }

  // reading the state (panels, tests)
  const InsertAdInfoItem* CurrItem() const { return currItem_ ? &*currItem_ : nullptr; }
  bool IsStarted() const { return isStarted_; }
  int CurrInsertAdCount() const { return currInsertAdCount_; }
  bool FirstGo() const { return firstGo_; }
  float ABTestWaitTime() const { return abTestWaitTime_; }

 private:
  /// False when there was no tier list to choose from.
  bool ChooseTier();
  /// The A/B threshold in seconds from `group` of `list`, with the built-in fallback.
  static float ABTestThreshold(const std::vector<int>& list, int group, int fallback);

  std::optional<InsertAdInfo> insertAd;
  bool IsFirstDay = false;     ///< the day tracker's flag when the last record arrived
  float currInsertADTime = 0;  ///< seconds since the last fetch was started
  int currInsertAdCount_ = 0;  ///< interstitials shown today in normal mode
  std::optional<InsertAdInfoItem> currItem_;
  bool isStarted_ = false;    ///< an interstitial is due (normal mode)
  int NoMoneyCount = 0;       ///< install-day closes of the free-gold event while one was due
  bool firstGo_ = false;      ///< install-day interstitials are released
  float CurrStartTime = 0;    ///< seconds played towards the next due interstitial
  float abTestWaitTime_ = 0;  ///< seconds waited towards the next A/B interstitial
  float ABTestAdCount = 0;    ///< interstitials shown in A/B mode in this run
};
