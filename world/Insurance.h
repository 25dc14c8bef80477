#pragma once
// The fall catcher under a floor: whatever falls out of the floor's ground is
// put back, by its tag: the avatar beside the floor's lift (and the fall is
// logged), a guard or visitor to its birth place, a walker to the floor's start.

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

class Insurance : public engine::Component {
 public:
  void OnContactBegin(engine::Collider& other) override;

  /// A position as the log writes it: "(x, y, z)", one decimal an axis.
  static std::string PositionText(engine::Vector3 at);
};
