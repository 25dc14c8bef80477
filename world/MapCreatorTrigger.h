#pragma once
// A trigger volume of the floor that shows a slot's area marker while the
// slot's object is inside it and hides it when it leaves.

#include "engine/Component.h"

class MapCreatorTrigger : public engine::Component {
 public:
  void OnContactBegin(engine::Collider& other) override;  ///< a slot's collider: its marker shows
  void OnContactEnd(engine::Collider& other) override;    ///< and hides again
};
