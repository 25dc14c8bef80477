#pragma once
// Stand-in until the cargo lift is built: the stack of cubes the lift holds;
// records the avatar's calls.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class CargoLift : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> CubeList;  ///< stacked cubes; the last is the top
  engine::Ref<engine::GameObject> Building;               ///< the item being supplied; none: the lift is free

  /// The top cube, taken off the stack; none when the stack is empty.
  engine::Ref<engine::GameObject> TakeCube(bool isDrone);
  void setCube(engine::Ref<engine::GameObject> cube);  ///< a delivered cube back into the lift's pool
};
