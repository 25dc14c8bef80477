#pragma once
// Stand-in until the game data is built: records its calls; only the fields used so far.

#include <string>

#include "data/DBoss.h"
#include "engine/Fields.h"

struct GData {
  // floors
  int MaxMapLayer = 1;  ///< the highest unlocked floor, 1..6

  // level and energy
  int CurrGetPower = 0;     ///< energy collected toward the next level
  int CurrGetPowerMax = 0;  ///< energy the current level needs; not stored
  int PowerIndex = 0;       ///< the last energy-orb index handed out

  // looks
  int CurrSkin = 1;  ///< goods id of the worn skin; 1 the standard skin

  // boss
  DBoss boss;  ///< the saved invading boss

  // money
  void ChangeMoney(double value, const std::string& reason);  ///< adds `value` gold (negative: spends)

  // save
  ENGINE_FIELDS(GData, MaxMapLayer, CurrGetPower, PowerIndex, CurrSkin, boss)
};
