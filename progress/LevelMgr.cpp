/*
 * Records the energy calls and answers them with fixed values; only GetPowerDataLst reads real
 * data, from the saved floor records.
 */
#include "progress/LevelMgr.h"

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(LevelMgr)

void LevelMgr::GetEnergy(int floor, int index) {
  StandInCalls::Record("LevelMgr::GetEnergy", StandInArgs(floor, index));
}

bool LevelMgr::IsPowerEnough() {
  StandInCalls::Record("LevelMgr::IsPowerEnough");
  return false;
}

int LevelMgr::ShowEnergy(int floor, engine::Vector3 position) {
  StandInCalls::Record("LevelMgr::ShowEnergy", StandInArgs(floor, position));
  return 0;
}

std::vector<PowerData> LevelMgr::GetPowerDataLst(int floor) {
  // Read, not recorded: the floor record's unpicked orbs.
  const std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  // Floors index the list from 1: with 4 records, floors 1 to 3 are answered and others get an
  // empty list.
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return {};
  // Returned as a copy, so changing it leaves the floor record alone.
  return floors[static_cast<std::size_t>(floor)].CurrNoPickPower;
}
