#pragma once
// The save record of the invading boss ("GameData_Boss"); a new one is all
// zero. A stored null reads as a new record: floor 0, nothing to restore.

#include "engine/Fields.h"

struct DBoss {
  int State = 0;                          ///< the boss's state code
  int Type = 0;                           ///< 0 fire boss, any other value ice boss
  float PostX = 0, PostY = 0, PostZ = 0;  ///< saved position
  int floor = 0;                          ///< 0: nothing to restore (new or defeated)

  ENGINE_FIELDS(DBoss, State, Type, PostX, PostY, PostZ, floor)
};
