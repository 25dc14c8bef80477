#include "world/Test.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(Test)

// The follow camera is looked up, not made: a label never creates a camera.
void Test::OnStarted() { roleCamera = engine::Scene::Get().FindObjectOfType<RoleCamera>(); }

void Test::OnFrame() {
  const RoleCamera* camera = roleCamera.Get();
  if (camera == nullptr) return;
  const engine::Vector3 away = transform().position() - camera->transform().position();
  if (away.sqrMagnitude() > 0) transform().SetRotation(engine::Quaternion::LookRotation(away));
}
