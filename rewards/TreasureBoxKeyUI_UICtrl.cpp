/*
 * Registers the panel's controller as a component, with no behaviour beyond UI_ctrl.
 */
#include "rewards/TreasureBoxKeyUI_UICtrl.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(TreasureBoxKeyUI_UICtrl)
