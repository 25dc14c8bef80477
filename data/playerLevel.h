#pragma once
// Row of "playerLevel": one player level, keyed by the level number as
// decimal text.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct playerLevel {
  CsvText id;        ///< level number as decimal text
  int levelXp = 0;   ///< energy needed to finish the level (the player's energy maximum during it)
  int conValue = 0;  ///< not read
  int lvRate = 0;    ///< not read

  ENGINE_FIELDS(playerLevel, id, levelXp, conValue, lvRate)
};
