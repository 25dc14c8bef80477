/*
 * Registers BallonClearanceUI_UICtrl with the engine; the class adds no behaviour.
 */
#include "balloon/BallonClearanceUI_UICtrl.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(BallonClearanceUI_UICtrl)
