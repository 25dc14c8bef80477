#include "characters/TeacherAi.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TeacherAi)

void TeacherAi::Init(int floor, engine::Ref<Teacher> teacher, Inflationary place) {
  CurrAIType = AIType::Teacher;
  TeachInflationary = place;
  StandInCalls::Record("TeacherAi::Init", StandInArgs(floor, teacher, place.SeekPost, place.Post, place.Item));
}

void TeacherAi::SetAnimatorSpeed() { StandInCalls::Record("TeacherAi::SetAnimatorSpeed"); }

void TeacherAi::OnUpdate() { ++updateCount; }

void TeacherAi::StartTeach(int classRoom) { StandInCalls::Record("TeacherAi::StartTeach", StandInArgs(classRoom)); }

void TeacherAi::PlayTeacher(int classRoom) { StandInCalls::Record("TeacherAi::PlayTeacher", StandInArgs(classRoom)); }

void TeacherAi::PlayTeacherEnd(int classRoom) {
  StandInCalls::Record("TeacherAi::PlayTeacherEnd", StandInArgs(classRoom));
}

void TeacherAi::BuildFire() { StandInCalls::Record("TeacherAi::BuildFire"); }

void TeacherAi::StartCrazy() { StandInCalls::Record("TeacherAi::StartCrazy"); }

void TeacherAi::CrazyStop() { StandInCalls::Record("TeacherAi::CrazyStop"); }

void TeacherAi::CrazyContinue() { StandInCalls::Record("TeacherAi::CrazyContinue"); }

void TeacherAi::CrazyEnd() { StandInCalls::Record("TeacherAi::CrazyEnd"); }

void TeacherAi::ShowSelectOne() { StandInCalls::Record("TeacherAi::ShowSelectOne"); }
