#pragma once
// A place a facility lends to a walker: an activity place in front of a fitting, or a
// classroom seat. Free places wait in the floor coordinator's lists; a taken one belongs
// to the one walker that holds it until it gives it back.

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}
class MapCreator;

struct Inflationary {
  engine::Vector3 SeekPost;             ///< the walk-to point in front of the place
  engine::Ref<engine::Transform> Post;  ///< where the character stands, faces and is animated
  engine::Ref<MapCreator> Item;         ///< the facility that lends the place; empty: no place held

  /// Lists remove by this: all three fields equal (the point as vector equality).
  friend bool operator==(const Inflationary& a, const Inflationary& b) {
    return a.SeekPost == b.SeekPost && a.Post == b.Post && a.Item == b.Item;
  }
};
