#include "characters/RoleCtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(RoleCtrl)

void RoleCtrl::BackToBirth() { StandInCalls::Record("RoleCtrl::BackToBirth"); }
