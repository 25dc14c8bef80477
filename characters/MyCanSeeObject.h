#pragma once
// Behaviour-tree condition: is the given object, or any object of the given list, in the
// task's view cone (closer than the view distance, within half the view angle of its forward
// direction)? Never its own object.

#include "engine/BehaviorTree.h"

class MyCanSeeObject : public engine::Conditional {
 public:
  engine::SharedFloat fieldOfBiewAngle{45.0f};  ///< degrees, the whole cone
  engine::SharedFloat viewDistance{5.0f};       ///< world units
  engine::SharedGameObjectList targets;         ///< tested in order when `target` holds none
  engine::SharedGameObject target;
  float sqrViewDistance = 0;  ///< viewDistance squared, taken at wake

  void OnAwake() override;
  engine::TaskStatus OnUpdate() override;

 private:
  bool canSee(const engine::GameObject& object) const;
};
