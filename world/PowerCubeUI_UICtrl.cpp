#include "world/PowerCubeUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(PowerCubeUI_UICtrl)

void PowerCubeUI_UICtrl::SetInit(engine::Ref<MapCreator> mapCreator) {
  StandInCalls::Record("PowerCubeUI_UICtrl::SetInit", StandInArgs(mapCreator));
}
