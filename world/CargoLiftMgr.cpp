/*
 * Keeps the cargo lift of each floor in a map and passes building orders on to it. An order
 * arrives either as a direct BuildItem call or as a bus event. The event form looks up the item's
 * row by object name and then calls the direct form. A missing payload, row or lift ends the order
 * without effect.
 */
#include "world/CargoLiftMgr.h"

#include "data/ConfigMgr.h"
#include "data/itemPro.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/ResMgr.h"

REGISTER_COMPONENT(CargoLiftMgr)

void CargoLiftMgr::OnCreated() {
  SceneSingleton<CargoLiftMgr>::OnCreated();
  if (gameObject().IsDestroying()) return;  // a second copy
  CubeTemplate = ResMgr::Instance().GetAssetCache<engine::Template>("Charactors/cube");
  using Handler = EventMgr::Method<CargoLiftMgr>;
  // BuildItem is overloaded, so the cast picks the event form. A second copy has returned above
  // and adds no listener.
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_CreateCube, this,
                                   static_cast<Handler>(&CargoLiftMgr::BuildItem));
}

void CargoLiftMgr::AddCargoLift(int id, engine::Ref<CargoLift> lift) { list[id] = lift; }

void CargoLiftMgr::DeleteCargoLift(int id) { list.erase(id); }

CargoLift* CargoLiftMgr::GetCargo(int floor) {
  auto it = list.find(floor);
  return it == list.end() ? nullptr : it->second.Get();
}

void CargoLiftMgr::BuildItem(int floor, engine::Ref<engine::GameObject> item, int num) {
  if (CargoLift* lift = GetCargo(floor)) lift->CreateCube(item, num);
}

void CargoLiftMgr::BuildItem(const std::string& /*event_name*/, const std::any& udata) {
  engine::GameObject* item = PayloadRef<engine::GameObject>(udata);
  if (item == nullptr) return;
  const itemPro* row = ConfigMgr::Instance().Get_itemPro(item->name());
  if (row == nullptr) return;
  BuildItem(row->floorID, item, row->buildBoxCount);
}
