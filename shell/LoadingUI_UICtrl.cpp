#include "shell/LoadingUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(LoadingUI_UICtrl)

void LoadingUI_UICtrl::SetOver(bool value) { StandInCalls::Record("LoadingUI_UICtrl::SetOver", StandInArgs(value)); }

void LoadingUI_UICtrl::StartOpenAnim() { StandInCalls::Record("LoadingUI_UICtrl::StartOpenAnim"); }

void LoadingUI_UICtrl::Anim() { StandInCalls::Record("LoadingUI_UICtrl::Anim"); }

void LoadingUI_UICtrl::Go() { StandInCalls::Record("LoadingUI_UICtrl::Go"); }
