/*
 * Registers the offline reward panel as a component; CheckAddGold records the value and adds no
 * gold.
 */
#include "rewards/OfflineRawardUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(OfflineRawardUI_UICtrl)

void OfflineRawardUI_UICtrl::CheckAddGold(double value) {
  StandInCalls::Record("OfflineRawardUI_UICtrl::CheckAddGold", StandInArgs(value));
}
