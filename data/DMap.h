#pragma once
// Stand-in until the game data is built: only the fields used so far.
// The save record of one floor.

#include <string>
#include <vector>

#include "data/DQuest.h"
#include "data/DStudent.h"
#include "engine/Fields.h"
#include "progress/PowerData.h"

struct DMap {
  // characters
  std::vector<DStudent> StudentList;
  int ClassRoom = 0;  ///< classroom of the floor's crazy teacher; 0 none
  int VipNum = 0;     ///< helicopter VIPs still on the floor
  int VipNum_1 = 0;   ///< reward VIPs still on the floor

  // quests
  std::vector<DQuest> questlst;      ///< running
  std::vector<DQuest> questOverlst;  ///< finished

  // special events
  std::vector<std::string> WaitSpecialEvent;  ///< event ids waiting for the modal queue

  // energy
  std::vector<PowerData> CurrNoPickPower;  ///< orbs not yet picked up

  ENGINE_FIELDS(DMap, StudentList, ClassRoom, VipNum, VipNum_1, questlst, questOverlst, WaitSpecialEvent,
                CurrNoPickPower)
};
