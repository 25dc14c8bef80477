/*
 * Resolves the object a task acts on: an empty candidate falls back to the task's owner, which is
 * looked up afresh on each call.
 */
#include "engine/BehaviorTree.h"

namespace engine {

Transform* Task::transform() const {
  GameObject* owner = gameObject();
  return owner != nullptr ? &owner->transform() : nullptr;
}

GameObject* Task::GetDefaultGameObject(GameObject* candidate) const {
  return candidate != nullptr ? candidate : gameObject();
}

GameObject* Task::GetDefaultGameObject(const SharedGameObject& variable) const {
  return GetDefaultGameObject(variable.value().Get());
}

}  // namespace engine
