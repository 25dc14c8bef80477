#pragma once
// Stand-in until the school world is built: records its calls.

#include "shell/SceneSingleton.h"

class DroneMgr : public SceneSingleton<DroneMgr> {
 public:
  // speed
  void SetSpeed(int floor);                ///< the floor's drones take the speed of the running buffs
  void DeleteDronesController(int floor);  ///< the map manager unloads that floor
};
