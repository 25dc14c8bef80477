/*
 * Tests one target or a list of them against distance first, then angle. A single target that
 * resolves to an object decides the result alone; the list is scanned only when it does not.
 */
#include "characters/MyCanSeeObject.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

// Compared with squared lengths in canSee, so no square root is needed there. The default 5 gives
// 25.
void MyCanSeeObject::OnAwake() { sqrViewDistance = viewDistance.value() * viewDistance.value(); }

engine::TaskStatus MyCanSeeObject::OnUpdate() {
  if (!target.isGiven() && !targets.isGiven()) return engine::TaskStatus::Failure;
  if (const engine::GameObject* one = target.value().Get())
    return canSee(*one) ? engine::TaskStatus::Success : engine::TaskStatus::Failure;
  for (const engine::Ref<engine::GameObject>& candidate : targets.value())
    if (const engine::GameObject* object = candidate.Get(); object != nullptr && canSee(*object))
      return engine::TaskStatus::Success;
  return engine::TaskStatus::Failure;
}

bool MyCanSeeObject::canSee(const engine::GameObject& object) const {
  const engine::GameObject* self = gameObject();
  const engine::Transform* eye = transform();
  if (self == nullptr || eye == nullptr || object.GetInstanceID() == self->GetInstanceID()) return false;
  const engine::Vector3 toObject = object.transform().position() - eye->position();
  if (toObject.sqrMagnitude() >= sqrViewDistance) return false;
  // With the default 45 degrees, 20 off forward is seen and 22.5 is not.
  return engine::Vector3::Angle(eye->forward(), toObject) < fieldOfBiewAngle.value() * 0.5f;
}
