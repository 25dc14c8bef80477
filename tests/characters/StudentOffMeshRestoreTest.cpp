// A student saved while at its place stands on the fitting, where the fitting's carving
// takes the mesh away: restored, it walks to the place again from the place's walk-to
// point instead of waiting off the mesh until it is put back at the floor start.

#include <gtest/gtest.h>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "engine/Nav.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kFloor = 2;
const engine::Vector3 kStart{600, 0, 10};
const engine::Vector3 kSeek{606, 0, 2};
const engine::Vector3 kOnTheFitting{606, 0, 4};  ///< the place's stand-and-animate point

class StudentOffMeshRestoreTest : public CharactersFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StudentOffMeshRestoreTest, RestoredAtItsPlaceItWalksBackFromTheWalkToPoint) {
  FloorAi& floor = LoadFloor(kFloor);
  WalkableGround(floor, {600, 0, 0});
  StartPose(kFloor, kStart);

  engine::GameObject& fitting = engine::CreateObject("fitting", &floor.transform());
  fitting.transform().SetPosition(kOnTheFitting);
  engine::NavMeshObstacle& carve = fitting.AddComponent<engine::NavMeshObstacle>();
  carve.size = {2, 2, 2};
  carve.carving = true;
  MapCreator& item = fitting.AddComponent<MapCreator>();
  item.npcExType = 12;
  item.npcExtime = 10;
  item.AddGoldTime = 1;
  engine::GameObject& post = engine::CreateObject("Interact", &fitting.transform());
  post.transform().SetPosition(kOnTheFitting);
  AiMgr::Instance().AddInflationary(kFloor, Inflationary{kSeek, &post.transform(), &item});
  ASSERT_FALSE(engine::NavMesh::IsWalkable(kOnTheFitting)) << "the fitting must carve the point it animates at";

  DStudent data;
  data.State = GetParam();
  data.PostX = kOnTheFitting.x;
  data.PostZ = kOnTheFitting.z;
  data.SeekPostX = kSeek.x;
  data.SeekPostZ = kSeek.z;
  data.actType = 12;
  data.allTime = 10;
  FloorRecord(kFloor).StudentList.push_back(data);
  engine::GameObject& object = engine::CreateObject("student", &floor.transform());
  object.AddComponent<engine::NavMeshAgent>();
  StudentAi& s = object.AddComponent<StudentAi>();
  s.Init(kFloor, data);

  EXPECT_EQ(s.inflationary.Item.Get(), &item) << "its place taken again";
  EXPECT_LT(engine::Vector3::Distance(s.transform().position(), kSeek), 0.01f);
  floor.is_ready = true;
  RunFor(3);
  EXPECT_EQ(s.GetState(), StudentAi::AtSlot) << "the new visit has started";
  EXPECT_EQ(Calls::Count("StudentAi::retrun_start"), 0);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).offMesh, 0);
}

INSTANTIATE_TEST_SUITE_P(SavedStates, StudentOffMeshRestoreTest, ::testing::Values(2, 3));

}  // namespace
