#pragma once
// A half-line: camera picking makes them, physics ray casts take them.

#include "engine/Math.h"

namespace engine {

struct Ray {
  Vector3 origin;
  Vector3 direction = Vector3::forward();  ///< unit length (zero only when built from a zero vector)

  Ray() = default;
  /// The direction is normalised.
  Ray(Vector3 origin_, Vector3 direction_) : origin(origin_), direction(direction_.normalized()) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
