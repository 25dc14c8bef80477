/*
 * Registers the component and records three calls through StandInCalls; no timer is started, and
 * DestroyNPC leaves CurrNPC as it is.
 */
#include "rewards/TimeItemMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TimeItemMgr)

void TimeItemMgr::CurrOfflineTime(int seconds) {
  StandInCalls::Record("TimeItemMgr::CurrOfflineTime", StandInArgs(seconds));
}

void TimeItemMgr::InitStart() { StandInCalls::Record("TimeItemMgr::InitStart"); }

void TimeItemMgr::DestroyNPC() { StandInCalls::Record("TimeItemMgr::DestroyNPC"); }
