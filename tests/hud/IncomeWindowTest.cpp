// The measured income over its two-minute window, frame by frame, and the
// shown income's bursts drained to exactly their amount.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "data/GameData.h"

namespace {

class IncomeWindowTest : public HudFixture {
 protected:
  /// Frames until the next 1 s tick has run (the window's second moved on).
  int StepToTick(MainUI_UICtrl& hud) {
    const float second = hud.RealSecRevenueTime;
    const float divisor = hud.RealSecRevenueTimeBase;
    for (int frames = 1; frames <= 120; ++frames) {
      Step();
      if (hud.RealSecRevenueTime != second || hud.RealSecRevenueTimeBase != divisor) return frames;
    }
    ADD_FAILURE() << "no tick within two seconds";
    return -1;
  }
};

TEST_F(IncomeWindowTest, TwoMinutesFrameByFrame) {
  Record().CurrSecRevenue = 7;  // as loaded from the save
  MainUI_UICtrl& hud = OpenHud();
  ASSERT_EQ(hud.CurrSecRevenue, 7);

  // The second is summed in single precision: 60 frames of 1/60 s fall short of 1 s.
  Step(60);
  EXPECT_EQ(hud.RealSecRevenueTime, 0) << "ticked before its second was full";
  Step();
  EXPECT_EQ(hud.RealSecRevenueTime, 1);
  EXPECT_EQ(hud.RealSecRevenueTimeBase, 1) << "the divisor grows before it divides";

  // One ordinary payout of 10 in every second of the window.
  std::vector<int> landedIn;
  for (int second = 1; second <= 120; ++second) {
    ASSERT_EQ(hud.RealSecRevenueTime, static_cast<float>(second));
    const auto before = hud.UseSecRevenues;
    Pay(10, 0, 2);
    for (int b = 0; b < MainUI_UICtrl::kBuckets; ++b)
      if (hud.UseSecRevenues[static_cast<std::size_t>(b)] != before[static_cast<std::size_t>(b)]) landedIn.push_back(b);
    EXPECT_EQ(StepToTick(hud), 61) << "second " << second;
    if (second < 120) {
      // shown: all gold paid so far over the seconds measured
      EXPECT_EQ(hud.RealSecRevenueTimeBase, static_cast<float>(second + 1));
      EXPECT_EQ(TextOf(hud.Txt_SecRevenueFalseTemp),
                "(展示)每秒收益：" + NumChange::ToLargeNum(10.0 * second / (second + 1)))
          << "second " << second;
      EXPECT_EQ(Record().CurrSecRevenue, 7) << "stored before the window was full, second " << second;
      EXPECT_FALSE(engine::Prefs::HasKey("GameData_CurrSecRevenue"));
    }
  }
  ASSERT_EQ(landedIn.size(), 120u);
  for (int second = 1; second <= 120; ++second)
    EXPECT_EQ(landedIn[static_cast<std::size_t>(second - 1)], (second - 1) / 30) << "second " << second;

  // The tick after second 120 wraps: the window is full and the measured figure is stored.
  EXPECT_EQ(hud.RealSecRevenueTime, 0);
  EXPECT_TRUE(hud.isCheckUseRevenue);
  EXPECT_EQ(hud.RealSecRevenueTimeBase, 120);
  EXPECT_DOUBLE_EQ(hud.CurrSecRevenue, 10) << "the base gold of the window over 120 s";
  EXPECT_DOUBLE_EQ(Record().CurrSecRevenue, 10);
  EXPECT_EQ(engine::Prefs::GetString("GameData_CurrSecRevenue"), "10");
  EXPECT_EQ(TextOf(hud.Txt_SecRevenueTemp), "(实际)每秒收益：10");

  // A payout in the second after the wrap is in neither figure; the next window's
  // first write into slot 0 drops what the last window left there.
  Pay(10, 0, 2);
  EXPECT_DOUBLE_EQ(Sum(hud.UseSecRevenues), 1200);
  StepToTick(hud);
  Pay(30, 0, 2);
  EXPECT_DOUBLE_EQ(hud.UseSecRevenues[0], 30);
  EXPECT_DOUBLE_EQ(Sum(hud.UseSecRevenues), 930);
  StepToTick(hud);
  EXPECT_DOUBLE_EQ(Record().CurrSecRevenue, 930.0 / 120) << "stored every second from now on";
}

TEST_F(IncomeWindowTest, AMeasuredFigureOfZeroIsNeitherStoredNorShown) {
  Record().CurrSecRevenue = 7;
  MainUI_UICtrl& hud = OpenHud();
  hud.RealSecRevenueTime = 120;
  hud.RealSecRevenueTimeBase = 120;
  StepToTick(hud);
  EXPECT_TRUE(hud.isCheckUseRevenue);
  EXPECT_EQ(Record().CurrSecRevenue, 7);
  EXPECT_FALSE(engine::Prefs::HasKey("GameData_CurrSecRevenue"));
}

TEST_F(IncomeWindowTest, OtherFloorsIncomeFeedsBothSetsBaseFirst) {
  MainUI_UICtrl& hud = OpenHud();
  hud.RealSecRevenueTime = 45;
  EventMgr::Instance().Emit(UIEventConst::AddCurrTotalRevenue, 50.0);
  EXPECT_EQ(hud.UseSecRevenues[1], 50);
  EXPECT_EQ(hud.RealSecRevenues[1], 50);
  EXPECT_EQ(hud.UseRevenuesIndex, 1);
  EXPECT_EQ(hud.RealRevenuesIndex, 1);
}

// --- bursts -----------------------------------------------------------------------

struct BurstCase {
  const char* name;
  double base;
  double amount;
};

class BurstTest : public HudFixture, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, DrainsInTwentyStepsToExactlyItsAmount) {
  const BurstCase& c = GetParam();
  MainUI_UICtrl& hud = OpenHud();
  hud.CurrSecRevenue2 = c.base;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, c.amount);
  EXPECT_TRUE(hud.Txt_SurplusRevenue->gameObject().activeSelf());
  EXPECT_TRUE(hud.isPlayRevenue);

  int steps = 0;
  double last = hud.CurrSecRevenue2;
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    if (hud.CurrSecRevenue2 != last) ++steps;
    last = hud.CurrSecRevenue2;
    EXPECT_LE(hud.CurrSecRevenue2, c.base + c.amount) << "frame " << frame << ": the burst added more than itself";
  }
  EXPECT_EQ(steps, MainUI_UICtrl::kBurstSteps) << "a 21st step adds a rounding rest as a whole step";
  EXPECT_DOUBLE_EQ(hud.CurrSecRevenue2, c.base + c.amount);
  EXPECT_EQ(hud.currSurplusRevenue, 0);
  EXPECT_EQ(engine::Prefs::GetString("GameData_CurrminRevenue"), GameData::Text(hud.CurrSecRevenue2))
      << "the store keeps the base alone";
  EXPECT_DOUBLE_EQ(Record().CurrminRevenue, hud.CurrSecRevenue2 + hud.currSurplusRevenueTemp);
  // 0.5 s after it emptied the burst text hides and the animation runs back
  EXPECT_FALSE(hud.Txt_SurplusRevenue->gameObject().activeSelf());
  EXPECT_FALSE(hud.isPlayRevenue);
}

INSTANTIATE_TEST_SUITE_P(Amounts, BurstTest,
                         ::testing::Values(BurstCase{"seven", 100, 7}, BurstCase{"oneAndAHalf", 0, 1.5},
                                           BurstCase{"tenth", 3, 0.1}, BurstCase{"big", 1e9, 123456789.7},
                                           BurstCase{"whole", 40, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BurstTest, TwoBurstsWithinASecondDrainTogetherInStepsOfTheTotal) {
  MainUI_UICtrl& hud = OpenHud();
  hud.CurrSecRevenue2 = 0;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 20.0);
  Step(15);  // five steps of 1
  EXPECT_DOUBLE_EQ(hud.CurrSecRevenue2, 5);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 40.0);
  EXPECT_DOUBLE_EQ(hud.sub, 55.0 / 20) << "the step is the then-current total over 20";
  Step(180);
  EXPECT_DOUBLE_EQ(hud.CurrSecRevenue2, 60);
}

}  // namespace
