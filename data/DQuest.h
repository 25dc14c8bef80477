#pragma once
// The saved state of a running, finished or paused quest of a floor.

#include <string>

#include "engine/Fields.h"

struct DQuest {
  std::string uid;  ///< the quest id
  int progress = 0;
  bool StartBBisOver = true;  ///< the quest's opening dialogue is done
  std::string UIType;         ///< the quest's UIType column: the key that advances it
  int QuestType = 0;
  std::string PointingItemID;  ///< the item slot it points at; empty for none

  ENGINE_FIELDS(DQuest, uid, progress, StartBBisOver, UIType, QuestType, PointingItemID)
};
