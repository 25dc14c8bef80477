/*
 * Compares the target's direct parent with the given transform, after OnStart has cached the
 * target's transform and renewed it only when the object differs from the last one.
 */
#include "characters/CompareParent.h"

#include "engine/Log.h"

void CompareParent::OnStart() {
  engine::GameObject* target = GetDefaultGameObject(targetGameObject);
  if (target == prevGameObject.Get()) return;
  targetTransform = target != nullptr ? &target->transform() : nullptr;
  prevGameObject = target;
}

engine::TaskStatus CompareParent::OnUpdate() {
  if (!parent.isGiven()) {
    engine::Log::Warning("parent is null");
    return engine::TaskStatus::Failure;
  }
  const engine::Transform* target = targetTransform.Get();
  if (target == nullptr || target->parent() == nullptr) {
    engine::Log::Warning("Transform is null");
    return engine::TaskStatus::Failure;
  }
  // A given parent that holds no live transform fails without a warning; so does a grandchild.
  const engine::Transform* wanted = parent.value().Get();
  return wanted != nullptr && target->parent() == wanted ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
}

void CompareParent::OnReset() {
  targetGameObject = {};
  parent = {};
}
