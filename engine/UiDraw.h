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

#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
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
/// Kept until the UI's tree changes (see UiChanged), as is the drawing order.
const std::vector<Canvas*>& RootCanvases();
const std::vector<DrawBatch>& DrawOrder();
/// Every rectangle under a root canvas brought up to date with its parent:
/// root canvases that the screen or their settings moved, and the rectangles
/// written from outside since the last pass.
void SyncCanvases();

// change notes (UiLayout.cpp and UiDraw.cpp keep them)
/// Something that the drawing order, the root canvases or the layout lists
/// depend on changed: an object of the UI activated, re-parented, reordered,
/// scaled to nothing; a canvas, layout group, fitter or scroll view came, went
/// or was switched.
void UiChanged();
std::uint64_t UiEpoch();
/// A canvas came or went: which canvases are roots may have changed.
void CanvasesChanged();
std::uint64_t CanvasEpoch();
/// `rect`'s placement in its parent changed (or it came, went, moved among its
/// siblings): the layout group of its parent relays, and those above it
/// whose preferred sizes follow.
void LayoutChanged(RectTransform& rect);
/// The same for a child that left `parent`.
void ChildrenChanged(GameObject& parent);
/// `rect`'s own rectangle changed: its layout group relays, its fitter checks.
void LayoutResized(RectTransform& rect);
/// Images whose sprite changed since a layout sized by them: those layouts relay.
void CheckMeasuredImages();
/// While layout runs inside a pass, the root canvases are known to be current
/// (SyncCanvases checked them): rectangles skip that check.
bool RootsChecked();
struct RootsCheckedScope {
  RootsCheckedScope();
  ~RootsCheckedScope();
};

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
