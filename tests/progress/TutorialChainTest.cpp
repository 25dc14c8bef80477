// The tutorial's quest chain on the build's content, headless: a new player starts
// quest "1" as the tutorial does, closes each dialogue by its button and plays each
// quest through the scripted player until the chain reaches its first research quest
// (whose panel is not built yet); and a returning player's save resumes its running
// quest from the first frame after loading.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "data/DQuest.h"
#include "data/GameData.h"
#include "data/quest.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/UiWidgets.h"
#include "progress/FatherUI_UICtrl.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/PrefsConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "support/TestWorld.h"
#include "world/MainRoad.h"

namespace {

using main_road::Player;

constexpr int kDialogueFrames = 60 * 5;  ///< a dialogue opens within five seconds
constexpr int kQuestFrames = 60 * 12;    ///< a quest lands within twelve seconds (the drones' sequence waits 8)
constexpr int kEarningFrames = 60 * 60 * 5;

class TutorialChainTest : public TestWorld {
 protected:
  Player player{[this] { Step(); }};
  std::vector<double> rewards;  ///< every reward shown, in order

  /// Starts the build's content and waits for the loading screen to end, hearing the rewards.
  bool Start() {
    if (!app::LoadStartScene()) return false;
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowTaskReward,
                                     [this](const std::string&, const std::any& u) {
                                       if (const double* r = std::any_cast<double>(&u)) rewards.push_back(*r);
                                     });
    return player.StepUntil(Player::Started, main_road::kLoadingFrames, "the loading screen");
  }

  static GData& Record() { return ConfigMgr::Instance()._gdata; }
  static DMap& Floor1() { return Record().map[1]; }
  static QuestMgr& Quests() { return QuestMgr::Instance(); }

  static MapCreator* SlotOf(const std::string& id) {
    engine::GameObject* root = MapMgr::Instance().GetMapRoot(1);
    if (root == nullptr) return nullptr;
    for (MapCreator* slot : root->GetComponentsInChildren<MapCreator>(true))
      if (slot->GetItemPro() != nullptr && slot->GetItemPro()->id == id) return slot;
    return nullptr;
  }

  static std::vector<std::string> Ids(const std::vector<DQuest>& list) {
    std::vector<std::string> out;
    for (const DQuest& q : list) out.push_back(q.uid);
    return out;
  }
  static std::vector<std::string> Stored(const char* key) {
    std::vector<DQuest> list;
    engine::ParseJson(engine::Prefs::GetString(std::string("1_") + key), list, nullptr);
    return Ids(list);
  }

  /// Waits for the mentor dialogue and presses its close button as a player does.
  bool CloseDialogue() {
    const auto open = [] { return engine::Scene::Get().FindObjectOfType<FatherUI_UICtrl>() != nullptr; };
    if (!player.StepUntil(open, kDialogueFrames, "the mentor dialogue")) return false;
    FatherUI_UICtrl* dialogue = engine::Scene::Get().FindObjectOfType<FatherUI_UICtrl>();
    const auto found = dialogue->view.find("Btn_Close");
    engine::GameObject* button = found != dialogue->view.end() ? found->second.Get() : nullptr;
    if (button == nullptr || button->GetComponent<engine::Button>() == nullptr) return false;
    button->GetComponent<engine::Button>()->Press();
    Step();
    return true;
  }

  bool Finished(const std::string& id) {
    return player.StepUntil([id] { return Quests().CheckOverQuest(id, 1) != nullptr; }, kQuestFrames,
                            "quest " + id + " finished");
  }

  /// Walks to the slot, buys it (waiting for the gold when short) and supplies it until built.
  void Build(const std::string& id) {
    SCOPED_TRACE(id);
    MapCreator* slot = SlotOf(id);
    ASSERT_NE(slot, nullptr);
    const double price = slot->GetItemPro()->buildPay;
    ASSERT_TRUE(player.StepUntil([price] { return Record().GetCurrMoney() >= price; }, kEarningFrames, "gold"))
        << player.failure;
    ASSERT_TRUE(player.WalkTo(slot->transform())) << player.failure;
    ASSERT_TRUE(player.Build(*slot)) << player.failure;
    ASSERT_TRUE(player.SupplyUntilBuilt(*slot)) << player.failure;
  }

  /// The lists and the money in memory are those in the store.
  void ExpectStored() {
    EXPECT_EQ(Stored("GameData_questlst"), Ids(Floor1().questlst));
    EXPECT_EQ(Stored("GameData_questOverlst"), Ids(Floor1().questOverlst));
    EXPECT_EQ(engine::Prefs::GetString("1_GameData_WaitQuestLst"), GameData::Text(Floor1().WaitQuestLst));
    EXPECT_EQ(engine::Prefs::GetString("GameData_Money"), GameData::Text(Record().Money));
  }
};

TEST_F(TutorialChainTest, ANewPlayerPlaysTheChainToItsFirstResearchQuestPaidOnceEach) {
  ASSERT_TRUE(Start()) << player.failure;
  Step(60);
  const double start = Record().GetCurrMoney();
  // as the tutorial does: its first talk shows the first layer again, its joystick touch starts quest 1
  if (engine::Transform* layer = UI_manager::Instance().OneCanvas.Get()) layer->gameObject().SetActive(true);
  Quests().StartQuest1("1", 1, true, true);
  ASSERT_TRUE(CloseDialogue()) << player.failure;
  EXPECT_EQ(Ids(Floor1().questlst), (std::vector<std::string>{"1"}));
  EXPECT_NE(app::StatusLine().find("| quests 1:0/1"), std::string::npos) << app::StatusLine();

  double spent = 0;
  const auto build = [&](const std::string& id) {
    spent += SlotOf(id)->GetItemPro()->buildPay;
    Build(id);
  };
  build("_1_00_301");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Finished("1")) << player.failure;
  EXPECT_TRUE(Record().GetIsOver("IsOverCtrlCourse"));

  // quest 2: the first drone from the reception desk, behind the drones' sequence
  ASSERT_EQ(Ids(Floor1().questlst), (std::vector<std::string>{"2"}));
  const double drone = ConfigMgr::Instance().Get_FDdrones("1_1")->payGold;
  ASSERT_TRUE(player.StepUntil([drone] { return Record().GetCurrMoney() >= drone; }, kEarningFrames, "gold"));
  // Standing at the new desk, whose popup offers the drone; its build brought the mentor's
  // word on it, closed first as a player does.
  ASSERT_TRUE(CloseDialogue()) << player.failure;
  ASSERT_TRUE(player.Press(nullptr, SelectTwoType::Reception, "GameEvent_UpdateDroneCount", "the desk"))
      << player.failure;
  spent += drone;
  ASSERT_TRUE(Finished("2")) << player.failure;

  build("_1_00_302");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Finished("3")) << player.failure;
  build("_1_00_303");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Finished("4")) << player.failure;

  EXPECT_EQ(Ids(Floor1().questOverlst), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(Ids(Floor1().questlst), (std::vector<std::string>{"5"})) << "the first research quest waits";
  std::vector<double> paid;
  for (const char* id : {"1", "2", "3", "4"}) paid.push_back(ConfigMgr::Instance().Get_quest(id)->questRew);
  EXPECT_EQ(rewards, paid) << "each quest paid once, in order";
  double earned = 0;
  for (double r : paid) earned += r;
  EXPECT_GE(Record().GetCurrMoney(), start + earned - spent) << "rewards in the money (payouts add to it)";
  ExpectStored();
}

TEST_F(TutorialChainTest, AReturningPlayerResumesTheRunningQuestFromTheFirstLineAfterLoading) {
  // the save as the chain leaves it after quest 2: desk built, one drone, quest 3 running
  engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
  engine::Prefs::SetString("GameData_Money", "100");
  engine::Prefs::SetString("1_GameData_roomList",
                           R"({"0":{"buildItemList":{"_1_00_301":{"uid":"_1_00_301","lv":1}}}})");
  engine::Prefs::SetString("1_GameData_droneCount", "1");
  engine::Prefs::SetString("1_GameData_questlst",
                           R"([{"uid":"3","progress":0,"StartBBisOver":false,"UIType":"GameEvent_UpdateBuild",)"
                           R"("QuestType":1,"PointingItemID":"_1_00_302"}])");
  engine::Prefs::SetString("1_GameData_questOverlst", R"([{"uid":"1","progress":1},{"uid":"2","progress":1}])");
  engine::Prefs::SetString("1_GameData_WaitQuestLst", R"(["3"])");
  ASSERT_TRUE(Start()) << player.failure;
  EXPECT_NE(app::StatusLine().find("| quests 3:0/1"), std::string::npos) << app::StatusLine();
  EXPECT_EQ(Ids(Floor1().questlst), (std::vector<std::string>{"3"})) << "resumed once";
  EXPECT_TRUE(Floor1().WaitQuestLst.empty());
  ExpectStored();

  Build("_1_00_302");
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Finished("3")) << player.failure;
  EXPECT_EQ(Ids(Floor1().questlst), (std::vector<std::string>{"4"}));
  EXPECT_EQ(rewards, (std::vector<double>{ConfigMgr::Instance().Get_quest("3")->questRew}));
  ExpectStored();
}

}  // namespace
