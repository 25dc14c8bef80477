#pragma once
// Position, rotation and scale of an object, relative to its parent, and the
// ordered list of its children. A component, so that Ref<Transform> can travel
// in payloads; RectTransform derives from it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Transform : public Component {
 public:
  // hierarchy
  Transform* parent() const { return parent_; }
  /// Re-parents (nullptr: to the scene root). With worldPositionStays the world
  /// pose is kept; otherwise the local one. Refused for a descendant of this.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const {
    if (holes_ != 0) Compact();
    return children_;
  }
  int childCount() const { return static_cast<int>(children_.size() - holes_); }
  Transform* GetChild(int index) const;  ///< nullptr (and an error) when out of range
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;  ///< true for itself too

  // sibling order (drawing order for UI)
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  ///< clamped to the sibling range
  void SetAsFirstSibling();
  void SetAsLastSibling();

  /// A descendant by slash path of child names ("Hips_jnt/Body_jnt/Hand"); "" is this.
  Transform* Find(std::string_view path) const;

  // local pose
  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Wrote(Change::Pose);
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = q;
    Wrote(Change::Pose);
  }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 euler) { SetLocalRotation(Quaternion::Euler(euler)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Wrote(Change::Pose);
  }

  // world pose
  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
  Vector3 lossyScale() const;

  // directions and conversions
  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  // movement
  void Translate(Vector3 delta, bool relativeToSelf = true);
  void Rotate(Vector3 eulerDegrees, bool relativeToSelf = true);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());

  // change tracking, for caches of world values
  /// Changes whenever the world pose may have changed: since the last read, the
  /// local pose or the parent of this transform or of an ancestor was written.
  /// Cheap when nothing changed.
  std::uint64_t poseStamp() const { return poseStale_ ? RefreshPoseStamp() : poseStamp_; }
  /// Changes whenever any transform changes its parent or its sibling order.
  static std::uint64_t hierarchyVersion();

 protected:
  enum class Change : std::uint8_t { Pose, Parent, Order };
  /// After this transform's own local pose, parent or sibling order was written.
  virtual void OnChanged(Change /*what*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  void Unlink();
  void Wrote(Change what) {
    if (!poseStale_) MarkPoseStale();
    OnChanged(what);
  }
  void MarkPoseStale();  ///< this and everything below; a stale transform's subtree is stale throughout
  std::uint64_t RefreshPoseStamp() const;  ///< a stale one's new stamp, its ancestors' first
  /// The world pose, worked out from the parent's once per pose stamp: the
  /// getters do not walk to the root while nothing above changed.
  struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  const WorldPose& world() const;
  /// Closes the holes unlinked children left, in sibling order, and renumbers the slots.
  void Compact() const;

  Transform* parent_ = nullptr;
  /// Owned by the scene; kept in step with their destruction. An unlinked child
  /// leaves a hole (nullptr), closed before the list is read: so a parent that
  /// loses N children pays N, not N times its list.
  mutable std::vector<Transform*> children_;
  mutable std::uint32_t holes_ = 0;  ///< nullptr entries in children_
  mutable std::uint32_t slot_ = 0;   ///< index in the parent's children_, holes counted
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  mutable std::uint64_t poseStamp_ = 0;
  mutable WorldPose world_;
  mutable std::uint64_t worldStamp_ = 0;  ///< the pose stamp world_ was worked out at; 0 never is one
  mutable bool poseStale_ = true;
};

}  // namespace engine
