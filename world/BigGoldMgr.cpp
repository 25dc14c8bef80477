#include "world/BigGoldMgr.h"

#include <string>

#include "data/FDdrones.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(BigGoldMgr)

void BigGoldMgr::ResertAddGold(engine::Vector3 position, int index, int floor, double gold) {
  StandInCalls::Record("BigGoldMgr::ResertAddGold", StandInArgs(position, index, floor, gold));
}

void BigGoldMgr::SetfDdrones(const FDdrones* row, bool isChange) {
  StandInCalls::Record("BigGoldMgr::SetfDdrones", StandInArgs(row == nullptr ? std::string() : row->id, isChange));
}

void BigGoldMgr::CreateAddGold(engine::Ref<engine::Transform> source, engine::Vector3 direction, int floor, double gold,
                               int multiplier, int distance) {
  StandInCalls::Record("BigGoldMgr::CreateAddGold", StandInArgs(source, direction, floor, gold, multiplier, distance));
}

engine::Vector3 BigGoldMgr::GetRandomPos(engine::Vector3 direction, float minAngle, float maxAngle) {
  StandInCalls::Record("BigGoldMgr::GetRandomPos", StandInArgs(direction, minAngle, maxAngle));
  return direction;
}
