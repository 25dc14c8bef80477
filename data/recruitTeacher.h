#pragma once
// Row of "recruitTeacher": the cost of hiring a lectern's teacher, found by
// the first row in file order whose lecternID matches.

#include <string>

#include "engine/Fields.h"

struct recruitTeacher {
  std::string id;
  std::string lecternID;      ///< itemPro id of the lectern
  std::string classNameNote;  ///< annotation; not read
  int className = 0;          ///< not read
  double payGold = 0;         ///< gold cost of hiring the teacher

  ENGINE_FIELDS(recruitTeacher, id, lecternID, classNameNote, className, payGold)
};
