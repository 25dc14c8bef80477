#include "characters/StudentAi.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(StudentAi)

void StudentAi::CrazyStop() { StandInCalls::Record("StudentAi::CrazyStop"); }

void StudentAi::CrazyContinue() { StandInCalls::Record("StudentAi::CrazyContinue"); }

void StudentAi::CrazyEnd() { StandInCalls::Record("StudentAi::CrazyEnd"); }

void StudentAi::OverIce(bool isSub) { StandInCalls::Record("StudentAi::OverIce", StandInArgs(isSub)); }

bool StudentAi::ShowSelectOne() {
  StandInCalls::Record("StudentAi::ShowSelectOne");
  return false;
}
