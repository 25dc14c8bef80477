#include "online/BuryingPoiMgr.h"

#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

void BuryingPoiMgr::SetBuryingPoiMgr(const std::string& name, const std::string& enName) {
  StandInCalls::Record("BuryingPoiMgr::SetBuryingPoiMgr", StandInArgs(name, enName));
}
