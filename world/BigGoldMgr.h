#pragma once
// Stand-in until the gold pickups are built: records its calls.

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Transform;
}

struct FDdrones;

class BigGoldMgr : public SceneSingleton<BigGoldMgr> {
 public:
  /// Puts back an unpicked gold pickup of `index` worth `gold` at `position` on `floor`.
  void ResertAddGold(engine::Vector3 position, int index, int floor, double gold);
  /// The drone row the current floor's pad reports when its drone count is updated.
  void SetfDdrones(const FDdrones* row, bool isChange);
  /// Throws a gold pickup from `source` along `direction` for `floor`.
  void CreateAddGold(engine::Ref<engine::Transform> source, engine::Vector3 direction, int floor, double gold,
                     int multiplier, int distance);
  /// `direction` turned about the vertical by a random angle between the two (degrees); the stand-in keeps it.
  engine::Vector3 GetRandomPos(engine::Vector3 direction, float minAngle, float maxAngle);
};
