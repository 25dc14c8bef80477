#include "characters/ExpressionMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(ExpressionMgr)

void ExpressionMgr::Init() { StandInCalls::Record("ExpressionMgr::Init"); }
