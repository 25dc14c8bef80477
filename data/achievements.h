#pragma once
// Row of "achievements": one level of an achievement line. A line's rows, in
// file order, are its levels.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct achievements {
  int id = 0;
  int guid = 0;            ///< achievement line; its icon is "Achievement_" + the number
  int guidNum = 0;         ///< levels of the line; complete when the player's level of it reaches this
  CsvText acNameTemp;      ///< annotation; not read
  CsvText acDesbTemp;      ///< annotation; not read
  int acName = 0;          ///< language id of the name
  int acDes = 0;           ///< language id of the description
  int acType = 0;          ///< what is counted: 3 highest floor unlocked, 4 player level, 5 special quests done,
                           ///< 8 students, 9 drones, 13 stars (all floors); others count 0
  double acCostCount = 0;  ///< count that completes this level
  int rewType = 0;         ///< 1 gold, 2 three buffs, 3 skin fragments
  double rewCount = 0;     ///< gold, buff seconds or fragments
  CsvText rewIcon;         ///< not read

  ENGINE_FIELDS(achievements, id, guid, guidNum, acNameTemp, acDesbTemp, acName, acDes, acType, acCostCount, rewType,
                rewCount, rewIcon)
};
