/*
 * Maintains the transform tree and works out world poses lazily. A write to a local pose, parent
 * or sibling order marks the subtree stale; the next stamp read refreshes ancestors first, and
 * world() recomputes from the parent only when the stamp has moved on. World setters convert into
 * the parent's space and end in the local setters, so they take the same path. Child lists may
 * hold holes left by Unlink, which are closed before sibling positions are used.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

// One counter for all transforms, raised before use: no two refreshes share a stamp, and 0 is
// never handed out.
std::uint64_t lastPoseStamp = 0;
std::uint64_t hierarchyChanges = 0;

}  // namespace

std::uint64_t Transform::RefreshPoseStamp() const {
  // Ancestors first: a fresh stamp here must not sit below a stale one, or a later write above would stop there.
  if (parent_ != nullptr) parent_->poseStamp();
  poseStale_ = false;
  poseStamp_ = ++lastPoseStamp;
  return poseStamp_;
}

std::uint64_t Transform::hierarchyVersion() { return hierarchyChanges; }

// Stops at children that are already stale, since everything below them is stale too. Repeated
// writes between two reads therefore walk the subtree once.
void Transform::MarkPoseStale() {
  poseStale_ = true;
  for (Transform* child : children_)
    if (child != nullptr && !child->poseStale_) child->MarkPoseStale();
}

// Works in place: kept never runs ahead of the entry being read. [A, null, B] becomes [A, B], and
// B's slot goes from 2 to 1.
void Transform::Compact() const {
  std::size_t kept = 0;
  for (Transform* child : children_) {
    if (child == nullptr) continue;
    child->slot_ = static_cast<std::uint32_t>(kept);
    children_[kept++] = child;
  }
  children_.resize(kept);
  holes_ = 0;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  // IsChildOf counts the transform itself, so this also refuses making it its own parent.
  if (parent != nullptr && parent->IsChildOf(*this)) {
    Log::Error("Transform::SetParent: \"" + name() + "\" cannot become a child of its own descendant");
    return;
  }
  // Read before Unlink, because all four values depend on the old parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = gameObject().activeInHierarchy();
  Unlink();
  parent_ = parent;
  if (parent_ != nullptr) {
    slot_ = static_cast<std::uint32_t>(parent_->children_.size());
    parent_->children_.push_back(this);
  }
  // Unlink has counted the departure from an old parent, but it returns early for a root, so the
  // new link needs its own count.
  ++hierarchyChanges;
  Wrote(Change::Parent);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // World scale 4 under a parent scale of 2 gives local scale 2. On an axis where the parent's
    // scale is 0, the world value is taken over unchanged.
    const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  gameObject().Reparented(wasActive);  // last: its hooks see the new tree and pose
}

void Transform::Unlink() {
  if (parent_ == nullptr) return;
  // A hole in place of the child, the order of the others kept; holes at the
  // end go at once, and the list closes up once they are half of it.
  const Transform& p = *parent_;
  auto& siblings = p.children_;
  siblings[slot_] = nullptr;
  ++p.holes_;
  while (!siblings.empty() && siblings.back() == nullptr) {
    siblings.pop_back();
    --p.holes_;
  }
  // With four children, unlinking the first two leaves 2 holes in 4 entries, which is not yet more
  // than half. Unlinking the third makes it 3 in 4, and the list closes up to one entry.
  if (p.holes_ != 0 && 2 * p.holes_ > siblings.size()) p.Compact();
  parent_ = nullptr;
  ++hierarchyChanges;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform::GetChild: index " + std::to_string(index) + " out of range on \"" + name() + "\"");
    return nullptr;
  }
  return children()[static_cast<std::size_t>(index)];
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  // slot_ counts holes, so it equals the sibling index only after compaction.
  if (parent_->holes_ != 0) parent_->Compact();
  return static_cast<int>(slot_);
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  if (parent_->holes_ != 0) parent_->Compact();
  auto& s = parent_->children_;
  const auto from = static_cast<std::size_t>(slot_);
  s.erase(s.begin() + static_cast<std::ptrdiff_t>(from));
  // Clamped after the erase, so the size means "behind all the others". SetAsLastSibling relies on
  // this when it passes the full list size.
  const int clamped = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + clamped, this);
  // Only entries from the lower of the two positions on have shifted: a move from 3 to 1 leaves
  // slot 0 alone.
  for (std::size_t i = std::min(from, static_cast<std::size_t>(clamped)); i < s.size(); ++i)
    s[i]->slot_ = static_cast<std::uint32_t>(i);
  ++hierarchyChanges;
  Wrote(Change::Order);
}

void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::SetAsLastSibling() {
  if (parent_ != nullptr) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Takes the first child of each name in sibling order and does not go back: if the first "a" has
// no "b", "a/b" fails even when a later "a" has one. Empty parts are skipped, so "a//b" equals
// "a/b".
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->children())
      if (child->name() == part) {
        next = child;
        break;
      }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

const Transform::WorldPose& Transform::world() const {
  const std::uint64_t stamp = poseStamp();
  if (worldStamp_ != stamp) {
    if (parent_ == nullptr) {
      world_ = {localPosition_, localRotation_, localScale_};
    } else {
      // The same products in the same order as a walk to the root: the same floats.
      const WorldPose& p = parent_->world();
      world_.position = p.position + p.rotation * Vector3::Scale(p.scale, localPosition_);
      world_.rotation = p.rotation * localRotation_;
      world_.scale = Vector3::Scale(p.scale, localScale_);
    }
    worldStamp_ = stamp;
  }
  return world_;
}

// A root's world pose is its local one: no stamp to read.
Vector3 Transform::position() const { return parent_ ? world().position : localPosition_; }

void Transform::SetPosition(Vector3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const { return parent_ ? world().rotation : localRotation_; }

void Transform::SetRotation(Quaternion world) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::lossyScale() const { return parent_ ? world().scale : localScale_; }

Vector3 Transform::TransformPoint(Vector3 local) const {
  if (parent_ == nullptr) return localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
  const WorldPose& w = world();
  return w.position + w.rotation * Vector3::Scale(w.scale, local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 s = lossyScale();
  const Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
  // An axis scaled to 0 cannot be inverted and yields 0, where SetParent keeps the numerator.
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void Transform::Translate(Vector3 delta, bool relativeToSelf) {
  SetPosition(position() + (relativeToSelf ? TransformDirection(delta) : delta));
}

void Transform::Rotate(Vector3 eulerDegrees, bool relativeToSelf) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  if (relativeToSelf) {
    // Multiplying on the right turns about the transform's own axes; on the left, as below, about
    // the world's.
    SetLocalRotation(localRotation_ * q);
  } else {
    const Quaternion world = rotation();
    SetRotation(q * world);
  }
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
  const Vector3 dir = worldTarget - position();
  // Closer than about 0.00001 units there is no usable direction, so the rotation stays as it was.
  if (dir.sqrMagnitude() < 1e-10f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
