// Offline gold, the current floor's measured average and the other floors'
// income paid in the background.
#include <any>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "data/GameData.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "shell/UIEventConst.h"
#include "world/Assetsmgr.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

class IncomeTest : public WorldFixture {
 protected:
  // The first call also creates the manager, which is why one test calls it without using the
  // result.
  Assetsmgr& Income() { return Assetsmgr::Instance(); }
};

struct OfflineCase {
  const char* name;
  std::int64_t offline;  ///< seconds since the last save
  // When false the record has no row 12, and then nothing is paid however long the player was
  // away.
  bool research;         ///< research 12 exists
  // Added to the base cap of 7200 s: 60 minutes raise it to 7200 + 3600 = 10800 s.
  float addValue;        ///< its minutes
  double secRevenue;
  float share;  ///< OfflineRevenue
  // Payable seconds times revenue per second times share: 121 * 10 * 0.5 = 605.
  double expected;
  friend void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }
};

class OfflineGoldTest : public IncomeTest, public ::testing::WithParamInterface<OfflineCase> {};

// The clock is pinned and the save time set back from it. More than 120 s must have passed; the
// seconds are then capped and multiplied by revenue and share. At 36000 s with 60 extra minutes,
// 10800 * 10 * 0.5 = 54000 is paid.
TEST_P(OfflineGoldTest, PaysTheCappedOfflineSecondsAtTheOfflineShare) {
  const OfflineCase& c = GetParam();
  clock().SetUnix(2'000'000'000);
  Record().saveTime = engine::Time::UnixNow() - c.offline;
  Record().CurrSecRevenue = c.secRevenue;
  ConfigMgr::Instance().ConfigData.OfflineRevenue = c.share;
  // operator[] creates the row, so the case without research must not touch the map.
  if (c.research) Record().CommonResearchDic[12].AddValue = c.addValue;
  Income().CalcOffLineGold();
  // Compared exactly on purpose: 0.2f widened to double is slightly more than 0.2, so computing
  // the share in double would miss the expected value.
  EXPECT_EQ(Income().GetOffLineGold(), c.expected) << "threshold, cap or single-precision share is off";
  // The time reported is the raw one, neither capped nor raised to zero, even for the negative
  // case.
  EXPECT_EQ(Calls::Args("TimeItemMgr::CurrOfflineTime"), (std::vector<std::string>{std::to_string(c.offline)}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OfflineGoldTest,
    ::testing::Values(OfflineCase{"twoMinutesGiveNothing", 120, true, 0, 10, 0.5f, 0},
                      OfflineCase{"oneSecondMore", 121, true, 0, 10, 0.5f, 605},
                      OfflineCase{"tenHoursCappedAtTwoHoursAndAnHour", 36000, true, 60, 10, 0.5f, 10800 * 10 * 0.5},
                      OfflineCase{"tenHoursAtTheBaseCap", 36000, true, 0, 3, 0.5f, 7200 * 3 * 0.5},
                      OfflineCase{"shareInSinglePrecision", 1000, true, 0, 1, 0.2f, 1000 * static_cast<double>(0.2f)},
                      OfflineCase{"withoutTheResearchRowNothing", 36000, false, 0, 10, 0.5f, 0},
                      OfflineCase{"aClockSetBackGivesNothing", -500, true, 0, 10, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Measuring starts at the current floor's first payout and ends when the floor is left. The 500
// paid on floor 2 neither starts it nor counts.
TEST_F(IncomeTest, TheAverageIsMeasuredOnTheCurrentFloorOnlyAndStored) {
  Income().ChangeFloor(1);  // the start of the game
  Step();
  Income().AddGold(2, 500);
  EXPECT_FALSE(Income().is_calc) << "another floor's payout starts nothing";
  Income().AddGold(1, 100);
  EXPECT_TRUE(Income().is_calc);
  const double t0 = static_cast<double>(Income().startTime);
  RunFor(2);
  Income().AddGold(1, 150);
  RunFor(1.5);
  // 100 + 150 over about 3.5 s gives about 71.4, stored as 71. It is computed before the floor
  // change without stepping the clock, so both use the same time.
  const double expected = std::floor(250 / (engine::Time::time() - t0));
  Income().ChangeFloor(2);
  EXPECT_EQ(Floor1().AverageGold, expected) << "floor of gold over the seconds since the first payout";
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_AverageGold"), GameData::Text(Floor1().AverageGold));
}

TEST_F(IncomeTest, LeavingAFloorTakesItsOwnAverageNotTheMeasuredIncome) {
  Record().PreRevenue = 7;        // saved: start-up keeps it
  // Set far from any average the test can produce, so taking the wrong source would show.
  Record().CurrSecRevenue = 500;  // holds the background payments
  Income().ChangeFloor(1);
  EXPECT_EQ(Record().PreRevenue, 7);
  Step();
  Income().AddGold(1, 120);
  RunFor(4);
  Income().ChangeFloor(2);
  EXPECT_EQ(Record().PreRevenue, Floor1().AverageGold) << "the floor left last pays its own average";
  EXPECT_NE(Record().PreRevenue, 500);
  EXPECT_EQ(engine::Prefs::GetString("GameData_PreRevenue"), GameData::Text(Floor1().AverageGold));
  const double average = Floor1().AverageGold;
  // Neither floor earns during these changes, so the stored average must survive and not be
  // overwritten with zero or added a second time.
  Income().ChangeFloor(1);  // back and forth without earning: no growth
  Income().ChangeFloor(2);
  EXPECT_EQ(Record().PreRevenue, average);
}

TEST_F(IncomeTest, TheOtherFloorsPayEveryFiveSecondsWhilePreRevenueIsAboveZero) {
  std::vector<double> heard;
  EventMgr::Instance().AddListener(UIEventConst::AddCurrTotalRevenue, [&heard](const std::string&, const std::any& u) {
    if (const auto* d = std::any_cast<double>(&u)) heard.push_back(*d);
  });
  // Called for its side effect: the manager has to exist before the clock runs, or no payments
  // would be made at all.
  Income();
  Record().PreRevenue = 0;
  // Longer than one 5 s period, so a payment would have come due.
  RunFor(6);
  EXPECT_TRUE(heard.empty()) << "PreRevenue 0 pays nothing";
  Record().PreRevenue = 3;
  const double money = Record().Money;
  // Ten seconds hold two payments of 3 * 5 = 15, together the 30 added to the money.
  RunFor(10);
  EXPECT_EQ(heard, (std::vector<double>{15, 15}));
  EXPECT_EQ(Record().Money, money + 30);
}

}  // namespace
