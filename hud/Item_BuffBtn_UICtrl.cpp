/*
 * Registers the component and turns each ShowFinger call into a StandInCalls record holding key
 * and payload.
 */
#include "hud/Item_BuffBtn_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(Item_BuffBtn_UICtrl)

void Item_BuffBtn_UICtrl::ShowFinger(const std::string& key, const std::any& udata) {
  StandInCalls::Record("Item_BuffBtn_UICtrl::ShowFinger", StandInArgs(key, udata));
}
