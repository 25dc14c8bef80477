#pragma once
// Row of "talkNote": one speech-bubble line of a character. The lines of one
// "<talkCond>_<talkObj>_<talkState>" key are shown one at random.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct talkNote {
  int id = 0;
  int talkCond = 0;      ///< situation that triggers the bubble
  int talkObj = 0;       ///< kind of character that speaks
  int talkState = 0;     ///< state or facility kind within that situation
  CsvText talkExpre;     ///< sprite name of the face in the bubble
  int talkFile = 0;      ///< voice line number, played as its decimal text
  CsvText talkTextNote;  ///< annotation; not read
  int talkText = 0;      ///< language id of the line

  ENGINE_FIELDS(talkNote, id, talkCond, talkObj, talkState, talkExpre, talkFile, talkTextNote, talkText)
};
