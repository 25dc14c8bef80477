#pragma once
// Row of "recruitTeacher": the cost of hiring a lectern's teacher, found by
// the first row in file order whose lecternID matches.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct recruitTeacher {
  CsvText id;
  CsvText lecternID;      ///< itemPro id of the lectern
  CsvText classNameNote;  ///< annotation; not read
  int className = 0;      ///< not read
  double payGold = 0;     ///< gold cost of hiring the teacher

  ENGINE_FIELDS(recruitTeacher, id, lecternID, classNameNote, className, payGold)
};
