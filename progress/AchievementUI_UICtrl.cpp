/*
 * Registers the panel component; UpdateUI only records its call and the flag passed in.
 */
#include "progress/AchievementUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(AchievementUI_UICtrl)

void AchievementUI_UICtrl::UpdateUI(bool isOpen) {
  StandInCalls::Record("AchievementUI_UICtrl::UpdateUI", StandInArgs(isOpen));
}
