#include "world/CargoLift.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(CargoLift)

engine::Ref<engine::GameObject> CargoLift::TakeCube(bool isDrone) {
  StandInCalls::Record("CargoLift::TakeCube", StandInArgs(isDrone));
  if (CubeList.empty()) return {};
  engine::Ref<engine::GameObject> top = CubeList.back();
  CubeList.pop_back();
  return top;
}

void CargoLift::setCube(engine::Ref<engine::GameObject> cube) {
  StandInCalls::Record("CargoLift::setCube", StandInArgs(cube));
}
