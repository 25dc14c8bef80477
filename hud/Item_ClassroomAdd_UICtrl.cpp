/*
 * Registers the component and turns each InitData call into a StandInCalls record holding position
 * and value.
 */
#include "hud/Item_ClassroomAdd_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(Item_ClassroomAdd_UICtrl)

void Item_ClassroomAdd_UICtrl::InitData(engine::Vector3 pos, int value) {
  StandInCalls::Record("Item_ClassroomAdd_UICtrl::InitData", StandInArgs(pos, value));
}
