#pragma once
// Stand-in until the characters and floor simulation are built: only the fields used so far.
// A free activity place or classroom seat of a floor.

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}
class MapCreator;

struct Inflationary {
  engine::Vector3 SeekPost;             ///< where the character walks to
  engine::Ref<engine::Transform> Post;  ///< pose and animation point
  engine::Ref<MapCreator> Item;         ///< the facility
};
