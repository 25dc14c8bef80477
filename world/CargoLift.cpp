#include "world/CargoLift.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(CargoLift)
