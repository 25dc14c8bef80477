/*
 * Registers the panel's controller as a component; Init records the step and switches no buttons.
 */
#include "progress/TeachingUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TeachingUI_UICtrl)

void TeachingUI_UICtrl::Init(int step) { StandInCalls::Record("TeachingUI_UICtrl::Init", StandInArgs(step)); }
