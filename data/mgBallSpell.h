#pragma once
// Row of "mgBallSpell": one attack upgrade of the balloon game. The upgrade
// from attack level L is element L - 1 (normal and special attack alike); a
// level beyond the table cannot be upgraded.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct mgBallSpell {
  CsvText id;
  int itemcost = 0;     ///< balloon fragments the upgrade costs
  double Goldcost = 0;  ///< gold the upgrade costs
  int spell1 = 0;       ///< normal attack after the upgrade: base attack + spell1 / 10
  int spell2 = 0;       ///< special attack after the upgrade: base special attack + spell2 / 10

  ENGINE_FIELDS(mgBallSpell, id, itemcost, Goldcost, spell1, spell2)
};
