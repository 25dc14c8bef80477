#pragma once
// Row of "incomeRewards": one milestone of accumulated income; milestone i
// (0-based, saved with the player) is element i, and the last one stays.

#include "engine/Fields.h"

struct incomeRewards {
  int id = 0;
  double incomeNeeds = 0;   ///< all gold ever gained that the milestone needs
  double incomeReward = 0;  ///< gold paid when it is claimed

  ENGINE_FIELDS(incomeRewards, id, incomeNeeds, incomeReward)
};
