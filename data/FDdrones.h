#pragma once
// Row of "FDdrones": the price of each drone of a floor and the value of the
// big-gold pickups its drone pad drops. Rows are grouped by floor in file
// order; a floor's row count is also a new player's drone capacity there.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct FDdrones {
  CsvText id;
  int floorID = 0;        ///< floor 1..6
  int dronesCount = 0;    ///< the drone number n this row prices (drone n's purchase)
  double payGold = 0;     ///< gold price of drone n
  double restExgold = 0;  ///< gold of one big-gold pickup while the floor owns n drones

  ENGINE_FIELDS(FDdrones, id, floorID, dronesCount, payGold, restExgold)
};
