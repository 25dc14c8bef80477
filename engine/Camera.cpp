/*
 * Converts points between world, viewport and screen space, builds rays from screen points and
 * finds the main camera. HalfExtent is the shared core: the two viewport conversions scale by it
 * in opposite directions, and the screen conversions and the ray are layered on them. Nothing is
 * cached, so a result follows the transform, the projection fields and the Screen size at the
 * moment of the call.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

namespace engine {

REGISTER_COMPONENT(Camera)

float Camera::aspect() const { return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()); }

Camera* Camera::main() {
  Camera* first = nullptr;
  for (Component* c : Scene::Get().AllComponents()) {
    auto* camera = dynamic_cast<Camera*>(c);
    if (camera == nullptr || !camera->isActiveAndEnabled() || camera->gameObject().IsDestroying()) continue;
    if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
    if (first == nullptr) first = camera;
  }
  return first;
}

Vector2 Camera::HalfExtent(float z) const {
  if (orthographic) return {orthographicSize * aspect(), orthographicSize};
  // A field of view of 60 at z 10 gives 10 * tan(30 degrees) = 5.77 world units. A negative z
  // makes both halves negative, which is what mirrors points behind the camera.
  const float halfHeight = z * std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Transform& t = transform();
  const Vector3 view = Quaternion::Inverse(t.rotation()) * (world - t.position());
  const Vector2 half = HalfExtent(view.z);
  // Besides a perspective z of 0, an orthographicSize of 0 would also divide by zero below.
  if (half.x == 0 || half.y == 0) return {0.5f, 0.5f, view.z};
  return {0.5f + 0.5f * view.x / half.x, 0.5f + 0.5f * view.y / half.y, view.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const Transform& t = transform();
  const Vector2 half = HalfExtent(viewport.z);
  // Maps 0..1 to -1..1: viewport x 0.75 lands half of the half width right of the centre.
  const Vector3 view((viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z);
  return t.position() + t.rotation() * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  return ViewportToWorldPoint(
      {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()), screen.z});
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
  const Vector3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
  if (orthographic) return Ray(onNear, transform().forward());
  // Through the point at distance 1, so that a near plane at 0 still gives a direction.
  return Ray(onNear, ScreenToWorldPoint({screen.x, screen.y, 1.0f}) - transform().position());
}

}  // namespace engine
