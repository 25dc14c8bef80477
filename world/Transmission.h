#pragma once
// The elevator's teleport pad: the avatar stepping on it is sent to Target
// and the elevator sets off at once, carrying the avatar.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "world/TheElevator.h"

namespace engine {
class Transform;
}

class Transmission : public engine::Component {
 public:
  engine::Ref<engine::Transform> Target;  ///< where the avatar is sent
  engine::Ref<TheElevator> theElevator;   ///< the elevator set moving

  ENGINE_FIELDS(Transmission, Target, theElevator)

  void OnContactBegin(engine::Collider& other) override;
};
