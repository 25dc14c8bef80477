#pragma once
// Row of "quest": one quest of the quest chain, which is also the tutorial.
// Looked up by id and scanned in file order by the quest manager.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct quest {
  // what it asks
  CsvText id;
  int floorID = 0;        ///< floor the quest belongs to
  CsvText questTextNote;  ///< annotation; not read
  int questText = 0;      ///< language id of the quest's text
  int questType = 0;      ///< 2 an option of the interaction popup, 3 a research; others the quest manager's
  int isRepeat = 0;       ///< 1 may be done again
  CsvText UIType;         ///< event key it waits for ("GameEvent_RecuitStudent"), or a research list position
  int UISelect = 0;       ///< 1-based option the tutorial selects (popup for kind 2, research list for kind 3)
  int questReqCount = 0;  ///< count the quest needs

  // arrow
  CsvText PointingItemID;  ///< itemPro id the arrow points at; "0" none
  int PointingY = 0;       ///< arrow height above its target, in hundredths

  // completion
  double questRew = 0;      ///< gold reward; for floor and special-event quests (PointingItemID "0") without gold of
                            ///< their own: seconds of the current income per second
  int nextEvent = 0;        ///< "gameEvent" id raised when it ends; 0 none
  int nextQuest = 0;        ///< quest that follows; 0 none
  int startYY = 0;          ///< "babayy" mentor line at the start; 0 none
  int endYY = 0;            ///< "babayy" mentor line at the end; 0 none
  CsvText systemOpen;       ///< main-screen button its completion unlocks; "0" none
  CsvText tempTextStartYY;  ///< not read
  CsvText tempTextEndYY;    ///< not read

  ENGINE_FIELDS(quest, id, floorID, questTextNote, questText, questType, isRepeat, UIType, UISelect, questReqCount,
                PointingItemID, PointingY, questRew, nextEvent, nextQuest, startYY, endYY, systemOpen, tempTextStartYY,
                tempTextEndYY)
};
