#pragma once
// The avatar as the scene scripts and pickups meet it: the stand-in Role on a
// "Player"-tagged object with a capsule and a kinematic body, so that triggers
// see it.
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "world/Role.h"

inline Role& MakeAvatar(engine::Vector3 at) {
  engine::GameObject& object = engine::CreateObject("Players");
  object.SetTag("Player");
  object.transform().SetPosition(at);
  object.AddComponent<engine::CapsuleCollider>();
  object.AddComponent<engine::Rigidbody>().isKinematic = true;
  return object.AddComponent<Role>();
}

/// A "GoldPoint"-tagged trigger slab whose top is just below `top`, `half` wide each way round (x, z).
inline engine::GameObject& MakeGoldArea(engine::Vector3 centre, float half, float top = -0.05f) {
  engine::GameObject& area = engine::CreateObject("GoldArea");
  area.SetTag("GoldPoint");
  area.transform().SetPosition({centre.x, top - 1.5f, centre.z});
  auto& box = area.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {2 * half, 3, 2 * half};
  return area;
}
