#pragma once
// The pooled payload of "UIEvent_ShowAddGold": a payout to credit and show.
// Not stored; the pool does not reset it, so whoever takes one sets every field.

#include "engine/Fields.h"
#include "engine/Math.h"

struct GoldData {
  engine::Vector3 Pos;      ///< world position of the payout
  double MainAddGold = 0;   ///< gold
  double ExtraAddGold = 0;  ///< extra (decoration) gold
  int Floor = 0;
  /// 1 crazy-goods buff payout (the main screen counts it like 4), 2 ordinary
  /// payout, 3 gold pickup, 4 payout with a multiplier
  int GoldType = 0;

  ENGINE_FIELDS(GoldData, Pos, MainAddGold, ExtraAddGold, Floor, GoldType)
};
