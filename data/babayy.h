#pragma once
// Row of "babayy": one mentor dialogue line, found by id from a quest's
// startYY and endYY.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct babayy {
  CsvText id;
  CsvText cnTextNote;  ///< annotation; not read
  int cnText = 0;      ///< language id of the line (its "/n" markers become line breaks)
  CsvText npcImg;      ///< sprite name of the speaker's portrait
  CsvText soundFile;   ///< voice line name played with the line
  CsvText textPos;     ///< not read

  ENGINE_FIELDS(babayy, id, cnTextNote, cnText, npcImg, soundFile, textPos)
};
