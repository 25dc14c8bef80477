#include "world/ClassroomCtrl.h"

#include "engine/Registry.h"

REGISTER_COMPONENT(ClassroomCtrl)
