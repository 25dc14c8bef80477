#pragma once
// Internal: the UI's drawing order, shared by pointer routing and the text dump.
//
// Root canvases (active, enabled) are taken in hierarchy order (scene roots in
// creation order, then sibling order); a nested canvas that overrides the
// sorting is a batch of its own, found in its root canvas's walk. Batches are
// then ordered by sortingOrder, ties keeping that order: later batches draw on
// top. Inside a batch, objects come depth first in sibling order, each drawn
// over the ones before. A walk skips inactive objects, objects scaled to
// nothing on x or y, disabled canvases and the batches of overriding canvases,
// each with everything below it.

#include <vector>

#include "engine/Math.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
}  // namespace engine

namespace engine::detail {

/// A vector's x (axis 0) or y (axis 1).
inline float& Coord(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float CoordOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }

struct DrawnObject {
  GameObject* object;
  int depth;  ///< 0 for the batch's canvas object
};

struct DrawBatch {
  Canvas* canvas;  ///< the root canvas, or the overriding nested one
  std::vector<DrawnObject> objects;
};

/// Every canvas created that still lives, in creation order (UiWidgets.cpp keeps them).
std::vector<Canvas*> LiveCanvases();
std::vector<Canvas*> RootCanvases();
std::vector<DrawBatch> DrawOrder();
/// Every rectangle under a root canvas brought up to date with its parent.
void SyncCanvases();

struct UiHit {
  GameObject* object = nullptr;
  Camera* camera = nullptr;  ///< the hit canvas's event camera
};
/// The topmost pointer target at a screen point (rectangles must be up to date).
UiHit RaycastTop(Vector2 screenPoint);

/// Active, under an enabled canvas, not scaled to nothing, and not below a
/// CanvasGroup that lets the pointer through.
bool IsPointerReachable(const GameObject& object);

}  // namespace engine::detail
