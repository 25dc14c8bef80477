#pragma once
// Stand-in until the game data is built: only the fields used so far.
// The save record of one student of a floor.

#include "engine/Fields.h"

struct DStudent {
  int sex = 2;  ///< 2 boy, 3 girl

  ENGINE_FIELDS(DStudent, sex)
};
