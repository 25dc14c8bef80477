/*
 * Flies one delivery as a small state machine. init places the drone and sets state 1; OnUpdate
 * then moves it a step per call until it is near its target, and arrive does that stop's work,
 * sets the next target and advances the state. The usual path is 1, 2, 3, 4, 5 and back to 0, with
 * 3 skipped when there is nothing to deliver. The cubes in box and the site in building carry over
 * from the lift stop to the drop.
 */
#include "world/Drone.h"

#include <algorithm>

#include "data/ConfigMgr.h"
#include "data/GoodsAddData.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "world/CargoLift.h"
#include "world/DroneMgr.h"
#include "world/MapCreator.h"

REGISTER_COMPONENT(Drone)

namespace {
constexpr float kCubeSpacing = 0.7f;  ///< carried cubes hang one under the other
}

void Drone::OnCreated() {
  for (int i = 0; i < 3 && i < transform().childCount(); ++i)
    Drones[static_cast<std::size_t>(i)] = &transform().GetChild(i)->gameObject();
  droneState = 0;
  CheckDroneData();
  droneH = 3;
}

void Drone::OnDestroyed() {
  if (DroneMgr* manager = DroneMgr::Live()) manager->DeleteDrone(&gameObject());
}

void Drone::CheckDroneData() {
  const GoodsAddData* effect = ConfigMgr::Instance().GetGoodsAddData(GoodsAddInfo::DronesTakeNum);
  // No effect means model 0 and 1 cube; AddData 1 gives model 1 and 2 cubes, AddData 3 gives model
  // 2 and 4 cubes.
  std::size_t model = 0;
  CanTakeCube = 1;
  if (effect != nullptr) {
    CanTakeCube = effect->AddData + 1;
    model = effect->AddData < 2 ? 1 : 2;
  }
  for (std::size_t i = 0; i < Drones.size(); ++i)
    if (engine::GameObject* shown = Drones[i].Get()) shown->SetActive(i == model);
  engine::GameObject* chosen = Drones[model].Get();
  engine::Transform* grabber = chosen == nullptr ? nullptr : chosen->transform().Find("paws");
  paws = grabber == nullptr ? nullptr : &grabber->gameObject();
}

void Drone::SetSpeed() {
  speed = tempSpeed * (1 + DroneMgr::ResearchBonus(Floor)) * InitSpeed * DroneMgr::BuffFactor();
  // The arrival radius equals one step, so a drone farther away than that cannot overshoot. Change
  // speed here, so both values stay in line.
  speedsqr = speed * speed;
}

void Drone::init(int floor, engine::Vector3 start, engine::Vector3 wait, engine::Ref<CargoLift> padLift) {
  Floor = floor;
  startPos = start;
  waitPos = wait;
  lift = padLift;
  // Must precede setTarget, which takes the flight direction from the current position.
  transform().SetPosition(waitPos);
  gameObject().SetActive(true);
  droneH = startPos.y;
  SetSpeed();
  CheckDroneData();
  droneState = 1;
  setTarget(startPos);
  // Hidden since the last drop; shown after CheckDroneData, which picks the model's grabber.
  if (engine::GameObject* grabber = paws.Get()) grabber->SetActive(true);
}

void Drone::setTarget(engine::Vector3 target) {
  targetPos = target;
  SpeedForwad = (target - transform().position()).normalized();
}

void Drone::OnUpdate() {
  if (droneState == 0) return;
  engine::Transform& self = transform();
  const engine::Vector3 at = self.position();
  // At speed 0.1 anything within 0.1 counts as arrived. The drone is not snapped to the target;
  // its next leg starts where it is.
  if ((targetPos - at).sqrMagnitude() > speedsqr) {
    self.SetPosition(at + SpeedForwad * speed);
    return;
  }
  arrive();
}

void Drone::arrive() {
  switch (droneState) {
    case 1: {
      const CargoLift* padLift = lift.Get();
      // With the lift gone it rises on the spot, and state 2 then sends it home empty.
      const engine::Vector3 above = padLift == nullptr ? transform().position() : padLift->transform().position();
      setTarget({above.x, droneH, above.z});
      droneState = 2;
      break;
    }
    case 2: {
      CargoLift* padLift = lift.Get();
      // Kept for the drop, so the delivery goes to this site even if the lift's Building changes
      // during the flight.
      building = padLift == nullptr ? nullptr : padLift->Building;
      const int onLift = padLift == nullptr ? 0 : static_cast<int>(padLift->CubeList.size());
      // Room for 3 with 2 on the lift takes 2.
      const int n = std::min(CanTakeCube, onLift);
      const MapCreator* site = building.Get() == nullptr ? nullptr : building.Get()->GetComponent<MapCreator>();
      if (n == 0 || site == nullptr) {
        setTarget(startPos);  // an empty lift (or no site to fly to): back without a visit
        droneState = 4;
        break;
      }
      engine::Transform* grabber = paws.Get() == nullptr ? &transform() : &paws.Get()->transform();
      for (int i = 0; i < n; ++i) {
        engine::Ref<engine::GameObject> cube = padLift->TakeCube(true);
        engine::GameObject* carried = cube.Get();
        if (carried == nullptr) break;
        carried->transform().SetParent(grabber, false);
        // The size is read before the push, so cubes hang at 0, -0.7, -1.4.
        carried->transform().SetLocalPosition({0, -kCubeSpacing * static_cast<float>(box.size()), 0});
        carried->transform().SetLocalRotation(ZeroQuaternion);
        box.push_back(cube);
      }
      itemBuildingPos = site->tips_position;
      setTarget({itemBuildingPos.x, droneH, itemBuildingPos.z});
      droneState = 3;
      break;
    }
    case 3: {
      if (auto* site = building.Get() == nullptr ? nullptr : building.Get()->GetComponent<MapCreator>())
        site->DonwCubeComplete(static_cast<int>(box.size()), true);
      CargoLift* padLift = lift.Get();
      for (const engine::Ref<engine::GameObject>& cube : box) {
        // The cubes go back to the lift, or are destroyed if it is gone, so none stays on the
        // grabber.
        if (padLift != nullptr)
          padLift->setCube(cube);
        else if (engine::GameObject* orphan = cube.Get())
          engine::Destroy(*orphan);
      }
      box.clear();
      setTarget(startPos);
      droneState = 4;
      if (engine::GameObject* grabber = paws.Get()) grabber->SetActive(false);
      break;
    }
    case 4:
      setTarget(waitPos);
      droneState = 5;
      break;
    case 5:
      // Set before the handover, so a launch made inside RecoverDrone would keep its state 1.
      droneState = 0;
      if (DroneMgr* manager = DroneMgr::Live()) manager->RecoverDrone(Floor, &gameObject());
      break;
    default:
      break;
  }
}
