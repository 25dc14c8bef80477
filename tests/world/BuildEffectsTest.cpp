// Build progress, star targets, the energy cube's classroom star-up, the
// green flash and the slot lookups by scene path.
#include <string>
#include <vector>

#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

class BuildEffectsTest : public WorldFixture {
 protected:
  ConfigMgr& Config() { return ConfigMgr::Instance(); }

  /// Floor 2 with `count` counted items of which `built` are built.
  void Floor2(int built, int count) {
    // The total is set directly and does not come from the records, so built and count can be
    // chosen independently, even as 0 of 0.
    Config().buildMaxCount[2] = count;
    DMap& floor = Record().map[2];
    floor.roomList.clear();
    // The running number from 100 keeps the keys distinct (_2_01_100, _2_01_101); a repeated key
    // would overwrite an entry and lower the built count.
    for (int i = 0; i < built; ++i) floor.roomList[1].buildItemList["_2_01_" + std::to_string(100 + i)] = DItem{};
  }
};

struct ProgressCase {
  const char* name;
  int built, count, percent;
  friend void PrintTo(const ProgressCase& c, std::ostream* os) { *os << c.name; }
};

class BuildProgressTest : public BuildEffectsTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(BuildProgressTest, IsTruncatedInSinglePrecisionAndReadsFullAbove95) {
  const ProgressCase& c = GetParam();
  Floor2(c.built, c.count);
  EXPECT_EQ(Config().CheckBuildProgress(2), c.percent) << "single precision, then above 95 reads 100";
  EXPECT_EQ(Config().GetCurrBuildCount(2), c.built);
}

// 19 of 20 is 95, which is not above 95 and stays; 29 of 30 is 96.7, cut to 96, and so reads 100.
// 1 of 3 is cut from 33.3 to 33, and a floor with no counted items must give 0 despite the zero
// divisor.
INSTANTIATE_TEST_SUITE_P(Table, BuildProgressTest,
                         ::testing::Values(ProgressCase{"nineteenOfTwentyIs95InFloat", 19, 20, 95},
                                           ProgressCase{"twentyNineOfThirtyReadsFull", 29, 30, 100},
                                           ProgressCase{"thirtyNineOfFortyReadsFull", 39, 40, 100},
                                           ProgressCase{"oneOfThree", 1, 3, 33}, ProgressCase{"noneBuilt", 0, 7, 0},
                                           ProgressCase{"aFloorWithoutItems", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildEffectsTest, StarTargetsPerFloorAndForTheNextFloorToUnlock) {
  struct Case {
    int floor, maxLayer, stars;
  };
  // Floor 0 asks for the floor after MaxMapLayer: 2 gives floor 3's 80 and 4 gives floor 5's 360.
  // Past the last floor, and for -1, the answer stays at floor 6's 600.
  for (const Case& c :
       {Case{1, 1, 10}, Case{2, 1, 10}, Case{3, 1, 80}, Case{4, 1, 200}, Case{5, 1, 360}, Case{6, 1, 600},
        Case{7, 1, 600}, Case{-1, 1, 600}, Case{0, 2, 80}, Case{0, 4, 360}, Case{0, 5, 600}, Case{0, 6, 600}}) {
    Record().MaxMapLayer = c.maxLayer;
    EXPECT_EQ(Config().GetTargetLv(c.floor), c.stars) << "floor " << c.floor << " with MaxMapLayer " << c.maxLayer;
  }
}

TEST_F(BuildEffectsTest, AnEnergyCubeRaisesItsClassroomsItemsToStarOneATenthOfASecondApart) {
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, false, 0, 1});
  Floor1().setBuild(1, DItem{kDecoration, 3, 4, true, false, 1, 0});  // already past star 1's first level
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  MapCreator* decoration = Slot(kDecoration);
  MapCreator* cube = Slot(kCube);
  ASSERT_TRUE(seat != nullptr && decoration != nullptr && cube != nullptr);
  ASSERT_FALSE(Config().CheckClassroomhaveCube(1, 1));
  cube->CreateItem();
  EXPECT_TRUE(Config().CheckClassroomhaveCube(1, 1));
  // Five frames of 1/60 s are 0.083 s, short of the first tenth; two more make 0.117 s, just past
  // it.
  Step(5);
  EXPECT_EQ(seat->GetLevel(), 1) << "before 0.1 s";
  Step(2);
  EXPECT_EQ(seat->GetLevel(), 2) << "star 1 begins at level 2";
  // These bring the run to 19 frames, about 0.32 s, so the turn of an item a tenth after the first
  // has passed as well.
  Step(12);
  EXPECT_EQ(decoration->GetLevel(), 3) << "an item above star 1's first level keeps its level";
  EXPECT_EQ(cube->GetLevel(), 1) << "the cube has no levels";
}

TEST_F(BuildEffectsTest, ACubeThatIsItsClassroomsFirstBuildStillMarksTheClassroom) {
  BuildFloor();
  ASSERT_EQ(Floor1().getRoom(1), nullptr) << "no record before the first build";
  MapCreator* cube = Slot(kCube);
  ASSERT_NE(cube, nullptr);
  cube->CreateItem();
  EXPECT_TRUE(Config().CheckClassroomhaveCube(1, 1)) << "the mark went to no record";
}

TEST_F(BuildEffectsTest, AnItemCompletedInACubeClassroomRisesToStarOne) {
  Floor1().roomList[1] = DClassRoom{};
  Floor1().roomList[1].id = 1;
  Floor1().roomList[1].floor = 1;
  // The flag is set straight in the record, with no cube built, so this exercises the seat's own
  // completion rather than the cube's timed raise.
  Floor1().roomList[1].isHaveCubeBuild = true;
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  seat->state = 1;
  seat->CreateItem();
  seat->DonwCubeComplete(10, false);
  EXPECT_EQ(seat->GetLevel(), 2);
}

TEST_F(BuildEffectsTest, TheGreenFlashRunsOnTheClassroomAndSkipsItemsWithoutLevels) {
  Floor1().setBuild(1, DItem{kSeat, 1, 4, true, false, 0, 1});
  BuildFloor();
  Config().StartGreenEff("Floor_1/_1_09_001");  // no classroom there: nothing starts
  Config().StartGreenEff(Slot(kSeat)->GetClassPath());
  // Counted after the flash is requested but before a frame runs, so the increase comes from
  // objects created during the next 30 frames.
  const std::size_t before = engine::Scene::Get().ObjectCount();
  RunFor(0.5);
  EXPECT_GT(engine::Scene::Get().ObjectCount(), before) << "the seat's flash effect was created";
  EXPECT_EQ(CountLogs(engine::LogType::Exception, ""), 0);
}

TEST_F(BuildEffectsTest, SlotLookupsByPathFromTheSceneRoots) {
  BuildFloor();
  const std::string classroom = Slot(kSeat)->GetClassPath();
  ASSERT_EQ(classroom, "Floor_1/_1_01_001");
  // The full path includes the _1_00_001 node between floor and classroom, which GetClassPath
  // leaves out.
  EXPECT_EQ(Config().GetMapCreator("Floor_1/_1_00_001/_1_01_001/" + std::string(kSeat)), Slot(kSeat))
      << "an exact path";
  // A classroom path names no slot by itself; it needs a play type to search for, and a type
  // absent there or an unknown floor gives null too.
  EXPECT_EQ(Config().GetMapCreator(classroom), nullptr);
  EXPECT_EQ(Config().GetMapCreator(classroom, 10), Slot(kCube)) << "the first of that play type, depth first";
  EXPECT_EQ(Config().GetMapCreator(classroom, 1), Slot(kSeat));
  EXPECT_EQ(Config().GetMapCreator(classroom, 3), nullptr);
  EXPECT_EQ(Config().GetMapCreator("Floor_9/_9_01_001", 3), nullptr);
}

}  // namespace
