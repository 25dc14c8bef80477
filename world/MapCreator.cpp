#include "world/MapCreator.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(MapCreator)
