// The quest manager's floor side on tiny quest tables: park and resume across a floor
// change, the one restore of a run after a reload, and each floor's start quest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestFixture.h"
#include "data/DQuest.h"
#include "engine/Prefs.h"

namespace {

constexpr const char* kFloors =
    // floor 2: with an opening dialogue; the highest floor (goal 3)
    "201,2,,0,2,0,TeacherStar,0,1,_2_01_101,150,0,0,0,14,0,0,,\n"
    "202,2,,0,4,0,0,0,3,_2_00_301,150,0,0,0,0,0,0,,\n"
    // floor 1: the highest floor (goal 3) with a follow-up; the follow-up; an interaction quest
    "110,1,,0,4,0,0,0,3,_1_00_301,150,5,0,111,0,0,0,,\n"
    "111,1,,0,2,0,LevelUp,0,3,_1_00_301,150,0,0,0,12,0,0,,\n"
    "112,1,,0,2,0,PlayBallon,0,1,_1_00_301,150,0,0,0,11,0,0,,\n"
    "113,1,,0,4,0,0,0,1,_1_00_301,150,7,0,0,0,0,0,,\n"
    "10001,1,,0,2,0,0,0,1,0,150,2,0,0,0,0,0,,\n"
    // the floor start quests of floors 2..4 as the defaults name them
    "87,2,,0,2,0,PlayBallon,0,1,_2_00_301,150,0,0,0,0,0,0,,\n"
    "158,3,,0,2,0,PlayBallon,0,1,_3_00_301,150,0,0,0,14,0,0,,\n"
    "211,4,,0,2,0,PlayBallon,0,1,_4_00_301,150,0,0,0,0,0,0,,\n";

class QuestFloorsTest : public QuestFixture {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    SetUpQuests(kFloors);
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowResearchTime,
                                     [this](const std::string&, const std::any& u) {
                                       if (const bool* b = PayloadAs<bool>(u)) researchTimers.push_back(*b);
                                     });
  }

  std::vector<bool> researchTimers;  ///< "UIEvent_ShowResearchTime": the project lasts a minute or more

  static DQuest Saved(const std::string& id, int progress, bool dialogueOpen) {
    DQuest q;
    q.uid = id;
    q.progress = progress;
    q.StartBBisOver = dialogueOpen;
    return q;
  }
};

TEST_F(QuestFloorsTest, LeavingParksTheFloorsQuestsAndComingBackResumesThemReMeasured) {
  Record().CurMapLayer = 2;
  Record().MaxMapLayer = 2;
  Quests().StartQuest1("201", 1, true, true);  // its dialogue stays open
  Quests().StartQuest1("202", 1, true, true);
  ASSERT_EQ(Ids(Floor(2).questlst), (std::vector<std::string>{"201", "202"}));
  EXPECT_EQ(Floor(2).questlst[1].progress, 2);

  heard.clear();
  Record().CurMapLayer = 1;
  Quests().ChangeFloorQuest(2, 1);
  EXPECT_EQ(heard, (std::vector<std::string>{"ClearTask"}));
  EXPECT_TRUE(Floor(2).questlst.empty());
  EXPECT_EQ(Ids(Floor(2).StopQuestLst), (std::vector<std::string>{"201", "202"}));
  EXPECT_EQ(StoredIds(2, "GameData_StopQuestLst"), (std::vector<std::string>{"201", "202"}));
  EXPECT_EQ(StoredIds(2, "GameData_questlst"), std::vector<std::string>{});
  Quests().UpdateInteractionQuest("TeacherStar", nullptr, 1);
  Step();
  EXPECT_EQ(Ids(Floor(2).StopQuestLst).size(), 2u) << "parked quests take no interaction";

  heard.clear();
  Record().MaxMapLayer = 3;  // measured again on return: met
  Record().CurMapLayer = 2;
  Quests().ChangeFloorQuest(1, 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"ClearTask", "AddTask 201", "Father 1 14", "AddTask 202", "SubTask 202"}))
      << "the dialogue not closed before comes again; the other quest is re-measured";
  EXPECT_EQ(Ids(Floor(2).questlst), (std::vector<std::string>{"201"}));
  EXPECT_TRUE(Floor(2).StopQuestLst.empty());
  EXPECT_EQ(StoredIds(2, "GameData_StopQuestLst"), std::vector<std::string>{});
  EXPECT_EQ(StoredIds(2, "GameData_questlst"), (std::vector<std::string>{"201"}));
}

TEST_F(QuestFloorsTest, TheRestoreRestartsRunningAndWaitingQuestsOnceWithoutTheirDialogues) {
  // as loaded: 112 ran with its opening dialogue still open, 110 ran with progress 1 and
  // is met now, 111 waits, 113 is done; a crazy-teacher quest whose teacher is gone
  Record().MaxMapLayer = 3;
  DMap& floor = Floor(1);
  floor.questlst = {Saved("112", 0, true), Saved("110", 1, false), Saved("10001", 0, false)};
  floor.questOverlst = {Saved("113", 1, false)};
  floor.WaitQuestLst = {"111"};
  floor.CurrSpecialEvent = "3";
  floor.WaitSpecialEvent = {"4"};
  Record().CommonResearchDic[12].isDoing = true;  // a research project was running
  Record().CommonResearchDic[12].targetTime = 90;
  Record().CommonResearchDic[13].targetTime = 90;
  const double money = Record().Money;

  Quests().ShowDoingQuest();
  EXPECT_EQ(heard, (std::vector<std::string>{"AddTask 112", "UpdateTask 112 0", "AddTask 110", "SubTask 110",
                                             "Reward 5", "AddTask 111", "UpdateTask 111 0"}))
      << "no opening dialogue comes back; 110's follow-up starts without one";
  EXPECT_EQ(Record().Money, money + 5);
  EXPECT_EQ(Ids(floor.questlst), (std::vector<std::string>{"112", "111"}));
  EXPECT_FALSE(floor.questlst[0].StartBBisOver) << "its progress check has run";
  EXPECT_EQ(Ids(floor.questOverlst), (std::vector<std::string>{"113", "110"}));
  EXPECT_TRUE(floor.WaitQuestLst.empty());
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_WaitQuestLst"), "[]");
  EXPECT_EQ(StoredIds(1, "GameData_questlst"), (std::vector<std::string>{"112", "111"}));
  EXPECT_EQ(floor.CurrSpecialEvent, "") << "the event quest lost its target: its event goes";
  EXPECT_TRUE(floor.WaitSpecialEvent.empty());
  EXPECT_TRUE(engine::Prefs::HasKey("1_GameData_CurrFloorEvent")) << "the event check stores both event fields";
  EXPECT_EQ(Calls::Count("QuestMgr::CheckSecurity"), 1);
  EXPECT_EQ(Quests().GetCurrDoingProject(), &Record().CommonResearchDic[12]) << "the running one only";
  EXPECT_TRUE(Quests().isStart);
  EXPECT_EQ(researchTimers, (std::vector<bool>{true}));

  heard.clear();
  Quests().ShowDoingQuest();
  EXPECT_TRUE(heard.empty()) << "once a run";
  EXPECT_EQ(Calls::Count("QuestMgr::CheckSecurity"), 1);
}

TEST_F(QuestFloorsTest, ANewGameOnFloor1RestoresNothingAndStoresTheEmptyList) {
  Floor(1).WaitQuestLst = {"111"};  // not read on a fresh floor 1
  Quests().ShowDoingQuest();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_questlst"), "[]");
  EXPECT_EQ(Floor(1).WaitQuestLst, (std::vector<std::string>{"111"}));
}

TEST_F(QuestFloorsTest, EachFloorStartsTheStartQuestOfItsOwnListPlace) {
  // The floor-change panel's rule: FloorStartQuest[f - 2] on arrival at floor f.
  const std::vector<std::string>& opening = ConfigMgr::Instance().ConfigData.FloorStartQuest;
  ASSERT_GE(opening.size(), 3u);
  const auto arrive = [&](int from, int to) {
    Record().CurMapLayer = to;
    Quests().ChangeFloorQuest(from, to);
    Quests().StartQuest1(opening[static_cast<std::size_t>(to - 2)], 1, true, true);
  };
  arrive(1, 3);
  EXPECT_EQ(Ids(Floor(3).questlst), (std::vector<std::string>{"158"})) << "floor 3's, not floor 4's 211";
  EXPECT_TRUE(Floor(4).questlst.empty());
  EXPECT_EQ(heard.back(), "Father 1 14");
  ASSERT_TRUE(CloseDialogue());

  Record().CurMapLayer = 3;
  Quests().UpdateInteractionQuest("PlayBallon", nullptr, 1);
  Step();
  ASSERT_EQ(Ids(Floor(3).questOverlst), (std::vector<std::string>{"158"}));
  arrive(3, 2);
  heard.clear();
  arrive(2, 3);
  EXPECT_EQ(heard, (std::vector<std::string>{"ClearTask"})) << "finished: entering again starts nothing";
  EXPECT_TRUE(Floor(3).questlst.empty());
}

}  // namespace
