#pragma once
// Row of "floor": one of the six floors; the row of floor n is element n - 1
// of the table, so the rows are in floor order.
//
// The class name is the table's, in the global namespace, where <math.h>
// also declares the function ::floor. C++ lets a class and a function share a
// name in one scope: the function hides the class, so a call `floor(x)` still
// rounds, and the row type is named with its class key everywhere outside its
// own body: `const struct floor*`, `std::vector<struct floor>`. <cmath> comes
// first here so that the bare name means the function in every file that sees
// this record, whatever else it includes: a bare `floor` used as a type then
// fails at once instead of only once some later include brings in <cmath>.

#include <cmath>

#include "data/CsvText.h"
#include "engine/Fields.h"

struct floor {
  CsvText id;              ///< floor number as decimal text, "1".."6"
  double unlockGold = 0;   ///< gold price of unlocking the floor
  int unlockLevel = 0;     ///< player level needed to unlock it
  int requireStudent = 0;  ///< students the operation tips ask for before moving on
  double requirePro = 0;   ///< income per minute the tips ask for (their bar is income / this, at most 1)
  int starPer = 0;         ///< percent of star progress the tips ask for
  int requireDrones = 0;   ///< drones the tips ask for

  ENGINE_FIELDS(floor, id, unlockGold, unlockLevel, requireStudent, requirePro, starPer, requireDrones)
};
