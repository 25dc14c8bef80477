#pragma once
// Behaviour-tree condition: does the target object (the task's own when none is given) hang
// directly under the given transform?

#include "engine/BehaviorTree.h"

class CompareParent : public engine::Conditional {
 public:
  engine::SharedGameObject targetGameObject;       ///< none: the task's own object
  engine::SharedTransform parent;                  ///< the parent to compare with
  engine::Ref<engine::Transform> targetTransform;  ///< cached at start for...
  engine::Ref<engine::GameObject> prevGameObject;  ///< ...this object

  void OnStart() override;
  /// Failure with a warning when `parent` is not given or the target has no parent.
  engine::TaskStatus OnUpdate() override;
  void OnReset() override;
};
