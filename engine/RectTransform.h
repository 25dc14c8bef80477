#pragma once
// The transform of UI objects: a rectangle placed in its parent's rectangle by
// anchors, a pivot, an anchored position and a size delta.
//
// Units are canvas units: screen pixels divided by the root canvas's scale
// factor. A rectangle's own local space has its origin at its pivot.
//
//   anchorMin, anchorMax  0..1 fractions of the parent's rectangle; equal
//                         anchors pin a point, different ones stretch
//   pivot                 0..1 fraction of the own rectangle that sits at
//                         the local origin and that anchoredPosition moves
//   anchoredPosition      the pivot's offset from the anchor reference point
//                         (the anchors' rectangle at the pivot's fraction)
//   sizeDelta             the size minus the anchors' rectangle's size (the
//                         plain size when the anchors are equal)
//
// The parent of a RectTransform that is no RectTransform counts as a zero
// rectangle at its origin. A root canvas drives its own rectangle and pose
// (Canvas in UiWidgets.h): its setters here have no lasting effect.
//
// Transform's local position stays the truth for everything that reads world
// poses. The anchored values are kept beside it: a setter here moves the local
// position of this object and of the rectangles below it at once. A local
// position written through Transform (SetLocalPosition, SetPosition,
// SetParent keeping the world pose) is taken as the new anchored position on
// the next call here, or at the frame's UI passes (steps 3 and 6); a change of
// parent that keeps the local pose (SetParent(p, false)) keeps the anchored
// position instead, and the local position follows at those same points.
//
// Cost: a rectangle remembers what its last sync saw (its transform's pose
// stamp, its root canvas's screen, camera and settings), so a call here walks
// up to the root only when something at or above it changed; a setter brings
// the rectangles below up to date only as far as their parents' rectangles
// changed. Writes from outside are queued for the frame's UI passes.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Rect.h"
#include "engine/Transform.h"

namespace engine {

class Camera;
class Canvas;
namespace detail {
void SyncPendingRects();
void SyncCanvases();
}  // namespace detail

enum class Axis : std::uint8_t { Horizontal = 0, Vertical = 1 };

class RectTransform : public Transform {
 public:
  // placement in the parent's rectangle
  Vector2 anchorMin() const;
  void SetAnchorMin(Vector2 value);
  Vector2 anchorMax() const;
  void SetAnchorMax(Vector2 value);
  Vector2 pivot() const;
  void SetPivot(Vector2 value);  ///< keeps the anchored position: the rectangle moves around the pivot
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 value);
  Vector2 sizeDelta() const;
  void SetSizeDelta(Vector2 value);
  /// Edges relative to the anchors: offsetMin the lower-left corner's, offsetMax the upper-right's.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 value);
  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // the result
  /// The rectangle in its own local space (x, y: the lower-left corner relative to the pivot).
  Rect rect() const;
  /// World corners: lower-left, upper-left, upper-right, lower-right.
  std::array<Vector3, 4> GetWorldCorners() const;

  /// Brings the local positions of this rectangle and of those below it up to
  /// date with their parents' rectangles now (see above).
  void ForceUpdate();

  /// Changes whenever rect() may have changed (layout and scroll views compare it).
  std::uint64_t rectVersion() const { return rectVersion_; }

  RectTransform();
  ~RectTransform() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

 protected:
  void OnChanged(Change what) override;

 private:
  friend class Canvas;
  friend class RectTransformUtility;
  friend void CopyRectState(const RectTransform& from, RectTransform& to);
  friend void detail::SyncPendingRects();
  friend void detail::SyncCanvases();

  /// What a root canvas's rectangle and pose follow from, as of its last drive.
  struct DriveInputs {
    int width = 0, height = 0;
    std::uint8_t mode = 0;
    Vector2 reference;
    float match = 0, planeDistance = 0, cameraSize = 0, cameraFieldOfView = 0;
    bool cameraOrthographic = false;
    InstanceId camera = 0;
    std::uint64_t cameraStamp = 0, parentStamp = 0;
    Vector2 pivot;
    bool operator==(const DriveInputs&) const = default;
  };

  /// Brings this and its ancestors up to date, top down, as far as anything changed.
  void SyncChain() const;
  /// SyncChain, after the root canvas has caught up with the screen and its settings.
  void Current() const;
  /// Whether the last sync still holds: nothing written at or above, no canvas added or removed.
  bool Synced() const;
  /// This one, its parent being up to date; the rectangles below follow when this one's rectangle changed.
  void SyncSelf();
  /// This one and every rectangle below it.
  void SyncTree();
  Rect ParentRect() const;
  /// The nearest RectTransform above (plain transforms skipped), looked up again after the hierarchy changed.
  RectTransform* RectAbove() const;
  /// The canvas on this object, looked up again after a canvas came or went.
  const Canvas* OwnCanvas() const;
  struct Placement {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  Placement PlacementNow() const;
  /// After a setter: this and the rectangles below follow; layout hears of a change.
  void Changed(const Placement& before);
  DriveInputs CurrentDriveInputs() const;
  void Enqueue();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Rect rect_{-50.0f, -50.0f, 100.0f, 100.0f};  ///< as of the last sync
  Vector3 lastWritten_;  ///< the local position the last sync wrote: any other value was written from outside

  // what the last sync saw
  std::uint64_t syncedStamp_ = 0;     ///< the pose stamp; 0: never synced
  std::uint64_t syncedCanvases_ = 0;  ///< the canvas epoch
  RectTransform* driver_ = nullptr;   ///< the root canvas's rectangle above (or this), if any
  DriveInputs driven_;                ///< a root canvas: what it was driven from
  std::uint64_t rectVersion_ = 1;
  std::size_t queueSlot_ = 0;
  bool queued_ = false;          ///< waits in the queue of the UI passes
  bool syncing_ = false;         ///< its own writes are no news
  bool zeroScale_ = false;       ///< scaled to nothing on x or y: drawn nowhere
  Ref<Transform> layoutParent_;  ///< the parent as of the last change of parent: told when it is left
  /// position(), rotation() and lossyScale(), kept while the pose stamp holds (pointer tests read them often).
  struct WorldPose {
    std::uint64_t stamp = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  const WorldPose& World() const;
  mutable WorldPose world_;
  struct Above {
    RectTransform* rect = nullptr;
    bool parentIsRect = false;
    std::uint64_t hierarchy = ~std::uint64_t{0};  ///< Transform::hierarchyVersion when looked up
  };
  mutable Above above_;
  struct OwnCanvasCache {
    const Canvas* canvas = nullptr;
    std::uint64_t epoch = 0;  ///< the canvas epoch when looked up; 0: never
  };
  mutable OwnCanvasCache canvas_;
};

/// Conversions between screen points (pixels from the bottom-left), world
/// points and a rectangle's local points. `camera` is the camera of the
/// rectangle's canvas: nullptr for a screen-space overlay canvas, whose world
/// space is the screen's pixels (z 0 on the screen plane).
class RectTransformUtility {
 public:
  /// The screen point's place on the rectangle's plane, in its local space; false
  /// when the view ray runs along the plane or meets it behind the camera.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector2& localPoint);
  /// The same in world space.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                                 Vector3& worldPoint);
  /// A world point on the screen: through the camera, or its x and y without one.
  static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);
  /// Whether the screen point falls inside the rectangle (lower and left edges
  /// inside, upper and right outside); never for a rectangle scaled to nothing.
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
};

}  // namespace engine
