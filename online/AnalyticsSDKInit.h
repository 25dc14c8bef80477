#pragma once
// The game's analytics events, sent through the attribution service with the
// one event token of the settings. Every event carries, in this order,
// "eventId" (its name), "ABT" ("ABT.group.<g + 1>", only while the stored A/B
// group g is 0 to 4) and its own parameters as texts: integers in decimal,
// enumerations by name, money in the general form of 15 significant digits
// (engine::NumberText::Double). Fire and forget: the game never waits or learns
// of a failure.
//
// A component of the start scene, kept across scene loads; a second copy
// destroys its own object. From its start it sends "Login" after 1 s and
// "Event_GameRunTime" every 30 s, both in game time.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "shell/SceneSingletonNoAutoCreate.h"

// enumerations sent by name
enum class AnalyticsAdType : std::uint8_t { rv = 0, inter = 1, banner = 2 };
enum class AnalyticsAdShowResult : std::uint8_t { interrupt = 0, success = 1, failed = 2 };
enum class AnalyticsLabType : std::uint8_t { superpower = 0, research = 1, increase = 2 };
enum class AnalyticsRewardGotType : std::uint8_t { direct = 0, threetimes = 1 };
enum class AnalyticsRouletteType : std::uint8_t { free = 0, video = 1 };

/// A parameter value in its sent text form.
class AnalyticsValue {
 public:
  AnalyticsValue(int value);
  AnalyticsValue(std::int64_t value);
  AnalyticsValue(double value);  ///< general form, up to 15 significant digits
  AnalyticsValue(std::string value);
  AnalyticsValue(const char* value);  ///< nullptr is the empty text
  AnalyticsValue(AnalyticsAdType value);
  AnalyticsValue(AnalyticsAdShowResult value);
  AnalyticsValue(AnalyticsLabType value);
  AnalyticsValue(AnalyticsRewardGotType value);
  AnalyticsValue(AnalyticsRouletteType value);

  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

using AnalyticsKeyValues = std::vector<std::pair<std::string, AnalyticsValue>>;

class AnalyticsSDKInit : public SceneSingletonNoAutoCreate<AnalyticsSDKInit> {
 public:
  void OnStarted() override;

  // sending
  /// Sends one event: "eventId", the A/B group when there is one, then `keyValues` in order.
  static void TrackUniversalEvent(const std::string& eventId, const AnalyticsKeyValues& keyValues);

  // timed (this class)
  static void TrackLogin();                  ///< "Login"
  static void TrackOnlineTime(int seconds);  ///< "Event_GameRunTime": "time"

  // adverts
  /// The shared form of the three ad events below: "ad_type", "ad_position".
  static void TrackAdEvent(const std::string& eventName, AnalyticsAdType ad_type, const std::string& ad_position);
  static void TrackAdButtonClick(AnalyticsAdType ad_type, const std::string& ad_position);  ///< "gt_ad_button_click"
  static void TrackAdShow(AnalyticsAdType ad_type, const std::string& ad_position);         ///< "gt_ad_show"
  static void TrackAdClick(AnalyticsAdType ad_type, const std::string& ad_position);        ///< "gt_ad_click"
  /// "gt_ad_show_end": "ad_type", "ad_position", "result"
  static void TrackAdShowEnd(AnalyticsAdType ad_type, const std::string& ad_position, AnalyticsAdShowResult result);

  // progress
  static void TrackGameGuide(const std::string& guideid);  ///< "game_guide": "guideid"
  static void TrackPlayerLevel(int level);                 ///< "player_level": the new level
  /// "build_item": an item other than a classroom built, with the cubes it needed
  static void TrackBuildItem(const AnalyticsValue& itemID, int material_num);
  static void TrackBuildRoom(const AnalyticsValue& roomID, int material_num);  ///< "build_room": a classroom built
  static void TrackUpgradeItem(const AnalyticsValue& itemID, int level);       ///< "item_upgrade": the new level
  static void TrackUpgradeRoom(const AnalyticsValue& roomID, int level);       ///< "room_upgrade": the new level
  static void TrackFloorUnlock(int floor_num);                                 ///< "floor_unlock"
  /// "lab_upgrade": "labtype", "labID", "level" (the new level)
  static void TrackLabUgrade(AnalyticsLabType labtype, const AnalyticsValue& labID, int level);
  static void TrackGameTask(const AnalyticsValue& type, int order);  ///< "game_task": the quest's uid and 0

  // currencies: "currency_get" when change > 0, else "currency_cost"
  /// Money ("金钱"): the change, the money after it and the reason
  static void TrackCurrencyChange(double change, double currencyleft, const std::string& method);
  /// Energy ("能量"): the change, the energy after it and the reason
  static void TrackEnergyChange(int change, int currencyleft, const std::string& method);

  // rewards
  static void TrackGameAchieve(const AnalyticsValue& achieveID, AnalyticsRewardGotType rewardtype);  ///< "game_achieve"
  /// "gt_roulette": a turntable prize won
  static void TrackRoulette(AnalyticsRouletteType drawtype, const AnalyticsValue& rewardID, int reward_num,
                            int reward_type);
  /// "sign_in": day 1-7, the day's reward id and count, 1 plain claim or 2 through a video
  static void TrackSignIn(int sign_day, const AnalyticsValue& rewardID, int reward_num, int reward_type);

  // panels
  static void TrackPopup(const std::string& type);  ///< "popup_window": a feature panel opened (a PopupWindowName)
  static void TrackEvalution(bool like);            ///< "gt_like_game": "result" "like" or "nexttime"

 private:
  static engine::Routine LoginAfterStart();
  static engine::Routine ReportOnlineTime();
};
