#pragma once
// Row of "projectPro": one research project, found by "<floorID>_<projectFunction>"
// or, for a research common to all floors (floorID 0), by projectFunction alone.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct projectPro {
  CsvText id;
  int floorID = 0;          ///< floor 1..6; 0 common to all floors
  CsvText iconName;         ///< sprite name
  CsvText projectNameNote;  ///< annotation; not read
  CsvText projectIntNote;   ///< annotation; not read
  int projectName = 0;      ///< language id of the name
  int projectInt = 0;       ///< language id of the description, a format with one placeholder for the effect
  int type = 0;             ///< not read
  int projectFunction = 0;  ///< kind of effect (research number); common research uses numbers above 10
  int payID = 0;            ///< "projectPay" cost group
  double goldX = 0;         ///< percent applied to the cost group's payGold
  int maxLevel = 0;         ///< highest research level

  ENGINE_FIELDS(projectPro, id, floorID, iconName, projectNameNote, projectIntNote, projectName, projectInt, type,
                projectFunction, payID, goldX, maxLevel)
};
