#include "characters/FloorAi.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(FloorAi)

void FloorAi::AddCrazyPost(engine::Ref<engine::GameObject> ground) {
  StandInCalls::Record("FloorAi::AddCrazyPost", StandInArgs(ground));
}

void FloorAi::PlayTeacher(int classroom) { StandInCalls::Record("FloorAi::PlayTeacher", StandInArgs(classroom)); }

void FloorAi::PlayTeacherEnd(int classroom) { StandInCalls::Record("FloorAi::PlayTeacherEnd", StandInArgs(classroom)); }

void FloorAi::ShowEnergy(engine::Vector3 position, int index) {
  StandInCalls::Record("FloorAi::ShowEnergy", StandInArgs(position, index));
}
