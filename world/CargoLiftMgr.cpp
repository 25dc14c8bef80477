#include "world/CargoLiftMgr.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(CargoLiftMgr)

void CargoLiftMgr::AddCargoLift(int id, engine::Ref<CargoLift> lift) { list[id] = lift; }

void CargoLiftMgr::DeleteCargoLift(int id) {
  StandInCalls::Record("CargoLiftMgr::DeleteCargoLift", StandInArgs(id));
  list.erase(id);
}

CargoLift* CargoLiftMgr::GetCargo(int floor) {
  auto it = list.find(floor);
  return it == list.end() ? nullptr : it->second.Get();
}

void CargoLiftMgr::BuildItem(int floor, engine::Ref<engine::GameObject> item, int num) {
  StandInCalls::Record("CargoLiftMgr::BuildItem", StandInArgs(floor, item, num));
}
