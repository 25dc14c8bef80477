/*
 * Each method writes its name and arguments to the StandInCalls record and does nothing else, so
 * no pickup appears and the addGold or gold passed in is not paid here.
 */
#include "world/BigGoldMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(BigGoldMgr)

void BigGoldMgr::ResertAddGold(engine::Vector3 position, int index, int floor, double gold) {
  StandInCalls::Record("BigGoldMgr::ResertAddGold", StandInArgs(position, index, floor, gold));
}

void BigGoldMgr::CreateAddGold(engine::Ref<engine::Transform> from, engine::Vector3 dir, int floor, double addGold,
                               float mul, float adsorbentDis) {
  StandInCalls::Record("BigGoldMgr::CreateAddGold", StandInArgs(from, dir, floor, addGold, mul, adsorbentDis));
}

engine::Vector3 BigGoldMgr::GetRandomPos(engine::Vector3 dir, float minAngle, float maxAngle) {
  StandInCalls::Record("BigGoldMgr::GetRandomPos", StandInArgs(dir, minAngle, maxAngle));
  // The direction comes back unturned; both angles are only recorded.
  return dir;
}
