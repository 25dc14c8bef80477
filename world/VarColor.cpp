/*
 * Registers VarColor as an engine component and defines nothing else.
 */
#include "world/VarColor.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(VarColor)
