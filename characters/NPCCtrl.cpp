#include "characters/NPCCtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(NPCCtrl)

void NPCCtrl::ShowOne() { StandInCalls::Record("NPCCtrl::ShowOne"); }
