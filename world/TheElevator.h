#pragma once
// Stand-in until the floors' scene scripts are built: records its calls.
// The lift of a floor, which the floor's objects register with the map manager.

#include "engine/Component.h"

class TheElevator : public engine::Component {
 public:
  void DownFloor();  ///< the lift goes down
};
