// The main screen's creation: its listeners, the order of its start, the
// version text, the offline panel, a template missing a child, and the floor
// change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/Application.h"
#include "engine/Template.h"
#include "shell/LanguageMgr.h"
#include "shell/PrefsConst.h"
#include "world/Assetsmgr.h"

namespace {

// Checks what opening the main screen sets up, and how a later floor change resets it. Most tests
// prepare the record, preferences or world first, then call OpenHud, because the start reads them
// while the screen opens. Afterwards they inspect the bus, the recorded calls, the texts and the
// panels. One test builds the screen by hand from a nearly empty template instead, and the
// floor-change test reverses the order, altering the record only once the screen is open.
class SetupTest : public HudFixture {};

// A key that was never registered shows as 0 and one registered twice as 2, so both mistakes fail
// with the key's name. A new event of the screen must be added to this list by hand, or it goes
// unchecked.
TEST_F(SetupTest, EveryKeyTheScreenAnswersHasExactlyOneHandler) {
  // the keys of the main screen, as its table lists them
  const char* keys[] = {"UIEvent_IsSelectMode",
                        "UIEvent_ChangeProgress",
                        "UIEvent_AddGold",
                        "UIEvent_AddMan",
                        "UIEvent_ShowArrow",
                        "UIEvent_ArrowToFloor",
                        "UIEvent_HideArrow",
                        "UIEvent_ShowBuildLevel",
                        "UIEvent_HideBuildLevel",
                        "UIEvent_AddTask",
                        "UIEvent_SubTask",
                        "UIEvent_ClearTask",
                        "UIEvent_UpdateTask",
                        "UIEvent_ShowAddGold",
                        "AddCurrTotalRevenue",
                        "UIEvent_ShowExpressions",
                        "UIEvent_HideExpressions",
                        "UIEvent_ShowSpecialEvent",
                        "UIEvent_ShowTaskReward",
                        "UIEvent_ShowLeaveClass",
                        "UIEvent_ShowTeachingRocker",
                        "UIEvent_ShowTips",
                        "UIEvent_ShowAddGetGold",
                        "UIEvent_CloseAddGoldSpecialEvent",
                        "UIEvent_TipsBackPool",
                        "UIEvent_AddGoldBackPool",
                        "UIEvent_AddGetGoldBackPool",
                        "UIEvent_ExpressionsBackPool",
                        "UIEvent_ChangeToFloor",
                        "UIEvent_SpecialLeaveQueue",
                        "UIEvent_SpecialIntoQueue",
                        "UIEvent_CourseOver",
                        "UIEvent_OpenSystem",
                        "UIEvent_HideSystem",
                        "UIEvent_ShowSelectItem",
                        "UIEvent_HideSelectItem",
                        "UIEvent_ShowBuildProgress",
                        "UIEvent_LeaveCurrFloor",
                        "UIEvent_ShowStarEff",
                        "UIEvent_ShowStarEff2",
                        "UIEvent_SetStarPos",
                        "UIEvent_ShowAttack",
                        "UIEvent_HideAttack",
                        "UIEvent_AttackOver",
                        "UIEvent_StopToFire",
                        "UIEvent_CloseOrOpenAudio",
                        "UIEvent_ShowEvaluationUI",
                        "UIEvent_SetNav",
                        "UIEvent_ShowFloorProgress",
                        "UIEvent_CheckShowCanGet",
                        "UIEvent_CloseInsert",
                        "UIEvent_ShowBossUI",
                        "UIEvent_ShowBuffBtn",
                        "UIEvent_ShowTurntable",
                        "UIEvent_ShowSignIn",
                        "UIEvent_ShowShopRed",
                        "UIEvent_ShowPowerCubeUI",
                        "UIEvent_ShowNoticeRed",
                        "UIEvent_ShowProgressUI",
                        "UIEvent_ShowClassroomUpStarUI",
                        "UIEvent_AddRevenueData",
                        "UIEvent_ShowResearchTipsUI",
                        "UIEvent_ShowAddGoldUI",
                        "UIEvent_ShowAchievementRed",
                        "UIEvent_ShowFunctionButton",
                        "UIEvent_ShowResearchTime",
                        "UIEvent_CheckResearchTime",
                        "UIEvent_CloseResearchTime",
                        "UIEvent_OnClickAddMan"};
  // Other objects may already listen to the same keys, so the counts are taken before the screen
  // opens and only the difference is compared.
  std::vector<std::size_t> before;
  for (const char* key : keys) before.push_back(EventMgr::Instance().ListenerCount(key));
  OpenHud();
  for (std::size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(EventMgr::Instance().ListenerCount(keys[i]) - before[i], 1u) << keys[i];
}

TEST_F(SetupTest, TheStartRunsInOrderAndItsOwnEventReachesItsOwnHandler) {
  // Must be set before OpenHud: the start reads it, and with 0 the CheckAddGold step would be
  // absent from the sequence.
  Assetsmgr::Instance().OffGold = 500;
  MainUI_UICtrl& hud = OpenHud();
  // Only calls with these three prefixes are kept, so other recorded calls cannot upset the
  // comparison. Any further MainUI_UICtrl call during the opening does show up and fails it.
  std::vector<std::string> steps;
  for (const std::string& call : Calls::Sequence())
    if (call.starts_with("MainUI_UICtrl::") || call.starts_with("TimeItemMgr::InitStart") ||
        call.starts_with("OfflineRawardUI_UICtrl::"))
      steps.push_back(call);
  // The order matters as well as the set: the ChangeProgress entry can appear only if the
  // listeners are registered before the start raises that event.
  const std::vector<std::string> expected = {
      "MainUI_UICtrl::InitConfirm()",
      "MainUI_UICtrl::InitRocker()",
      "MainUI_UICtrl::OnLaterArea(UIEvent_ChangeProgress, none)",  // raised by the start, after the listeners
      "MainUI_UICtrl::InitBuff()",
      "OfflineRawardUI_UICtrl::CheckAddGold(500)",
      "MainUI_UICtrl::OnShowFloorProgress()",
      "TimeItemMgr::InitStart()",
      "MainUI_UICtrl::CheckBtnOpen()",
      "MainUI_UICtrl::TestInit()",
  };
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(UI_manager::Instance().IsSpecialIntoQueue);
  // Asserted, not expected, because the next line dereferences it.
  ASSERT_NE(hud.Btn_Copy.Get(), nullptr);
  EXPECT_FALSE(hud.Btn_Copy->gameObject().activeSelf()) << "the copy button hides once found";
}

TEST_F(SetupTest, NoOfflineGoldOpensNoOfflinePanelAndTheTutorialLayerIsOnTop) {
  // The counterpart of the 500 above: zero offline gold must skip the panel's call entirely.
  Assetsmgr::Instance().OffGold = 0;
  OpenHud();
  EXPECT_EQ(Calls::Count("OfflineRawardUI_UICtrl::CheckAddGold"), 0);
  UI_manager& ui = UI_manager::Instance();
  // Without this flag the loop would pass silently if no panel named FingerUI existed.
  bool finger = false;
  // Entries whose panel reference is empty are skipped before the name is read.
  for (const auto& [id, panel] : ui.m_UIDic)
    if (panel.Get() != nullptr && panel->gameObject().name() == "FingerUI") {
      finger = true;
      EXPECT_EQ(panel->transform().parent(), ui.ThreeCanvas.Get());
    }
  EXPECT_TRUE(finger);
}

struct VersionCase {
  const char* name;
  int group;  ///< -1: no preference
  const char* text;
};

class VersionTest : public HudFixture, public ::testing::WithParamInterface<VersionCase> {};

// The last part of the text is the stored group plus one, and 0 without a preference. Version and
// group are both set before OpenHud, as the text is read straight after opening.
TEST_P(VersionTest, NamesTheAppVersionAndTheTestGroupPlusOne) {
  // For -1 the key is left unset, which is not the same as storing 0: unset ends in .0, a stored 0
  // in .1.
  if (GetParam().group >= 0) engine::Prefs::SetInt(PrefsConst::PPConst_ABTestGroup, GetParam().group);
  engine::Application::SetVersion("1.4.2");
  EXPECT_EQ(TextOf(OpenHud().Txt_Version), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Groups, VersionTest,
                         ::testing::Values(VersionCase{"none", -1, "V1.4.2.0"}, VersionCase{"zero", 0, "V1.4.2.1"},
                                           VersionCase{"two", 2, "V1.4.2.3"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The special maximum is shown as its own green part, not added to the ordinary one: 4 students of
// 10 with 2 special places read 4/10+2, not 4/12.
TEST_F(SetupTest, FixedTextsAndTheStudentCount) {
  Record().getCurMap().studentCount = 4;
  Record().getCurMap().studentMaxCount = 10;
  Record().getCurMap().studentSpecialMaxCount = 2;
  MainUI_UICtrl& hud = OpenHud();
  EXPECT_EQ(TextOf(hud.Txt_ManCount), "4/10+<color=#00B703>2</color>");
  EXPECT_EQ(TextOf(hud.Txt_ResetView), LanguageMgr::Instance().GetString(100314) + ":100%");
  EXPECT_EQ(TextOf(hud.Txt_Leave), LanguageMgr::Instance().GetString(100103));
  EXPECT_EQ(TextOf(hud.Txt_Gold), "50");
}

// Only Txt_SecRevenue2 exists in this template, so every other child lookup fails. The screen must
// warn, finish its start and keep crediting gold.
TEST_F(SetupTest, AMissingChildIsNamedAndTheScreenStillOpens) {
#ifndef NDEBUG
  // Compiled only without NDEBUG, since the extra check at creation that raises these errors
  // exists in debug builds alone.
  ExpectError("has no child \"Txt_Gold\"");  // debug builds check at creation as well
  ExpectError("has no child");
#endif
  const auto tmpl = engine::Template::Parse(
      R"({"name": "MainUI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
          "children": [{"name": "Txt_SecRevenue2", "rect": {}, "components": [{"type": "Text"}]}]})",
      "broken MainUI");
  ASSERT_TRUE(tmpl);
  engine::GameObject* root = engine::Instantiate(*tmpl);
  ASSERT_NE(root, nullptr);
  // The object is put on its canvas before the component is added, because adding the component
  // already runs the lookups that the following checks read.
  root->transform().SetParent(UI_manager::Instance().OneCanvas.Get(), false);
  auto& hud = root->AddComponent<MainUI_UICtrl>();
  // Exactly one warning: the missing child must be named, but not repeated.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "no child \"Txt_Gold\""), 1);
  EXPECT_NE(TextOf(hud.Txt_SecRevenue2), "") << "the start went on past the missing children";
  // The payout changes the money although there is no Txt_Gold to show it, 50 + 10 = 60, and three
  // frames run the updates against the missing children.
  Pay(10, 0, 2);
  Step(3);
  EXPECT_EQ(Record().GetCurrMoney(), 60);
}

// The event carries no floor number; the screen takes the floor from the record. That is why the
// record changes after OpenHud and before the event.
TEST_F(SetupTest, TheFloorChangeRereadsTheFloorAndRecalculatesTheShownIncome) {
  MainUI_UICtrl& hud = OpenHud();
  Record().MaxMapLayer = 2;
  Record().CurMapLayer = 2;
  Record().map[2].CurrFloor = 2;
  Record().map[2].VipNum = 1;
  hud.CurrSecRevenue2 = 50;
  // Both timers start from values other than 0, so that the zeros below prove a reset.
  hud.FloorInterval = 30;
  hud.CurrShowInsertTime = 12;
  // Default entries count towards the three listed buffs that stop the investor, yet none raises
  // the income: with three running, the result would be 50 x 1.2 x 3.375 = 202.5.
  Record().buffDatas.resize(3);  // listed, none running
  // Drops the calls recorded during the opening, so the count of 1 below belongs to the floor
  // change.
  Calls::Clear();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloor);
  EXPECT_EQ(hud.CurrFloor, 2);
  // Compared by address: the screen must point at the record's own entry for floor 2, not at a
  // copy or the previous floor.
  EXPECT_EQ(hud.CurrMap, &Record().map[2]);
  EXPECT_EQ(hud.FloorInterval, 0);
  EXPECT_EQ(hud.CurrShowInsertTime, 0);
  EXPECT_FALSE(hud.InsertEventGo) << "three buffs listed: no investor";
  EXPECT_EQ(Calls::Count("OperationStateMgr::CheckIsOK"), 1);
  // One VIP adds 0.2, so the base of 50 becomes 50 x 1.2 = 60.
  EXPECT_NEAR(Record().CurrminRevenue, 60, 1e-5) << "the new floor's VIP raised the shown income";
}

}  // namespace
