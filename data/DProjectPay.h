#pragma once
// One research project of a floor (DMap::CurrResearchDic, types 1..10) or of
// the whole school (GData::CommonResearchDic, types above 10), filed under
// its TypeIndex.
//
// The level rows are the project's "projectPay" rows of its cost group in
// table order: row 1 is level 1. Both a list of rows and a list of pointers to
// shared rows are taken.

#include <vector>

#include "data/projectPay.h"
#include "engine/Fields.h"

struct DProjectPay {
  int TypeIndex = 0;  ///< research type
  int Level = 0;
  float AddValue = 0;  ///< summed bonus of the levels reached: 0.15 = +15 %
  int payID = 0;       ///< cost group of the "projectPay" rows
  // the running research timer
  int currTime = 0;    ///< seconds counted
  int targetTime = 0;  ///< seconds needed
  bool isDoing = false;
  int NameIndex = 0;         ///< language id of the project's name
  float IncreaseFactor = 0;  ///< bonus of the level last reached

  // setting up
  /// Keeps IncreaseFactor as it is until SetLevel.
  void SetData(int type, int level, float addValue, int payId, int nameIndex);

  // levels
  /// Sum of increaseFactor / 100 over the first min(level, rows) rows.
  float AddData(int level, const std::vector<const projectPay*>& rows) const;
  float AddData(int level, const std::vector<projectPay>& rows) const;
  /// Level, AddValue and the IncreaseFactor of row `level`. A level outside
  /// 1..rows logs one error and leaves IncreaseFactor as it was.
  void SetLevel(int level, const std::vector<const projectPay*>& rows);
  void SetLevel(int level, const std::vector<projectPay>& rows);
  float GetIncreaseFactor() const { return IncreaseFactor; }

  ENGINE_FIELDS(DProjectPay, TypeIndex, Level, AddValue, payID, currTime, targetTime, isDoing, NameIndex,
                IncreaseFactor)
};
