#include "characters/ExpressionMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(ExpressionMgr)

void ExpressionMgr::Init() { StandInCalls::Record("ExpressionMgr::Init"); }

const talkNote* ExpressionMgr::ShowRandomExpression(int cond, int obj, int state, bool& isTalk) {
  StandInCalls::Record("ExpressionMgr::ShowRandomExpression", StandInArgs(cond, obj, state, isTalk));
  return nullptr;
}

const talkNote* ExpressionMgr::ShowMustExpression(int cond, int obj, int state) {
  StandInCalls::Record("ExpressionMgr::ShowMustExpression", StandInArgs(cond, obj, state));
  return nullptr;
}
