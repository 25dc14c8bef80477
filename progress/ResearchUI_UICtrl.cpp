/*
 * Registers the research panel's controller as a component; SetData records its argument and fills
 * nothing.
 */
#include "progress/ResearchUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(ResearchUI_UICtrl)

void ResearchUI_UICtrl::SetData(engine::Ref<MapCreator> mapCreator) {
  StandInCalls::Record("ResearchUI_UICtrl::SetData", StandInArgs(mapCreator));
}
