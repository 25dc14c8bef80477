/*
 * Registers the panel component; SetUIData only records its call with the row and displays
 * nothing.
 */
#include "progress/AchievementTipsUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(AchievementTipsUI_UICtrl)

void AchievementTipsUI_UICtrl::SetUIData(const achievements* row) {
  StandInCalls::Record("AchievementTipsUI_UICtrl::SetUIData", StandInArgs(row));
}
