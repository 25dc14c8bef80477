// The floor and classroom records: a paid construction is stored at once with
// its site, events read alike from null and "", and the small rules of the
// classroom and research records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Prefs.h"
#include "shell/EventMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/PrefsMgr.h"
#include "support/TestWorld.h"

namespace {

/// A floor's record as a start reads it from the store.
DMap readFloor(int floor) {
  DMap m;
  m.CurrFloor = floor;
  for (const FloorSaveKey& entry : GameData::FloorKeys()) entry.Read(floor, m);
  return m;
}

using FloorRecordTest = TestWorld;

TEST_F(FloorRecordTest, APaidConstructionIsStoredWithItsSiteAtOnceAndSurvivesARestart) {
  // ChangeMoney raises its gold events through EventMgr::Instance(), so a manager must be in place
  // before the payment.
  LauncherOwned::Add<EventMgr>(engine::CreateObject("GameLanch"));
  const auto file = tempDir() / "prefs.sqlite";
  ASSERT_TRUE(engine::Prefs::Open(file));
  GData& record = ConfigMgr::Instance()._gdata;
  DMap& floor = record.map[2];
  floor.CurrFloor = 2;

  // The build panel pays, then lays out the site in a classroom that has no record yet.
  record.ChangeMoney(-40, "建造");
  // Classroom 3 is missing, so the call has to create it, put the site in it and list the uid. The
  // checks that follow run before any Step, so both keys must be written inside the call itself.
  floor.setBuilding(3, DBuild{"_2_03_301", 5});
  ASSERT_NE(PrefsMgr::GetString("2_GameData_roomList").find(R"("_2_03_301":{"uid":"_2_03_301","num":5})"),
            std::string::npos)
      << "the site waits for the autosave while its price is already stored";
  EXPECT_EQ(PrefsMgr::GetString("2_GameData_buildingNameList"), R"(["_2_03_301"])");
  Step();

  engine::Prefs::Close();  // the app ends before any autosave
  ASSERT_TRUE(engine::Prefs::Open(file));
  // A new record starts with 50, so paying 40 leaves 10. After the reopening this value comes from
  // the file.
  EXPECT_EQ(PrefsMgr::GetString("GameData_Money"), "10");
  DMap restarted = readFloor(2);
  const DBuild* site = restarted.getBuilding("_2_03_301");
  ASSERT_NE(site, nullptr) << "the uid is listed without its site";
  EXPECT_EQ(site->num, 5);
  EXPECT_EQ(restarted.getRoom(3)->floor, 2) << "the new classroom belongs to the record's floor";
  EXPECT_EQ(restarted.buildingNameList, (std::vector<std::string>{"_2_03_301"}));

  // Finishing the site removes it from both keys at once.
  restarted.delteBuilding(3, "_2_03_301");
  EXPECT_EQ(PrefsMgr::GetString("2_GameData_roomList").find("_2_03_301"), std::string::npos);
  EXPECT_EQ(PrefsMgr::GetString("2_GameData_buildingNameList"), "[]");
  engine::Prefs::Close();
}

// HaveEvent answers the reverse of its name: it is true while both event texts are empty and false
// as soon as one of them holds an id.
TEST_F(FloorRecordTest, NullAndEmptyEventsReadAlikeAndHaveEventIsTrueWhenNoneRuns) {
  struct Case {
    const char* floorEvent;  ///< stored text; nullptr: absent
    const char* specialEvent;
    bool noEventRuns;
  };
  // A stored pair of quotes is a JSON string of no characters and must read like null and like a
  // missing key.
  const std::vector<Case> cases = {
      {nullptr, nullptr, true},          {"null", "null", true},       {R"("")", "null", true},
      {"null", R"("")", true},           {R"("3001")", "null", false}, {"null", R"("2001")", false},
      {R"("3001")", R"("2001")", false},
  };
  for (const Case& c : cases) {
    engine::Prefs::DeleteAll();
    if (c.floorEvent != nullptr) PrefsMgr::SetString("4_GameData_CurrFloorEvent", c.floorEvent);
    if (c.specialEvent != nullptr) PrefsMgr::SetString("4_GameData_CurrSpecialEvent", c.specialEvent);
    EXPECT_EQ(readFloor(4).HaveEvent(), c.noEventRuns)
        << "floor event " << (c.floorEvent ? c.floorEvent : "absent") << ", special event "
        << (c.specialEvent ? c.specialEvent : "absent");
  }
  EXPECT_TRUE(DMap{}.HaveEvent()) << "a new floor runs no event";
}

TEST_F(FloorRecordTest, PickupsAndTheDronePadStoreOnlyWhatChanged) {
  DMap floor;
  floor.CurrFloor = 5;
  // PowerData is x, y, z, PowerIndex. Pickups are removed by that last number, 7 and 8 here, not
  // by their place in the list.
  floor.SetNoPickBigGoldData(PowerData{1, 0, 2, 7});
  floor.SetNoPickBigGoldData(PowerData{3, 0, 4, 8});
  // With the key gone, its return would show that a removal stored the list. Index 99 matches no
  // pickup; 7 does, and stores the one entry left.
  engine::Prefs::DeleteKey("5_GameData_CurrNoPickBigGold");
  floor.RemoveBigGoldItem(99);
  EXPECT_FALSE(engine::Prefs::HasKey("5_GameData_CurrNoPickBigGold")) << "removing an unknown index stored the list";
  floor.RemoveBigGoldItem(7);
  EXPECT_EQ(PrefsMgr::GetString("5_GameData_CurrNoPickBigGold"), R"([{"x":3,"y":0,"z":4,"PowerIndex":8}])");

  // 59 is short of the limit 60, so the time is kept and the answer is false. At 60 the call
  // answers true and the stored time restarts at 0.
  EXPECT_FALSE(floor.ChangeDroneChargingTime(59, 60));
  EXPECT_EQ(PrefsMgr::GetString("5_GameData_CurrDroneChargingTime"), "59");
  EXPECT_TRUE(floor.ChangeDroneChargingTime(60, 60));
  EXPECT_EQ(PrefsMgr::GetString("5_GameData_CurrDroneChargingTime"), "0");
}

TEST_F(FloorRecordTest, TeacherAdvancementAndStarGold) {
  struct Case {
    const char* name;
    int star, exp, add;
    int wantStar, wantExp, wantCount;
  };
  // 50 + 30 = 80 stays under 100 and counts one attempt. 80 + 20 = 100 gives star 3 with exp and
  // count at 0. At star 5, 80 + 30 = 110 also clears both, and the surplus 10 is dropped. 10 - 30
  // = -20 is held at 0.
  const std::vector<Case> cases = {
      {"below 100 only adds", 2, 50, 30, 2, 80, 1},
      {"at 100 the star rises and both restart", 2, 80, 20, 3, 0, 0},
      {"star 5 is the top", 5, 80, 30, 5, 0, 0},
      {"a negative total becomes 0 and the attempt counts", 1, 10, -30, 1, 0, 1},
  };
  for (const Case& c : cases) {
    DClassRoom room;
    room.teacherStar = c.star;
    room.CurrteacherStarExp = c.exp;
    EXPECT_EQ(room.AddTeacherExp(c.add), c.wantStar) << c.name;
    EXPECT_EQ(room.GetTeacherExp(), c.wantExp) << c.name;
    EXPECT_EQ(room.GetCurrTeacherUpCount(), c.wantCount) << c.name;
  }

  DClassRoom room;
  room.ChangeTeacherAddGold(2, -50);
  EXPECT_EQ(room.CurrTeaacherStarAddGoldDic.at(2), 0) << "a new level never starts below 0";
  room.ChangeTeacherAddGold(2, 30);
  // 0 + 30 - 50 = -20 is held at 0, so the lower limit applies to an existing level as well as to
  // a new one.
  room.ChangeTeacherAddGold(2, -50);
  EXPECT_EQ(room.CurrTeaacherStarAddGoldDic.at(2), 0);
  room.ChangeTeacherAddGold(1, 12.5);
  EXPECT_EQ(room.GetAddStarGold(), 12.5);
}

TEST_F(FloorRecordTest, AResearchLevelSumsItsRowsInSinglePrecision) {
  std::vector<projectPay> rows(4);
  // The rows hold 10, 20, 30 and 40 as percentages. Level 3 sums the first three, 60, to an
  // AddValue of 0.6, while its own row alone gives the factor 0.3.
  for (int i = 0; i < 4; ++i) rows[static_cast<std::size_t>(i)].increaseFactor = 10 * (i + 1);
  DProjectPay project;
  project.SetLevel(3, rows);
  EXPECT_EQ(project.Level, 3);
  EXPECT_EQ(project.AddValue, 0.6f);
  EXPECT_EQ(project.GetIncreaseFactor(), 0.3f);

  // Four rows end at level 4, so level 5 must log an error and keep the factor of level 3. The
  // error is announced before the call that logs it.
  ExpectError("no level row 5");
  project.SetLevel(5, rows);
  EXPECT_EQ(project.GetIncreaseFactor(), 0.3f) << "a level past the rows read beyond them";
}

}  // namespace
