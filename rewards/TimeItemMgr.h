#pragma once
// Stand-in until rewards, shop and timed events are built: records its calls.

#include "engine/Object.h"
#include "shell/SceneSingleton.h"

class NPCCtrl;

class TimeItemMgr : public SceneSingleton<TimeItemMgr> {
 public:
  // offline time
  void CurrOfflineTime(int seconds);  ///< seconds since the last save, computed at start-up
  void InitStart();                   ///< the main screen's start: the timers begin

  // balloon girl
  bool ShowBallonGirlConditionIsOK = false;  ///< the visitor may be scheduled
  void DestroyNPC();                         ///< closes the visitor when one is present
  engine::Ref<NPCCtrl> CurrNPC;              ///< the visitor on the floor, or none; she clears it as she closes
};
