#pragma once
// Stand-in until the game data is built: only the fields used so far.
// The pooled payload of "UIEvent_ShowAddGold": a payout to credit and show.

#include "engine/Math.h"

struct GoldData {
  engine::Vector3 Pos;      ///< world position of the payout
  double MainAddGold = 0;   ///< gold
  double ExtraAddGold = 0;  ///< extra (decoration) gold
  int Floor = 0;
  int GoldType = 0;  ///< 1 crazy-goods buff, 2 ordinary payout, 3 gold pickup, 4 payout with a multiplier
};
