// Stand-ins of the economy rules until they land in ConfigMgrEconomy.cpp:
// record their calls. Delete this file with that merge.
#include "data/ConfigMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

void ConfigMgr::CheckGoodsAddData2(bool firstTime) {
  StandInCalls::Record("ConfigMgr::CheckGoodsAddData2", StandInArgs(firstTime));
}

void ConfigMgr::InitCurrAchievement() { StandInCalls::Record("ConfigMgr::InitCurrAchievement"); }
