#pragma once
// Row of "acrewbox": one content of a reward box for achievement totals; a
// box's rows are grouped by boxID in file order.

#include "engine/Fields.h"

struct acrewbox {
  int id = 0;
  int boxID = 0;        ///< box number 1..
  int guid = 0;         ///< in a box's first row: achievement levels in total needed to open it
  int rewType = 0;      ///< 1 gold, 2 one of two buffs at random, 3 skin fragments
  double rewCount = 0;  ///< amount of that content

  ENGINE_FIELDS(acrewbox, id, boxID, guid, rewType, rewCount)
};
