#include "shell/UIEff_Buff_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(UIEff_Buff_UICtrl)

void UIEff_Buff_UICtrl::InitData(const std::string& name, const std::string& icon,
                                 engine::Ref<engine::Transform> target) {
  StandInCalls::Record("UIEff_Buff_UICtrl::InitData", StandInArgs(name, icon, target));
}
