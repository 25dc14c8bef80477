// Stand-ins of the classes not built yet: the three behaviours that the start-up
// relies on, and a walk over representative operations that must record their calls.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "balloon/MiniGameLoadingUI_UICtrl.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "hud/MainUI_UICtrl.h"
#include "progress/FatherUI_UICtrl.h"
#include "progress/LevelMgr.h"
#include "progress/OperationStateMgr.h"
#include "progress/QuestMgr.h"
#include "progress/TeacherAdvancedUI_UICtrl.h"
#include "rewards/TimeItemMgr.h"
#include "rewards/TreasureBoxItem.h"
#include "rewards/TreasureBoxUI_UICtrl.h"
#include "shell/EventMgr.h"
#include "shell/GameLanch.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/UIEventConst.h"
#include "shell/UIEventMgr.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/LogServer.h"
#include "support/TestWorld.h"

namespace {

// A launcher object carrying what these stand-ins reach: the pool, the bus and
// the managers the launcher adds.
class StandInsTest : public TestWorld {
 protected:
  // The base set-up comes first, since the launcher is built into the world it prepares.
  void SetUp() override {
    TestWorld::SetUp();
    launcher_ = &testing_world::MakeLauncher();
  }

  engine::GameObject& launcher() { return *launcher_; }

 private:
  // Not owned: it points to the object MakeLauncher() returned, and SetUp() fills it for each
  // test.
  engine::GameObject* launcher_ = nullptr;
};

}  // namespace

// --- the opening film's routine -------------------------------------------------

namespace {

/// Action log posts whose body holds `label`.
int ActionLogsOf(const std::string& label) {
  int n = 0;
  // Reads the request list of the scripted HTTP server, so a test has to call UseLogServer()
  // first. A request counts only if both its address ending and its body match.
  for (const auto& request : engine::Http::scripted()->requests())
    n += request.url.ends_with("/action_log") && request.body.find(label) != std::string::npos ? 1 : 0;
  return n;
}

void UseLogServer() { testing_world::UseScriptedLogServer(); }

}  // namespace

TEST_F(StandInsTest, OpeningRoutineLogsTheFilmsEndAndEntersTheTutorialAtItsSecond) {
  UseLogServer();
  QuestMgr::Instance().StartOpenAnim();
  EXPECT_EQ(Calls::Sequence(), (std::vector<std::string>{"QuestMgr::StartOpenAnim()"}));

  const int deadline = 1602;  // 26.7 s of 1/60 s frames
  // One frame short of the deadline: 1601 / 60 is about 26.68 s, so neither the tutorial nor the
  // log post may have come yet.
  Step(deadline - 1);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 0) << "the tutorial came before 26.7 s";
  EXPECT_EQ(ActionLogsOf("剧情观看完毕"), 0);

  Step();
  // The whole sequence is compared, which also proves that no other call was recorded during the
  // 1602 frames.
  EXPECT_EQ(Calls::Sequence(), (std::vector<std::string>{"QuestMgr::StartOpenAnim()", "QuestMgr::IntoTheGame()"}));
  EXPECT_EQ(ActionLogsOf("剧情观看完毕"), 1);
  EXPECT_EQ(ActionLogsOf("CGOver"), 0) << "the English label is never sent";
  RunFor(5);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 1) << "the routine runs once";
}

TEST_F(StandInsTest, StoppingTheQuestManagersRoutinesCancelsTheFilmsEnd) {
  UseLogServer();
  QuestMgr::Instance().StartOpenAnim();
  RunFor(10);
  QuestMgr::Instance().StopAllRoutines();  // the film's skip button
  // Brings the total to 40 s, well past the 26.7 s at which a routine still running would have
  // entered the tutorial.
  RunFor(30);
  EXPECT_EQ(Calls::Count("QuestMgr::IntoTheGame"), 0);
  EXPECT_EQ(ActionLogsOf("剧情观看完毕"), 0);
}

// --- the floor's students in place end the loading screen ------------------------

TEST_F(StandInsTest, LoadingEndsOnceInTheFrameTheFirstFloorReportsItsStudentsInPlace) {
  int floorOver = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ChangeToFloorOver,
                                   [&](const std::string&, const std::any&) { ++floorOver; });
  // A bare loading screen in its slow fill: the end of loading stops it.
  LoadingUI_UICtrl& loading = engine::CreateObject("LoadingUI").AddComponent<LoadingUI_UICtrl>();
  // Sets StartGo, which stays true while the slow fill runs; the test reads it as "still loading".
  loading.Go();
  AiMgr& ai = AiMgr::Instance();
  ai.InitFloor(1, engine::CreateObject("Floor_1"));
  FloorAi* floor = ai.GetFloor(1);
  ASSERT_NE(floor, nullptr);
  // Two entries, so two CreateAi calls are expected further down. The floor has to exist already,
  // which is why InitFloor comes first.
  ai.InitData(1, {DStudent{}, DStudent{.sex = 3}});

  int frames = 0;
  // The number of frames needed is left open. The limit of 100 turns a floor that never gets ready
  // into a failed assertion instead of an endless loop.
  while (!floor->is_ready && frames < 100) {
    EXPECT_TRUE(loading.StartGo) << "the loading ended before the students were placed";
    Step();
    ++frames;
  }
  ASSERT_TRUE(floor->is_ready);
  // No frame runs between the floor turning ready and this check, so the loading must have ended
  // within that very frame.
  EXPECT_FALSE(loading.StartGo);
  EXPECT_TRUE(loading.isOver) << "the fast fill must start";
  // Puts the screen back into its slow fill by hand. Without this, a second end of loading caused
  // by floor 2 would leave no trace.
  loading.isOver = false;
  loading.Go();
  EXPECT_EQ(Calls::Args("AiMgr::CreateAi"), (std::vector<std::string>{"1, 1, 2", "1, 1, 3"}));
  EXPECT_EQ(floorOver, 1);

  // A later floor shows its quests, but the loading screen is long gone.
  ai.InitFloor(2, engine::CreateObject("Floor_2"));
  // An empty list is valid: the floor has nobody to place and still becomes ready.
  ai.InitData(2, {});
  RunFor(1);
  ASSERT_NE(ai.GetFloor(2), nullptr);
  EXPECT_TRUE(ai.GetFloor(2)->is_ready);
  EXPECT_EQ(Calls::Count("QuestMgr::ShowDoingQuest"), 2);
  EXPECT_TRUE(loading.StartGo) << "a later floor must not end the loading again";
  // One event for each floor, while the loading screen is ended by the first floor only.
  EXPECT_EQ(floorOver, 2);

  ai.DeleteFloor(2);
  EXPECT_EQ(ai.GetFloor(2), nullptr);
}

// --- the reward dialog gives its request back ------------------------------------

namespace {

// One way of closing the dialog: isAgain goes into the request, and givenBack says whether the
// next request must receive the same record.
struct DialogCase {
  const char* name;
  bool isAgain;
  bool givenBack;

  // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }
};

class RewardDialogTest : public StandInsTest, public ::testing::WithParamInterface<DialogCase> {};

}  // namespace

TEST_P(RewardDialogTest, ClosingGivesTheRequestBackToThePoolUnlessItIsARepeatedPrize) {
  const DialogCase& c = GetParam();
  // The lists are not empty, so that entries surviving in a reused record would show up in the
  // checks on the next request.
  Pooled<TreasureBoxItem> item = UIEventMgr::Instance().SetTreasureBoxItem(c.isAgain, false, 1, {60.0}, {0}, {24});
  ASSERT_TRUE(item);
  // Kept for comparing addresses only. The record itself moves into the dialog below and must not
  // be read through this pointer.
  const TreasureBoxItem* request = item.get();

  auto& dialog = engine::CreateObject("TreasureBoxUI").AddComponent<TreasureBoxUI_UICtrl>();
  dialog.SetData(std::move(item));
  dialog.OnClosed();
  dialog.OnClosed();  // closed and then destroyed: still one give-back

  // The next request reuses the given-back record, and takes none of its old entries along.
  Pooled<TreasureBoxItem> next = UIEventMgr::Instance().SetTreasureBoxItem(false, true, 4, {}, {}, {});
  // Checks both directions: the plain case must get the same address again, and the repeated prize
  // must get a different one.
  EXPECT_EQ(next.get() == request, c.givenBack) << "the pool handed out the wrong record";
  EXPECT_TRUE(next->treasureBoxRewards.empty());
  EXPECT_TRUE(next->treasureBoxRewardCounts.empty());
  EXPECT_TRUE(next->isBox);
  EXPECT_EQ(next->Num, 4);
}

// The case name becomes part of the test's name, where GoogleTest accepts no spaces; hence the
// spelling "repeatedPrize".
INSTANTIATE_TEST_SUITE_P(Closes, RewardDialogTest,
                         ::testing::Values(DialogCase{"plain", false, true}, DialogCase{"repeatedPrize", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- every stand-in records its calls --------------------------------------------

TEST_F(StandInsTest, RepresentativeOperationsRecordTheirCallsAndGiveNeutralResults) {
  engine::Transform& target = engine::CreateObject("Target").transform();
#ifndef NDEBUG
  ExpectError("MainUI_UICtrl: panel \"MainUI");  // the main screen, made twice without its template
#endif
  auto& hud = engine::CreateObject("MainUI").AddComponent<MainUI_UICtrl>();
  auto& advanced = engine::CreateObject("TeacherAdvancedUI").AddComponent<TeacherAdvancedUI_UICtrl>();
  auto& loading = engine::CreateObject("MiniGameLoadingUI").AddComponent<MiniGameLoadingUI_UICtrl>();
  auto& father = engine::CreateObject("FatherUI").AddComponent<FatherUI_UICtrl>();
  auto& student = engine::CreateObject("student").AddComponent<StudentAi>();

  // One row of the walk. The call may also check the neutral result it gets back, and the text is
  // all that it may record.
  struct Walk {
    std::function<void()> call;
    std::string recorded;  ///< "Class::Operation(args)"
  };
  // Arguments are compared as text: a null pointer or an empty list is written as none,
  // QuestState::Start as 1, and a vector as (0, 1, 0).
  const std::vector<Walk> walks = {
      {[&] { EXPECT_EQ(QuestMgr::Instance().CheckDoingQuest(target.gameObject().name(), 1), nullptr); },
       "QuestMgr::CheckDoingQuest(Target, 1)"},
      {[] { LevelMgr::Instance().GetEnergy(3, 4); }, "LevelMgr::GetEnergy(3, 4)"},
      {[] { EXPECT_FALSE(OperationStateMgr::instance().CheckIsOK()); }, "OperationStateMgr::CheckIsOK()"},
      {[] { EXPECT_EQ(LevelMgr::Instance().ShowEnergy(1, engine::Vector3::up()), 0); },
       "LevelMgr::ShowEnergy(1, (0, 1, 0))"},
      {[] { TimeItemMgr::Instance().CurrOfflineTime(90); }, "TimeItemMgr::CurrOfflineTime(90)"},
      {[&] { father.SetText(QuestState::Start, "hello", nullptr, "npcImg1", "4"); },
       "FatherUI_UICtrl::SetText(1, hello, none, npcImg1, 4)"},
      {[&] { hud.OnShowTips(UIEventConst::UIEvent_ShowTips, std::string("tip")); },
       "MainUI_UICtrl::OnShowTips(UIEvent_ShowTips, tip)"},
      {[&] { advanced.IniData({}, nullptr); }, "TeacherAdvancedUI_UICtrl::IniData(none, none)"},
      {[&] { loading.IniData(1); }, "MiniGameLoadingUI_UICtrl::IniData(1)"},
      {[&] { student.retrun_start(true); }, "StudentAi::retrun_start(true)"},
  };
  for (const Walk& walk : walks) {
    // Also drops what creating the panels above may have recorded. Each row is compared with the
    // complete sequence, so a leftover call would fail it.
    Calls::Clear();
    walk.call();
    EXPECT_EQ(Calls::Sequence(), (std::vector<std::string>{walk.recorded}));
  }
  // A student that is neither crazy nor frozen opens no popup.
  Calls::Clear();
  EXPECT_FALSE(student.ShowSelectOne());
  EXPECT_TRUE(Calls::Sequence().empty());

  // The panel manager attaches panels by name.
  for (const char* panel : {"TreasureBoxUI_UICtrl", "TreasureBoxKeyUI_UICtrl", "MainUI_UICtrl", "FatherUI_UICtrl",
                            "TeachingUI_UICtrl", "MiniGameBallonUI_UICtrl", "BallonClearanceUI_UICtrl"})
    EXPECT_NE(engine::CreateObject(panel).AddComponent(panel), nullptr) << panel << " is not attachable by name";
}
