#include "world/CargoLiftMgr.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(CargoLiftMgr)
