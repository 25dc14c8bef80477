/*
 * Registers a component whose set-up call is only recorded, together with the game's number.
 */
#include "balloon/MiniGameLoadingUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(MiniGameLoadingUI_UICtrl)

void MiniGameLoadingUI_UICtrl::IniData(int GameId) {
  StandInCalls::Record("MiniGameLoadingUI_UICtrl::IniData", StandInArgs(GameId));
}
