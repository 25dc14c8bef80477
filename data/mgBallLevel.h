#pragma once
// Row of "mgBallLevel": one kind of balloon in one level of the balloon game
// (a wave); read in file order.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct mgBallLevel {
  CsvText id;
  int Level = 0;        ///< balloon-game level
  int ballType = 0;     ///< 1 normal, 2 elite, 3 boss
  int ballCount = 0;    ///< balloons of this kind in the level
  int totalHp = 0;      ///< hit points shared out at random among them
  int birthTime = 0;    ///< milliseconds before the first release
  int refreshTime = 0;  ///< milliseconds between two releases
  int dropType = 0;     ///< what carriers drop: 1 gold (seconds of income), 2 buff seconds, 3 skin fragments
  int dropPercent = 0;  ///< percent of the balloons that carry a drop
  int dropCount = 0;    ///< total dropped by this kind, shared by the carriers
  int ballChip = 0;     ///< balloon fragments the level awards

  ENGINE_FIELDS(mgBallLevel, id, Level, ballType, ballCount, totalHp, birthTime, refreshTime, dropType, dropPercent,
                dropCount, ballChip)
};
