#include "world/UpStarUI_UICtrl.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(UpStarUI_UICtrl)
