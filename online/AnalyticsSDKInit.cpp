/*
 * Turns game happenings into attribution events made of text parameters. The tracking methods name
 * an event and list its parameters; AnalyticsValue converts each one to text as the list is built,
 * and the list ends in TrackUniversalEvent, the one place that creates and sends an event. The
 * tracking methods are static and use no state of the component, which matters only for the two
 * timed routines started in OnStarted. The settings and the stored A/B group are read afresh for
 * each event.
 */
#include "online/AnalyticsSDKInit.h"

#include "engine/Attribution.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "shell/GameSettings.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"

REGISTER_COMPONENT(AnalyticsSDKInit)

namespace {

constexpr double kLoginDelaySeconds = 1;   ///< game time after start
constexpr double kOnlineTimeSeconds = 30;  ///< game time between online-time events
constexpr int kTestGroups = 5;             ///< groups 0..4 are tagged

// These overloads fix the texts that are sent, so renaming an enumerator must not change its
// string unless the reported value is meant to change. The switches have no default, which lets
// compilers warn about an enumerator without a case; a value outside the enumeration falls through
// to the empty text.
const char* Name(AnalyticsAdType value) {
  switch (value) {
    case AnalyticsAdType::rv:
      return "rv";
    case AnalyticsAdType::inter:
      return "inter";
    case AnalyticsAdType::banner:
      return "banner";
  }
  return "";
}

const char* Name(AnalyticsAdShowResult value) {
  switch (value) {
    case AnalyticsAdShowResult::interrupt:
      return "interrupt";
    case AnalyticsAdShowResult::success:
      return "success";
    case AnalyticsAdShowResult::failed:
      return "failed";
  }
  return "";
}

const char* Name(AnalyticsLabType value) {
  switch (value) {
    case AnalyticsLabType::superpower:
      return "superpower";
    case AnalyticsLabType::research:
      return "research";
    case AnalyticsLabType::increase:
      return "increase";
  }
  return "";
}

const char* Name(AnalyticsRewardGotType value) {
  switch (value) {
    case AnalyticsRewardGotType::direct:
      return "direct";
    case AnalyticsRewardGotType::threetimes:
      return "threetimes";
  }
  return "";
}

const char* Name(AnalyticsRouletteType value) {
  switch (value) {
    case AnalyticsRouletteType::free:
      return "free";
    case AnalyticsRouletteType::video:
      return "video";
  }
  return "";
}

// Zero counts as a cost: 50 gives currency_get, while 0 and -50 give currency_cost. An int
// argument converts to double exactly.
const char* CurrencyEvent(double change) { return change > 0 ? "currency_get" : "currency_cost"; }

}  // namespace

// --- values --------------------------------------------------------------------

AnalyticsValue::AnalyticsValue(int value) : text_(engine::NumberText::Int(value)) {}
// The value constructors are implicit on purpose of use: parameter lists such as {"level", level}
// rely on them to convert each value in place.
AnalyticsValue::AnalyticsValue(std::int64_t value) : text_(engine::NumberText::Int(value)) {}
AnalyticsValue::AnalyticsValue(double value) : text_(engine::NumberText::Double(value)) {}
// Takes the text by value and moves it, so a temporary string is not copied again.
AnalyticsValue::AnalyticsValue(std::string value) : text_(std::move(value)) {}
// Lets a literal convert in one step; through std::string it would need two user-defined
// conversions, which C++ does not chain. The null check is needed because building a std::string
// from a null pointer is undefined.
AnalyticsValue::AnalyticsValue(const char* value) : text_(value != nullptr ? value : "") {}
// Scoped enumerations do not convert to int, so each one needs its own constructor; a new
// enumeration needs both a Name overload and a constructor here.
AnalyticsValue::AnalyticsValue(AnalyticsAdType value) : text_(Name(value)) {}
AnalyticsValue::AnalyticsValue(AnalyticsAdShowResult value) : text_(Name(value)) {}
AnalyticsValue::AnalyticsValue(AnalyticsLabType value) : text_(Name(value)) {}
AnalyticsValue::AnalyticsValue(AnalyticsRewardGotType value) : text_(Name(value)) {}
AnalyticsValue::AnalyticsValue(AnalyticsRouletteType value) : text_(Name(value)) {}

// --- start ---------------------------------------------------------------------

void AnalyticsSDKInit::OnStarted() {
  // The two routines run independently, so the login wait does not shift the 30 s rhythm of the
  // other.
  StartRoutine(LoginAfterStart());
  StartRoutine(ReportOnlineTime());
}

engine::Routine AnalyticsSDKInit::LoginAfterStart() {
  co_await engine::WaitSeconds{kLoginDelaySeconds};
  TrackLogin();
}

engine::Routine AnalyticsSDKInit::ReportOnlineTime() {
  // The wait comes first, so nothing is sent at the start itself. Each event carries the length of
  // the interval, not a running total: 90 s of game time give three events with time 30.
  for (;;) {
    co_await engine::WaitSeconds{kOnlineTimeSeconds};
    TrackOnlineTime(static_cast<int>(kOnlineTimeSeconds));
  }
}

// --- sending -------------------------------------------------------------------

void AnalyticsSDKInit::TrackUniversalEvent(const std::string& eventId, const AnalyticsKeyValues& keyValues) {
  // All events share this token, so the eventId parameter is what tells them apart.
  engine::AttributionEvent event(GameSettings::Get().attribution.eventToken);
  event.AddCallbackParameter("eventId", eventId);
  // The key is checked first, so a player without a stored group sends no ABT parameter.
  if (engine::Prefs::HasKey(PrefsConst::PPConst_ABTestGroup)) {
    // A value stored as another type reads as -1: no group.
    const int group = PrefsMgr::GetInt(PrefsConst::PPConst_ABTestGroup, -1);
    // Stored groups count from 0 and sent ones from 1: group 0 is sent as ABT.group.1 and group 4
    // as ABT.group.5, while -1 or 5 adds nothing.
    if (group >= 0 && group < kTestGroups) {
      event.AddCallbackParameter("ABT", "ABT.group." + engine::NumberText::Int(group + 1));
    }
  }
  // The list is a vector, so parameters are added in the order written and a repeated key is
  // passed on twice, not merged.
  for (const auto& [key, value] : keyValues) event.AddCallbackParameter(key, value.text());
  engine::Attribution::TrackEvent(event);
}

// The empty list leaves only the event id and, where there is one, the group.
void AnalyticsSDKInit::TrackLogin() { TrackUniversalEvent("Login", {}); }

void AnalyticsSDKInit::TrackOnlineTime(int seconds) { TrackUniversalEvent("Event_GameRunTime", {{"time", seconds}}); }

// --- adverts -------------------------------------------------------------------

void AnalyticsSDKInit::TrackAdEvent(const std::string& eventName, AnalyticsAdType ad_type,
                                    const std::string& ad_position) {
  // An empty position is still sent as a parameter with an empty text.
  TrackUniversalEvent(eventName, {{"ad_type", ad_type}, {"ad_position", ad_position}});
}

void AnalyticsSDKInit::TrackAdButtonClick(AnalyticsAdType ad_type, const std::string& ad_position) {
  TrackAdEvent("gt_ad_button_click", ad_type, ad_position);
}

void AnalyticsSDKInit::TrackAdShow(AnalyticsAdType ad_type, const std::string& ad_position) {
  TrackAdEvent("gt_ad_show", ad_type, ad_position);
}

void AnalyticsSDKInit::TrackAdClick(AnalyticsAdType ad_type, const std::string& ad_position) {
  TrackAdEvent("gt_ad_click", ad_type, ad_position);
}

// Builds its own list because TrackAdEvent has no room for the result, which is sent as a word: an
// advert closed early goes out as interrupt.
void AnalyticsSDKInit::TrackAdShowEnd(AnalyticsAdType ad_type, const std::string& ad_position,
                                      AnalyticsAdShowResult result) {
  TrackUniversalEvent("gt_ad_show_end", {{"ad_type", ad_type}, {"ad_position", ad_position}, {"result", result}});
}

// --- progress ------------------------------------------------------------------

void AnalyticsSDKInit::TrackGameGuide(const std::string& guideid) {
  TrackUniversalEvent("game_guide", {{"guideid", guideid}});
}

void AnalyticsSDKInit::TrackPlayerLevel(int level) { TrackUniversalEvent("player_level", {{"level", level}}); }

// Ids are taken as AnalyticsValue, so callers can pass a number or a text; 12 and "12" are sent
// alike.
void AnalyticsSDKInit::TrackBuildItem(const AnalyticsValue& itemID, int material_num) {
  TrackUniversalEvent("build_item", {{"itemID", itemID}, {"material_num", material_num}});
}

void AnalyticsSDKInit::TrackBuildRoom(const AnalyticsValue& roomID, int material_num) {
  TrackUniversalEvent("build_room", {{"roomID", roomID}, {"material_num", material_num}});
}

void AnalyticsSDKInit::TrackUpgradeItem(const AnalyticsValue& itemID, int level) {
  TrackUniversalEvent("item_upgrade", {{"itemID", itemID}, {"level", level}});
}

void AnalyticsSDKInit::TrackUpgradeRoom(const AnalyticsValue& roomID, int level) {
  TrackUniversalEvent("room_upgrade", {{"roomID", roomID}, {"level", level}});
}

void AnalyticsSDKInit::TrackFloorUnlock(int floor_num) {
  TrackUniversalEvent("floor_unlock", {{"floor_num", floor_num}});
}

// Mixes the three kinds of value: the lab type goes out by name, the id in whichever form the
// caller gave, the level in decimal. For example: research, 7, 3.
void AnalyticsSDKInit::TrackLabUgrade(AnalyticsLabType labtype, const AnalyticsValue& labID, int level) {
  TrackUniversalEvent("lab_upgrade", {{"labtype", labtype}, {"labID", labID}, {"level", level}});
}

void AnalyticsSDKInit::TrackGameTask(const AnalyticsValue& type, int order) {
  TrackUniversalEvent("game_task", {{"type", type}, {"order", order}});
}

// --- currencies ----------------------------------------------------------------

void AnalyticsSDKInit::TrackCurrencyChange(double change, double currencyleft, const std::string& method) {
  // The change keeps its sign, so spending 50 is sent as currency_cost with -50. The event name
  // and the sign both follow from the one argument.
  TrackUniversalEvent(CurrencyEvent(change), {{"currencytype", "金钱"},
                                              {"change", change},
                                              {"currencyleft", currencyleft},
                                              {"method", method}});
}

// Uses the same event names as money, so only currencytype separates the two. The amounts stay int
// and are written in decimal, without the floating-point form.
void AnalyticsSDKInit::TrackEnergyChange(int change, int currencyleft, const std::string& method) {
  TrackUniversalEvent(CurrencyEvent(change), {{"currencytype", "能量"},
                                              {"change", change},
                                              {"currencyleft", currencyleft},
                                              {"method", method}});
}

// --- rewards -------------------------------------------------------------------

void AnalyticsSDKInit::TrackGameAchieve(const AnalyticsValue& achieveID, AnalyticsRewardGotType rewardtype) {
  // The reward type is sent as direct or threetimes, not as its number.
  TrackUniversalEvent("game_achieve", {{"achieveID", achieveID}, {"rewardtype", rewardtype}});
}

// The draw type is an enumeration and goes out as free or video, while reward_type is a plain int
// and goes out as a number.
void AnalyticsSDKInit::TrackRoulette(AnalyticsRouletteType drawtype, const AnalyticsValue& rewardID, int reward_num,
                                     int reward_type) {
  TrackUniversalEvent("gt_roulette", {{"drawtype", drawtype},
                                      {"rewardID", rewardID},
                                      {"reward_num", reward_num},
                                      {"reward_type", reward_type}});
}

// The day is sent as given, with no range check here.
void AnalyticsSDKInit::TrackSignIn(int sign_day, const AnalyticsValue& rewardID, int reward_num, int reward_type) {
  TrackUniversalEvent("sign_in", {{"sign_day", sign_day},
                                  {"rewardID", rewardID},
                                  {"reward_num", reward_num},
                                  {"reward_type", reward_type}});
}

// --- panels --------------------------------------------------------------------

void AnalyticsSDKInit::TrackPopup(const std::string& type) { TrackUniversalEvent("popup_window", {{"type", type}}); }

// Sends a word for the bool; false means nexttime, not a dislike.
void AnalyticsSDKInit::TrackEvalution(bool like) {
  TrackUniversalEvent("gt_like_game", {{"result", like ? "like" : "nexttime"}});
}
