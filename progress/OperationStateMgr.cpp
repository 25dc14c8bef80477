/*
 * Records both queries and answers false each time, without looking at any game state.
 */
#include "progress/OperationStateMgr.h"

#include "shell/StandInCalls.h"

bool OperationStateMgr::CheckIsOK() {
  StandInCalls::Record("OperationStateMgr::CheckIsOK");
  return false;
}

bool OperationStateMgr::isCanGetOperationReward() {
  StandInCalls::Record("OperationStateMgr::isCanGetOperationReward");
  return false;
}
