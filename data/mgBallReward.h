#pragma once
// Row of "mgBallReward": one clearance reward of the balloon game; read in
// file order.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct mgBallReward {
  int id = 0;               ///< reward id, saved with the player once claimed
  CsvText RewNameTemp;      ///< annotation; not read
  CsvText RewDesbTemp;      ///< annotation; not read
  int RewName = 0;          ///< language id of the name
  int RewDes = 0;           ///< language id of the description
  double RewCostCount = 0;  ///< claimable once the player's balloon level - 1 reaches it
  int rewType = 0;          ///< not read
  double rewCount = 0;      ///< amount passed with the skin reward
  int rewCh = 0;            ///< not read
  int rewEg = 0;            ///< goodsID of the skin it grants (a goodsShop row with international 2)
  CsvText rewIcon;          ///< sprite name of its icon (atlas "GoodsIcon")

  ENGINE_FIELDS(mgBallReward, id, RewNameTemp, RewDesbTemp, RewName, RewDes, RewCostCount, rewType, rewCount, rewCh,
                rewEg, rewIcon)
};
