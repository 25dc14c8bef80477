#pragma once
// Stand-in until the cargo lift is built: the stack of cubes the lift holds.

#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

class CargoLift : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> CubeList;  ///< stacked cubes; the last is the top
};
