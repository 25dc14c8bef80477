#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.

#include "shell/Singleton.h"

class OperationStateMgr : public Singleton<OperationStateMgr> {
 public:
  bool CheckIsOK();                ///< the current floor shows a shortage; false here
  bool isCanGetOperationReward();  ///< the next revenue milestone can be claimed; false here
};
