/*
 * Registers the teacher advancement panel as a component; IniData records both arguments and
 * leaves teacher and classroom unchanged.
 */
#include "progress/TeacherAdvancedUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TeacherAdvancedUI_UICtrl)

void TeacherAdvancedUI_UICtrl::IniData(engine::Ref<Teacher> teacher, DClassRoom* dClassRoom) {
  StandInCalls::Record("TeacherAdvancedUI_UICtrl::IniData", StandInArgs(teacher, dClassRoom));
}
