#pragma once
// Stand-in until the gold pickups are built: records its calls.

#include "engine/Math.h"
#include "shell/SceneSingleton.h"

class BigGoldMgr : public SceneSingleton<BigGoldMgr> {
 public:
  /// Puts back an unpicked gold pickup of `index` worth `gold` at `position` on `floor`.
  void ResertAddGold(engine::Vector3 position, int index, int floor, double gold);
};
