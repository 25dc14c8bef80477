#pragma once
// Row of "language": one localised text in every language. Other tables and
// the code name texts by LanguageID (unique), not by the row id.

#include <string>

#include "engine/Fields.h"

struct language {
  int id = 0;
  int type = 0;        ///< not read
  int LanguageID = 0;  ///< the text's id used everywhere else
  std::string zn;      ///< simplified Chinese (language 0)
  std::string en;      ///< English (language 1)
  std::string tw;      ///< traditional Chinese (language 2)
  std::string kr;      ///< Korean; not read
  std::string jp;      ///< Japanese; not read
  std::string ver;     ///< not read

  ENGINE_FIELDS(language, id, type, LanguageID, zn, en, tw, kr, jp, ver)
};
