// Event quests: what their completion pays, their targets as handles, and the
// restore's clearing of pending events whose quest no longer runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QuestEventsFixture.h"
#include "data/quest.h"
#include "progress/RewardMgr.h"
#include "shell/GameEventConst.h"
#include "shell/PrefsMgr.h"

namespace {

// Exercises the quest manager on a small world of bare floor objects and floor records. The reward
// cases set the panels' gold and the income, then ask for the pay of a row built by hand. The
// target tests store scene objects by floor and read them back through handles, so a destroyed
// object reads as null instead of as a dangling pointer. The last test puts pending events and
// running quests on one floor record, runs the check, and reads the outcome from the preferences.
class EventQuestTest : public QuestEventsFixture {};

struct RewardCase {
  const char* name;
  const char* id;
  double bossGold;     ///< stored by the boss panel
  double specialGold;  ///< stored by the special-event panel
  double income;       ///< gold per second
  double questRew;
  double paid;
};

// The quest id decides which stored gold counts: 10004 and 10005 look at the boss gold, 10001 to
// 10003 at the special gold. A stored 0 falls back to income, so 12.5 x 60 gives 750.
TEST_F(EventQuestTest, EventQuestRewardsComeFromTheirPanelOrFromIncome) {
  const std::vector<RewardCase> cases = {
      {"fire boss pays the boss panel's gold", "10004", 5000, 70, 12.5, 60, 5000},
      {"ice boss pays the boss panel's gold", "10005", 5000, 70, 12.5, 60, 5000},
      {"boss gold 0: income x questRew", "10004", 0, 70, 12.5, 60, 750},
      {"crazy teacher pays the special-event gold", "10001", 5000, 70, 12.5, 60, 70},
      {"fire pays the special-event gold", "10003", 0, 70, 12.5, 60, 70},
      {"special gold 0: income x questRew, never the boss's gold", "10002", 5000, 0, 12.5, 60, 750},
      {"no income and nothing stored pays nothing", "10001", 0, 0, 0, 60, 0},
  };
  for (const RewardCase& c : cases) {
    // The reward manager is shared by the cases, so both gold fields are written each time; a
    // value left from the case before would change which rule applies.
    RewardMgr::instance().BossGold = c.bossGold;
    RewardMgr::instance().SpecialGold = c.specialGold;
    Record().CurrSecRevenue = c.income;
    quest row;
    row.id = c.id;
    row.PointingItemID = "0";
    row.questRew = c.questRew;
    EXPECT_EQ(Quests().EventQuestReward(row), c.paid) << c.name;
  }
}

TEST_F(EventQuestTest, ATargetDestroyedWithItsFloorReadsAsNothing) {
  engine::GameObject& floor2 = FloorRoot(2);
  engine::GameObject& teacher = engine::CreateObject("CrazyTeacher", &floor2.transform());
  engine::GameObject& boss = engine::CreateObject("Boss", &floor2.transform());
  engine::GameObject& burning = engine::CreateObject("Burning", &FloorRoot(3).transform());
  // Floor 2 holds a target of both kinds at once, which shows that the two are kept apart and do
  // not overwrite each other.
  Quests().SetSpecialEventTarget(2, &teacher);
  Quests().SetFloorEventTarget(2, &boss);
  Quests().SetSpecialEventTarget(3, &burning);
  EXPECT_EQ(Quests().GetSpecialEventTarget(2).Get(), &teacher);
  EXPECT_EQ(Quests().GetFloorEventTarget(2).Get(), &boss);

  engine::Destroy(floor2);
  EXPECT_EQ(Quests().GetSpecialEventTarget(2).Get(), nullptr) << "a target on its way out is gone already";
  EXPECT_EQ(Quests().GetFloorEventTarget(2).Get(), nullptr);
  Step();
  EXPECT_EQ(Quests().GetSpecialEventTarget(2).Get(), nullptr);
  EXPECT_EQ(Quests().GetFloorEventTarget(2).Get(), nullptr);
  EXPECT_EQ(Quests().GetSpecialEventTarget(3).Get(), &burning) << "another floor's target stays";

  Quests().SetSpecialEventTarget(3, {});
  EXPECT_EQ(Quests().GetSpecialEventTarget(3).Get(), nullptr) << "the ending stores nothing";
}

TEST_F(EventQuestTest, StoringABossRaisesShowBossOnceAndStoringNothingRaisesNothing) {
  Listen(GameEventConst::GameEvent_ShowBoss);
  engine::GameObject& boss = engine::CreateObject("Boss", &FloorRoot(4).transform());
  Quests().SetFloorEventTarget(4, &boss);
  ASSERT_EQ(HeardCount(GameEventConst::GameEvent_ShowBoss), 1);
  // The pointer form of any_cast gives null on a different type instead of throwing, and it needs
  // the exact type: a raw GameObject pointer as payload would fail here.
  const auto* sent = std::any_cast<engine::Ref<engine::GameObject>>(&heard()[0].payload);
  ASSERT_NE(sent, nullptr) << "the payload is the boss's handle";
  EXPECT_EQ(sent->Get(), &boss);

  Quests().SetFloorEventTarget(4, {});
  Quests().SetFloorEventTarget(4, nullptr);
  EXPECT_EQ(HeardCount(GameEventConst::GameEvent_ShowBoss), 1) << "storing nothing raises nothing";

  engine::GameObject& gone = engine::CreateObject("GoneBoss");
  // The handle is taken while the object is alive, so what gets stored is a handle that has
  // expired and not one that was empty from the start.
  const engine::Ref<engine::GameObject> stale(&gone);
  engine::Destroy(gone);
  Step();
  Quests().SetFloorEventTarget(4, stale);
  EXPECT_EQ(HeardCount(GameEventConst::GameEvent_ShowBoss), 1) << "a destroyed boss sends no guard";
  EXPECT_EQ(Quests().GetFloorEventTarget(4).Get(), nullptr);
}

// The boss stays alive throughout, so a null read can only come from the floor number. Three
// floors with two stores each give the 6 warnings, which leaves none for the reads.
TEST_F(EventQuestTest, AFloorOutsideTheSlotsStoresNothing) {
  engine::GameObject& boss = engine::CreateObject("Boss");
  for (int floor : {-1, 7, 100}) {
    Quests().SetFloorEventTarget(floor, &boss);
    Quests().SetSpecialEventTarget(floor, &boss);
    EXPECT_EQ(Quests().GetFloorEventTarget(floor).Get(), nullptr) << floor;
    EXPECT_EQ(Quests().GetSpecialEventTarget(floor).Get(), nullptr) << floor;
  }
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "no floor"), 6);
}

// The stored texts are JSON: a kept event appears with its quotes, a cleared one as a bare null.
struct PendingCase {
  const char* name;
  const char* floorEvent;
  const char* specialEvent;
  std::vector<const char*> running;
  const char* floorEventAfter;    ///< stored text
  const char* specialEventAfter;  ///< stored text
};

// A pending event survives only beside a running quest of its own kind. In the table 10 goes with
// 10004, 14 with 10005, 7 with 10001, 8 with 10002 and 9 with 10003.
TEST_F(EventQuestTest, TheRestoreClearsPendingEventsWhoseQuestNoLongerRuns) {
  const std::vector<PendingCase> cases = {
      {"nothing pending", "", "", {}, "null", "null"},
      {"boss with its quest", "10", "", {"10004"}, "\"10\"", "null"},
      {"ice boss with its quest", "14", "", {"10005"}, "\"14\"", "null"},
      {"boss without its quest", "10", "", {"3"}, "null", "null"},
      {"boss with only a special quest running", "10", "", {"10001"}, "null", "null"},
      {"special event with its quest", "", "8", {"10002"}, "null", "\"8\""},
      {"fire with its quest", "", "9", {"12", "10003"}, "null", "\"9\""},
      {"special event without any quest", "", "7", {}, "null", "null"},
      {"special event beside a boss quest", "", "7", {"10004"}, "null", "null"},
      {"both kept", "14", "7", {"10001", "10005"}, "\"14\"", "\"7\""},
  };
  for (const PendingCase& c : cases) {
    // One floor record serves all the cases, so both events and the quest list are set afresh
    // before the check. Its floor number, 3, leads the preference keys read below.
    DMap& floor = FloorRecord(3);
    floor.CurrFloorEvent = c.floorEvent;
    floor.CurrSpecialEvent = c.specialEvent;
    floor.questlst.clear();
    for (const char* id : c.running) {
      DQuest running;
      running.uid = id;
      floor.questlst.push_back(running);
    }
    Quests().CheckEventQuest(floor);
    EXPECT_EQ(PrefsMgr::GetString("3_GameData_CurrFloorEvent"), c.floorEventAfter) << c.name;
    EXPECT_EQ(PrefsMgr::GetString("3_GameData_CurrSpecialEvent"), c.specialEventAfter) << c.name;
    EXPECT_EQ(floor.questlst.size(), c.running.size()) << c.name << ": the quests are left as they are";
  }
}

}  // namespace
