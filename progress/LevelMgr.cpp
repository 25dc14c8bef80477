#include "progress/LevelMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(LevelMgr)

void LevelMgr::GetEnergy(int floor, int index) {
  StandInCalls::Record("LevelMgr::GetEnergy", StandInArgs(floor, index));
}

bool LevelMgr::IsPowerEnough() {
  StandInCalls::Record("LevelMgr::IsPowerEnough");
  return false;
}

int LevelMgr::ShowEnergy(int floor, engine::Vector3 position) {
  StandInCalls::Record("LevelMgr::ShowEnergy", StandInArgs(floor, position));
  return 0;
}
