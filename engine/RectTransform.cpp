#include "engine/RectTransform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/UiDraw.h"
#include "engine/UiWidgets.h"

namespace engine {
namespace {

using detail::Coord;
using detail::CoordOf;

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

/// The point of the parent's rectangle that the anchored position counts from.
Vector2 AnchorReference(Rect parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot) {
  const Vector2 fraction(anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x,
                         anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
  return parent.position() + Mul(fraction, parent.size());
}

// The "rect" transform kind of templates: {anchorMin, anchorMax, pivot,
// anchoredPosition, sizeDelta} as [x, y], {scale, euler} as [x, y, z].
struct RectMember {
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
  from.SyncChain();
  to.anchorMin_ = from.anchorMin_;
  to.anchorMax_ = from.anchorMax_;
  to.pivot_ = from.pivot_;
  to.anchoredPosition_ = from.anchoredPosition_;
  to.sizeDelta_ = from.sizeDelta_;
  to.lastWritten_ = from.localPosition();
}

namespace {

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

Rect RectTransform::ParentRect() const {
  if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect_;
  return Rect();
}

void RectTransform::SyncSelf() {
  if (const Canvas* canvas = gameObject().GetComponent<Canvas>(); canvas != nullptr && canvas->isRootCanvas()) {
    canvas->Drive(*this);
    return;
  }
  const Rect parentRect = ParentRect();
  const Vector2 reference = AnchorReference(parentRect, anchorMin_, anchorMax_, pivot_);
  const Vector3 local = localPosition();
  Vector3 want = local;
  // Per axis: a value written from outside becomes the anchored position, else the anchored position places it.
  if (SameBits(local.x, lastWritten_.x)) want.x = reference.x + anchoredPosition_.x;
  else anchoredPosition_.x = local.x - reference.x;
  if (SameBits(local.y, lastWritten_.y)) want.y = reference.y + anchoredPosition_.y;
  else anchoredPosition_.y = local.y - reference.y;
  if (!SameBits(want, local)) SetLocalPosition(want);
  lastWritten_ = want;
  const Vector2 size = Mul(anchorMax_ - anchorMin_, parentRect.size()) + sizeDelta_;
  rect_ = Rect(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
}

void RectTransform::SyncChain() const {
  for (const Transform* t = parent(); t != nullptr; t = t->parent())
    if (const auto* above = dynamic_cast<const RectTransform*>(t)) {
      above->SyncChain();
      break;
    }
  // Only caches of the pose change: the object is never really const.
  const_cast<RectTransform*>(this)->SyncSelf();
}

void RectTransform::SyncTree() {
  SyncSelf();
  for (Transform* child : children())
    if (auto* r = dynamic_cast<RectTransform*>(child)) r->SyncTree();
}

void RectTransform::Changed() { SyncTree(); }

void RectTransform::ForceUpdate() {
  SyncChain();
  SyncTree();
}

// placement

Vector2 RectTransform::anchorMin() const {
  SyncChain();
  return anchorMin_;
}

void RectTransform::SetAnchorMin(Vector2 value) {
  SyncChain();
  anchorMin_ = value;
  Changed();
}

Vector2 RectTransform::anchorMax() const {
  SyncChain();
  return anchorMax_;
}

void RectTransform::SetAnchorMax(Vector2 value) {
  SyncChain();
  anchorMax_ = value;
  Changed();
}

Vector2 RectTransform::pivot() const {
  SyncChain();
  return pivot_;
}

void RectTransform::SetPivot(Vector2 value) {
  SyncChain();
  pivot_ = value;
  Changed();
}

Vector2 RectTransform::anchoredPosition() const {
  SyncChain();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 value) {
  SyncChain();
  anchoredPosition_ = value;
  Changed();
}

Vector2 RectTransform::sizeDelta() const {
  SyncChain();
  return sizeDelta_;
}

void RectTransform::SetSizeDelta(Vector2 value) {
  SyncChain();
  sizeDelta_ = value;
  Changed();
}

Vector2 RectTransform::offsetMin() const {
  SyncChain();
  return anchoredPosition_ - Mul(sizeDelta_, pivot_);
}

void RectTransform::SetOffsetMin(Vector2 value) {
  SyncChain();
  const Vector2 offset = value - (anchoredPosition_ - Mul(sizeDelta_, pivot_));
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vector2::one() - pivot_);
  Changed();
}

Vector2 RectTransform::offsetMax() const {
  SyncChain();
  return anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  SyncChain();
  const Vector2 offset = value - (anchoredPosition_ + Mul(sizeDelta_, Vector2::one() - pivot_));
  sizeDelta_ += offset;
  anchoredPosition_ += Mul(offset, pivot_);
  Changed();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  SyncChain();
  const int i = static_cast<int>(axis);
  Coord(sizeDelta_, i) = size - CoordOf(ParentRect().size(), i) * (CoordOf(anchorMax_, i) - CoordOf(anchorMin_, i));
  Changed();
}

Rect RectTransform::rect() const {
  SyncChain();
  return rect_;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  SyncChain();
  const Rect r = rect_;
  return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
          TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

// conversions

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  rect.SyncChain();
  Vector3 origin(screenPoint.x, screenPoint.y, 0);
  Vector3 direction = Vector3::forward();
  if (camera != nullptr) {
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    origin = ray.origin;
    direction = ray.direction;
  }
  const Vector3 normal = rect.rotation() * Vector3::forward();
  const float along = Vector3::Dot(normal, direction);
  if (std::fabs(along) < 1e-6f) return false;
  const float t = Vector3::Dot(normal, rect.position() - origin) / along;
  // An overlay's screen is a plane, not an eye: its line runs both ways.
  if (camera != nullptr && t < 0) return false;
  worldPoint = origin + direction * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  const Vector3 scale = rect.lossyScale();
  if (scale.x == 0 || scale.y == 0) return false;  // no local point maps onto a rectangle scaled to nothing
  const Vector3 local = rect.InverseTransformPoint(world);
  localPoint = {local.x, local.y};
  return true;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 worldPoint) {
  if (camera == nullptr) return {worldPoint.x, worldPoint.y};
  const Vector3 screen = camera->WorldToScreenPoint(worldPoint);
  return {screen.x, screen.y};
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

}  // namespace engine
