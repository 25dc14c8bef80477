// The economy rules: goods effects and their single-precision factors, reward
// gold, the research factors incomes read, and the rules that read the owned
// goods, fragments, achievements and balloon rewards.
#include <gtest/gtest.h>

#include <any>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "characters/AiMgr.h"
#include "data/ConfigMgr.h"
#include "data/DProjectPay.h"
#include "data/GoodsAddInfo.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "shell/UiRootScene.h"
#include "support/Calls.h"
#include "support/TestWorld.h"

namespace {

using K = GoodsAddInfo;

/// One "goodsPro" row: up to two effects in percent.
struct Effect {
  // The first kind is always given by name, while the second is a raw number so that 0 can stand
  // for no second effect. The case with type2 7 and type2ver 25 expects BuildGoldSub to read 1 -
  // 25 / 100 = 0.75.
  K type1;
  int type1ver;
  int type2 = 0;
  int type2ver = 0;
};

// Gives each test a launcher with the event and quest managers, and helpers that write goods rows
// and owned skins directly into the config and the player's data. A test first records what is
// owned, then runs the sum, then reads the factors back.
class EconomyTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    launcher_ = &engine::CreateObject("GameLanch");
    LauncherOwned::Add<EventMgr>(*launcher_);
    LauncherOwned::Add<QuestMgr>(*launcher_);
  }

  // Not owned here: the scene holds the object and SetUp fills the pointer. Tests that need more
  // managers, such as the toast test, add them to this same launcher.
  engine::GameObject* launcher_ = nullptr;

  // The player's data is a member of the config singleton, so what a test writes through player()
  // is what the config's rules read.
  ConfigMgr& config() { return ConfigMgr::Instance(); }
  GData& player() { return config()._gdata; }

  /// A "goodsPro" row; returns its row number (1-based).
  int AddGoodsPro(const Effect& e) {
    // A deque's emplace_back leaves references to earlier rows valid. The config keeps the address
    // of each row, so a container that moves its elements as it grows would leave those addresses
    // dangling.
    goodsPro& row = goodsPro_.emplace_back();
    // Taken after the row is added, so the first id is 1. That keeps 0 free to mean a skin without
    // effects.
    row.id = static_cast<int>(goodsPro_.size());
    row.type1 = static_cast<int>(e.type1);
    row.type1ver = e.type1ver;
    row.type2 = e.type2;
    row.type2ver = e.type2ver;
    config()._goodsPro.push_back(&row);
    return row.id;
  }

  /// An owned skin granting that row's effects, as the saved progress holds it.
  void OwnSkin(int skinId, int goodsProId) {
    DSkinData skin;
    skin.SkinId = skinId;
    skin.GoodsPreId = goodsProId;
    player().CurrSkinDic[skinId] = skin;
  }

  /// Owns one skin per effect and sums them as the start does.
  void OwnAndSum(const std::vector<Effect>& effects) {
    // Every effect needs its own skin id, because OwnSkin assigns by id and a repeated one would
    // replace the earlier skin. Two effects become skins 100 and 101, and the sum runs only after
    // all of them are owned.
    int skinId = 100;
    for (const Effect& e : effects) OwnSkin(skinId++, AddGoodsPro(e));
    config().CheckGoodsAddData();
  }

  /// Keeps a buff record of that name so that its time can be read back.
  void KeepBuff(const std::string& name) {
    // The sum changes the time of a buff the player already has, so a test about the guard calls
    // this before OwnAndSum.
    BuffData buff;
    buff.BuffName = name;
    player().buffDatas.push_back(buff);
  }

  // Returns -1 when there is no record of that name, which keeps a missing buff apart from one
  // whose time has run down to 0.
  float BuffSeconds(const std::string& name) {
    const BuffData* buff = player().GetBuffData1(name);
    return buff != nullptr ? buff->SurplusTime : -1.0f;
  }

 private:
  std::deque<goodsPro> goodsPro_;  ///< stable rows, as the table registry keeps them
};

// formulas ------------------------------------------------------------------

struct FormulaCase {
  // Also becomes the last part of the test's name, so it must be unique within the suite and hold
  // only letters, digits and underscores.
  const char* name;
  std::vector<Effect> owned;  ///< one skin per entry
  double secRevenue;          ///< the player's CurrSecRevenue
  int maxFloor;               ///< the player's MaxMapLayer
  // Takes the config as non-const because a case may finish its own setup here, as the research 14
  // case does when it stores a record first.
  std::function<double(ConfigMgr&)> formula;
  // Compared without tolerance. Where the rule works in single precision, this is the float result
  // written out as the double it widens to.
  double expected;
  const char* hint;  ///< what is probably wrong when the case fails
};

// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const FormulaCase& c, std::ostream* os) { *os << c.name; }

// The parameter interface is mixed in separately because the fixture already brings the test base
// class, which TestWithParam would bring a second time.
class EconomyFormulaTest : public EconomyTest, public ::testing::WithParamInterface<FormulaCase> {};

TEST_P(EconomyFormulaTest, GivesTheExactAmount) {
  const FormulaCase& c = GetParam();
  player().CurrSecRevenue = c.secRevenue;
  player().MaxMapLayer = c.maxFloor;
  OwnAndSum(c.owned);
  // Exact equality is the point: the cases tell a factor formed in float from one formed in
  // double, and those differ only around the eighth digit. A tolerance would let both pass.
  EXPECT_EQ(c.formula(config()), c.expected) << c.hint;
}

// Returning double widens a float result without changing it, so the rounding done inside the rule
// stays visible to the comparison.
double Add(ConfigMgr& m, K kind) { return m.CheckGoodsDataAddPro(kind); }
double Sub(ConfigMgr& m, K kind) { return m.CheckGoodsDataSubPro(kind); }

/// A research project at `level` of cost rows granting these percents.
DProjectPay ResearchAt(int level, const std::vector<int>& percents) {
  // The rows live only until this function returns, so callers read just what SetLevel has already
  // worked out, such as AddValue. The level should not exceed the number of percents given.
  std::vector<projectPay> rows(percents.size());
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].increaseFactor = percents[i];
  DProjectPay project;
  project.SetLevel(level, rows);
  return project;
}

// The percents are chosen so that a step done in the wrong precision changes the result. For 9 %,
// the float subtraction gives 0.90999997, while 0.91 narrowed from double gives 0.91000003. The
// hint of a case names the wrong value and the mistake that leads to it.
INSTANTIATE_TEST_SUITE_P(
    Economy, EconomyFormulaTest,
    ::testing::Values(
        // goods effects: p / 100 and 1 - p / 100 are single precision
        FormulaCase{"AddSumsTheSkinsOfOneKind",
                    {{K::TotalRevenue, 10}, {K::TotalRevenue, 10}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Add(m, K::TotalRevenue); },
                    0.20000000298023224,
                    "two skins of 10 % each give 20 / 100 in float"},
        FormulaCase{"AddIsAFloatFraction",
                    {{K::OfflineRevenue, 7}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Add(m, K::OfflineRevenue); },
                    0.07000000029802322,
                    "0.07 exactly means the percent was divided in double, not float"},
        FormulaCase{"AddOfAKindNotOwnedIsZero",
                    {{K::TotalRevenue, 10}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Add(m, K::ExRevenue); },
                    0.0,
                    "a kind no skin grants adds nothing"},
        FormulaCase{"SubIsOneMinusTheFractionInFloat",
                    {{K::BuildGoldSub, 9}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Sub(m, K::BuildGoldSub); },
                    0.90999996662139893,
                    "0.9100000262260437 means 1 - p / 100 was formed in double and narrowed; 0.91, kept double"},
        FormulaCase{"SubOfAKindNotOwnedIsOne",
                    {{K::BuildGoldSub, 7}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Sub(m, K::StudentGold); },
                    1.0,
                    "no discount without the goods"},
        FormulaCase{"SecondEffectOfARowCounts",
                    {{K::StudentGold, 10, 7, 25}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Sub(m, K::BuildGoldSub); },
                    0.75,
                    "type2 and type2ver are summed too"},
        FormulaCase{"DiscountedPriceKeepsTheFloatFactor",
                    {{K::BuildGoldSub, 9}},
                    0,
                    1,
                    [](ConfigMgr& m) { return 1000.0 * Sub(m, K::BuildGoldSub); },
                    909.99996662139893,
                    "a price of exactly 910 means the factor was a double"},
        FormulaCase{"TeacherAdvancementDiscount",
                    {{K::TeacherAdvancedCostOff, 33}},
                    0,
                    1,
                    [](ConfigMgr& m) { return Sub(m, K::TeacherAdvancedCostOff); },
                    0.66999995708465576,
                    "0.67000001668930054 means 1 - 33 / 100 was formed in double and narrowed"},
        FormulaCase{"StudentSpeedIsOnePlusTheFractionInFloat",
                    {{K::StudentMoveSpeedUp, 18}},
                    0,
                    1,
                    [](ConfigMgr& m) { return static_cast<double>(m.CurrStudentSpeed); },
                    1.1800000667572021,
                    "1.1799999475479126 means 1 + Add(StudentMoveSpeedUp) was formed in double and narrowed"},
        // reward gold: CurrSecRevenue x seconds in double, raised to the floor's guarantee on request
        FormulaCase{"GuaranteeRaisesASmallReward",
                    {},
                    2,
                    1,
                    [](ConfigMgr& m) { return m.getGold(60, true); },
                    1000,
                    "2 gold/s for 60 s is below floor 1's guaranteed 1000"},
        FormulaCase{"GuaranteeLeavesALargeReward",
                    {},
                    100,
                    1,
                    [](ConfigMgr& m) { return m.getGold(60, true); },
                    6000,
                    "the guarantee is a minimum, never a cap"},
        FormulaCase{"NoGuaranteeIsIncomeTimesSeconds",
                    {},
                    2,
                    1,
                    [](ConfigMgr& m) { return m.getGold(60, false); },
                    120,
                    "guaranteed false must not raise it"},
        FormulaCase{"GuaranteeOfTheHighestFloor",
                    {},
                    100,
                    3,
                    [](ConfigMgr& m) { return m.getGold(60, true); },
                    325000,
                    "CheckGold reads GuaranteedAmount at MaxMapLayer - 1"},
        FormulaCase{"GuaranteeOfTheTopFloor",
                    {},
                    0,
                    6,
                    [](ConfigMgr& m) { return m.CheckGold(); },
                    1e10,
                    "floor 6 takes the last GuaranteedAmount"},
        FormulaCase{"IncomeIsMultipliedInDouble",
                    {},
                    0.1,
                    1,
                    [](ConfigMgr& m) { return m.getGold(7, false); },
                    0.7000000000000001,
                    "0.7000000476837158 means the income was taken as a float"},
        // research factors: AddValue sums increaseFactor / 100 in float; incomes take 1 + AddValue in float
        FormulaCase{"ResearchGainIsSummedInFloat",
                    {},
                    0,
                    1,
                    [](ConfigMgr&) {
                      // Level 3 takes in all three rows: 5 + 7 + 3 = 15 percent, which in float is
                      // slightly above 0.15.
                      return static_cast<double>(ResearchAt(3, {5, 7, 3}).AddValue);
                    },
                    0.15000000596046448,
                    "0.15000000000000002 means the levels were summed in double"},
        FormulaCase{"ResearchIncomeFactorIsFormedInFloat",
                    {},
                    0,
                    1,
                    [](ConfigMgr&) {
                      // Both operands are float, so the sum is rounded to float, giving
                      // 1.14999998, before the multiplication by 1000.0 widens it. Writing 1.0
                      // here would widen AddValue first and land just above 1150.
                      const float factor = 1.0f + ResearchAt(3, {5, 7, 3}).AddValue;
                      return 1000.0 * factor;
                    },
                    1149.9999761581421,
                    "1150.0000059604645 means 1 + AddValue was formed after widening"},
        FormulaCase{"Research14IsCommonToEveryFloor",
                    {},
                    0,
                    1,
                    [](ConfigMgr& m) {
                      // Level 2 covers both rows, 10 + 15 = 25 percent. A quarter is exact in
                      // binary, so this case is about which record is found and not about
                      // rounding.
                      DProjectPay drones = ResearchAt(2, {10, 15});
                      drones.TypeIndex = 14;
                      m._gdata.CommonResearchDic[14] = drones;
                      const DProjectPay* onFloor5 = m._gdata.GetResearchData(14, 5);
                      // Compares addresses, not values: floors 5 and 1 must reach the same record,
                      // not two equal copies. The -1 can never match the expected 0.25, so a
                      // failed lookup shows as a failed case.
                      if (onFloor5 == nullptr || onFloor5 != m._gdata.GetResearchData(14, 1)) return -1.0;
                      return static_cast<double>(onFloor5->AddValue);
                    },
                    0.25,
                    "research 14 (drone speed and drone gold) is one record for the whole school"}),
    [](const ::testing::TestParamInfo<FormulaCase>& info) { return std::string(info.param.name); });

// applying effects ----------------------------------------------------------

TEST_F(EconomyTest, OwnedEffectsAreAppliedAtTheStartAndAgainForANewSkin) {
  KeepBuff(UIEventConst::UIInsert_Security);
  // One sum must carry out three different effects: set the guard's time, allow VIPs and raise the
  // student speed. The speed must reach the config without a call to AiMgr yet.
  OwnAndSum({{K::EventSecurity, 1}, {K::VIPShowTime, 1}, {K::StudentMoveSpeedUp, 15}});
  EXPECT_EQ(BuffSeconds(UIEventConst::UIInsert_Security), 356400.0f) << "the owned guard's buff";
  EXPECT_TRUE(AiMgr::Instance().IsRandomCreateVIP);
  EXPECT_EQ(Calls::Count("AiMgr::SetCurrStudentMoveSpeed"), 0) << "at the start the students take the speed later";
  EXPECT_EQ(Calls::Count("QuestMgr::RemoveSecurity"), 0) << "the guard stays while its goods is owned";

  // Set before the purchase because the floor number is passed on with the new speed; it is the 2
  // in the recorded arguments below.
  player().CurMapLayer = 2;
  player().AddSkin(30, "Skin_30", "Character_30", AddGoodsPro({K::StudentMoveSpeedUp, 5}));  // bought in play
  // The percents are added first, 15 + 5 = 20, and turned into a factor once. The expected value
  // is formed in float the same way, so the two match exactly.
  EXPECT_EQ(config().CurrStudentSpeed, 1.0f + 20.0f / 100.0f);
  EXPECT_EQ(Calls::Args("AiMgr::SetCurrStudentMoveSpeed"), (std::vector<std::string>{"2, 1.2"}))
      << "a skin bought in play speeds up the current floor's students at once";
}

TEST_F(EconomyTest, WithoutTheGuardGoodsTheGuardBuffEnds) {
  KeepBuff(UIEventConst::UIInsert_Security);
  // Any time above zero will do: it makes the drop to 0 below the work of the sum and not the
  // value the record started with.
  player().buffDatas.back().SurplusTime = 120.0f;  // a guard hired for a while
  OwnAndSum({{K::TotalRevenue, 10}});
  // Zero and not -1: the buff record stays in the list and only its time is cleared.
  EXPECT_EQ(BuffSeconds(UIEventConst::UIInsert_Security), 0.0f);
  EXPECT_EQ(Calls::Count("QuestMgr::RemoveSecurity"), 1);
}

TEST_F(EconomyTest, TheStartSumsOnlySkinsWithEffects) {
  goodsShop shopRow;
  shopRow.goodsID = 7;
  shopRow.international = 2;
  // Type 0 comes with an amount of 40 on purpose. If the sum took 0 for a kind, an entry for it
  // would appear and the lookup below would not be null.
  shopRow.goodsPro = AddGoodsPro({K::TotalRevenue, 10, 0, 40});
  config().goodsShopDic[7] = &shopRow;
  OwnSkin(7, 0);  // saved before the shop row named its effects
  OwnSkin(1, 0);  // the standard skin grants nothing
  // Must run before the sum: skin 7 was saved with row 0, and until the shop row's number is
  // copied into it, it would add nothing.
  config().CheckGoodsPro();
  EXPECT_EQ(player().CurrSkinDic[7].GoodsPreId, shopRow.goodsPro) << "the shop row names the skin's effects";

  config().CheckGoodsAddData();
  // A fatal check, because the next line reads through the pointer.
  ASSERT_NE(config().GetGoodsAddData(K::TotalRevenue), nullptr);
  EXPECT_EQ(config().GetGoodsAddData(K::TotalRevenue)->AddData, 10);
  EXPECT_EQ(config().GetGoodsAddData(static_cast<K>(0)), nullptr) << "type2 0 adds no second effect";
  config().AddGoodsAddData(0);
  EXPECT_EQ(config().GetGoodsAddData(K::TotalRevenue)->AddData, 10) << "goodsPro 0 adds nothing";
}

TEST_F(EconomyTest, TheStartsSumIsRebuiltEachTimeNotAddedTo) {
  OwnAndSum({{K::TotalRevenue, 10}, {K::BuildGoldSub, 9}});
  // Raises the running total to 15 without an owned skin behind it. The next sum has to drop these
  // 5 again; if each call added to the total instead, it would end at 10 + 5 + 10 + 10 = 35.
  config().AddGoodsAddData(AddGoodsPro({K::TotalRevenue, 5}));  // a skin bought in play, not owned in the record
  config().CheckGoodsAddData();                                 // the loading screen's close sums the owned skins again
  config().CheckGoodsAddData();
  ASSERT_NE(config().GetGoodsAddData(K::TotalRevenue), nullptr);
  EXPECT_EQ(config().GetGoodsAddData(K::TotalRevenue)->AddData, 10) << "each call must sum the owned skins afresh";
  EXPECT_EQ(config().CheckGoodsDataSubPro(K::BuildGoldSub), 1.0f - 9.0f / 100.0f);
}

// fragments, achievements, balloon rewards -----------------------------------

TEST_F(EconomyTest, FragmentsAreDrawnAmongTheSkinsNotYetComplete) {
  // The config list receives the addresses of these rows, so they are all made up front and must
  // last until the final draw.
  std::deque<goodsShop> rows(3);
  const char* const need[] = {"5", "3", "2"};  // fragments each skin needs
  for (int i = 0; i < 3; ++i) {
    rows[i].goodsID = 20 + i;
    rows[i].payType = 4;
    // The number of fragments needed is kept in the price column, which is text, hence the strings
    // above.
    rows[i].payGold = need[i];
    config().FragmentsLst.push_back(&rows[i]);
  }
  player().CurrFragmentsSkinDic[21] = 3;  // skin 21 is complete
  // Fixes the next random draw close to its upper end, so the choice falls on the last candidate
  // instead of varying from run to run.
  engine::Random::Script({0.99});
  const goodsShop* drawn = config().RollFragments();
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->goodsID, 22) << "the last of the two candidates, 20 and 22";

  player().CurrFragmentsSkinDic[20] = 5;
  player().CurrFragmentsSkinDic[22] = 2;
  // With 5 of 5, 3 of 3 and 2 of 2 fragments nothing is left to draw from, and the answer is null
  // instead of a pick from an empty list.
  EXPECT_EQ(config().RollFragments(), nullptr) << "every fragment skin is complete";
}

TEST_F(EconomyTest, TheAchievementToastNeedsTheExactCount) {
  // Comes before the UI root is loaded, since resources are looked up under this folder.
  engine::Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/data/fixtures");
  engine::Screen::SetResolution(1920, 1080);
  ASSERT_NE(LoadUiRoot(), nullptr);
  LauncherOwned::Add<ResMgr>(*launcher_);
  UI_manager& ui = LauncherOwned::Add<UI_manager>(*launcher_);

  achievements level0;
  level0.guid = 801;
  level0.acCostCount = 10;
  config().AchievementsDic[801] = {&level0};
  // Called once the achievement's row is in the dictionary, so that the current achievements are
  // set up from it.
  config().InitCurrAchievement();
  int redDots = 0;
  // The listener counts into a local variable by reference, so the event must not be raised after
  // this test's body has ended.
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowAchievementRed,
                                   [&](const std::string&, const std::any& on) {
                                     // The cast throws if the event carries anything but a bool,
                                     // so the payload's type is checked as well. A false, which
                                     // would turn the dot off, is not counted.
                                     redDots += std::any_cast<bool>(on) ? 1 : 0;
                                   });
  // 11 against a needed 10: a rule that asked for at least the count would show the toast again on
  // every later step.
  config().CheckCurrAchievement(801, 11);
  config().CheckCurrAchievement(901, 10);
  EXPECT_EQ(redDots, 0) << "past the count, or a line without a row, shows nothing";
  EXPECT_EQ(Calls::Count("AchievementTipsUI_UICtrl::SetUIData"), 0);

  config().CheckCurrAchievement(801, 10);
  EXPECT_EQ(redDots, 1);
  // Exactly one open UI is required before begin() is read, so the entry examined below can only
  // be the toast.
  ASSERT_EQ(ui.m_UIDic.size(), 1u);
  const UI_ctrl* toast = ui.m_UIDic.begin()->second.Get();
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->gameObject().name(), "AchievementTipsUI");
  EXPECT_EQ(toast->transform().parent(), ui.ThreeCanvas.Get()) << "toasts go on the top layer";
  const auto* rect = dynamic_cast<const engine::RectTransform*>(&toast->transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->sizeDelta(), engine::Vector2(0, 0)) << "stretched over the layer";
  EXPECT_EQ(Calls::Count("AchievementTipsUI_UICtrl::SetUIData"), 1);
}

TEST_F(EconomyTest, TheNextRewardBoxNeedsItsFirstRowsTotal) {
  acrewbox box1;
  box1.boxID = 1;
  box1.guid = 6;
  // The dictionary maps a box id to its list of rows, and the first row's guid is the total
  // reported for that box.
  config().AcrewboxDic[1] = {&box1};
  EXPECT_EQ(config().GetAchievementsBoxLevel(), 6);
  // With box 1 claimed the next would be box 2, which has no entry, so the fallback value comes
  // back.
  player().AchievementBoxID = 1;
  EXPECT_EQ(config().GetAchievementsBoxLevel(), 999) << "every reward box is claimed";
}

TEST_F(EconomyTest, ABalloonRewardIsClaimableOnceItsLevelIsCleared) {
  mgBallReward first;
  first.id = 1;
  first.RewCostCount = 0;
  mgBallReward second;
  second.id = 2;
  second.RewCostCount = 1;
  config()._mgBallReward = {&first, &second};
  // A level counts as cleared only once the player is past it, so level 1 means 0 cleared. That
  // meets the first reward's 0 but not the second's 1.
  player().BalloonLevel = 1;
  EXPECT_TRUE(config().CheckCanGetBallonReward()) << "level 1 has cleared 0 levels";
  // Claimed rewards are skipped by id, which leaves only the second one to be judged.
  player().CurrGetBalloonReward = {1};
  EXPECT_FALSE(config().CheckCanGetBallonReward()) << "the second needs level 2";
  player().CurrGetBalloonReward = {1, 2};
  EXPECT_FALSE(config().CheckCanGetBallonReward()) << "every reward is claimed";
}

}  // namespace
