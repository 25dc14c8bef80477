#pragma once
// The remote ad and feature configuration the maker's server delivers, as JSON
// whose members are the field names below. It is outside input: a member that
// is missing, null or of the wrong type keeps its default, unknown members are
// ignored, and reading never throws. Tiers are judged where they are used
// (InsertADMgr): a malformed CountSection only fails to match.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Fields.h"

/// One tier of the normal interstitial mode.
struct InsertAdInfoItem {
  std::string CountSection;  ///< "a_b": yesterday's rewarded videos a..b inclusive; b 0 means 1000
  int StartTime = 0;         ///< minutes of play before an interstitial is due, and again after each one
  int CDTime = 0;            ///< not used
  int CountLimit = 0;        ///< interstitials per day in this tier
  int SpecialLimit = 0;      ///< not used
  ENGINE_FIELDS(InsertAdInfoItem, CountSection, StartTime, CDTime, CountLimit, SpecialLimit)
};

struct InsertAdInfo {
  static constexpr int kDefaultFirstAdSeconds = 180;  ///< A/B wait before the first interstitial
  static constexpr int kDefaultAdCDSeconds = 60;      ///< A/B wait between later ones

  // switches of other features
  bool IsOpen = false;           ///< normal-mode interstitials are enabled
  int QQGroup = 0;               ///< the player community's group number; 0 none
  bool IsOpenSystem = false;     ///< the main HUD's developer buttons and revenue readout
  bool isOpenTheKey = true;      ///< a tapped treasure box offers the key panel (false: a video at once)
  bool isBoxAgain = true;        ///< reward dialogs offer a second opening for a video
  int BoxCD = 300;               ///< seconds between wandering gift boxes, and a box's lifetime
  int InsertEventCD = 300;       ///< seconds between angel-investor bubbles
  int InsertEventRevenue = 300;  ///< not used

  // normal mode
  std::vector<InsertAdInfoItem> insertAdInfoItems;  ///< element 0 is the install-day tier

  // A/B-test mode
  int abtestOpen = 0;       ///< above 0: A/B-test mode
  int abtestGroupOpen = 0;  ///< above 0: new players are spread over the groups at random
  std::vector<int> abtestFirstAdGroup = std::vector<int>(5, kDefaultFirstAdSeconds);  ///< seconds, per group
  std::vector<int> abtestAdCDGroup = std::vector<int>(5, kDefaultAdCDSeconds);        ///< seconds, per group

  /// The record carried a tier list, perhaps an empty one (not part of the JSON).
  bool hasTierList = false;

  ENGINE_FIELDS(InsertAdInfo, IsOpen, QQGroup, IsOpenSystem, isOpenTheKey, isBoxAgain, BoxCD, InsertEventCD,
                InsertEventRevenue, insertAdInfoItems, abtestOpen, abtestGroupOpen, abtestFirstAdGroup, abtestAdCDGroup)

  /// Reads the server's answer. False, with the reason in `error` and `out`
  /// untouched, when the text is not a JSON object.
  static bool Read(std::string_view text, InsertAdInfo& out, std::string* error = nullptr);

  /// A tier list to choose from: read from a record, or filled in code.
  bool TierListGiven() const { return hasTierList || !insertAdInfoItems.empty(); }
};
