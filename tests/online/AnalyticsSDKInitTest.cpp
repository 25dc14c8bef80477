// Analytics events: names, parameter order and number texts, the A/B tag and
// the two timed events.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Attribution.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "online/AnalyticsSDKInit.h"
#include "shell/GameSettings.h"
#include "shell/PrefsConst.h"
#include "support/TestWorld.h"

namespace {

using Params = std::vector<engine::AttributionParameter>;

// Read afresh at each use, so an assertion sees the events sent up to that moment;
// Attribution::Reset empties the list between rows that share one test.
const std::vector<engine::AttributionEvent>& tracked() { return engine::Attribution::trackedEvents(); }

// One row is one call and the complete parameter list it must produce. The lists are compared as
// vectors, so a parameter that is missing, extra or out of place fails the row. The rows hold no
// "ABT" entry because they store no test group.
struct EventCase {
  const char* name;
  std::function<void()> send;
  Params expected;  ///< every callback parameter, "eventId" first

  // googletest finds this friend by argument lookup and prints a failing row by its name; the
  // std::function member has no readable form of its own.
  friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

// Plain tests use this fixture, while the table-driven test needs the one below, whose
// WithParamInterface supplies GetParam().
class AnalyticsTest : public TestWorld {};
class AnalyticsEventTest : public TestWorld, public ::testing::WithParamInterface<EventCase> {};

// The sign picks the event name: only a change above zero is "currency_get", so -250 and 0 both go
// out as "currency_cost". Money texts keep 15 significant digits: the double 0.1 + 0.2 is
// 0.30000000000000004 and is sent as 0.3. Exponent form already applies at 1e15 ("1E+15") and at
// 0.00001 ("1E-05"), while 0.0001 stays plain. Enum values travel by their names, empty texts are
// kept as parameters, and the room id 10000000003 exceeds 4294967295, so it needs 64 bits.
const EventCase kEventCases[] = {
    {"moneySpentIsACostWithItsWholeNumber",
     [] { AnalyticsSDKInit::TrackCurrencyChange(-250, 1234.5, "建造"); },
     {{"eventId", "currency_cost"},
      {"currencytype", "金钱"},
      {"change", "-250"},
      {"currencyleft", "1234.5"},
      {"method", "建造"}}},
    {"moneyKeeps15SignificantDigits",
     [] { AnalyticsSDKInit::TrackCurrencyChange(0.1 + 0.2, 123456789012345678.0, "daddy power"); },
     {{"eventId", "currency_get"},
      {"currencytype", "金钱"},
      {"change", "0.3"},
      {"currencyleft", "1.23456789012346E+17"},
      {"method", "daddy power"}}},
    {"largeMoneyInExponentForm",
     [] { AnalyticsSDKInit::TrackCurrencyChange(1.5e16, 1e15, "场景金币"); },
     {{"eventId", "currency_get"},
      {"currencytype", "金钱"},
      {"change", "1.5E+16"},
      {"currencyleft", "1E+15"},
      {"method", "场景金币"}}},
    {"smallMoneyInExponentForm",
     [] { AnalyticsSDKInit::TrackCurrencyChange(0.00001, 0.0001, ""); },
     {{"eventId", "currency_get"},
      {"currencytype", "金钱"},
      {"change", "1E-05"},
      {"currencyleft", "0.0001"},
      {"method", ""}}},
    {"noEnergyChangeIsACost",
     [] { AnalyticsSDKInit::TrackEnergyChange(0, 0, "主角升级重置"); },
     {{"eventId", "currency_cost"},
      {"currencytype", "能量"},
      {"change", "0"},
      {"currencyleft", "0"},
      {"method", "主角升级重置"}}},
    {"energyCollected",
     [] { AnalyticsSDKInit::TrackEnergyChange(12, -3, "收集能量"); },
     {{"eventId", "currency_get"},
      {"currencytype", "能量"},
      {"change", "12"},
      {"currencyleft", "-3"},
      {"method", "收集能量"}}},
    {"labByEnumName",
     [] { AnalyticsSDKInit::TrackLabUgrade(AnalyticsLabType::increase, 14, 3); },
     {{"eventId", "lab_upgrade"}, {"labtype", "increase"}, {"labID", "14"}, {"level", "3"}}},
    {"achievementTripled",
     [] { AnalyticsSDKInit::TrackGameAchieve(1301, AnalyticsRewardGotType::threetimes); },
     {{"eventId", "game_achieve"}, {"achieveID", "1301"}, {"rewardtype", "threetimes"}}},
    {"rouletteByVideo",
     [] { AnalyticsSDKInit::TrackRoulette(AnalyticsRouletteType::video, "7", 2, 1); },
     {{"eventId", "gt_roulette"}, {"drawtype", "video"}, {"rewardID", "7"}, {"reward_num", "2"}, {"reward_type", "1"}}},
    {"signInThroughAVideo",
     [] { AnalyticsSDKInit::TrackSignIn(7, 24, 1, 2); },
     {{"eventId", "sign_in"}, {"sign_day", "7"}, {"rewardID", "24"}, {"reward_num", "1"}, {"reward_type", "2"}}},
    {"videoClosedEarly",
     [] { AnalyticsSDKInit::TrackAdShowEnd(AnalyticsAdType::rv, "激励视频_升级", AnalyticsAdShowResult::interrupt); },
     {{"eventId", "gt_ad_show_end"}, {"ad_type", "rv"}, {"ad_position", "激励视频_升级"}, {"result", "interrupt"}}},
    {"interstitialWatched",
     [] { AnalyticsSDKInit::TrackAdShowEnd(AnalyticsAdType::inter, "", AnalyticsAdShowResult::success); },
     {{"eventId", "gt_ad_show_end"}, {"ad_type", "inter"}, {"ad_position", ""}, {"result", "success"}}},
    {"adButton",
     [] { AnalyticsSDKInit::TrackAdButtonClick(AnalyticsAdType::rv, "激励视频_宝箱"); },
     {{"eventId", "gt_ad_button_click"}, {"ad_type", "rv"}, {"ad_position", "激励视频_宝箱"}}},
    {"bannerClicked",
     [] { AnalyticsSDKInit::TrackAdClick(AnalyticsAdType::banner, "b"); },
     {{"eventId", "gt_ad_click"}, {"ad_type", "banner"}, {"ad_position", "b"}}},
    {"itemIdAsText",
     [] { AnalyticsSDKInit::TrackBuildItem("_1_00_301", 140); },
     {{"eventId", "build_item"}, {"itemID", "_1_00_301"}, {"material_num", "140"}}},
    {"roomIdBeyond32Bits",
     [] { AnalyticsSDKInit::TrackUpgradeRoom(std::int64_t{10000000003}, 2); },
     {{"eventId", "room_upgrade"}, {"roomID", "10000000003"}, {"level", "2"}}},
    {"questDone",
     [] { AnalyticsSDKInit::TrackGameTask("q101", 0); },
     {{"eventId", "game_task"}, {"type", "q101"}, {"order", "0"}}},
    {"guideStep",
     [] { AnalyticsSDKInit::TrackGameGuide("guild_id_3"); },
     {{"eventId", "game_guide"}, {"guideid", "guild_id_3"}}},
    {"emptyPopupTypeIsKept", [] { AnalyticsSDKInit::TrackPopup(""); }, {{"eventId", "popup_window"}, {"type", ""}}},
    {"ratingPostponed",
     [] { AnalyticsSDKInit::TrackEvalution(false); },
     {{"eventId", "gt_like_game"}, {"result", "nexttime"}}},
    {"ratingLiked", [] { AnalyticsSDKInit::TrackEvalution(true); }, {{"eventId", "gt_like_game"}, {"result", "like"}}},
};

}  // namespace

TEST_P(AnalyticsEventTest, SendsItsNameAndParametersInOrderAsTexts) {
  const EventCase& c = GetParam();
  c.send();
  // An ASSERT, since the next lines index the first event and must not run on an empty list; it
  // also catches a call that sends twice.
  ASSERT_EQ(tracked().size(), 1u);
  // The rows share one token from the settings, so the "eventId" parameter is what tells one event
  // from another.
  EXPECT_EQ(tracked()[0].eventToken(), GameSettings::Get().attribution.eventToken);
  EXPECT_EQ(tracked()[0].callbackParameters(), c.expected);
}

// The row name becomes part of the test's name, where googletest accepts only letters, digits and
// underscores and wants no duplicates; a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Events, AnalyticsEventTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The tag's number is the stored group plus one: 0 gives "ABT.group.1" and 4 gives "ABT.group.5".
// It sits between "eventId" and the event's own parameters.
TEST_F(AnalyticsTest, AnEventIsTaggedWithTheStoredTestGroupOnlyForGroups0To4) {
  struct Stored {
    const char* name;
    std::function<void()> store;
    const char* tag;  ///< nullptr: no "ABT"
  };
  // 5 and -1 lie just outside the accepted range on either side. The last row stores the text "2"
  // under the same key: a value not stored as an integer counts as no group, even though its
  // digits would be in range.
  const Stored cases[] = {
      {"none", [] {}, nullptr},
      {"group0", [] { engine::Prefs::SetInt(PrefsConst::PPConst_ABTestGroup, 0); }, "ABT.group.1"},
      {"group4", [] { engine::Prefs::SetInt(PrefsConst::PPConst_ABTestGroup, 4); }, "ABT.group.5"},
      {"group5", [] { engine::Prefs::SetInt(PrefsConst::PPConst_ABTestGroup, 5); }, nullptr},
      {"groupMinus1", [] { engine::Prefs::SetInt(PrefsConst::PPConst_ABTestGroup, -1); }, nullptr},
      {"storedAsText", [] { engine::Prefs::SetString(PrefsConst::PPConst_ABTestGroup, "2"); }, nullptr},
  };
  for (const Stored& c : cases) {
    // The rows share one test, so both stores are emptied first: a group left from the row before
    // would tag the "none" kind of row, and an older event would break the count of one.
    engine::Prefs::DeleteAll();
    engine::Attribution::Reset();
    c.store();
    AnalyticsSDKInit::TrackPlayerLevel(9);
    Params expected = {{"eventId", "player_level"}};
    // Inserted before "level" is added, because the comparison also checks the tag's position.
    if (c.tag != nullptr) expected.push_back({"ABT", c.tag});
    expected.push_back({"level", "9"});
    ASSERT_EQ(tracked().size(), 1u) << c.name;
    EXPECT_EQ(tracked()[0].callbackParameters(), expected) << c.name;
  }
}

// Both waits count from the component's start, not from each other. The checks fall at about 0.95,
// 1.05, 29.95 and 60.65 s of game time: login is due at 1, the online events at 30 and 60. Had the
// online timer begun after login, its second event would come at 61 and be absent from the final
// list.
TEST_F(AnalyticsTest, LoginComesOneSecondAfterStartAndOnlineTimeEvery30SecondsOfGameTime) {
  engine::CreateObject("AnalyticsSDKInit").AddComponent<AnalyticsSDKInit>();
  // Takes the first parameter's value as the name, relying on "eventId" leading the list; at(0)
  // throws if an event has no parameters.
  const auto names = [] {
    std::vector<std::string> out;
    for (const auto& event : tracked()) out.push_back(event.callbackParameters().at(0).value);
    return out;
  };
  // It starts in the first frame; its waits count from there.
  Step();
  RunFor(0.95);
  EXPECT_TRUE(tracked().empty()) << "login before 1 s";
  RunFor(0.1);
  EXPECT_EQ(names(), (std::vector<std::string>{"Login"}));

  // Changed only after login, so the login wait is measured at normal speed. From here the
  // durations are divided by 3, since RunFor does not count in scaled time: 28.9 / 3 s of running
  // gives 28.9 s of game time.
  engine::Time::SetTimeScale(3);  // game time runs three times as fast
  RunFor(28.9 / 3);
  EXPECT_EQ(names().size(), 1u) << "online time before 30 s of game time";
  RunFor(0.2 / 3);
  RunFor(30.5 / 3);
  EXPECT_EQ(names(), (std::vector<std::string>{"Login", "Event_GameRunTime", "Event_GameRunTime"}));
  // The second event says 30 as well, not 60: "time" is the length of the interval, not a running
  // total.
  EXPECT_EQ(tracked().back().callbackParameters(), (Params{{"eventId", "Event_GameRunTime"}, {"time", "30"}}));
}
