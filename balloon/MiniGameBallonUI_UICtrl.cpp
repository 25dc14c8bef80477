/*
 * Registers a panel whose set-up call is only recorded through StandInCalls.
 */
#include "balloon/MiniGameBallonUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(MiniGameBallonUI_UICtrl)

void MiniGameBallonUI_UICtrl::IniData() { StandInCalls::Record("MiniGameBallonUI_UICtrl::IniData"); }
