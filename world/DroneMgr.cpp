/*
 * Connects each floor number to its drone pad and recycles drone objects between the floors. A
 * call for a floor looks up its pad and forwards to it, and does nothing when no pad is found.
 * Drones go round in a loop: a pad takes one through GetDrone, and on its return RecoverDrone lets
 * the pad keep it or puts it in the shared pool.
 */
#include "world/DroneMgr.h"

#include <algorithm>

#include "data/ConfigMgr.h"
#include "data/DProjectPay.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "world/Drone.h"
#include "world/DronesController.h"

REGISTER_COMPONENT(DroneMgr)

namespace {
constexpr int kDroneResearch = 14;  ///< common research: drone speed and drone gold
constexpr float kTutorialGoldDelay = 2.5f;
constexpr int kTutorialGoldDistance = 8;
constexpr float kFastChargingSeconds = 1200;
}  // namespace

void DroneMgr::OnCreated() {
  SceneSingleton<DroneMgr>::OnCreated();
  // Returning before live_ is set leaves the first manager's pointer and event listener as the
  // only ones.
  if (gameObject().IsDestroying()) return;  // a second copy
  live_ = this;
  DroneTemplate = ResMgr::Instance().GetAssetCache<engine::Template>("Charactors/DroneRoot");
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_UpdateDroneCount, this, &DroneMgr::UpdateDroneCount);
}

// --- pads -------------------------------------------------------------------------

void DroneMgr::AddDronesController(int floor, engine::Ref<DronesController> pad) { list[floor] = pad; }

void DroneMgr::DeleteDronesController(int floor) { list.erase(floor); }

DronesController* DroneMgr::GetPad(int floor) {
  auto it = list.find(floor);
  return it == list.end() ? nullptr : it->second.Get();
}

// --- drones -----------------------------------------------------------------------

engine::GameObject* DroneMgr::GetDrone() {
  // Each entry is popped before it is tested, so dead references drop out of the pool on the way.
  // A pooled drone is returned still inactive, as RecoverDrone left it.
  while (!DroneList.empty()) {
    engine::GameObject* parked = DroneList.front().Get();
    DroneList.pop_front();
    if (parked != nullptr && !parked->IsDestroying()) return parked;
  }
  if (!DroneTemplate) return nullptr;
  engine::GameObject* made = engine::Instantiate(*DroneTemplate);
  if (made == nullptr) return nullptr;
  // The component is added once, here; pooled objects already carry it, and OutDrone looks it up
  // on each drone it gets.
  made->AddComponent<Drone>();
  return made;
}

void DroneMgr::RecoverDrone(int floor, engine::Ref<engine::GameObject> drone) {
  engine::GameObject* object = drone.Get();
  if (object == nullptr) return;
  DronesController* pad = GetPad(floor);
  // When BackDrone answers false the pad has queued the drone again, so pooling it too could hand
  // it to a second pad.
  if (pad != nullptr && !pad->BackDrone(drone)) return;
  object->SetActive(false);
  DroneList.push_back(drone);
}

void DroneMgr::DeleteDrone(engine::Ref<engine::GameObject> drone) {
  DroneList.erase(std::remove(DroneList.begin(), DroneList.end(), drone), DroneList.end());
}

// --- floor calls ------------------------------------------------------------------

void DroneMgr::UpdateDroneCount(const std::string& /*event_name*/, const std::any& udata) {
  const int* given = PayloadAs<int>(udata);
  // A payload of 3 updates floor 3 with isChange true; an event without an int updates the current
  // floor with isChange false.
  const int floor = given != nullptr ? *given : ConfigMgr::Instance()._gdata.CurMapLayer;
  DronesController* pad = GetPad(floor);
  if (pad == nullptr) return;
  pad->UpdateDroneCount(given != nullptr);
  EffectMgr::Instance().ShowEff("effects_2", pad->transform().position(), 0.6f);
  SoundMgr::Instance().play_one_shot("Sounds/LevelUp.mp3", false);
}

void DroneMgr::TakeBox(int floor) {
  if (DronesController* pad = GetPad(floor)) pad->OutDrone();
}

void DroneMgr::SetSpeed(int floor) {
  if (DronesController* pad = GetPad(floor)) pad->SetSpeed();
}

void DroneMgr::AddSpeed(int floor, bool isAdd) {
  if (DronesController* pad = GetPad(floor)) pad->AddSpeed(isAdd);
}

void DroneMgr::DroneShowGold(int floor) {
  DronesController* pad = GetPad(floor);
  if (pad == nullptr) return;
  // Runs on the manager, which outlives the floor: the routine finds the pad again after its wait.
  StartRoutine(pad->ShowGold(kTutorialGoldDelay, kTutorialGoldDistance));
  // A repeated call restarts the 1200 seconds instead of adding to them. At 20 seconds a payout
  // that is room for 60 payouts at most.
  pad->currFirstTime = kFastChargingSeconds;
}

// --- speed factors ----------------------------------------------------------------

float DroneMgr::ResearchBonus(int floor) {
  const DProjectPay* research = ConfigMgr::Instance()._gdata.GetResearchData(kDroneResearch, floor);
  return research == nullptr ? 0.0f : research->AddValue;
}

float DroneMgr::BuffFactor() {
  // Only the presence of the buff counts. The pad divides its launch interval by this factor.
  return ConfigMgr::Instance()._gdata.GetBuffData(UIEventConst::UIInsert_CrazyDrones) != nullptr ? 2.0f : 1.0f;
}
