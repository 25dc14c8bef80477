#include "world/TheElevator.h"

#include "engine/Registry.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TheElevator)

void TheElevator::DownFloor() { StandInCalls::Record("TheElevator::DownFloor"); }
