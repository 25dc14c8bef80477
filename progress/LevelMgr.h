#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.

#include <vector>

#include "engine/Math.h"
#include "progress/PowerData.h"
#include "shell/SceneSingleton.h"

class LevelMgr : public SceneSingleton<LevelMgr> {
 public:
  // energy
  void GetEnergy(int floor, int index);                 ///< collects the orb of that index
  bool IsPowerEnough();                                 ///< the energy bar is full
  int ShowEnergy(int floor, engine::Vector3 position);  ///< registers and saves a new orb; its index
  std::vector<PowerData> GetPowerDataLst(int floor);    ///< the floor's saved, unpicked orbs
};
