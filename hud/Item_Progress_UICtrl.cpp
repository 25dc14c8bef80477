/*
 * Registers the component and turns each SetProgress call into a StandInCalls record holding all
 * five arguments; no bar is moved here.
 */
#include "hud/Item_Progress_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(Item_Progress_UICtrl)

void Item_Progress_UICtrl::SetProgress(engine::Vector3 position, float current, float needed, bool timed,
                                       engine::Ref<AIBase> ai) {
  StandInCalls::Record("Item_Progress_UICtrl::SetProgress", StandInArgs(position, current, needed, timed, ai));
}
