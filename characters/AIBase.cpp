#include "characters/AIBase.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(AIBase)

void AIBase::retrun_start(bool isSpecial) { StandInCalls::Record("AIBase::retrun_start", StandInArgs(isSpecial)); }

void AIBase::ShowRandomExpression(int condition, int talkGroup, int state) {
  StandInCalls::Record("AIBase::ShowRandomExpression", StandInArgs(condition, talkGroup, state));
}

int AIBase::GetState() const {
  StandInCalls::Record("AIBase::GetState");
  return 0;
}
