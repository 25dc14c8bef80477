#include "world/DroneMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(DroneMgr)

void DroneMgr::DeleteDronesController(int floor) {
  StandInCalls::Record("DroneMgr::DeleteDronesController", StandInArgs(floor));
}

void DroneMgr::SetSpeed(int floor) { StandInCalls::Record("DroneMgr::SetSpeed", StandInArgs(floor)); }
