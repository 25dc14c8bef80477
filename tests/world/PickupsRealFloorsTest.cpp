// The build's content, headless: on every floor gold thrown from the drone pad
// at each bound of its throw range (and all round it) lands on a "GoldPoint"
// area, on walkable ground; floor 1's elevator stops meet the mesh of both
// levels; every floor has its doors, fall catcher and lift label.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "shell/LoadingUI_UICtrl.h"
#include "support/RealGame.h"
#include "world/BigGold.h"
#include "world/BigGoldMgr.h"
#include "world/BuildCtrl.h"
#include "world/Door.h"
#include "world/DroneMgr.h"
#include "world/DronesController.h"
#include "world/EnergyObj.h"
#include "world/Insurance.h"
#include "world/Lift.h"
#include "world/MapMgr.h"
#include "world/Role.h"
#include "world/TheElevator.h"
#include "world/Transmission.h"

namespace {

/// The pad's throw range about its gold point's forward direction: the widest the
/// characters use, so any pad range within it is covered.
constexpr float kThrowBounds[] = {-90.0f, 90.0f};
constexpr int kGravityBounds[] = {-90, -61};  ///< the steepest and the slowest fall a launch draws
constexpr float kPlatformBelow = 1.28f;       ///< the elevator's platform below its pivot

class PickupsRealFloorsTest : public RealGameWorld {
 protected:
  /// Throws one pickup from `from` turned by `angle` and falling at `gravity`; its landing point, if it landed.
  std::optional<engine::Vector3> Throw(engine::Transform& from, int floor, float angle, int gravity) {
    const engine::Vector3 direction = engine::Quaternion::AngleAxis(angle, engine::Vector3::up()) * from.forward();
    BigGold* pickup = BigGoldMgr::Instance().CreateAddGold(&from, direction, floor, 100, 1, 15);
    if (pickup == nullptr) {
      ADD_FAILURE() << "no pickup made";
      return std::nullopt;
    }
    pickup->Gravity = static_cast<float>(gravity);
    for (int frame = 0; frame < 120 && !pickup->isOver && pickup->gameObject().activeSelf(); ++frame) Step();
    if (!pickup->isOver) {
      if (pickup->gameObject().activeSelf()) pickup->GetGold();
      return std::nullopt;
    }
    const engine::Vector3 at = pickup->transform().position();
    pickup->GetGold();  // the record goes, so the floor never reaches its limit here
    return at;
  }
};

TEST_F(PickupsRealFloorsTest, PadGoldLandsOnAGoldAreaOnWalkableGround) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "the new game never left its loading screen";
  for (int floor = 1; floor <= MapMgr::kFloors; ++floor) {
    SCOPED_TRACE("floor " + std::to_string(floor));
    if (floor != ConfigMgr::Instance()._gdata.CurMapLayer) MapMgr::Instance().ChangeFloor(floor);
    Step(60);
    // The avatar at the floor's start, in reach of nothing thrown here.
    if (Role* avatar = Role::Instance.Get()) avatar->transform().SetPosition(MapMgr::Instance().GetStartPostion(floor));
    // The gold point the floor's pad throws from, and a gold area right under it.
    DronesController* pad = DroneMgr::Instance().GetPad(floor);
    ASSERT_NE(pad, nullptr) << "no drone pad";
    engine::GameObject* point = pad->GoldPoint.Get() == nullptr ? nullptr : &pad->GoldPoint->gameObject();
    ASSERT_NE(point, nullptr) << "no drone pad gold point";
    const engine::Vector3 from = point->transform().position();
    bool under = false;
    for (const engine::GameObject* area : engine::Scene::Get().FindGameObjectsWithTag(BigGold::kLandingTag)) {
      const auto* box = area->GetComponent<engine::BoxCollider>();
      if (box == nullptr || !box->isTrigger) continue;
      const engine::Bounds b = box->bounds();
      under = under || (b.max().y < from.y && b.Contains({from.x, b.center.y, from.z}));
    }
    EXPECT_TRUE(under) << "no gold area under the gold point at " << from.x << ", " << from.y << ", " << from.z;
    for (const float angle : kThrowBounds) {
      for (const int gravity : kGravityBounds) {
        SCOPED_TRACE("angle " + std::to_string(angle) + ", gravity " + std::to_string(gravity));
        const std::optional<engine::Vector3> at = Throw(point->transform(), floor, angle, gravity);
        ASSERT_TRUE(at.has_value()) << "it missed every gold area";
        EXPECT_TRUE(engine::NavMesh::IsWalkable(*at)) << "landed at " << at->x << ", " << at->y << ", " << at->z;
      }
    }
    // whatever range a pad is given, its gold lands
    for (int angle = -180; angle < 180; angle += 30)
      EXPECT_TRUE(Throw(point->transform(), floor, static_cast<float>(angle), -61).has_value()) << angle;
    EXPECT_EQ(BigGoldMgr::Instance().LyingCount(floor), 0);
  }
}

TEST_F(PickupsRealFloorsTest, EveryFloorHasItsSceneScriptsAndFloorOnesElevatorJoinsItsLevels) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started));
  for (int floor = 1; floor <= MapMgr::kFloors; ++floor) {
    SCOPED_TRACE("floor " + std::to_string(floor));
    if (floor != ConfigMgr::Instance()._gdata.CurMapLayer) MapMgr::Instance().ChangeFloor(floor);
    Step(60);
    const engine::GameObject* root = MapMgr::Instance().GetMapRoot(floor);
    ASSERT_NE(root, nullptr);
    const std::string ground = "_" + std::to_string(floor) + "_00_001";
    const engine::Transform* text = root->transform().Find(ground + "/Lift/text");
    ASSERT_NE(text, nullptr);
    const auto* label = text->gameObject().GetComponent<engine::Label3D>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, std::to_string(floor)) << "the lift's floor label";
    EXPECT_FALSE(root->GetComponentsInChildren<Door>().empty());
    for (const Door* door : root->GetComponentsInChildren<Door>())
      EXPECT_NE(door->animator.Get(), nullptr) << door->gameObject().name();
    // the fall catcher lies under the whole ground
    const std::vector<Insurance*> catchers = root->GetComponentsInChildren<Insurance>();
    ASSERT_EQ(catchers.size(), 1u);
    const engine::Bounds below = catchers[0]->gameObject().GetComponent<engine::BoxCollider>()->bounds();
    const engine::Vector3 start = MapMgr::Instance().GetStartPostion(floor);
    EXPECT_LT(below.max().y, 0.0f);
    EXPECT_TRUE(below.Contains({start.x, below.center.y, start.z}));
  }
  // Floor 1's elevator: each stop's platform meets the mesh, the bottom the lower
  // ground's and the top the upper level's, reached from there without the stair.
  MapMgr::Instance().ChangeFloor(1);
  Step(60);
  TheElevator* elevator = MapMgr::Instance().GetCurrFloorElevator();
  ASSERT_NE(elevator, nullptr);
  const engine::Vector3 shaft = elevator->transform().position();
  const engine::Vector3 bottom{shaft.x, TheElevator::kBottom - kPlatformBelow, shaft.z};
  const engine::Vector3 top{shaft.x, TheElevator::kTop - kPlatformBelow, shaft.z};
  EXPECT_TRUE(engine::NavMesh::IsWalkable(bottom));
  EXPECT_TRUE(engine::NavMesh::IsWalkable(top));
  std::vector<engine::Vector3> corners;
  const engine::Vector3 start = MapMgr::Instance().GetStartPostion(1);
  EXPECT_EQ(engine::detail::CalculatePath(start, bottom, corners), engine::NavMeshPathStatus::Complete);
  const engine::GameObject* upperRoom = engine::Scene::Get().Find("Floor_1/_1_00_001/_1_02_001");
  ASSERT_NE(upperRoom, nullptr);
  const engine::Vector3 upper = upperRoom->GetComponentsInChildren<engine::Transform>()[1]->position();
  ASSERT_EQ(engine::detail::CalculatePath(top, upper, corners), engine::NavMeshPathStatus::Complete);
  for (const engine::Vector3& corner : corners) EXPECT_GT(corner.y, 3.0f) << "went down to the lower ground";
  // the teleport pad sends the avatar onto this elevator's platform
  const Transmission* pad = engine::Scene::Get().FindObjectOfType<Transmission>();
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->theElevator.Get(), elevator);
  ASSERT_NE(pad->Target.Get(), nullptr);
  EXPECT_TRUE(pad->Target->IsChildOf(elevator->transform()));
  // the research building hands its animator to the map manager once it stands
  engine::GameObject* research = engine::Instantiate("AssetsPackage/Maps/Level1/_1_00_601");
  ASSERT_NE(research, nullptr);
  ASSERT_NE(research->GetComponent<BuildCtrl>(), nullptr);
  EXPECT_NE(research->GetComponent<BuildCtrl>()->CurrAnim.Get(), nullptr);
  Step(2);
  EXPECT_TRUE(research->GetComponent<BuildCtrl>()->hasStarted());
  EXPECT_EQ(MapMgr::Instance().ResearchAnim.Get(), research->GetComponent<engine::Animator>());
  // the orb template carries its component
  engine::GameObject* orb = engine::Instantiate("AssetsPackage/Charactors/energy");
  ASSERT_NE(orb, nullptr);
  EXPECT_NE(orb->GetComponent<EnergyObj>(), nullptr);
  EXPECT_NE(orb->GetComponent<EnergyObj>()->mTor.Get(), nullptr);
}

}  // namespace
