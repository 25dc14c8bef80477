#include "characters/TeacherAi.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TeacherAi)

void TeacherAi::Init(int floor, engine::Ref<Teacher> teacher, Inflationary place) {
  CurrAIType = AIType::Teacher;
  StandInCalls::Record("TeacherAi::Init", StandInArgs(floor, teacher, place.SeekPost, place.Post, place.Item));
}

void TeacherAi::OnUpdate() { ++updateCount; }

void TeacherAi::CrazyStop() { StandInCalls::Record("TeacherAi::CrazyStop"); }

void TeacherAi::CrazyContinue() { StandInCalls::Record("TeacherAi::CrazyContinue"); }

void TeacherAi::CrazyEnd() { StandInCalls::Record("TeacherAi::CrazyEnd"); }

void TeacherAi::ShowSelectOne() { StandInCalls::Record("TeacherAi::ShowSelectOne"); }
