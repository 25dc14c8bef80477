/*
 * Registers the Ccollider component and defines nothing else of it here.
 */
#include "world/Ccollider.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(Ccollider)
