#pragma once
// Row of "language": one localised text in every language. Other tables and
// the code name texts by LanguageID (unique), not by the row id.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct language {
  int id = 0;
  int type = 0;        ///< not read
  int LanguageID = 0;  ///< the text's id used everywhere else
  CsvText zn;          ///< simplified Chinese (language 0)
  CsvText en;          ///< English (language 1)
  CsvText tw;          ///< traditional Chinese (language 2)
  CsvText kr;          ///< Korean; not read
  CsvText jp;          ///< Japanese; not read
  CsvText ver;         ///< not read

  ENGINE_FIELDS(language, id, type, LanguageID, zn, en, tw, kr, jp, ver)
};
