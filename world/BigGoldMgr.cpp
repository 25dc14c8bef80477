#include "world/BigGoldMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(BigGoldMgr)

void BigGoldMgr::ResertAddGold(engine::Vector3 position, int index, int floor, double gold) {
  StandInCalls::Record("BigGoldMgr::ResertAddGold", StandInArgs(position, index, floor, gold));
}
