// The cargo lift: where stacked cubes lie, trips and queued orders, the arrow to
// the site, cubes handed back, and the drone-buff hint while cubes wait.

#include <any>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "progress/BuffData.h"
#include "progress/FingerType.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

class LiftTest : public WorldFixture {
 protected:
  // The base fixture is set up first, as the lift is built into its world. CubePos is added before
  // the component, so the stacking point is already there when the lift is attached.
  void SetUp() override {
    WorldFixture::SetUp();
    engine::GameObject& object = engine::CreateObject("1_CargoLift");
    engine::CreateObject("CubePos", &object.transform()).transform().SetLocalPosition({0, 1, 0});
    lift = &object.AddComponent<CargoLift>();
  }

  /// A site object of the floor named by its item id; with a slot (and its "Finding") when asked.
  engine::GameObject& Site(const std::string& id, bool withFinding = true) {
    // The object's name is its item id. Finding is created before the slot and can be left out to
    // test a site without an arrow target.
    engine::GameObject& site = engine::CreateObject(id);
    if (withFinding) engine::CreateObject("Finding", &site.transform());
    site.AddComponent<MapCreator>();
    return site;
  }

  /// Fixed steps until the lift reaches `state`; false when it does not within `seconds`.
  bool RunUntilState(int state, double seconds = 10) {
    // Counts 60 steps to the second and looks before each step, so a lift already in the state
    // returns without moving. The check after the loop covers the last step.
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      if (lift->state == state) return true;
      Step();
    }
    return lift->state == state;
  }

  // Ends because each take removes a cube from the list. Taking the last one also moves the lift
  // on to its next trip or order.
  void TakeAll(bool isDrone = true) {
    while (!lift->CubeList.empty()) lift->TakeCube(isDrone);
  }

  // Not owned here: the component belongs to its scene object, and SetUp makes a new one for each
  // test.
  CargoLift* lift = nullptr;
};

struct StackCase {
  const char* name;
  // Position in CubeList, counted from 0 in stacking order.
  int index;
  engine::Vector3 at;
};

class LiftStackTest : public LiftTest, public ::testing::WithParamInterface<StackCase> {};

// Stacks a full load of 140, seven layers of 20, and looks at one cube of it. The site is assigned
// directly, so the cubes are stacked without a ride first.
TEST_P(LiftStackTest, CubesLieFiveToARowFourRowsToALayer) {
  lift->Building = &Site(kSeat);
  lift->CreateCube(140);
  ASSERT_EQ(lift->CubeList.size(), 140u);
  const engine::GameObject* cube = lift->CubeList[static_cast<std::size_t>(GetParam().index)].Get();
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->transform().parent(), lift->transform().Find("CubePos")) << "stacked under CubePos";
  // Neighbours lie 0.748 apart on all three axes. Cube 139 is 6 * 20 + 3 * 5 + 4, so it lies in
  // layer 6, row 3, place 4: x = 2.47 - 3 * 0.748 = 0.226, y = 0.5 + 6 * 0.748 = 4.988, z = 1.5 -
  // 4 * 0.748 = -1.492.
  EXPECT_EQ(cube->transform().localPosition(), GetParam().at)
      << cube->transform().localPosition().x << ", " << cube->transform().localPosition().y << ", "
      << cube->transform().localPosition().z;
  EXPECT_EQ(lift->state, 3) << "stacked, the lift rises";
}

INSTANTIATE_TEST_SUITE_P(Table, LiftStackTest,
                         ::testing::Values(StackCase{"first", 0, {2.47f, 0.5f, 1.5f}},
                                           StackCase{"endOfTheFirstRow", 4, {2.47f, 0.5f, -1.492f}},
                                           StackCase{"secondRow", 5, {1.722f, 0.5f, 1.5f}},
                                           StackCase{"lastOfTheFirstLayer", 19, {0.226f, 0.5f, -1.492f}},
                                           StackCase{"secondLayer", 20, {2.47f, 1.248f, 1.5f}},
                                           StackCase{"topOfTheSeventhLayer", 139, {0.226f, 4.988f, -1.492f}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first order takes the free lift and the other two wait. Its 300 cubes come as 140, 140 and
// 20. The queue then moves on, finishing the order that needs nothing on the spot and starting the
// one after it.
TEST_F(LiftTest, TripsOfAtMost140ThenTheQueuedOrdersAndAnEmptyOrderNeverHoldsTheLift) {
  engine::GameObject& big = Site(kSeat);
  engine::GameObject& empty = Site(kCube);  // its row needs no cubes
  engine::GameObject& small = Site(kDecoration);
  CargoLiftMgr::Instance().BuildItem(1, &big, 300);
  CargoLiftMgr::Instance().BuildItem(1, &empty, 0);
  CargoLiftMgr::Instance().BuildItem(1, &small, 0);
  ASSERT_EQ(lift->PreList.size(), 2u) << "the busy lift queues the others";

  std::vector<int> trips;
  for (int trip = 0; trip < 3; ++trip) {
    ASSERT_TRUE(RunUntilState(3)) << "trip " << trip << " never stacked";
    EXPECT_EQ(lift->Building.Get(), &big);
    // Read before the cubes are taken, since the list is empty afterwards.
    trips.push_back(static_cast<int>(lift->CubeList.size()));
    TakeAll();
    EXPECT_EQ(lift->state, 1) << "the last cube taken, the lift sinks again at once";
  }
  EXPECT_EQ(trips, (std::vector<int>{140, 140, 20}));
  // The last take of the big order also passes over the empty one, so the lift is already bound to
  // the third without a step in between.
  EXPECT_EQ(lift->Building.Get(), &small) << "the order needing nothing was finished at once";
  EXPECT_TRUE(lift->PreList.empty());
  ASSERT_TRUE(RunUntilState(3));
  EXPECT_EQ(lift->CubeList.size(), 4u) << "0 asks for the row's whole count";
  TakeAll();
  EXPECT_EQ(lift->Building.Get(), nullptr);
  ASSERT_TRUE(RunUntilState(0));

  // On a free lift an order for nothing leaves it free, and the next one starts at once.
  for (int num : {0, -2}) {
    // A count of 0 falls back to the row's own, which is 0 for this item; -2 must come to the
    // same. Neither may leave the lift bound to a site it would never finish.
    CargoLiftMgr::Instance().BuildItem(1, &empty, num);
    EXPECT_EQ(lift->Building.Get(), nullptr) << num;
    EXPECT_EQ(lift->state, 0) << num;
  }
  CargoLiftMgr::Instance().BuildItem(1, &small, 3);
  EXPECT_EQ(lift->Building.Get(), &small);
  EXPECT_EQ(lift->NowNum, 3);
  EXPECT_EQ(lift->state, 1);
}

// The order arrives as an event carrying the site object, and its id picks the table row that
// names the floor and the count, 10 for the seat. An id without a row logs an error and orders
// nothing.
TEST_F(LiftTest, AConstructionStartedAnywhereOrdersFromTheLiftOfItsRowsFloor) {
  engine::GameObject& seat = Site(kSeat);
  EventMgr::Instance().Emit(GameEventConst::GameEvent_CreateCube, engine::Ref<engine::GameObject>(&seat));
  EXPECT_EQ(lift->Building.Get(), &seat);
  EXPECT_EQ(lift->NowNum, 10);
  // Announced before the event is sent, because the error is logged while it is handled.
  ExpectError("itemPro no key:");
  engine::GameObject& stray = engine::CreateObject("_1_09_999");
  EventMgr::Instance().Emit(GameEventConst::GameEvent_CreateCube, engine::Ref<engine::GameObject>(&stray));
  EXPECT_TRUE(lift->PreList.empty()) << "an item the table lacks is ignored";
}

TEST_F(LiftTest, TheArrowPointsAtTheSiteOnlyWhenItHasAFindingPoint) {
  struct Case {
    bool finding;
    bool isDrone;
    // With a Finding point one arrow comes whoever takes the cubes, and one more for each take by
    // hand: 1 + 2 = 3 for a trip of 2. Takes by a drone add none, which leaves 1.
    std::vector<int> levels;  ///< the arrows raised over a trip of 2, in order
  };
  std::vector<int> levels;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowArrow,
                                   [&levels](const std::string&, const std::any& udata) {
                                     // The level is the payload's second entry; a payload without
                                     // an int there is skipped.
                                     if (const int* level = PayloadAt<int>(udata, 1)) levels.push_back(*level);
                                   });
  for (const Case& c : {Case{true, false, {5, 5, 5}}, Case{true, true, {5}}, Case{false, false, {}}}) {
    levels.clear();
    lift->CreateCube(&Site(kSeat, c.finding), 2);
    // The first call places the order and the second stacks its cubes at once, which saves waiting
    // for the ride.
    lift->CreateCube(2);
    TakeAll(c.isDrone);
    EXPECT_EQ(levels, c.levels) << "finding " << c.finding << ", drone " << c.isDrone;
    // Clears the order by hand, so that the next case finds a free lift and is not queued.
    lift->LeftNum = 0;
    lift->Building = {};
  }
}

// The object has neither a slot nor a Finding point, just the id of that first build. Three takes
// by hand must raise the pointer three times and not just once.
TEST_F(LiftTest, TheFirstTutorialBuildRaisesThePointerOnEveryTake) {
  std::vector<FingerType> fingers;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowFinger,
                                   [&fingers](const std::string&, const std::any& udata) {
                                     if (const auto* f = PayloadAs<FingerType>(udata)) fingers.push_back(*f);
                                   });
  lift->Building = &engine::CreateObject("_1_00_301");
  lift->CreateCube(3);
  TakeAll(false);
  EXPECT_EQ(fingers, (std::vector<FingerType>(3, FingerType::MoveUpFinger)));
}

// Follows one cube from the stack to a carrier, back into the pool, into the next stacking and
// back again, then destroys the lift. The cube must go with it, and the carrier must stay.
TEST_F(LiftTest, AHandedBackCubeReturnsUnderTheLiftAndGoesWithItsFloor) {
  engine::GameObject& carrier = engine::CreateObject("Carrier");
  lift->Building = &Site(kSeat);
  lift->CreateCube(2);
  engine::Ref<engine::GameObject> cube = lift->TakeCube(false);
  ASSERT_NE(cube.Get(), nullptr);
  cube.Get()->transform().SetParent(&carrier.transform());
  lift->setCube(cube);
  EXPECT_FALSE(cube.Get()->activeSelf());
  // Moving it back under the lift is what ties its life to the lift; left under the carrier it
  // would remain in the scene.
  EXPECT_EQ(cube.Get()->transform().parent(), lift->transform().Find("CubePos"));
  ASSERT_EQ(lift->BoxList.size(), 1u);

  lift->CreateCube(1);
  EXPECT_EQ(lift->CubeList.back(), cube) << "the pool serves the next stacking";
  EXPECT_TRUE(cube.Get()->activeSelf());
  // Returned once more, so that the cube is in the pool and not in the stack when the lift goes.
  lift->setCube(lift->TakeCube(false));
  engine::Destroy(lift->gameObject());
  Step();
  EXPECT_EQ(cube.Get(), nullptr) << "no cube outlives its lift";
  EXPECT_NE(engine::Scene::Get().Find("Carrier"), nullptr);
}

// Runs the hint timer over a resting, stocked lift, first without the buff and then with it.
TEST_F(LiftTest, TheDroneBuffHintRepeatsEvery30SecondsWhileCubesWaitUnlessTheBuffRuns) {
  int hints = 0;
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowDroneFinger,
                                   [&hints](const std::string&, const std::any&) { ++hints; });
  lift->CreateCube(&Site(kSeat), 5);
  ASSERT_TRUE(RunUntilState(0));
  // Hints raised while the lift was still moving are not part of the count.
  hints = 0;
  // Sets the timer as if 30 s had already passed, so hints come at about 1, 31 and 61 s, three
  // within the 63 s run.
  lift->CurrTime = 30;
  lift->CheckTime = 0;
  RunFor(63);
  EXPECT_EQ(hints, 3) << "after the first whole second, then every 30 s";

  BuffData crazy;
  crazy.SetData(UIEventConst::UIInsert_CrazyDrones, 100, 100, "", "");
  Record().buffDatas.push_back(crazy);
  hints = 0;
  // 65 s covers two full intervals, so the silence is due to the buff and not to the timer's
  // phase.
  RunFor(65);
  EXPECT_EQ(hints, 0);
}

// Contact is reported while the lift moves, then the lift comes to rest with the avatar still
// inside. The offer must appear without a new contact, again on walking in later, and not at all
// once the cubes are gone.
TEST_F(LiftTest, TheAvatarIsOfferedTheCubesOnlyOnceTheLiftRests) {
  engine::GameObject& avatar = engine::CreateObject("Avatar");
  avatar.SetTag("Player");
  engine::Collider& body = avatar.AddComponent<engine::SphereCollider>();
  UI_manager& ui = UI_manager::Instance();
  // The popup is recognised by the id of the object it was opened for.
  const int self = lift->gameObject().GetInstanceID();

  lift->CreateCube(&Site(kSeat), 3);
  lift->OnContactBegin(body);
  // The contact is remembered although nothing is offered yet; that lets the offer follow once the
  // lift rests.
  EXPECT_TRUE(lift->role);
  EXPECT_NE(ui.InsID, self) << "no popup while the lift moves";
  ASSERT_TRUE(RunUntilState(3));
  EXPECT_NE(ui.InsID, self) << "nor while it rises with its cubes";
  ASSERT_TRUE(RunUntilState(0));
  EXPECT_EQ(ui.InsID, self) << "at rest the avatar standing in it is offered the cubes";

  lift->OnContactEnd(body);
  EXPECT_FALSE(lift->role);
  // Cleared by hand, so the next check cannot pass on the id left from the earlier offer.
  ui.InsID = 0;
  lift->OnContactBegin(body);
  EXPECT_EQ(ui.InsID, self) << "walking in to a resting, stocked lift";

  lift->OnContactEnd(body);
  ui.InsID = 0;
  TakeAll(false);
  lift->OnContactBegin(body);
  EXPECT_NE(ui.InsID, self) << "an empty lift offers nothing";
}

}  // namespace
