/*
 * Registers the panel component, which adds nothing to its base class.
 */
#include "progress/FingerUI_UICtrl.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(FingerUI_UICtrl)
