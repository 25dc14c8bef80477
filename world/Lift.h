#pragma once
// The floor label on a floor's lift: its child "text" shows Floor.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Label3D;
}

class Lift : public engine::Component {
 public:
  engine::Ref<engine::Label3D> Text;  ///< the child "text"'s label, taken when created
  int Floor = 0;                      ///< the floor number shown

  ENGINE_FIELDS(Lift, Floor)

  void OnCreated() override;
};
