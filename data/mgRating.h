#pragma once
// Row of "mgRating": one teacher advancement level of a classroom, keyed by
// "<floorID>_<classID>_<teacherLevel>" (unique).

#include "data/CsvText.h"
#include "engine/Fields.h"

struct mgRating {
  CsvText id;
  int floorID = 0;         ///< floor 1..6
  int classID = 0;         ///< classroom
  int teacherLevel = 0;    ///< advancement level 1..5
  double payGold = 0;      ///< base gold cost of an advancement attempt
  double maxMakeGold = 0;  ///< highest gold the advancement game pays at this level
  int speed = 0;           ///< pointer speed of the advancement game: it moves at 100 / speed
  int type = 0;            ///< appearance level shown (1-based), also the key of the game's level settings

  ENGINE_FIELDS(mgRating, id, floorID, classID, teacherLevel, payGold, maxMakeGold, speed, type)
};
