#pragma once
// Stand-in until the game data is built: only the fields used so far.
// The save record of the invading boss ("GameData_Boss"); a new one is all zero.

#include "engine/Fields.h"

struct DBoss {
  int State = 0;                          ///< the boss's state code
  int Type = 0;                           ///< 0 fire boss, 1 ice boss
  float PostX = 0, PostY = 0, PostZ = 0;  ///< saved position
  int floor = 0;                          ///< 0: no position saved

  ENGINE_FIELDS(DBoss, State, Type, PostX, PostY, PostZ, floor)
};
