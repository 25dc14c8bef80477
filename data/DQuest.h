#pragma once
// Stand-in until the game data is built: only the fields used so far.
// The saved state of a running or finished quest.

#include <string>

#include "engine/Fields.h"

struct DQuest {
  std::string uid;  ///< the quest id
  int progress = 0;
  std::string UIType;          ///< the key that advances it
  std::string PointingItemID;  ///< the item slot it points at; empty for none

  ENGINE_FIELDS(DQuest, uid, progress, UIType, PointingItemID)
};
