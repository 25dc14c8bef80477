#pragma once
// Row of "gameEvent": a floor (boss) event, a special event or another timed
// event. The main screen picks candidates by their position within each
// eventType, so the row order inside a kind is data.

#include "data/CsvText.h"
#include "engine/Fields.h"

struct gameEvent {
  // the event
  CsvText id;
  CsvText eventNameNote;  ///< annotation; not read
  int eventName = 0;      ///< language id of the title
  int eventWeight = 0;    ///< percent: a candidate when at least a random whole number 0..99
  int eventType = 0;      ///< 3 floor (boss) event, 2 special event, 1 same panel outside the random picks
  int eventTarget = 0;    ///< not read
  CsvText eventImg;       ///< sprite name of the title image (atlas "Special")

  // reward
  int eventRewType = 0;      ///< 1 gold eventRewCount; 2 eventRewCount seconds of income; 3 five special-student
                             ///< places and one recruit; 4 eventRewCount VIP students
  double eventRewCount = 0;  ///< amount, read as eventRewType says

  // buttons
  CsvText btnTextNote;   ///< annotation; not read
  int btnText = 0;       ///< language id of the first button's text
  CsvText btn2TextNote;  ///< annotation; not read
  int btn2Text = 0;      ///< language id of the second button's text
  int btn2RewX = 0;      ///< reward multiplier of the rewarded-video button (kinds 2 and 4)
  int isAD = 0;          ///< 0 no video; 1 reward only through a video; 2 with and without one, no scene effect
  int questID = 0;       ///< quest started when the event fires; 0 none

  ENGINE_FIELDS(gameEvent, id, eventNameNote, eventName, eventWeight, eventType, eventTarget, eventImg, eventRewType,
                eventRewCount, btnTextNote, btnText, btn2TextNote, btn2Text, btn2RewX, isAD, questID)
};
