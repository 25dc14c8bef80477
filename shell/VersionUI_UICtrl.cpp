#include "shell/VersionUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(VersionUI_UICtrl)

void VersionUI_UICtrl::Init(const std::string& value) {
  StandInCalls::Record("VersionUI_UICtrl::Init", StandInArgs(value));
}

void VersionUI_UICtrl::SkipUpdates() { StandInCalls::Record("VersionUI_UICtrl::SkipUpdates"); }

void VersionUI_UICtrl::Updates() { StandInCalls::Record("VersionUI_UICtrl::Updates"); }
