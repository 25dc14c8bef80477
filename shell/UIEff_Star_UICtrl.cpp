#include "shell/UIEff_Star_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(UIEff_Star_UICtrl)

void UIEff_Star_UICtrl::SetMove(engine::Vector3 pos, int count, std::function<void(int)> action) {
  StandInCalls::Record("UIEff_Star_UICtrl::SetMove", StandInArgs(pos, count, action));
}
