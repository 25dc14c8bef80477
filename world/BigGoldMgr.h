#pragma once
// Stand-in until the gold pickups are built: records its calls.

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Transform;
}

class BigGoldMgr : public SceneSingleton<BigGoldMgr> {
 public:
  /// Puts back an unpicked gold pickup of `index` worth `gold` at `position` on `floor`.
  void ResertAddGold(engine::Vector3 position, int index, int floor, double gold);
  /// A big coin thrown from `from` toward `dir`; `addGold` 0 lets it take its own value.
  void CreateAddGold(engine::Ref<engine::Transform> from, engine::Vector3 dir, int floor, double addGold, float mul,
                     float adsorbentDis);
  engine::Vector3 GetRandomPos(engine::Vector3 dir, float minAngle, float maxAngle);  ///< `dir` turned at random
};
