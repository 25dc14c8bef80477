#pragma once
// Row of "FDstudent": the price of recruiting each student of a floor; rows
// are grouped by floor in file order.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct FDstudent {
  CsvText id;
  int floorID = 0;       ///< floor 1..6
  int studentCount = 0;  ///< the student number n this row prices
  double payGold = 0;    ///< gold price of recruiting student n

  ENGINE_FIELDS(FDstudent, id, floorID, studentCount, payGold)
};
