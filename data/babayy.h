#pragma once
// Row of "babayy": one mentor dialogue line, found by id from a quest's
// startYY and endYY.

#include <string>

#include "engine/Fields.h"

struct babayy {
  std::string id;
  std::string cnTextNote;  ///< annotation; not read
  int cnText = 0;          ///< language id of the line (its "/n" markers become line breaks)
  std::string npcImg;      ///< sprite name of the speaker's portrait
  std::string soundFile;   ///< voice line name played with the line
  std::string textPos;     ///< not read

  ENGINE_FIELDS(babayy, id, cnTextNote, cnText, npcImg, soundFile, textPos)
};
