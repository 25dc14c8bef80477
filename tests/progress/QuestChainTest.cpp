// The quest chain on tiny quest tables: the progress measure by type, the steering
// indexes, start -> complete -> chain with its events and stored lists, the
// continuation rules, delayed updates racing a completion, interaction and build updates.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "QuestFixture.h"
#include "data/DItem.h"
#include "data/DQuest.h"
#include "data/itemPro.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Transform.h"

namespace {

// drones (goal 2) -> recruit (goal 3, opens the shop) -> recruit (goal 5)
constexpr const char* kChain =
    "101,1,,0,2,0,GameEvent_UpdateDroneCount,0,2,_1_00_301,150,10,0,102,0,0,0,,\n"
    "102,1,,0,2,0,GameEvent_RecuitStudent,0,3,_1_00_301,150,20,0,103,0,0,Btn_Shop,,\n"
    "103,1,,0,2,0,GameEvent_RecuitStudent,0,5,_1_00_301,150,30,0,0,0,0,0,,\n";

// continuation: with an opening dialogue / closing dialogue / special event / plain
constexpr const char* kNext =
    "110,1,,0,4,0,0,0,1,_1_00_301,150,15,0,111,11,0,0,,\n"
    "111,1,,0,2,0,LevelUp,0,3,_1_00_301,150,0,0,0,12,0,0,,\n"
    "120,1,,0,4,0,0,0,1,_1_00_301,150,0,0,121,0,13,0,,\n"
    "121,1,,0,2,0,PlayBallon,0,1,_1_00_301,150,0,0,0,12,0,0,,\n"
    "130,1,,0,4,0,0,0,1,_1_00_301,150,0,5,131,0,0,0,,\n"
    "131,1,,0,2,0,PlayBallon,0,1,_1_00_301,150,0,0,0,0,0,0,,\n"
    "140,1,,0,4,0,0,0,1,_1_00_301,150,0,0,141,0,0,0,,\n"
    "141,1,,0,2,0,PlayBallon,0,1,_1_00_301,150,0,0,0,12,0,0,,\n"
    "145,1,,0,4,0,0,0,1,_1_00_301,150,0,99,141,0,0,0,,\n";

// steering: research (type 3, research type 4 in tab 2), popup option 3 (type 2), build (type 1)
constexpr const char* kSteer =
    "150,1,,0,3,0,4,2,1,_1_00_601,150,0,0,0,0,0,0,,\n"
    "151,1,,0,2,0,PlayBallon,3,1,_1_00_301,150,0,0,0,0,0,0,,\n"
    "152,1,,0,1,0,GameEvent_UpdateBuild,0,1,_1_01_101,150,0,0,0,0,0,0,,\n";

// interaction and build: two build rows point at one item; a floor-2 twin of a key
constexpr const char* kWorld =
    "160,1,,0,2,0,PlayBallon,0,5,_1_00_301,150,0,0,0,0,0,0,,\n"
    "161,1,,0,2,0,PlayBallon,0,5,_1_00_302,150,0,0,0,0,0,0,,\n"
    "162,2,,0,2,0,PlayBallon,0,5,_2_00_301,150,0,0,0,0,0,0,,\n"
    "170,1,,0,1,0,GameEvent_UpdateBuild,0,1,_1_01_101,150,0,0,0,0,0,0,,\n"
    "1,1,,0,1,0,GameEvent_UpdateBuild,0,1,_1_01_101,150,0,0,0,0,0,0,,\n"
    "2,1,,0,2,0,GameEvent_UpdateDroneCount,0,1,_1_00_301,150,0,0,0,0,0,0,,\n"
    "8,1,,0,2,0,GameEvent_RecuitStudent,0,1,_1_00_301,150,0,0,0,0,0,0,,\n"
    "9,1,,0,1,0,GameEvent_UpdateBuild,0,1,_1_01_308,150,0,0,0,0,0,0,,\n";

// The parameterised fixtures below derive from this class as well, so a change here reaches the
// tables and the plain tests alike.
class QuestChainTest : public QuestFixture {};

// --- the progress measure ------------------------------------------------------------

struct MeasureCase {
  // The name becomes part of the test's name, where gtest accepts only letters, digits and
  // underscores, and it must be unique within its table.
  const char* name;
  int questType;
  const char* UIType;
  // Becomes the row's PointingItemID, which the item level and teacher star measures need to find
  // their item.
  const char* pointer;
  // Runs after the quest tables are set up and arranges floor 1 or the player's record; a case
  // that leaves it empty measures the untouched state.
  std::function<void(DMap&, GData&)> set;
  int progress;
  // The events the measuring itself may raise; an empty list means that it must raise none.
  std::vector<std::string> heard;
};

// gtest prints a parameter through this operator; without it a failing case would be shown as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const MeasureCase& c) { return os << c.name; }

// Puts the item into slot 1 of the floor, the slot the teacher star case reads back through
// getRoom(1). The uid is the one the build, level and star rows point at, so the two must change
// together.
void BuildItem(DMap& map, int level) {
  DItem item;
  item.uid = "_1_01_101";
  item.lv = level;
  map.setBuild(1, item);
}

// The same key can measure different things by type: GameEvent_UpdateBuild counts a built item as
// 1 under type 1 but gives its level under type 2. Cases that expect 0 for an unknown key or type
// still set 4 drones, so a fall through to the drone count would show as 4.
const MeasureCase kMeasures[] = {
    {"builtItemCountsOne", 1, "GameEvent_UpdateBuild", "_1_01_101", [](DMap& m, GData&) { BuildItem(m, 1); }, 1, {}},
    {"unbuiltItemCountsZero", 1, "GameEvent_UpdateBuild", "_1_01_101", [](DMap&, GData&) {}, 0, {}},
    {"drones", 2, "GameEvent_UpdateDroneCount", "_1_00_301", [](DMap& m, GData&) { m.droneCount = 4; }, 4, {}},
    {"studentsWithSpecialOnes",
     2,
     "GameEvent_RecuitStudent",
     "_1_00_301",
     [](DMap& m, GData&) {
       // Ordinary and special students add up: 6 + 2 gives the expected 8.
       m.studentCount = 6;
       m.studentSpecialMaxCount = 2;
     },
     8,
     {}},
    {"itemLevel", 2, "GameEvent_UpdateBuild", "_1_01_101", [](DMap& m, GData&) { BuildItem(m, 3); }, 3, {}},
    {"itemLevelWhileUnbuilt", 2, "GameEvent_UpdateBuild", "_1_01_101", [](DMap&, GData&) {}, 0, {}},
    {"otherKeyOfType2", 2, "LevelUp", "_1_00_301", [](DMap& m, GData&) { m.droneCount = 4; }, 0, {}},
    {"researchLevel", 3, "2", "_1_00_601", [](DMap& m, GData&) { m.CurrResearchDic[2].Level = 3; }, 3, {}},
    {"researchLevelZeroAsksTheRow",
     3,
     "2",
     "_1_00_601",
     [](DMap& m, GData&) { m.CurrResearchDic[2].Level = 0; },
     0,
     {"Research 2"}},
    {"highestFloor", 4, "0", "_1_00_301", [](DMap&, GData& g) { g.MaxMapLayer = 3; }, 3, {}},
    {"playerLevel", 7, "0", "_1_00_301", [](DMap&, GData& g) { g.CurrPlayerLevel = 9; }, 9, {}},
    {"teacherStar",
     8,
     "TeacherStar",
     "_1_01_101",
     [](DMap& m, GData&) {
       // The room has to be built before its star can be set; the case after this one leaves it
       // out and expects 0.
       BuildItem(m, 1);
       m.getRoom(1)->teacherStar = 2;
     },
     2,
     {}},
    {"teacherStarWithoutTheClassroom", 8, "TeacherStar", "_1_01_101", [](DMap&, GData&) {}, 0, {}},
    {"unknownType", 9, "0", "_1_00_301", [](DMap& m, GData&) { m.droneCount = 4; }, 0, {}},
};

// WithParamInterface adds the parameter to a fixture that already has a gtest base; TestWithParam
// would bring in a second one.
class QuestMeasureTest : public QuestChainTest, public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(QuestMeasureTest, ProgressByQuestType) {
  const MeasureCase& c = GetParam();
  // The tables stay empty because the row is built by hand below, so the measure depends on that
  // row and the arranged state alone.
  SetUpQuests("");
  c.set(Floor(1), Record());
  quest row;
  row.id = "900";
  row.floorID = 1;
  row.questType = c.questType;
  row.UIType = c.UIType;
  row.PointingItemID = c.pointer;
  EXPECT_EQ(Quests().CheckQuest(row, Floor(1)), c.progress);
  EXPECT_EQ(heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestMeasureTest, ::testing::ValuesIn(kMeasures),
                         [](const auto& info) { return std::string(info.param.name); });

// --- start, completion and the chain ------------------------------------------------------

TEST_F(QuestChainTest, AStartThatMeetsItsGoalCompletesPaysAndChainsInOneCall) {
  SetUpQuests(kChain);
  Floor(1).droneCount = 3;  // above the goal of 2
  const double money = Record().Money;
  Quests().StartQuest1("101", 1, true, true);
  EXPECT_EQ(heard, (std::vector<std::string>{"AddTask 101", "SubTask 101", "Reward 10", "AddTask 102", "ShowFinger 9",
                                             "UpdateTask 102 0"}));
  EXPECT_EQ(Record().Money, money + 10);
  EXPECT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"102"}));
  EXPECT_EQ(Ids(Floor(1).questOverlst), (std::vector<std::string>{"101"}));
  // The floor has 3 drones, but the finished quest keeps 2, so its progress never reads above the
  // goal.
  EXPECT_EQ(Floor(1).questOverlst[0].progress, 2) << "stored as the goal";
  EXPECT_EQ(StoredIds(1, "GameData_questlst"), (std::vector<std::string>{"102"}));
  EXPECT_EQ(StoredIds(1, "GameData_questOverlst"), (std::vector<std::string>{"101"}));
  // The waiting list is stored apart from the running quests and has to move on with them: 101 is
  // gone from it and 102 has taken its place.
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_WaitQuestLst"), "[\"102\"]");
}

TEST_F(QuestChainTest, ADelayedUpdateCompletesHidesTheFingerBeforeTheNextRecruitShowsItsOwn) {
  SetUpQuests(kChain);
  Floor(1).droneCount = 2;
  Quests().StartQuest1("101", 1, false, false);
  // Completing 101 at the start has already raised events; clearing them leaves only what the
  // delayed update brings.
  heard.clear();
  Floor(1).studentCount = 3;
  Quests().UpdateInteractionQuest("GameEvent_RecuitStudent", nullptr, 3);
  EXPECT_TRUE(heard.empty()) << "the update lands on the next frame";
  Step();
  // HideFinger has to come before the next AddTask: 102 and 103 use the same finger 9, so a later
  // hide would take away the one 103 has just shown. Quest 103 opens at 3 of 5 because the
  // students are already there, and the update's own UpdateTask 102 comes last, after the whole
  // completion.
  EXPECT_EQ(heard, (std::vector<std::string>{"SubTask 102", "Reward 20", "HideFinger 9", "AddTask 103", "ShowFinger 9",
                                             "UpdateTask 103 3", "Function Btn_Shop", "UpdateTask 102 3"}));
  EXPECT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"103"}));
  EXPECT_EQ(Ids(Floor(1).questOverlst), (std::vector<std::string>{"101", "102"}));
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_WaitQuestLst"), "[\"103\"]")
      << "102 left the waiting list when it was completed by the update";
}

TEST_F(QuestChainTest, PendingUpdatesOfOneQuestPayOnceAndStoppingTheRoutinesDropsThem) {
  SetUpQuests(kChain);
  Quests().StartQuest1("101", 1, false, false);
  const double money = Record().Money;
  // Three updates are queued before any frame runs, and each alone would meet the goal of 2. The
  // first to land finishes the quest, and the other two must find it finished and neither pay nor
  // list it again.
  for (int i = 0; i < 3; ++i) Quests().UpdateQuest("101", 1, 2);
  Step(2);
  EXPECT_EQ(Record().Money, money + 10) << "paid once";
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "SubTask 101"), 1);
  EXPECT_EQ(Ids(Floor(1).questOverlst), (std::vector<std::string>{"101"}));

  // The value 3 meets the goal of 102, so the quest could not still be running afterwards if the
  // stopped update had been applied.
  Quests().UpdateQuest("102", 1, 3);
  Quests().StopAllRoutines();
  Step(2);
  EXPECT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"102"})) << "the stopped update never applied";
}

struct CameraCase {
  const char* id;
  const char* video;
  double seconds;  ///< the wait behind the sequence, after its 0.1 s lead
};

std::ostream& operator<<(std::ostream& os, const CameraCase& c) { return os << "quest" << c.id; }

// These three ids are the ones whose update waits for a video. The video's name need not match the
// quest: 9 plays 01.
const CameraCase kCameras[] = {{"2", "2", 8}, {"8", "8", 7}, {"9", "01", 4}};

class QuestCameraTest : public QuestChainTest, public ::testing::WithParamInterface<CameraCase> {};

// Brackets the moment the update lands. For quest 2 it runs 7.9 s after the sequence opens and
// finds the quest still there, then 0.2 s more takes it past the 8 s wait. The rows have a goal of
// 1 and no next quest, so the list ends up empty.
TEST_P(QuestCameraTest, TheUpdateLandsOnlyAfterItsSequence) {
  const CameraCase& c = GetParam();
  SetUpQuests(kWorld);
  Quests().StartQuest1(c.id, 1, false, false);
  heard.clear();
  Quests().UpdateQuest(c.id, 1, 1);
  Step(7);  // past the 0.1 s lead: the sequence opens
  EXPECT_EQ(Calls::Args("QuestMgr::ShowVideoUI"), (std::vector<std::string>{std::string(c.video) + ", record, none"}));
  RunFor(c.seconds - 0.1);
  EXPECT_FALSE(Floor(1).questlst.empty()) << "still behind the sequence";
  RunFor(0.2);
  EXPECT_TRUE(Floor(1).questlst.empty());
  EXPECT_EQ(Ids(Floor(1).questOverlst), (std::vector<std::string>{c.id}));
}

INSTANTIATE_TEST_SUITE_P(Table, QuestCameraTest, ::testing::ValuesIn(kCameras),
                         [](const auto& info) { return "quest" + std::string(info.param.id); });

// Row 180 differs from the chain's rows by the 1 in its sixth column, which lets it repeat. Quest
// 103 has a 0 there and stays finished after its goal of 5 is met.
TEST_F(QuestChainTest, AQuestRunningOrFinishedDoesNotStartAgainUnlessItRepeats) {
  SetUpQuests(std::string(kChain) + "180,1,,0,2,1,PlayBallon,0,1,_1_00_301,150,5,0,0,0,0,0,,\n");
  Quests().StartQuest1("103", 1, false, false);
  heard.clear();
  Quests().StartQuest1("103", 1, true, true);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Floor(1).questlst.size(), 1u);

  Quests().UpdateQuest("103", 1, 5);
  Step();
  heard.clear();
  Quests().StartQuest1("103", 1, false, false);
  EXPECT_TRUE(heard.empty()) << "finished and not repeatable";

  Quests().StartQuest1("180", 1, false, false);
  Quests().UpdateQuest("180", 1, 1);
  Step();
  Quests().StartQuest1("180", 1, false, false);
  ASSERT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"180"})) << "a repeatable quest runs again";
  // The second run starts from 0 and does not take over the 1 that finished the first.
  EXPECT_EQ(Floor(1).questlst[0].progress, 0);
}

// --- continuation -------------------------------------------------------------------------

struct NextCase {
  const char* name;
  // Each first quest asks for floor 1 as the highest floor, which the test grants, so it is met as
  // soon as it is checked.
  const char* first;
  bool firstDialogue;  ///< the first quest opens with a dialogue, which the test closes
  std::vector<std::string> afterCompletion;
  // Empty while the chain waits for an answer from the player: after a closing dialogue or an
  // offered special event the next quest has not started.
  std::vector<std::string> running;
  const char* error = nullptr;  ///< a log error the case expects
};

std::ostream& operator<<(std::ostream& os, const NextCase& c) { return os << c.name; }

// In the Father entries the first number tells an opening dialogue (1) from a closing one (2), and
// the second is the dialogue's id. Quest 141 has opening dialogue 12 in its row, yet it starts
// without it, because neither 140 nor 145 has an opening dialogue of its own.
const NextCase kNexts[] = {
    {"openingDialogueThenTheNextWithItsOwn",
     "110",
     true,
     {"SubTask 110", "Reward 15", "AddTask 111", "Father 1 12"},
     {"111"}},
    {"closingDialogueFirst", "120", false, {"SubTask 120", "Father 2 13"}, {}},
    {"specialEventOffersAndWaits", "130", false, {"SubTask 130", "Special 5 131"}, {}},
    {"nextWithoutOpeningDialogueRunsItsCheck",
     "140",
     false,
     {"SubTask 140", "AddTask 141", "UpdateTask 141 0"},
     {"141"}},
    {"anOfferWithoutItsRowGoesOnToTheNextQuest",
     "145",
     false,
     {"SubTask 145", "AddTask 141", "UpdateTask 141 0"},
     {"141"},
     "gameEvent no key:99"},
};

class QuestNextTest : public QuestChainTest, public ::testing::WithParamInterface<NextCase> {};

// Quest 110 shows the longest path: dialogue 11 holds back its check, closing it completes the
// quest and pays 15, then 111 starts and opens dialogue 12. No UpdateTask follows for 111, since
// its own check now waits in the same way.
TEST_P(QuestNextTest, TheChainGoesOnByTheFirstRuleThatApplies) {
  const NextCase& c = GetParam();
  // The expected error is announced before the start, because the missing offer is looked up
  // inside that call.
  if (c.error != nullptr) ExpectError(c.error);  // the lookup names the missing row
  SetUpQuests(kNext);
  Record().MaxMapLayer = 1;
  Quests().StartQuest1(c.first, 1, true, true);
  if (c.firstDialogue) {
    EXPECT_EQ(heard, (std::vector<std::string>{"AddTask " + std::string(c.first), "Father 1 11"}));
    EXPECT_TRUE(Quests().FatherISTalking);
    EXPECT_TRUE(Floor(1).questlst.at(0).StartBBisOver) << "no check until the dialogue closes";
    heard.clear();
    ASSERT_TRUE(CloseDialogue());
    EXPECT_EQ(Quests().FatherISTalking, Dialogue() != nullptr) << "cleared by the close, set by a next dialogue";
  } else {
    // Erasing the first element of an empty vector is undefined, so the test stops here if nothing
    // was heard.
    ASSERT_GE(heard.size(), 1u);
    heard.erase(heard.begin());  // its AddTask
  }
  EXPECT_EQ(heard, c.afterCompletion);
  EXPECT_EQ(Ids(Floor(1).questlst), c.running);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestNextTest, ::testing::ValuesIn(kNexts),
                         [](const auto& info) { return std::string(info.param.name); });

// Takes up quest 120 where the table above leaves it: completed, with dialogue 13 open and nothing
// running. Closing that dialogue is what starts 121, and its check runs in the same call.
TEST_F(QuestChainTest, ClosingTheEndingDialogueStartsTheNextQuest) {
  SetUpQuests(kNext);
  Record().MaxMapLayer = 1;
  Quests().StartQuest1("120", 1, false, false);
  ASSERT_NE(Dialogue(), nullptr);
  heard.clear();
  ASSERT_TRUE(CloseDialogue());
  EXPECT_EQ(heard, (std::vector<std::string>{"AddTask 121", "UpdateTask 121 0"}))
      << "121's opening dialogue needs 120 to have one";
  EXPECT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"121"}));
}

// --- steering indexes -------------------------------------------------------------------------

struct SteerCase {
  const char* name;
  const char* id;
  int select, research, selectResearch;  ///< after the start (Select preset to 7)
  int selectAfter, researchAfter;        ///< after the completion; -1 absent
};

std::ostream& operator<<(std::ostream& os, const SteerCase& c) { return os << c.name; }

// The quest type picks the index that is written and the one that is removed. The research quest
// sets both research indexes and removes Research; the other two remove Select, even the build
// quest, which left the preset 7 alone at its start.
const SteerCase kSteers[] = {
    {"researchQuest", "150", 7, 4, 2, 7, -1},
    {"popupQuest", "151", 3, 0, 0, -1, 0},
    {"buildQuest", "152", 7, 0, 0, -1, 0},
};

class QuestSteerTest : public QuestChainTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(QuestSteerTest, IndexesSetAtStartAndRemovedAtCompletion) {
  const SteerCase& c = GetParam();
  SetUpQuests(kSteer);
  Floor(1).CurrResearchDic[4].Level = 0;  // the research quest is not met at its start
  QuestMgr& quests = Quests();
  // The preset makes a start that leaves Select untouched, still 7, differ from one that writes
  // it, as quest 151 does with 3.
  quests.SetQuestItemIndex("Select", 7);
  quests.StartQuest1(c.id, 1, false, false);
  EXPECT_EQ(quests.GetQuestItemIndex("Select"), c.select);
  EXPECT_EQ(quests.GetQuestItemIndex("Research"), c.research);
  EXPECT_EQ(quests.GetQuestItemIndex("SelectResearch"), c.selectResearch);
  // All three rows have a goal of 1, so this one update completes any of them.
  quests.UpdateQuest(c.id, 1, 1);
  Step();
  ASSERT_TRUE(Floor(1).questlst.empty());
  // Read through count and at, which add no entry, so that a removed key can be told from one
  // holding 0.
  EXPECT_EQ(quests.QuestItemDic.count("Select") ? quests.QuestItemDic.at("Select") : -1, c.selectAfter);
  EXPECT_EQ(quests.QuestItemDic.count("Research") ? quests.QuestItemDic.at("Research") : -1, c.researchAfter);
}

INSTANTIATE_TEST_SUITE_P(Table, QuestSteerTest, ::testing::ValuesIn(kSteers),
                         [](const auto& info) { return std::string(info.param.name); });

// --- interaction and build updates -----------------------------------------------------------

TEST_F(QuestChainTest, InteractionUpdatesTakeTheFirstMatchOfTheCurrentFloorOnly) {
  SetUpQuests(kWorld);
  Record().CurMapLayer = 1;
  for (const char* id : {"160", "161", "162"}) Quests().StartQuest1(id, 1, false, false);
  heard.clear();
  Quests().UpdateInteractionQuest("PlayBallon", nullptr, 0);
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"UpdateTask 160 1"})) << "0 counts as 1; the first match only";

  itemPro second;
  second.id = "_1_00_302";
  heard.clear();
  Quests().UpdateInteractionQuest("PlayBallon", &second, 4);
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"UpdateTask 161 4"})) << "the record pointing at the row's item";

  heard.clear();
  itemPro upstairs;
  upstairs.id = "_2_00_301";
  Quests().UpdateInteractionQuest("PlayBallon", &upstairs, 4);
  Step();
  EXPECT_TRUE(heard.empty()) << "floor 2's quest gets nothing while the player is on floor 1";
  EXPECT_FALSE(Quests().CheckInteractionQuest("LevelUp"));
  EXPECT_TRUE(Quests().CheckInteractionQuest("PlayBallon"));
  EXPECT_TRUE(Quests().CheckSelectItemName("_1_00_302"));
  EXPECT_FALSE(Quests().CheckSelectItemName("_2_00_301"));
}

// Quests 1 and 170 point at the same item with the same key. Quest 1 is started first, but 170
// stands above it in the table and gets the update, so the start order does not count.
TEST_F(QuestChainTest, BuildUpdatesTakeTheFirstMatchingRowInTableOrder) {
  SetUpQuests(kWorld);
  Quests().StartQuest1("1", 1, false, false);
  Quests().StartQuest1("170", 1, false, false);
  heard.clear();
  Quests().UpdateBuildQuest("_1_01_101");
  Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"SubTask 170", "UpdateTask 170 1"}));
  EXPECT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(Record().GetIsOver("IsOverCtrlCourse"));

  Quests().UpdateBuildQuest("_1_01_101");  // 170 is finished: its row still comes first, and takes nothing
  Step();
  EXPECT_EQ(Ids(Floor(1).questlst), (std::vector<std::string>{"1"}));
}

// --- the quest arrow ---------------------------------------------------------------------------

TEST_F(QuestChainTest, TheArrowIsMadeOnceShownRaisedAndHiddenByACompletion) {
  SetUpQuests(kChain);
  Quests().HideQuestArrow();  // none yet: nothing
  EXPECT_EQ(Quests().QuestArrow.Get(), nullptr);
  const std::filesystem::path store = tempDir() / "store";
  std::filesystem::create_directories(store / "AssetsPackage/Charactors");
  // The temporary stream closes at the end of this statement, so the template is complete on disk
  // before the first show loads it.
  std::ofstream(store / "AssetsPackage/Charactors/Arrow.json") << R"({"name": "Arrow"})";
  // The root has to point at the store before the first show, since that is the call that loads
  // the arrow's template.
  engine::Resources::SetRoot(store);

  Quests().ShowQuestArrow({1, 2, 3}, 1.5f);
  engine::GameObject* arrow = Quests().QuestArrow.Get();
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->activeSelf());
  EXPECT_EQ(arrow->transform().position(), engine::Vector3(1, 3.5f, 3));
  Quests().ShowQuestArrow({4, 0, 0}, 0);
  EXPECT_EQ(Quests().QuestArrow.Get(), arrow) << "kept for the run";
  EXPECT_EQ(arrow->transform().position(), engine::Vector3(4, 0, 0));

  // Two drones meet the goal of 101, so the start below runs the completion that hides the arrow,
  // with no frame step between.
  Floor(1).droneCount = 2;
  Quests().StartQuest1("101", 1, false, false);  // met at once: completed
  EXPECT_FALSE(arrow->activeSelf());
}

}  // namespace
