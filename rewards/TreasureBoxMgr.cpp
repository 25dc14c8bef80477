/*
 * Registers the component and records PickUpBox, which hands out no reward.
 */
#include "rewards/TreasureBoxMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TreasureBoxMgr)

void TreasureBoxMgr::PickUpBox() { StandInCalls::Record("TreasureBoxMgr::PickUpBox"); }
