#pragma once
// Stand-in until the online services are built: records its calls.

#include <optional>
#include <vector>

#include "engine/Fields.h"
#include "shell/SceneSingleton.h"

/// Stand-in: the remote ad configuration, only the members the configuration fetch reads.
struct InsertAdInfo {
  int abtestOpen = 0;       ///< above 0: A/B-test mode
  int abtestGroupOpen = 0;  ///< above 0: new players are spread over the test groups
  /// per test group: seconds of play before the first interstitial of a run
  std::vector<int> abtestFirstAdGroup{180, 180, 180, 180, 180};
  ENGINE_FIELDS(InsertAdInfo, abtestOpen, abtestGroupOpen, abtestFirstAdGroup)
};

class InsertADMgr : public SceneSingleton<InsertADMgr> {
 public:
  // remote ad configuration
  bool CheckBoxAgain();  ///< a gift box offers a second opening for a video; false without a configuration
  /// The latest remote record; nullptr until the first fetch has succeeded.
  const InsertAdInfo* InsertAd() const { return insertAd_ ? &*insertAd_ : nullptr; }
  /// A fetched record arrives (the configuration fetch).
  void InsertAd(InsertAdInfo record);

 private:
  std::optional<InsertAdInfo> insertAd_;
};
