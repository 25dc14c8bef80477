#include "world/DroneMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(DroneMgr)

void DroneMgr::SetSpeed(int floor) { StandInCalls::Record("DroneMgr::SetSpeed", StandInArgs(floor)); }
