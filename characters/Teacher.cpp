#include "characters/Teacher.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(Teacher)

void Teacher::InitTeacher() { StandInCalls::Record("Teacher::InitTeacher"); }

bool Teacher::PlayTeacher() {
  StandInCalls::Record("Teacher::PlayTeacher");
  return false;
}

bool Teacher::PlayTeacherEnd() {
  StandInCalls::Record("Teacher::PlayTeacherEnd");
  return false;
}

void Teacher::SetBuild() { StandInCalls::Record("Teacher::SetBuild"); }
