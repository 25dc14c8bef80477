// The boss event panel over a floor with a standing boss of a floor event: its reward,
// and its ways out: fight, close, the guard with the goods bonus, the guard after a video,
// a failed or closed video, a video reward after the panel closed, and a choice made
// after the boss went with its floor.

#include <any>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/BossAi.h"
#include "data/GoodsAddInfo.h"
#include "data/gameEvent.h"
#include "data/goodsPro.h"
#include "engine/Ads.h"
#include "engine/Nav.h"
#include "engine/UiWidgets.h"
#include "hud/ShowBossUI_UICtrl.h"
#include "online/AdSDKInit.h"
#include "progress/QuestMgr.h"
#include "progress/RewardMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

namespace {

// Drives the boss event panel through its buttons and checks what each way out does to the reward,
// the boss, the panel and the event queue. Setup puts a boss on this floor and records two bus
// events in order; a test then opens the panel, presses a button and compares the whole record.
// Video outcomes are scripted before the button is pressed, and time is run forward until they
// arrive. The boss, the player record and the config row must be in place before the panel gets
// its data, because the reward is worked out from them.
constexpr int kFloor = 2;

class BossPanelTest : public CharactersFixture {
 protected:
  // Raw pointers into the scene: they are valid only while the floor and the boss exist, so a test
  // that unloads or beats the boss must not use them afterwards.
  FloorAi* floor = nullptr;
  BossAi* boss = nullptr;
  gameEvent row;
  std::vector<std::string> heard;  ///< "fight", "guard" for "GameEvent_Attack", "leave" for the queue

  void SetUp() override {
    CharactersFixture::SetUp();
    floor = &LoadFloor(kFloor);
    engine::GameObject& ground = engine::CreateObject("Ground", &floor->transform());
    ground.transform().SetPosition({600, 0, 0});
    ground.transform().SetLocalScale({40, 1, 40});
    ground.AddComponent<engine::NavMeshSource>();
    Record().CurMapLayer = kFloor;
    // Income of 10 per second times the row's 60 seconds gives the base reward of 600, and the
    // row's factor of 3 makes it 1800 after a rewarded video.
    Record().CurrSecRevenue = 10;
    const engine::Ref<engine::GameObject> object = AiMgr::Instance().CreateBossAi(kFloor, DBoss{}, true);
    // A fatal failure here ends the setup and keeps the test body from running, so tests can use
    // the boss without a null check.
    ASSERT_NE(object.Get(), nullptr);
    boss = object.Get()->GetComponent<BossAi>();
    row.id = "10";
    row.eventName = 100443;
    row.eventImg = "boss";
    row.eventRewCount = 60;
    row.btn2Text = 10038;
    row.btn2RewX = 3;
    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(GameEventConst::GameEvent_AttackBoss, [this](const std::string&, const std::any& udata) {
      // The payload's bool tells the choices apart: true is the guard, false the fight. A payload
      // of another type is not recorded, so it would show up as a missing entry.
      if (const bool* guard = PayloadAs<bool>(udata)) heard.push_back(*guard ? "guard" : "fight");
    });
    bus.AddListener(UIEventConst::UIEvent_SpecialLeaveQueue,
                    [this](const std::string&, const std::any&) { heard.push_back("leave"); });
  }

  static UI_manager& Ui() { return UI_manager::Instance(); }

  ShowBossUI_UICtrl* Open() {
    auto* panel = dynamic_cast<ShowBossUI_UICtrl*>(Ui().ShowUIView("ShowBossUI"));
    // A non-fatal check, because a fatal one cannot be used in a function that returns a value.
    // Callers therefore assert on the returned pointer themselves.
    EXPECT_NE(panel, nullptr);
    if (panel != nullptr) panel->SetData(row);
    return panel;
  }

  static bool IsOpen(const ShowBossUI_UICtrl* panel) {
    // Compares addresses without dereferencing the panel, so it can also be asked about a panel
    // that has been closed.
    for (const auto& [id, ref] : Ui().m_UIDic)
      if (ref.Get() == panel) return true;
    return false;
  }

  static void Press(UI_ctrl& panel, const std::string& child) {
    engine::GameObject* object = panel.view.contains(child) ? panel.view.at(child).Get() : nullptr;
    auto* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
    // This stops only Press itself, not the calling test; the child's name in the message tells
    // which button was not found.
    ASSERT_NE(button, nullptr) << child;
    button->Press();
  }

  bool adsReady = false;
  void NextVideo(engine::AdShowScript outcome) {
    // The outcome is scripted on every call, but the ad component is created only on the first,
    // with two seconds for it to start up. A second call in the same test just sets the next
    // outcome.
    engine::AdNetwork::ScriptShow(engine::AdFormat::Rewarded, std::move(outcome));
    if (!adsReady) {
      engine::CreateObject("AdSDKInit").AddComponent<AdSDKInit>();
      RunFor(2);
      adsReady = true;
    }
  }

  /// The player owns a skin whose goods effect is the permanent guard.
  void OwnGuardBonus() {
    guardBonus.id = 1;
    guardBonus.type1 = static_cast<int>(GoodsAddInfo::EventSecurity);
    guardBonus.type1ver = 1;
    // The config keeps the address of the fixture's row, not a copy. The skin points to that row
    // by id, and CheckGoodsAddData runs last because it needs both the row and the owned skin to
    // derive the bonus.
    ConfigMgr::Instance()._goodsPro.push_back(&guardBonus);
    DSkinData skin;
    skin.SkinId = 100;
    skin.GoodsPreId = guardBonus.id;
    Record().CurrSkinDic[skin.SkinId] = skin;
    ConfigMgr::Instance().CheckGoodsAddData();
    ASSERT_NE(ConfigMgr::Instance().GetGoodsAddData(GoodsAddInfo::EventSecurity), nullptr);
  }
  // A member rather than a local of OwnGuardBonus, since the config still points to it after that
  // method returns.
  goodsPro guardBonus;

  static double BossGold() { return RewardMgr::instance().BossGold; }
};

TEST_F(BossPanelTest, TheRewardIsTheIncomeOfTheRowsSecondsAndTheVideoMarkShowsWithoutTheBonus) {
  struct Case {
    const char* what;
    bool bonus;
  };
  // The case without the bonus has to come first: nothing takes the skin away again within the
  // test.
  for (const Case c : {Case{"without the bonus", false}, Case{"with the bonus", true}}) {
    SCOPED_TRACE(c.what);
    if (c.bonus) OwnGuardBonus();
    ShowBossUI_UICtrl* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->CurrGold, 600);
    EXPECT_EQ(BossGold(), 600);
    EXPECT_EQ(panel->Txt_Gold.Get()->text.substr(0, 1), "+");
    EXPECT_EQ(panel->haveSecurity, c.bonus);
    EXPECT_EQ(panel->Img_SecurityAd.Get()->activeSelf(), !c.bonus);
    // Removed between the passes so that the second case opens the panel after the bonus exists.
    Ui().RemoveUIView(panel);
  }
}

TEST_F(BossPanelTest, FightAndCloseBothLetTheBossMoveAndShowItForTwoSeconds) {
  for (const char* button : {"Btn_Fight", "Btn_Close"}) {
    SCOPED_TRACE(button);
    // Both the record and the camera flag are left set by the first button, so they are cleared to
    // make the second button prove its own effect.
    heard.clear();
    Ui().isMoveTarget = false;
    ShowBossUI_UICtrl* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, button);
    EXPECT_EQ(heard, (std::vector<std::string>{"fight", "leave"}));
    EXPECT_TRUE(boss->GetCanMove());
    EXPECT_TRUE(Ui().isMoveTarget) << "the camera flies to the boss";
    EXPECT_FALSE(IsOpen(panel));
    EXPECT_EQ(Calls::Count("QuestMgr::Createsecurity"), 0);
    EXPECT_EQ(BossGold(), 600);
  }
}

TEST_F(BossPanelTest, WithTheBonusTheGuardComesAtOnceAndTheBossStays) {
  OwnGuardBonus();
  ShowBossUI_UICtrl* panel = Open();
  ASSERT_NE(panel, nullptr);
  // Taken after the panel is open, so that only ad calls caused by the button would change the
  // number.
  const std::size_t shows = engine::AdNetwork::calls().size();
  Press(*panel, "Btn_Security");
  EXPECT_EQ(engine::AdNetwork::calls().size(), shows) << "no video";
  EXPECT_EQ(heard, (std::vector<std::string>{"guard", "leave"}));
  EXPECT_FALSE(boss->GetCanMove());
  EXPECT_EQ(BossGold(), 600) << "the reward stays the base one";
  EXPECT_EQ(Calls::Count("QuestMgr::Createsecurity"), 0) << "the bonus's guard is on the floor already";
  EXPECT_FALSE(IsOpen(panel));
}

TEST_F(BossPanelTest, AfterARewardedVideoTheRewardIsMultipliedAndAOneTimeGuardComes) {
  NextVideo(engine::AdShowScript::Rewarded(2));
  ShowBossUI_UICtrl* panel = Open();
  ASSERT_NE(panel, nullptr);
  Press(*panel, "Btn_Security");
  // Pressing the button only starts the video. The choice, the multiplied reward and the closing
  // all wait for the reward, which the three seconds below leave time for.
  EXPECT_TRUE(heard.empty()) << "nothing before the reward";
  EXPECT_TRUE(IsOpen(panel));
  RunFor(3);
  // Income 10 times 60 seconds is 600, times the row's factor 3 is 1800.
  EXPECT_EQ(BossGold(), 1800);
  EXPECT_EQ(Calls::Args("QuestMgr::Createsecurity"), (std::vector<std::string>{"true"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"guard", "leave"}));
  EXPECT_FALSE(boss->GetCanMove());
  EXPECT_FALSE(IsOpen(panel));
}

TEST_F(BossPanelTest, AFailedOrClosedVideoLeavesThePanelOpenAndPaysNothing) {
  struct Case {
    const char* what;
    engine::AdShowScript outcome;
  };
  for (const Case& c :
       {Case{"failed", engine::AdShowScript::DisplayFail(0.5)}, Case{"closed", engine::AdShowScript::Closed(1)}}) {
    SCOPED_TRACE(c.what);
    NextVideo(c.outcome);
    ShowBossUI_UICtrl* panel = Open();
    ASSERT_NE(panel, nullptr);
    Press(*panel, "Btn_Security");
    // Long enough for either scripted outcome to arrive, so the unchanged state below is the
    // result of the failure or the close and not of a video still running.
    RunFor(3);
    EXPECT_TRUE(IsOpen(panel));
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(BossGold(), 600);
    EXPECT_EQ(Calls::Count("QuestMgr::Createsecurity"), 0);
  }
}

TEST_F(BossPanelTest, AVideoRewardAfterThePanelClosedOrMovedToAnotherBossCountsForNothing) {
  NextVideo(engine::AdShowScript::Rewarded(2));
  ShowBossUI_UICtrl* panel = Open();
  ASSERT_NE(panel, nullptr);
  Press(*panel, "Btn_Security");
  Press(*panel, "Btn_Fight");  // the player fights while the video still runs
  // Drops the fight and leave entries already made, so anything heard from here on could come only
  // from the late reward.
  heard.clear();
  RunFor(3);
  EXPECT_EQ(BossGold(), 600);
  EXPECT_EQ(Calls::Count("QuestMgr::Createsecurity"), 0);
  EXPECT_TRUE(heard.empty()) << "no second choice";
  EXPECT_TRUE(boss->GetCanMove());

  // asked for this boss; by the reward the floor's boss is another one
  NextVideo(engine::AdShowScript::Rewarded(2));
  panel = Open();
  ASSERT_NE(panel, nullptr);
  Press(*panel, "Btn_Security");
  // The panel is left open with its video pending while the boss changes underneath it. When the
  // reward comes, the floor has a boss again, but not the one the video was asked for, so no guard
  // is created and the panel stays open for a choice.
  boss->DeleteHp(false);  // the first one is beaten and the next floor event comes
  ASSERT_NE(AiMgr::Instance().CreateBossAi(kFloor, DBoss{}, true).Get(), nullptr);
  RunFor(3);
  EXPECT_EQ(Calls::Count("QuestMgr::Createsecurity"), 0);
  EXPECT_TRUE(IsOpen(panel));
}

TEST_F(BossPanelTest, AChoiceAfterTheBossWentWithItsFloorIsAnnouncedAndClosesWithoutACameraMove) {
  ShowBossUI_UICtrl* panel = Open();
  ASSERT_NE(panel, nullptr);
  // A reference empties when its object is destroyed, which the raw boss pointer cannot show. The
  // assertion after the step makes sure the boss is really gone before the button is pressed.
  const engine::Ref<BossAi> ref(boss);
  UnloadFloor(kFloor);
  Step();
  ASSERT_EQ(ref.Get(), nullptr);
  Press(*panel, "Btn_Fight");
  EXPECT_EQ(heard, (std::vector<std::string>{"fight", "leave"}));
  EXPECT_FALSE(Ui().isMoveTarget);
  EXPECT_FALSE(IsOpen(panel));
  // Time is run on after the choice to catch delayed work too: no quest update may follow for a
  // boss that no longer exists.
  RunFor(3);
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 0);
}

TEST_F(BossPanelTest, TheQueueOfSpecialPanelsMovesOnOnceAClosingEvenWhenThePooledPanelIsDestroyed) {
  ShowBossUI_UICtrl* panel = Open();
  ASSERT_NE(panel, nullptr);
  Press(*panel, "Btn_Close");
  EXPECT_EQ(heard, (std::vector<std::string>{"fight", "leave"}));
  // Closing keeps the panel's object alive in the pool, so it can still be reached here. The
  // record is deliberately not cleared, so a second "leave" sent during destruction would make it
  // three entries long.
  engine::Destroy(panel->gameObject());  // the pool goes, as when the scene is torn down
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"fight", "leave"})) << "a second leave would open the next event early";
}

}  // namespace
