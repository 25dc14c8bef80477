// The interstitial scheduler and the remote record it holds: reading the
// record as outside input, choosing the tier, the A/B waits with their
// fallbacks, and the normal mode's due-timer, floor events, cap and install day.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AdWorld.h"
#include "online/InsertAdInfo.h"
#include "shell/PrefsMgr.h"

namespace {

// Element 0 has a section without bounds and serves the install day; later days search the others
// by yesterday's videos. Neighbouring ranges share a bound, so 5 fits both "0_5" and "5_10" and
// the order of the list decides.
constexpr const char* kExample =
    R"({"IsOpen":true,"insertAdInfoItems":[{"CountSection":"0","StartTime":6,"CountLimit":5},)"
    R"({"CountSection":"0_5","StartTime":5,"CountLimit":5},{"CountSection":"5_10","StartTime":10,"CountLimit":3},)"
    R"({"CountSection":"10_0","StartTime":15,"CountLimit":2}]})";

/// A record of tiers with these sections, element 0 first.
std::string Tiers(const std::vector<std::string>& sections) {
  // StartTime and CountLimit are the same in each tier because only the section is under test.
  // Sections go into the JSON unescaped, so they must not contain quotes or backslashes.
  std::string json = R"({"IsOpen":true,"insertAdInfoItems":[)";
  for (std::size_t i = 0; i < sections.size(); ++i)
    json += (i ? "," : "") + std::string(R"({"CountSection":")") + sections[i] + R"(","StartTime":1,"CountLimit":2})";
  return json + "]}";
}

// Gives the tests short ways to hand a record to the scheduler and to see which tier it chose.
class SchedulerTest : public AdWorld {
 protected:
  InsertADMgr& scheduler() { return InsertADMgr::Instance(); }

  /// The fetched record as the fetch hands it over; its result.
  bool Take(const std::string& json) {
    // A record that cannot be read fails the test but does not stop it. The scheduler's own result
    // is returned, since a readable record can still be turned down for its tiers.
    InsertAdInfo info;
    EXPECT_TRUE(InsertAdInfo::Read(json, info)) << json;
    return scheduler().SetInsertAd(std::move(info));
  }

  std::string Tier() {
    // The scheduler has no current item until a tier is chosen; "(none)" lets the tables state
    // that case as plain text.
    const InsertAdInfoItem* item = scheduler().CurrItem();
    return item != nullptr ? item->CountSection : "(none)";
  }
};

// --- the tier ----------------------------------------------------------------

struct TierCase {
  // Serves three times: it describes the case, is printed on failure through operator<<, and
  // becomes the test's name once its punctuation is replaced.
  const char* name;
  std::string json;
  bool firstDay;
  int yesterday;  ///< rewarded videos of the day before
  const char* tier;
  bool taken;    ///< SetInsertAd's result: the count is read back and the fetch may assign the group
  int warnings;  ///< malformed tiers logged
};

// Without this GoogleTest would print a failing parameter as raw bytes.
std::ostream& operator<<(std::ostream& os, const TierCase& c) { return os << c.name; }

// On later days element 0 is passed over without a warning, so a list such as "0", "5", "0_10"
// logs one malformed tier, not two. The last two rows differ only in the day: an empty list is
// refused on the install day, which needs element 0, but taken later, when finding no match is an
// ordinary outcome.
const TierCase kTiers[] = {
    {"7 picks 5_10", kExample, false, 7, "5_10", true, 0},
    {"5 picks the first match 0_5", kExample, false, 5, "0_5", true, 0},
    {"1500 matches none", kExample, false, 1500, "(none)", true, 0},
    {"an upper bound of 0 stands for 1000", kExample, false, 1000, "10_0", true, 0},
    {"install day takes element 0 unread", Tiers({"garbage", "0_5"}), true, 3, "garbage", true, 0},
    {"a section without _ matches nothing", Tiers({"0", "5", "0_10"}), false, 5, "0_10", true, 1},
    {"non-integer parts match nothing", Tiers({"0", "a_5", "1_b", "1.5_9", "_", "", "0_10"}), false, 3, "0_10", true,
     5},
    {"a bound beyond int32 matches nothing", Tiers({"0", "0_99999999999", "0_10"}), false, 3, "0_10", true, 1},
    {"a tier that is no object matches nothing", R"({"insertAdInfoItems":["0",5,{"CountSection":"0_10"}]})", false, 3,
     "0_10", true, 1},
    {"no tier list", R"({"IsOpen":true})", false, 3, "(none)", false, 0},
    {"a tier list that is no list", R"({"insertAdInfoItems":"0_5"})", false, 3, "(none)", false, 0},
    {"an empty list on the install day", R"({"insertAdInfoItems":[]})", true, 3, "(none)", false, 0},
    {"an empty list on a later day", R"({"insertAdInfoItems":[]})", false, 3, "(none)", true, 0},
};

class TierTest : public SchedulerTest, public ::testing::WithParamInterface<TierCase> {};

// The day, yesterday's videos and the stored count are all set before Take, because SetInsertAd
// chooses the tier and reads the count back during that call. The stored 2 tells the outcomes
// apart: a record that is not taken leaves the count at 0.
TEST_P(TierTest, ChoosesTheFirstMatchingTierAndSkipsMalformedOnes) {
  const TierCase& c = GetParam();
  StartOnDay(c.firstDay);
  AdMgr::Instance().SetPreRewardAdCount(c.yesterday);
  PrefsMgr::SetInt("CurrInsertAdCount", 2);

  EXPECT_EQ(Take(c.json), c.taken);
  EXPECT_EQ(Tier(), c.tier);
  EXPECT_NE(scheduler().InsertAd(), nullptr) << "the record is stored either way";
  EXPECT_EQ(scheduler().CurrInsertAdCount(), c.taken ? 2 : 0) << "today's count is read back only when taken";
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "malformed CountSection"), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(Tiers, TierTest, ::testing::ValuesIn(kTiers), [](const auto& info) {
  // GoogleTest allows only letters, digits and underscores in these names, so "7 picks 5_10"
  // becomes "7_picks_5_10". Names must still differ after the replacement. The cast is needed
  // because std::isalnum is undefined for negative char values.
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

// 7 videos choose "5_10"; 1500 fit no range. The second record is still taken, but finding no
// match does not clear the earlier choice, whereas a first record without a match leaves no tier
// at all.
TEST_F(SchedulerTest, ARecordWhoseTiersMatchNothingKeepsTheTierChosenBefore) {
  AdMgr::Instance().SetPreRewardAdCount(7);
  Take(kExample);
  AdMgr::Instance().SetPreRewardAdCount(1500);
  EXPECT_TRUE(Take(kExample));
  EXPECT_EQ(Tier(), "5_10");
}

// --- reading the record ------------------------------------------------------

TEST_F(SchedulerTest, UnreadableAnswersAreRefusedAndMistypedMembersKeepTheirDefaults) {
  // "[1,2]", "null" and "42" are valid JSON but not objects, and they are refused like broken
  // text. BoxCD starts at 7, not its default 300, so both a reset and a partial read would be
  // noticed.
  for (const char* text : {"", "not json", "[1,2]", "null", "42", R"({"IsOpen":)"}) {
    InsertAdInfo info;
    info.BoxCD = 7;
    std::string error;
    EXPECT_FALSE(InsertAdInfo::Read(text, info, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(info.BoxCD, 7) << "an unread answer leaves the record as it was: " << text;
  }

  // One wrong member must not cost the others: InsertEventCD is read although the members before
  // it are mistyped. In a list the wrong element becomes 0, so 90 stays at index 1 and groups keep
  // pointing at their own element; a value that is no list at all leaves the default list.
  InsertAdInfo info;
  ASSERT_TRUE(InsertAdInfo::Read(
      R"({"IsOpen":"yes","BoxCD":"x","QQGroup":12.5,"isBoxAgain":null,"InsertEventCD":120,"Unknown":[1],)"
      R"("abtestFirstAdGroup":["a",90],"abtestAdCDGroup":{}})",
      info));
  EXPECT_FALSE(info.IsOpen);
  EXPECT_EQ(info.BoxCD, 300);
  EXPECT_EQ(info.QQGroup, 0);
  EXPECT_TRUE(info.isBoxAgain);
  EXPECT_EQ(info.InsertEventCD, 120);
  EXPECT_EQ(info.abtestFirstAdGroup, (std::vector<int>{0, 90})) << "a mistyped element keeps its place";
  EXPECT_EQ(info.abtestAdCDGroup, std::vector<int>(5, 60));
  EXPECT_FALSE(info.hasTierList);
}

// --- A/B-test mode -------------------------------------------------------------

struct ABCase {
  // Each row gives the lists and the group, and the wait in seconds that must result from them.
  const char* name;
  std::string json;          ///< abtestOpen is added
  std::optional<int> group;  ///< "ABTEST_GROUP"; nullopt: absent
  bool afterAnInterstitial;  ///< the spacing instead of the first wait (the first wait is 0 then)
  float threshold;           ///< seconds
};

std::ostream& operator<<(std::ostream& os, const ABCase& c) { return os << c.name; }

// The group is an index into the list. One outside it, negative or too large, uses element 0, and
// an empty list has a fixed wait instead: 180 s for the first interstitial, 60 s for the spacing.
const ABCase kABCases[] = {
    {"default lists, group 2: 180 s", "", 2, false, 180},
    {"group 2 takes its element", R"("abtestFirstAdGroup":[100,110,120,130,140])", 2, false, 120},
    {"group 7 of five takes element 0", R"("abtestFirstAdGroup":[100,110,120,130,140])", 7, false, 100},
    {"a negative group takes element 0", R"("abtestFirstAdGroup":[100,110,120])", -1, false, 100},
    {"no group stored is group 0", R"("abtestFirstAdGroup":[100,110,120])", std::nullopt, false, 100},
    {"an empty first list falls back to 180 s", R"("abtestFirstAdGroup":[])", 1, false, 180},
    {"the spacing of group 1", R"("abtestFirstAdGroup":[0,0],"abtestAdCDGroup":[40,50])", 1, true, 50},
    {"an empty spacing list falls back to 60 s", R"("abtestFirstAdGroup":[0,0],"abtestAdCDGroup":[])", 1, true, 60},
};

class ABTest : public SchedulerTest, public ::testing::WithParamInterface<ABCase> {};

// An interstitial shown in A/B mode takes 30 s off the wait; nothing else of
// the normal mode applies, not even a pending floor event or a missing tier.
TEST_P(ABTest, ATapShowsOnlyOnceTheGroupsWaitHasPassed) {
  const ABCase& c = GetParam();
  if (c.group) PrefsMgr::SetInt("ABTEST_GROUP", *c.group);
  SetFloorEvent(true);
  // Only abtestOpen and the row's lists are sent. Without a tier list the record is not taken, so
  // the result of Take is ignored here; the A/B waits must work all the same.
  Take("{\"abtestOpen\":1" + (c.json.empty() ? "" : "," + c.json) + "}");
  if (c.afterAnInterstitial) {
    // Rows that test the spacing have a first wait of 0, so this tap shows an interstitial at once
    // and the spacing applies from here on.
    scheduler().StartInsertAd();  // the first wait of 0 has passed
    ASSERT_EQ(scheduler().ABTestWaitTime(), 0.0f);
  }

  // Taps 0.1 s before and 0.1 s after the threshold. A refused tap must leave the waited time
  // exactly as it was; a successful one lowers it by 30 s, so with a spacing of 50 s about 50.1
  // becomes 20.1.
  RunFor(c.threshold - 0.1);
  float waited = scheduler().ABTestWaitTime();
  scheduler().StartInsertAd();
  EXPECT_EQ(scheduler().ABTestWaitTime(), waited) << "shown before the wait";
  RunFor(0.2);
  waited = scheduler().ABTestWaitTime();
  scheduler().StartInsertAd();
  EXPECT_FLOAT_EQ(scheduler().ABTestWaitTime(), std::max(0.0f, waited - 30)) << "not shown after the wait";
}

INSTANTIATE_TEST_SUITE_P(Groups, ABTest, ::testing::ValuesIn(kABCases), [](const auto& info) {
  std::string name = info.param.name;
  std::replace_if(
      name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

// --- normal mode -------------------------------------------------------------

TEST_F(SchedulerTest, DueAfterTheStartTimeHeldByAFloorEventAndCappedForTheDayAcrossARestart) {
  AdMgr::Instance().SetPreRewardAdCount(3);
  // These two minutes pass before any record is there and must not count towards the start time;
  // the checks around 60 s after Take depend on that.
  RunFor(120);
  scheduler().StartInsertAd();
  EXPECT_FALSE(scheduler().IsStarted()) << "no record, no interstitials";

  const std::string record = R"({"IsOpen":true,"insertAdInfoItems":[{"CountSection":"0","StartTime":6,"CountLimit":5},)"
                             R"({"CountSection":"0_5","StartTime":1,"CountLimit":2}]})";
  Take(record);
  RunFor(60 - 0.1);
  EXPECT_FALSE(scheduler().IsStarted());
  RunFor(0.2);
  ASSERT_TRUE(scheduler().IsStarted()) << "due a minute into the tier";

  SetFloorEvent(true);
  scheduler().StartInsertAd();
  EXPECT_TRUE(scheduler().IsStarted()) << "held while the floor has an event";
  SetFloorEvent(false);
  // The tap refused during the floor event left the interstitial due, so this one succeeds without
  // a new wait and stores the count.
  scheduler().StartInsertAd();
  EXPECT_FALSE(scheduler().IsStarted());
  EXPECT_EQ(PrefsMgr::GetInt("CurrInsertAdCount", 0), 1);

  RunFor(60 + 0.1);
  scheduler().StartInsertAd();
  EXPECT_EQ(scheduler().CurrInsertAdCount(), 2) << "the start time is also the spacing";
  // Three times the tier's start time, so the timer would have become due again if the cap did not
  // hold it.
  RunFor(180);
  EXPECT_FALSE(scheduler().IsStarted()) << "the day's cap of 2 stops the timer";

  // The stored count of 2 already equals the cap, so taking the same record again must not allow
  // more interstitials that day.
  Take(record);  // the next start of the same day reads the count back
  RunFor(180);
  EXPECT_FALSE(scheduler().IsStarted());
}

// The parameter is the number of videos watched today. The same steps run with 0 and 1, and only 0
// may end with an interstitial.
class InstallDayTest : public SchedulerTest, public ::testing::WithParamInterface<int> {};

// On the install day interstitials start only after the fifth close of the
// free-gold offer while one was due, and never once a video was watched today.
TEST_P(InstallDayTest, InterstitialsWaitForTheFifthCloseOfTheFreeGoldOfferWhileDue) {
  const int watchedToday = GetParam();
  StartOnDay(true);
  AdMgr::Instance().SetCurrRewardAdCount(watchedToday);  // after the start-up check, which sets today's count
  Take(R"({"IsOpen":true,"insertAdInfoItems":[{"CountSection":"0","StartTime":6,"CountLimit":5}]})");
  // If these five closes counted, the first tap after the due time would already show an
  // interstitial, and the zero count checked below would fail.
  for (int i = 0; i < 5; ++i) scheduler().CheckFirstDay();  // not due yet: these closes do not count
  // The install day uses element 0, whose start time is 6 minutes.
  RunFor(6 * 60 + 0.1);
  ASSERT_TRUE(scheduler().IsStarted());

  scheduler().StartInsertAd();
  // Tapping with no counted close and again after four shows nothing. The interstitial stays due
  // meanwhile, which the fifth close relies on.
  for (int i = 0; i < 4; ++i) scheduler().CheckFirstDay();
  scheduler().StartInsertAd();
  EXPECT_EQ(scheduler().CurrInsertAdCount(), 0) << "four closes are not enough";
  scheduler().CheckFirstDay();
  scheduler().StartInsertAd();
  // With a video watched today the fifth close opens nothing: FirstGo stays false and the tap
  // leaves the count at 0.
  EXPECT_EQ(scheduler().FirstGo(), watchedToday == 0);
  EXPECT_EQ(scheduler().CurrInsertAdCount(), watchedToday == 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(VideosWatchedToday, InstallDayTest, ::testing::Values(0, 1));

// Init fetches at once. The checks at 299.9 s and 300.1 s then place the second fetch at the
// five-minute mark.
TEST_F(SchedulerTest, TheRemoteConfigurationIsFetchedAtInitAndEveryFiveMinutesOfGameTime) {
  scheduler().Init();
  EXPECT_EQ(ConfigFetches(), 1);
  RunFor(300 - 0.1);
  EXPECT_EQ(ConfigFetches(), 1);
  RunFor(0.2);
  EXPECT_EQ(ConfigFetches(), 2);
}

}  // namespace
