// On the build's content, every floor's drones deliver: each floor's lift and
// pad come with its ground, and with every site of the floor under construction
// at once the drones alone bring every cube and come back to their pad.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "data/DProjectPay.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/LoadingUI_UICtrl.h"
#include "support/RealGame.h"
#include "world/CargoLift.h"
#include "world/CargoLiftMgr.h"
#include "world/Drone.h"
#include "world/DroneMgr.h"
#include "world/DronesController.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kDrones = 12;
constexpr float kFastResearch = 9;  ///< ten times the base speed: the test flies, the rules stay
constexpr int kAtOnceKind = 5;      ///< itemType built at once (the energy cube), never from cubes
constexpr int kSpecialKind = 3;     ///< itemType never built

class DroneRealFloorsTest : public RealGameWorld {};

TEST_F(DroneRealFloorsTest, OnEveryFloorTheDronesDeliverEverySitesOrderAndComeHome) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started, 3600)) << "the new game never left its loading screen";
  GData& record = ConfigMgr::Instance()._gdata;
  DProjectPay& research = record.CommonResearchDic[14];
  research.TypeIndex = 14;
  research.AddValue = kFastResearch;
  engine::Time::SetTimeScale(3);  // the developer speed button: the lift's trips take a third of the frames
  for (int floor = 1; floor <= 6; ++floor) {
    SCOPED_TRACE("floor " + std::to_string(floor));
    if (floor > 1) {
      MapMgr::Instance().ChangeFloor(floor);
      Step(60);
    }
    engine::GameObject* root = MapMgr::Instance().GetMapRoot(floor);
    ASSERT_NE(root, nullptr);
    CargoLift* lift = CargoLiftMgr::Instance().GetCargo(floor);
    ASSERT_NE(lift, nullptr) << "the floor's lift registered";
    EXPECT_TRUE(lift->transform().IsChildOf(root->transform()));
    EXPECT_NE(lift->transform().Find("CubePos"), nullptr);
    DronesController* pad = DroneMgr::Instance().GetPad(floor);
    ASSERT_NE(pad, nullptr) << "the floor's pad registered";
    EXPECT_EQ(pad->m_lift.Get(), lift) << "the lift registered before its pad";

    record.map[static_cast<std::size_t>(floor)].droneCount = kDrones;
    DroneMgr::Instance().UpdateDroneCount("", floor);
    ASSERT_TRUE(pad->gameObject().activeInHierarchy());
    DroneMgr::Instance().SetSpeed(floor);

    std::vector<MapCreator*> sites;
    for (MapCreator* slot : root->GetComponentsInChildren<MapCreator>(true)) {
      if (slot->GetItemPro() == nullptr || slot->state != 0 || slot->NeedNum <= 0) continue;
      if (slot->GetItemType() == kAtOnceKind || slot->GetItemType() == kSpecialKind) continue;
      slot->state = 1;  // its build offer taken
      slot->CreateItem();
      sites.push_back(slot);
    }
    ASSERT_GT(sites.size(), 5u);
    int cubes = 0;
    for (const MapCreator* site : sites) cubes += site->NeedNum;
    const auto allBuilt = [&sites] {
      for (const MapCreator* site : sites)
        if (site->state != 3) return false;
      return true;
    };
    ASSERT_TRUE(StepUntil(allBuilt, 60 * 60 * 10)) << "not every site was supplied";
    for (const MapCreator* site : sites) EXPECT_EQ(site->CreateNum, site->NeedNum) << site->gameObject().name();
    EXPECT_EQ(lift->Building.Get(), nullptr) << "the lift is free";
    EXPECT_TRUE(lift->CubeList.empty());
    EXPECT_FALSE(lift->BoxList.empty()) << "delivered cubes wait in the lift's pool";

    ASSERT_TRUE(StepUntil([pad] { return pad->drones.empty(); }, 60 * 60)) << "the drones never came home";
    EXPECT_EQ(pad->OutNum, 0);
    const engine::Vector3 home = pad->starting_point;
    for (const auto& parked : DroneMgr::Instance().DroneList) {
      const engine::GameObject* drone = parked.Get();
      ASSERT_NE(drone, nullptr);
      EXPECT_FALSE(drone->activeSelf());
      EXPECT_LT((drone->transform().position() - home).magnitude(), 1.5f) << "parked at its pad";
    }
    EXPECT_GT(cubes, 0);
  }
}

}  // namespace
