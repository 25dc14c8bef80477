/*
 * Registers BuildCtrl with the engine; the class adds no behaviour.
 */
#include "world/BuildCtrl.h"

#include "engine/Animator.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(BuildCtrl)
