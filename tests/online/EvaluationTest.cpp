// The store-rating prompt: the later-day timer counts real time, the pooled
// star panel starts every opening afresh and pays once, only the first star
// press counts, and the store pages come from the settings.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "online/AdMgr.h"
#include "online/EvaluationUIGP_UICtrl.h"
#include "online/EvaluationUI_UICtrl.h"
#include "online/EvalutionGPMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/LanguageMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "shell/UiRootScene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Both addresses are put into the settings by SetUp, so a test that finds one in
// UrlOpener::opened() knows the page came from the settings, and which language's page it was.
constexpr const char* kRatingUrl = "https://ratings.test/school";
constexpr const char* kRatingUrlChinese = "https://ratings.test/cn/school";

// Builds the launcher with the managers the prompt needs and counts two events instead of reacting
// to them. A test that wants a panel on screen therefore opens it itself through UI_manager.
class EvaluationTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // The settings are edited in a local copy, so the two addresses take effect only once Set
    // writes the copy back.
    GameSettings settings = GameSettings::Get();
    settings.store.ratingPageUrl = kRatingUrl;
    settings.store.ratingPageUrlChinese = kRatingUrlChinese;
    GameSettings::Set(settings);
    Screen::SetResolution(1920, 1080);  // landscape: panels under "UI/Canvas"
    ASSERT_NE(LoadUiRoot(), nullptr);
    GameObject& launcher = CreateObject("GameLanch");
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EffectMgr>(launcher);
    LauncherOwned::Add<SoundMgr>(launcher);
    LauncherOwned::Add<DayMgr>(launcher);
    LauncherOwned::Add<AdMgr>(launcher);  // the daily check hands it the day's video counts
    LauncherOwned::Add<EventMgr>(launcher);
    LauncherOwned::Add<UI_manager>(launcher);
    // The listeners need EventMgr::Instance(), so they come after the managers are added. They
    // capture the fixture itself, whose counters start at zero for each test.
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowEvaluationUI,
                                     [this](const std::string&, const std::any&) { ++prompts; });
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_SpecialLeaveQueue,
                                     [this](const std::string&, const std::any&) { ++queueResumed; });
  }

  /// The gold effect's template is not in the tree yet: its load error is announced.

  static EvaluationUI_UICtrl* OpenStars() {
    // Null when the view does not open or its controller is of another type, so callers check the
    // pointer before using it.
    return dynamic_cast<EvaluationUI_UICtrl*>(UI_manager::Instance().ShowUIView("EvaluationUI"));
  }
  // The path is absolute: "Emp_StarBtns/5" becomes
  // "UI/Canvas/EvaluationUI/Img_Base/Emp_StarBtns/5". It relies on the landscape resolution chosen
  // in SetUp.
  static bool Press(const std::string& pathBelowPanel, const std::string& panel = "EvaluationUI") {
    return Ui::PressWidget("UI/Canvas/" + panel + "/Img_Base/" + pathBelowPanel);
  }
  // An unset reference counts as inactive. The test is on the whole hierarchy, so an object under
  // a hidden parent is inactive too.
  static bool Active(const Ref<GameObject>& object) { return object.Get() != nullptr && object->activeInHierarchy(); }
  static bool Active(const Ref<Button>& button) {
    return button.Get() != nullptr && button->gameObject().activeInHierarchy();
  }
  // Counts by each star's own flag, not the hierarchy, so the number does not depend on whether a
  // parent is shown.
  static int LitStars(const EvaluationUI_UICtrl& ui) {
    int lit = 0;
    for (const auto& star : ui.stars) lit += star.Get() != nullptr && star->gameObject().activeSelf() ? 1 : 0;
    return lit;
  }
  // Tests take this before they act and compare differences, so the starting balance does not
  // matter.
  static double Money() { return ConfigMgr::Instance()._gdata.GetCurrMoney(); }

  int prompts = 0;
  int queueResumed = 0;  ///< "UIEvent_SpecialLeaveQueue" heard
};

// At 80.5 real seconds the scaled clock has run 241.5 s, so a wait on scaled time would already
// have prompted at the first check. The last row leaves room for eight periods of 240 s, yet the
// count must stay at three.
TEST_F(EvaluationTest, LaterDayTimerPromptsEvery240RealSecondsUnderTimeScale3) {
  CreateObject("EvalutionGPMgr").AddComponent<EvalutionGPMgr>();
  Time::SetTimeScale(3);
  const struct {
    double until;  ///< real seconds since start
    int prompts;
    const char* why;
  } kChecks[] = {
      {80.5, 0, "prompted after 240 s of scaled time: the wait must be real time"},
      {239.5, 0, "prompted before 240 real seconds"},
      {240.5, 1, "no prompt at 240 s"},
      {479.5, 1, "second prompt too early"},
      {480.5, 2, "no prompt at 480 s"},
      {720.5, 3, "no prompt at 720 s"},
      {2000, 3, "the timer prompts three times only"},
  };
  // The rows hold absolute times, so each pass runs only the difference: 80.5 s first, then 159 s
  // to reach 239.5.
  double now = 0;
  for (const auto& c : kChecks) {
    RunFor(c.until - now);
    now = c.until;
    EXPECT_EQ(prompts, c.prompts) << "at " << c.until << " s: " << c.why;
  }
}

// Follows the count through each kind of trigger: the guide makes it 1, the first shop closing 2,
// its repeat adds nothing, and the key opening adds nothing until DoShowEvalutionAfterTreasureBox
// makes it 3.
TEST_F(EvaluationTest, InstallDayMilestonesPromptOnceEachAndTheTimerStaysOff) {
  DayMgr::Instance().InitSpecialTimes();  // nothing stored yet: the install day
  ASSERT_TRUE(DayMgr::Instance().IsFirstDay());
  EvalutionGPMgr& mgr = CreateObject("EvalutionGPMgr").AddComponent<EvalutionGPMgr>();
  // Gives the new component a frame before the first milestone reaches it.
  Step();
  mgr.ShowEvalutionGP(EvalutionGPOpenType::firstDayGuideFinish);
  mgr.ShowEvalutionGP(EvalutionGPOpenType::firstDayShopFirstClosed);
  mgr.ShowEvalutionGP(EvalutionGPOpenType::firstDayShopFirstClosed);
  mgr.WaitToShowEvalutionAfterTreasureBox(EvalutionGPOpenType::firstDayKeySelected);
  mgr.WaitToShowEvalutionAfterTreasureBox(EvalutionGPOpenType::firstDayKeySelected);
  EXPECT_EQ(prompts, 2) << "a repeated milestone prompted again, or a key opening prompted before its dialog";
  mgr.DoShowEvalutionAfterTreasureBox();
  mgr.DoShowEvalutionAfterTreasureBox();
  EXPECT_EQ(prompts, 3) << "two key openings must queue the trigger once";
  EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_EvalutionFirstDay, 0), 7);
  mgr.ShowEvalutionGP(EvalutionGPOpenType::firstDayGuideFinish);
  // 800 s is longer than three timer periods (720 s), so a running timer would have shown up in
  // the count.
  RunFor(800);
  EXPECT_EQ(prompts, 3) << "a shown milestone prompted again, or the timer ran on the install day";
}

// Rating after the first timer prompt must store the finish flag and end the timer. The further
// 600 s reach 840.5 s, past the 480 s and 720 s prompts that would otherwise follow.
TEST_F(EvaluationTest, LikeOpensTheStorePageFromSettingsAndStopsTheTimer) {
  CreateObject("EvalutionGPMgr").AddComponent<EvalutionGPMgr>();
  RunFor(240.5);
  ASSERT_EQ(prompts, 1);
  ASSERT_NE(UI_manager::Instance().ShowUIView("EvaluationUIGP"), nullptr);
  ASSERT_TRUE(Press("Btn_like", "EvaluationUIGP"));
  EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{kRatingUrl});
  EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_EvalutionFinish, 0), 1);
  EXPECT_EQ(queueResumed, 1) << "closing the prompt must let the HUD's pop-up queue go on";
  RunFor(600);
  EXPECT_EQ(prompts, 1) << "the timer went on after the player rated";
}

// The controller object outlives a closing, so whatever one opening leaves in its fields would be
// seen by the next. The test pays out once, reopens and checks each leftover in turn: rating,
// gold, reward widgets and stars.
TEST_F(EvaluationTest, SecondOpeningOfThePooledPanelStartsAfreshAndPaysOnce) {
  EvaluationUI_UICtrl* ui = OpenStars();
  ASSERT_NE(ui, nullptr);
  const double start = Money();
  ASSERT_TRUE(Press("Emp_StarBtns/5"));
  // The reward appears with a delay after the star press, so the button can be pressed only after
  // this wait.
  RunFor(0.6);
  ASSERT_TRUE(Active(ui->Emp_AddGold));
  ASSERT_TRUE(Press("Btn_GetReward"));
  EXPECT_DOUBLE_EQ(Money() - start, EvaluationUI_UICtrl::kRewardMin);
  EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{kRatingUrl}) << "five stars open the store page";

  EvaluationUI_UICtrl* again = OpenStars();
  ASSERT_EQ(again, ui) << "the panel is pooled: the same controller comes back";
  EXPECT_FALSE(again->isEvaluation) << "the last opening's five stars stayed";
  EXPECT_EQ(again->GetGold, 0) << "the last opening's reward stayed on offer";
  EXPECT_FALSE(Active(again->Emp_AddGold));
  EXPECT_FALSE(Active(again->Btn_GetReward));
  EXPECT_EQ(LitStars(*again), 0);
  // Calls the handler directly because its button is hidden now. With no gold on offer it must
  // leave the money unchanged.
  again->OnGetReward();
  EXPECT_DOUBLE_EQ(Money() - start, EvaluationUI_UICtrl::kRewardMin) << "reopening paid the old reward again";

  // three stars this time, and a Chinese game: gold without the store page
  LanguageMgr::Instance().SetLanguageForTest(ZelLanguage::Chinese);
  ASSERT_TRUE(Press("Emp_StarBtns/3"));
  RunFor(0.6);
  ASSERT_TRUE(Press("Btn_GetReward"));
  EXPECT_DOUBLE_EQ(Money() - start, 2 * EvaluationUI_UICtrl::kRewardMin);
  // The list of opened pages keeps growing through the test, so a size of 1 means only the
  // five-star opening added to it.
  EXPECT_EQ(UrlOpener::opened().size(), 1u) << "three stars opened the store page";
}

// Closes the panel before the delayed reward has appeared and reopens it at once. The 1 s run
// outlasts the 0.6 s in which a reward shows up elsewhere, so a delay surviving the closing would
// show here.
TEST_F(EvaluationTest, ClosingWhileTheRewardIsPendingLeavesNothingForTheNextOpening) {
  EvaluationUI_UICtrl* ui = OpenStars();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(Press("Emp_StarBtns/4"));
  ASSERT_TRUE(Press("Img_Close"));
  ASSERT_EQ(OpenStars(), ui);
  RunFor(1);
  EXPECT_FALSE(Active(ui->Emp_AddGold)) << "the closed opening's reward appeared on the new one";
  EXPECT_EQ(ui->GetGold, 0);
}

TEST_F(EvaluationTest, OnlyTheFirstStarPressCounts) {
  LanguageMgr::Instance().SetLanguageForTest(ZelLanguage::Chinese);
  EvaluationUI_UICtrl* ui = OpenStars();
  ASSERT_NE(ui, nullptr);
  // With this revenue the reward is 900 times the income per second, which lifts it above the
  // minimum the other tests receive.
  ConfigMgr::Instance()._gdata.CurrSecRevenue = 100;  // 90,000 beats the 40,000 floor
  const double start = Money();
  ASSERT_TRUE(Press("Emp_StarBtns/2"));
  RunFor(0.3);
  // The result is ignored on purpose: whether the press is refused or merely has no effect, the
  // checks below must hold.
  Press("Emp_StarBtns/5");
  EXPECT_EQ(LitStars(*ui), 2) << "a second press lit more stars";
  EXPECT_FALSE(ui->isEvaluation) << "a second press turned two stars into five";
  // Together with the 0.3 s before the second press this makes the usual 0.6 s, counted from the
  // first press.
  RunFor(0.3);
  ASSERT_TRUE(Press("Btn_GetReward"));
  EXPECT_DOUBLE_EQ(Money() - start, 90000);
  EXPECT_TRUE(UrlOpener::opened().empty()) << "the ignored five stars opened the store page";

  // five stars in a Chinese game open the Chinese store page
  ASSERT_EQ(OpenStars(), ui);
  ASSERT_TRUE(Press("Emp_StarBtns/5"));
  RunFor(0.6);
  ASSERT_TRUE(Press("Btn_GetReward"));
  // The list holds exactly one page, which also shows that the two-star opening added none.
  EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{kRatingUrlChinese});
}

}  // namespace
