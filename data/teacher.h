#pragma once
// Row of "teacher": one teacher level of a classroom. A classroom's rows, in
// file order, are its teacher levels (their count is the highest level).

#include "data/CsvText.h"
#include "engine/Fields.h"

struct teacher {
  CsvText id;
  int floorID = 0;           ///< floor 1..6
  int classID = 0;           ///< classroom
  int teacherLevel = 0;      ///< teacher level the row describes
  double payGold = 0;        ///< gold to raise the teacher to this level, before discounts
  int starLevel = 0;         ///< stars the lectern shows; also the star band key
  double MakeGoldBonus = 0;  ///< gold the teacher adds to the classroom's payouts at this level

  ENGINE_FIELDS(teacher, id, floorID, classID, teacherLevel, payGold, starLevel, MakeGoldBonus)
};
