/*
 * Turns anchors, pivot, anchored position and size delta into a local position and a rectangle,
 * and keeps them in step with positions written through Transform. The placement getters and
 * setters first call Current, which lets the root canvas catch up and then syncs stale ancestors
 * top down through SyncChain. SyncSelf does the arithmetic for one rectangle and goes on to its
 * children when its rectangle changed. A setter then edits its fields and passes the earlier
 * placement to Changed, which syncs again and tells layout. Outside writes reach OnChanged and
 * wait in a shared queue that SyncPendingRects empties.
 */
#include "engine/RectTransform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/UiDraw.h"
#include "engine/UiWidgets.h"

namespace engine {
namespace {

using detail::Coord;
using detail::CoordOf;

// Compares bit patterns, not values: a NaN matches itself, where == would make a NaN position look
// written from outside on every sync. 0 and -0 count as different.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

/// The point of the parent's rectangle that the anchored position counts from.
Vector2 AnchorReference(Rect parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  // The pivot picks a point between the anchors. With a parent at x -200 and width 400, anchors
  // 0.25 and 0.75 and pivot 0 give the fraction 0.25, so x is -200 + 100 = -100.
  const Vector2 fraction(anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                         anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
  return parent.position() + Mul(fraction, parent.size());
}

// The "rect" transform kind of templates: {anchorMin, anchorMax, pivot,
// anchoredPosition, sizeDelta} as [x, y], {scale, euler} as [x, y, z].
struct RectMember {
  // The defaults match those of a new RectTransform. BindRect applies all seven members, so
  // whatever reading leaves untouched is set to these.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};
  Vector3 scale = Vector3::one();
  Vector3 euler;
  ENGINE_FIELDS(RectMember, anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, scale, euler)
};

void BindRect(Transform& t, const nlohmann::json& raw, std::vector<std::string>& errors) {
  auto* rect = dynamic_cast<RectTransform*>(&t);
  if (rect == nullptr) {
    errors.push_back("the object's transform is no RectTransform");
    return;
  }
  RectMember m;
  JsonReadOptions options;
  options.strict = true;
  options.errors = &errors;
  // Errors added here do not stop the binding: the setters below still run with what m holds.
  FromJson(raw, m, options);
  rect->SetLocalScale(m.scale);
  rect->SetLocalEulerAngles(m.euler);
  rect->SetAnchorMin(m.anchorMin);
  rect->SetAnchorMax(m.anchorMax);
  rect->SetPivot(m.pivot);
  rect->SetSizeDelta(m.sizeDelta);
  rect->SetAnchoredPosition(m.anchoredPosition);
}

}  // namespace

/// Clones: the kind's own state. The clone builder writes the source's local
/// position right after this, which must not read as a change from outside.
void CopyRectState(const RectTransform& from, RectTransform& to) {
  // Turns an outside write still waiting on the source into its anchored position before that is
  // copied.
  from.Current();
  to.anchorMin_ = from.anchorMin_;
  to.anchorMax_ = from.anchorMax_;
  to.pivot_ = from.pivot_;
  to.anchoredPosition_ = from.anchoredPosition_;
  to.sizeDelta_ = from.sizeDelta_;
  // The next sync of the clone compares its local position with this value; equal bits keep the
  // copied anchored position. rect_ is not copied, the clone computes it in its own sync.
  to.lastWritten_ = from.localPosition();
}

namespace {

// The constant exists for its initialiser, which registers the kind during static initialisation.
const bool kRectKindRegistered = TransformKinds::Register(
    {"rect", &typeid(RectTransform),
     [](std::string name) -> GameObject& { return Scene::Get().CreateObjectWith<RectTransform>(std::move(name)); },
     &BindRect,
     [](const Transform& from, Transform& to) {
       const auto* source = dynamic_cast<const RectTransform*>(&from);
       auto* target = dynamic_cast<RectTransform*>(&to);
       if (source != nullptr && target != nullptr) CopyRectState(*source, *target);
     }});

}  // namespace

// synchronisation

namespace {

/// Rectangles whose own transform was written from outside (or that are new,
/// re-parented, or not settled yet): the UI passes sync them.
std::vector<RectTransform*>& pendingRects() {
  // A slot is null once its rectangle has been taken out for syncing or destroyed.
  static std::vector<RectTransform*> pending;
  return pending;
}

bool SameBits(Vector2 a, Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }
bool SameRect(const Rect& a, const Rect& b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.width, b.width) && SameBits(a.height, b.height);
}
// Looks at the object's own scale only, not at its ancestors', and ignores z.
bool ZeroScale(const Transform& t) { return t.localScale().x == 0 || t.localScale().y == 0; }

/// The nearest RectTransform above, skipping plain transforms.
RectTransform* FindRectAbove(const Transform& t) {
  for (Transform* p = t.parent(); p != nullptr; p = p->parent())
    if (auto* r = dynamic_cast<RectTransform*>(p)) return r;
  return nullptr;
}

}  // namespace

void detail::SyncPendingRects() {
  auto& pending = pendingRects();
  // Those queued while these sync wait for the next pass.
  const std::size_t n = pending.size();
  // Goes by index because a sync may push to this vector and move its storage.
  for (std::size_t i = 0; i < n; ++i) {
    RectTransform* r = pending[i];
    if (r == nullptr) continue;
    // Slot and flag are cleared before the sync, so that SyncSelf can queue the rectangle again,
    // behind the first n.
    pending[i] = nullptr;
    r->queued_ = false;
    // Nothing written at or above since its last sync (new, or not settled yet): it alone syncs again.
    if (r->Synced())
      r->SyncSelf();
    else
      r->Current();
  }
  // The entries left over move down by n, so their slots are renumbered: with n = 3, the one at 4
  // is now at 1. With a stale slot the destructor would clear another rectangle's entry.
  pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(n));
  for (std::size_t i = 0; i < pending.size(); ++i)
    if (pending[i] != nullptr) pending[i]->queueSlot_ = i;
}

// Queued from the start, so the next pass places it even when nobody asks for its values.
RectTransform::RectTransform() { Enqueue(); }

// Clears the slot without erasing it, which would shift the indices the other rectangles hold.
RectTransform::~RectTransform() {
  if (queued_) pendingRects()[queueSlot_] = nullptr;
}

void RectTransform::Enqueue() {
  if (queued_) return;
  queued_ = true;
  queueSlot_ = pendingRects().size();
  pendingRects().push_back(this);
}

// The position SyncSelf writes is ignored here through syncing_; otherwise a sync could queue
// itself again. A plain pose change only queues, unless the scale becomes or stops being zero.
void RectTransform::OnChanged(Change what) {
  if (syncing_) return;
  Enqueue();
  if (what != Change::Pose) detail::UiChanged();  // the drawing order or a group's children
  // Only the crossing is reported: x scale 1 to 0 calls UiChanged, a later write that leaves it at
  // 0 does not.
  if (ZeroScale(*this) != zeroScale_) {
    zeroScale_ = !zeroScale_;
    detail::UiChanged();
  }
  // parent() already gives the new parent here, so layoutParent_ is what still leads to the old
  // one.
  if (what == Change::Parent) {
    // The parent it left lays out one child fewer.
    if (Transform* left = layoutParent_.Get(); left != nullptr && left != parent())
      detail::ChildrenChanged(left->gameObject());
    layoutParent_ = parent();
  }
  if (what == Change::Parent || what == Change::Order) detail::LayoutChanged(*this);
}

void RectTransform::OnActivated() {
  detail::UiChanged();
  detail::LayoutChanged(*this);
}

void RectTransform::OnDeactivated() {
  detail::UiChanged();
  detail::LayoutChanged(*this);
}

void RectTransform::OnDestroyed() {
  detail::UiChanged();
  detail::LayoutChanged(*this);
}

// The hierarchy version is one counter for all transforms, so a change anywhere makes each
// rectangle look up once more. A null result is kept too.
RectTransform* RectTransform::RectAbove() const {
  if (above_.hierarchy != Transform::hierarchyVersion()) {
    above_.rect = FindRectAbove(*this);
    above_.parentIsRect = above_.rect != nullptr && above_.rect == parent();
    above_.hierarchy = Transform::hierarchyVersion();
  }
  return above_.rect;
}

// RectAbove must run first, as it refreshes parentIsRect. Below a plain transform the result is a
// zero rectangle, even with a RectTransform further up. rect_ is read as it stands, so the parent
// must be synced already.
Rect RectTransform::ParentRect() const {
  const RectTransform* above = RectAbove();
  return above_.parentIsRect ? above->rect_ : Rect();
}

const Canvas* RectTransform::OwnCanvas() const {
  if (canvas_.epoch != detail::CanvasEpoch()) {
    canvas_.canvas = gameObject().GetComponent<Canvas>();
    canvas_.epoch = detail::CanvasEpoch();
  }
  return canvas_.canvas;
}

// The drive inputs are compared only for a root canvas's own rectangle, and not while RootsChecked
// holds. The others rely on the pose stamp and canvas epoch alone.
bool RectTransform::Synced() const {
  return syncedStamp_ == poseStamp() && syncedCanvases_ == detail::CanvasEpoch() &&
         (driver_ != this || detail::RootsChecked() || driven_ == CurrentDriveInputs());
}

// Without a canvas, or without an event camera, the fields concerned keep their defaults, so
// gaining or losing a camera shows up as a difference.
RectTransform::DriveInputs RectTransform::CurrentDriveInputs() const {
  DriveInputs in;
  const Canvas* canvas = OwnCanvas();
  if (canvas == nullptr) return in;
  in.width = Screen::width();
  in.height = Screen::height();
  in.mode = static_cast<std::uint8_t>(canvas->renderMode);
  in.reference = canvas->referenceResolution;
  in.match = canvas->matchWidthOrHeight;
  in.planeDistance = canvas->planeDistance;
  in.pivot = pivot_;
  if (parent() != nullptr) in.parentStamp = parent()->poseStamp();
  if (const Camera* camera = canvas->eventCamera()) {
    // The id stands in for the pointer, so the stored inputs never refer to a destroyed camera.
    in.camera = camera->GetInstanceID();
    in.cameraStamp = camera->transform().poseStamp();
    in.cameraOrthographic = camera->orthographic;
    in.cameraSize = camera->orthographicSize;
    in.cameraFieldOfView = camera->fieldOfView;
  }
  return in;
}

// Needs the rectangle above to be synced already, because it reads that one's rect_ and driver_.
void RectTransform::SyncSelf() {
  const Rect before = rect_;
  const Vector2 anchoredBefore = anchoredPosition_;
  syncing_ = true;
  if (const Canvas* canvas = OwnCanvas(); canvas != nullptr && canvas->isRootCanvas()) {
    canvas->Drive(*this);
    driver_ = this;
    driven_ = CurrentDriveInputs();
  } else {
    const Rect parentRect = ParentRect();
    const Vector2 reference = AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_);
    const Vector3 local = localPosition();
    // Say the reference moves from 200 to 300 as the parent widens, with anchored x -20: local x
    // is still the 180 last written, so it becomes 280. Had someone written 250 instead, the
    // anchored x would become -50.
    Vector3 want = local;
    // Per axis: a value written from outside becomes the anchored position, else the anchored position places it.
    if (SameBits(local.x, lastWritten_.x))
      want.x = reference.x + anchoredPosition_.x;
    else
      anchoredPosition_.x = local.x - reference.x;
    if (SameBits(local.y, lastWritten_.y))
      want.y = reference.y + anchoredPosition_.y;
    else
      anchoredPosition_.y = local.y - reference.y;
    if (!SameBits(want, local)) SetLocalPosition(want);
    // z is stored but not compared: a z written from outside simply stays.
    lastWritten_ = want;
    // With a parent 400 wide, anchors 0 and 1 and sizeDelta.x -20, the width is 400 - 20 = 380;
    // pivot 0.5 then puts the left edge at -190.
    const Vector2 size = Mul(anchorMax_ - anchorMin_, parentRect.size()) + sizeDelta_;
    rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    const RectTransform* above = RectAbove();
    driver_ = above != nullptr ? above->driver_ : nullptr;
    // An adopted value may sit an ulp off its own anchoring: the next sync settles it, as it always did.
    if (!SameBits(reference.x + anchoredPosition_.x, want.x) || !SameBits(reference.y + anchoredPosition_.y, want.y))
      Enqueue();
  }
  syncing_ = false;
  // Read after the position was written, or the rectangle's own write would make Synced false.
  syncedStamp_ = poseStamp();
  syncedCanvases_ = detail::CanvasEpoch();
  if (!SameBits(anchoredBefore, anchoredPosition_)) detail::LayoutChanged(*this);
  if (SameRect(before, rect_)) return;
  // Raised before layout hears of the resize, so a comparison made there sees the new version.
  ++rectVersion_;
  detail::LayoutResized(*this);
  // Direct children are enough: a rectangle below a plain transform has a zero parent rectangle
  // and takes no size from this one.
  for (Transform* child : children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) r->SyncSelf();
}

// Climbs until it meets a rectangle that is still synced, then syncs on the way back down, so each
// SyncSelf finds its parent's rectangle ready.
void RectTransform::SyncChain() const {
  if (Synced()) return;
  if (RectTransform* above = RectAbove()) above->SyncChain();
  // Only caches of the pose change: the object is never really const.
  const_cast<RectTransform*>(this)->SyncSelf();
}

// A resized screen changes no pose stamp below the canvas, so a child alone would still count as
// synced. The driver notices, for example, a stored width of 800 against 1000 now, and its
// SyncSelf passes the new rectangle down.
void RectTransform::Current() const {
  // Unchanged at and above since the last sync: the root canvas is still the one above, and it alone may be out of date.
  if (driver_ != nullptr && driver_ != this && !detail::RootsChecked() && syncedStamp_ == poseStamp() &&
      syncedCanvases_ == detail::CanvasEpoch())
    driver_->SyncChain();
  SyncChain();
}

// Unlike SyncChain it does not ask Synced first, so each rectangle it reaches is computed again.
void RectTransform::SyncTree() {
  SyncSelf();
  for (Transform* child : children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) r->SyncTree();
}

RectTransform::Placement RectTransform::PlacementNow() const {
  return {anchorMin_, anchorMax_, pivot_, anchoredPosition_, sizeDelta_};
}

// The earlier placement must be taken after Current, so that a position adopted there is not
// counted as the setter's change.
void RectTransform::Changed(const Placement& before) {
  // Synced even when nothing changed: a value adopted from outside settles here, as it always did.
  SyncSelf();
  const Placement now = PlacementNow();
  if (!SameBits(before.anchorMin, now.anchorMin) || !SameBits(before.anchorMax, now.anchorMax) ||
      !SameBits(before.pivot, now.pivot) || !SameBits(before.anchoredPosition, now.anchoredPosition) ||
      !SameBits(before.sizeDelta, now.sizeDelta))
    detail::LayoutChanged(*this);
}

// Does not sync; callers run Current first.
const RectTransform::WorldPose& RectTransform::World() const {
  const std::uint64_t stamp = poseStamp();
  if (world_.stamp != stamp) world_ = {stamp, position(), rotation(), lossyScale()};
  return world_;
}

// Current comes first because SyncTree starts with SyncSelf, which needs the parent's rectangle.
void RectTransform::ForceUpdate() {
  Current();
  SyncTree();
}

// placement

Vector2 RectTransform::anchorMin() const {
  Current();
  return anchorMin_;
}

// As in the other setters, Current comes before the edit, so an outside write is measured from the
// old anchors. Take a parent from -200 to 200, anchors and pivot 0.5, and local x written as 50:
// it is adopted as 50. If anchorMin.x became 0 first, the reference would be -100 and the result
// 150.
void RectTransform::SetAnchorMin(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  anchorMin_ = value;
  Changed(before);
}

Vector2 RectTransform::anchorMax() const {
  Current();
  return anchorMax_;
}

void RectTransform::SetAnchorMax(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  anchorMax_ = value;
  Changed(before);
}

Vector2 RectTransform::pivot() const {
  Current();
  return pivot_;
}

// With equal anchors the reference point does not depend on the pivot: at width 100, going from
// pivot 0.5 to 0 moves the left edge from -50 to 0 in local space.
void RectTransform::SetPivot(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  pivot_ = value;
  Changed(before);
}

Vector2 RectTransform::anchoredPosition() const {
  Current();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  anchoredPosition_ = value;
  Changed(before);
}

Vector2 RectTransform::sizeDelta() const {
  Current();
  return sizeDelta_;
}

void RectTransform::SetSizeDelta(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  sizeDelta_ = value;
  Changed(before);
}

// Anchored x 10, width delta 100 and pivot 0.5 give 10 - 50 = -40; offsetMax is then 60.
Vector2 RectTransform::offsetMin() const {
  Current();
  return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

// Moves one corner and keeps the other. From -40 to -20 the offset is 20: the size delta falls
// from 100 to 80 and the anchored x rises from 10 to 20, so offsetMax stays 20 + 40 = 60.
void RectTransform::SetOffsetMin(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  const Vector2 offset = value - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vector2::one() - pivot_);
  Changed(before);
}

Vector2 RectTransform::offsetMax() const {
  Current();
  return anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}

// The mirror case: from 60 to 80 the size delta grows to 120 and the anchored x to 20, so
// offsetMin stays 20 - 60 = -40.
void RectTransform::SetOffsetMax(Vector2 value) {
  Current();
  const Placement before = PlacementNow();
  const Vector2 offset = value - (anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_));
  sizeDelta_ += offset;
  anchoredPosition_ += Mul(offset, pivot_);
  Changed(before);
}

// Solves the size formula of SyncSelf for the delta: a size of 300 in a parent 400 wide with
// anchors 0 and 1 needs 300 - 400 = -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Current();
  const Placement before = PlacementNow();
  const int i = static_cast<int>(axis);
  Coord(sizeDelta_, i) = size - CoordOf(ParentRect().size(), i) * (CoordOf(anchorMax_, i) - CoordOf(anchorMin_, i));
  Changed(before);
}

Rect RectTransform::rect() const {
  Current();
  return rect_;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Current();
  const Rect r = rect_;
  return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
          TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

// conversions

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  rect.Current();
  // Without a camera the screen point is itself a world point at z 0, looking along forward.
  Vector3 origin(screenPoint.x, screenPoint.y, 0);
  Vector3 direction = Vector3::forward();
  if (camera != nullptr) {
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    origin = ray.origin;
    direction = ray.direction;
  }
  const RectTransform::WorldPose& pose = rect.World();
  const Vector3 normal = pose.rotation * Vector3::forward();
  const float along = Vector3::Dot(normal, direction);
  // A line almost parallel to the plane, or a zero direction, has no usable crossing. worldPoint
  // is left as it was.
  if (std::fabs(along) < 1e-6f) return false;
  // For a plane at z 5 facing forward and a line from z 0 along forward, t is 5; at z -5 it is -5,
  // which only the overlay accepts.
  const float t = Vector3::Dot(normal, pose.position - origin) / along;
  // An overlay's screen is a plane, not an eye: its line runs both ways.
  if (camera != nullptr && t < 0) return false;
  worldPoint = origin + direction * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  // Transform::InverseTransformPoint over the kept pose: the same sums, without walking up again.
  const RectTransform::WorldPose& pose = rect.World();
  const Vector3 scale = pose.scale;
  if (scale.x == 0 || scale.y == 0) return false;  // no local point maps onto a rectangle scaled to nothing
  // Undoes position, rotation and scale in that order: an offset of 30 at scale 2 is 15 locally.
  // The point lies on the plane, so z is dropped.
  const Vector3 v = Quaternion::Inverse(pose.rotation) * (world - pose.position);
  localPoint = {v.x / scale.x, v.y / scale.y};
  return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (camera == nullptr) return {worldPoint.x, worldPoint.y};
  const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y};
}

// The local point counts from the pivot, as rect() does: a centred rectangle 100 wide holds x -50
// but not 50.
bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
