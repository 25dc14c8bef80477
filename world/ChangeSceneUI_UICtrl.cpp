#include "world/ChangeSceneUI_UICtrl.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(ChangeSceneUI_UICtrl)
