#pragma once
// The save record of one student of a floor, kept in the floor's StudentList.
// The states and timers are the student character's business.

#include "engine/Fields.h"

struct DStudent {
  int State = 0;                                             ///< the student's state code
  float PostX = 0, PostY = 0, PostZ = 0;                     ///< position
  float time = 0, allTime = 0, actTimes = 0, sleepTime = 0;  ///< activity timers, seconds
  bool Islearn = false;
  float SeekPostX = 0, SeekPostY = 0, SeekPostZ = 0;  ///< the activity's target point
  int actType = 0;                                    ///< 1 lesson in a classroom, above 1 another activity
  int roomId = 0;                                     ///< classroom id
  int queueNum = 999;                                 ///< place in a queue; 999 not queued
  int sex = 2;                                        ///< 2 boy, 3 girl

  ENGINE_FIELDS(DStudent, State, PostX, PostY, PostZ, time, allTime, actTimes, sleepTime, Islearn, SeekPostX, SeekPostY,
                SeekPostZ, actType, roomId, queueNum, sex)
};
