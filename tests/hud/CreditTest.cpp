// Crediting a payout: the gold paid with the goods bonuses, which figures it
// feeds, and the shown income over VIPs and running crazy buffs.
#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "data/GoodsAddInfo.h"
#include "engine/Audio.h"
#include "world/Assetsmgr.h"

namespace {

// Raises payouts and recalculations on the event bus and checks what the opened main screen does
// with them. Each payout goes through Pay, which fills a pooled GoldData and emits it; the money,
// the two bucket sets and the floor's gold are then compared, since they take different amounts
// from the same payout. The later cases set the base income directly and emit a burst of 0 to see
// the shown income rebuilt from VIPs and buffs. Goods, buffs and the window's second are shared
// state, so they are set before the event that reads them.
struct CreditCase {
  const char* name;
  double main, extra;
  int goldType;
  int total, teaching, exRevenue;  ///< goods percents of TotalRevenue, TeachingRevenue, ExRevenue
  bool crazyTeacher;
  float classroomTotal;
  double paid;      ///< money added
  double shown;     ///< into the display buckets
  double base;      ///< into the base buckets and the floor's average
  const char* why;  ///< what a mismatch probably means
};

class CreditTest : public HudFixture, public ::testing::WithParamInterface<CreditCase> {};

// Goods, buff and classroom total are in place before Pay, because the emitted event is handled
// before the checks run. The base is compared with the raw amounts: goods percents and the
// classroom total raise what is paid and shown but leave the base alone.
TEST_P(CreditTest, PaysWithTheGoodsBonusesAndFeedsTheFiguresOfItsKind) {
  const CreditCase& c = GetParam();
  OwnGoods({{GoodsAddInfo::TotalRevenue, c.total},
            {GoodsAddInfo::TeachingRevenue, c.teaching},
            {GoodsAddInfo::ExRevenue, c.exRevenue}});
  if (c.crazyTeacher) RunBuff(UIEventConst::UIInsert_CrazyTeacher);
  ConfigMgr::Instance().ConfigData.ClassroomRevenueTotal = c.classroomTotal;
  MainUI_UICtrl& hud = OpenHud();
  // At second 0 the payout would land in neither bucket set, and the two sums below would stay 0.
  hud.RealSecRevenueTime = 1;  // inside the first slot of the window
  const double before = Record().GetCurrMoney();

  const Pooled<GoldData> data = Pay(c.main, c.extra, c.goldType);

  EXPECT_NEAR(Record().GetCurrMoney() - before, c.paid, 1e-5) << c.why;
  EXPECT_NEAR(Sum(hud.RealSecRevenues), c.shown, 1e-5) << c.why;
  EXPECT_DOUBLE_EQ(Sum(hud.UseSecRevenues), c.base) << c.why;
  EXPECT_DOUBLE_EQ(Assetsmgr::Instance().gold, c.base) << "the floor's average takes the raw base";
  // Taking the next record must give the very one that was paid, which holds only if the handler
  // put it back during the event.
  EXPECT_EQ(GameLanch::Instance().DequeueClassObject<GoldData>(), data) << "the record went back to its pool";
}

// Traced: with T 10 % and E 20 %, 10 x (1 + 0.1 + 0.2) = 13. With T 10 % and X 50 %, main gives 10
// x 1.1 = 11 and extra 10 x (1 + 0.1 x 0.5) = 10.5, together 21.5. Under the crazy teacher, type 2
// puts 10 / 2 + 2 = 7 into the base: main is halved, extra is not.
INSTANTIATE_TEST_SUITE_P(
    Payouts, CreditTest,
    ::testing::Values(
        CreditCase{"belowOnePaysOne", 0.3, 0, 2, 0, 0, 0, false, 1, 1, 1, 0.3, "the minimum of 1 is lost"},
        CreditCase{"classroomTotalOnAll", 10, 4, 2, 0, 0, 0, false, 2, 28, 28, 14, "the classroom total is missed"},
        CreditCase{"totalAndTeachingAddUp", 10, 0, 2, 10, 20, 0, false, 1, 13, 13, 10, "1 + T + E is not the factor"},
        CreditCase{"extraTakesTheProduct", 10, 10, 2, 10, 0, 50, false, 1, 21.5, 21.5, 20,
                   "the extra takes T x X (5 %), not T + X (60 %)"},
        CreditCase{"pickedUpCoinIsMoneyOnly", 10, 0, 3, 0, 0, 0, false, 1, 10, 0, 0, "a coin counted as income"},
        CreditCase{"doubleRateIsShownOnly", 10, 0, 4, 0, 0, 0, false, 1, 10, 10, 0, "type 4 fed the base"},
        CreditCase{"crazyGoodsCountsLikeFour", 10, 0, 1, 0, 0, 0, false, 1, 10, 10, 0, "type 1 fed the base"},
        CreditCase{"crazyTeacherHalvesTheBase", 10, 2, 2, 0, 0, 0, true, 1, 12, 12, 7,
                   "the base keeps the crazy teacher's doubling"},
        CreditCase{"crazyTeacherLeavesTypeFour", 10, 2, 4, 0, 0, 0, true, 1, 12, 12, 0, "type 4 fed the base"}),
    [](const auto& info) { return std::string(info.param.name); });

class PayoutTest : public HudFixture {};

// The screen opens at second 0, the same value the window wraps to, so no wait is needed to reach
// this state. The money still goes from 50 to 60.
TEST_F(PayoutTest, GoldPaidInTheSecondAfterAWrapCountsInNeitherFigure) {
  MainUI_UICtrl& hud = OpenHud();
  ASSERT_EQ(hud.RealSecRevenueTime, 0);
  Pay(10, 0, 2);
  EXPECT_EQ(Record().GetCurrMoney(), 60);
  EXPECT_EQ(Sum(hud.RealSecRevenues), 0);
  EXPECT_EQ(Sum(hud.UseSecRevenues), 0);
  EXPECT_EQ(Assetsmgr::Instance().gold, 10) << "the floor's average still takes it";
}

TEST_F(PayoutTest, TheGoldSoundPlaysAtThePayout) {
  OpenHud();
  Pay(5, 0, 2, {1, 2, 3});
  // Counting sources that sit at the payout's position and are playing rejects both a silent
  // payout and a doubled sound.
  int playing = 0;
  for (const engine::AudioSource* source : Widgets<engine::AudioSource>())
    if (source->activeOneShots() > 0 && source->transform().position() == engine::Vector3(1, 2, 3)) ++playing;
  EXPECT_EQ(playing, 1);
}

TEST_F(PayoutTest, AWorldLabelShowsOnlyForAPointOnScreen) {
  OpenHud();
  Pay(5, 0, 2, {0, 0, 0});
  EXPECT_EQ(Widgets<Item_AddGold_UICtrl>().size(), 1u);
  // These two points fail to the side and above, so both screen axes are covered. Three payouts of
  // 5 on top of 50 give the 65 below.
  Pay(5, 0, 2, {500, 0, 0});  // far off to the side
  Pay(5, 0, 2, {0, 40, 0});   // above the view
  EXPECT_EQ(Widgets<Item_AddGold_UICtrl>().size(), 1u);
  EXPECT_EQ(Record().GetCurrMoney(), 65) << "every payout is credited";
}

TEST_F(PayoutTest, TheMoneyTextFollowsEveryChangeAndAsksTheOptionsToCheckAgain) {
  MainUI_UICtrl& hud = OpenHud();
  // The listener is added after the screen has opened, so rechecks raised during the opening are
  // not counted. 50 + 1200 = 1250 is shown as 1.2K.
  int rechecks = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_UpdateSelectItem,
                                   [&](const std::string&, const std::any&) { ++rechecks; });
  EXPECT_EQ(TextOf(hud.Txt_Gold), "50");
  Record().ChangeMoney(1200, "test");
  EXPECT_EQ(TextOf(hud.Txt_Gold), "1.2K");
  EXPECT_EQ(rechecks, 1);
}

// --- the shown income -----------------------------------------------------------

struct ShownCase {
  const char* name;
  int vips;
  int crazyBuffs;  ///< of teacher, student, goods, in that order
  double shown;
  bool marker;
};

class ShownIncomeTest : public HudFixture, public ::testing::WithParamInterface<ShownCase> {};

// VIPs add up, buffs multiply: two VIPs and two buffs give 100 x (1 + 2 x 0.2) x 1.5 x 1.5 = 315.
TEST_P(ShownIncomeTest, RaisesTheBaseByVipsAndRunningCrazyBuffs) {
  const ShownCase& c = GetParam();
  MainUI_UICtrl& hud = OpenHud();
  Record().getCurMap().VipNum = c.vips;
  const char* buffs[] = {UIEventConst::UIInsert_CrazyTeacher, UIEventConst::UIInsert_CrazyStudent,
                         UIEventConst::UIInsert_CrazyGoods};
  // The array holds three names, so a case must not ask for more than three buffs.
  for (int i = 0; i < c.crazyBuffs; ++i) RunBuff(buffs[i]);
  hud.CurrSecRevenue2 = 100;

  // An amount of 0 forces the recalculation without adding to the base of 100.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 0.0);

  EXPECT_NEAR(Record().CurrminRevenue, c.shown, 1e-4) << "0.2 per VIP, 1.5 per running buff";
  EXPECT_NEAR(hud.currSurplusRevenueTemp, c.shown - 100, 1e-4);
  EXPECT_EQ(hud.CurrSecRevenue2, 100) << "the base stays";
  EXPECT_EQ(TextOf(hud.Txt_SecRevenue2), PerSecond(c.shown));
  EXPECT_EQ(hud.Img_RevenueEffBase->activeSelf(), c.marker);
  EXPECT_FALSE(engine::Prefs::HasKey("GameData_CurrminRevenue")) << "the shown figure lives in memory";
}

INSTANTIATE_TEST_SUITE_P(Bonuses, ShownIncomeTest,
                         ::testing::Values(ShownCase{"plain", 0, 0, 100, false}, ShownCase{"oneVip", 1, 0, 120, true},
                                           ShownCase{"twoVipsTwoBuffs", 2, 2, 315, true},
                                           ShownCase{"threeBuffs", 0, 3, 337.5, true},
                                           ShownCase{"fiveVips", 5, 1, 300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
