#pragma once
// Stand-in until rewards, shop and timed events are built: records its calls.

#include "shell/SceneSingleton.h"

class TimeItemMgr : public SceneSingleton<TimeItemMgr> {
 public:
  // offline time
  void CurrOfflineTime(int seconds);  ///< seconds since the last save, computed at start-up
  void InitStart();                   ///< the main screen's start: the timers begin

  // balloon girl
  bool ShowBallonGirlConditionIsOK = false;  ///< the visitor may be scheduled
  void DestroyNPC();                         ///< closes the visitor when one is present
};
