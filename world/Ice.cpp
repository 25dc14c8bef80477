/*
 * Registers the marker component Ice with the engine's component registry.
 */
#include "world/Ice.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(Ice)
