#pragma once
// Physics: sphere, box and capsule colliders with the trigger flag, rigid
// bodies, trigger contacts and ray casts. Deterministic: the same scene and
// inputs give the same contacts in the same order.
//
// Cost: each fixed step bins the colliders' world bounds into a grid on the
// floor plane (x-z) and tests only colliders that share a cell, so at a
// constant density a step costs the same per collider however large the floor.
// A collider keeps its world shape until its transform (or one above it) or
// its own settings change; contacts persist between steps.
//
// When it runs, inside each fixed step after OnFixedStep (FramePhase::FixedStep):
//   1. every enabled rigid body of an active object moves: to its MovePosition
//      target when one is pending, else a non-kinematic body by velocity x
//      fixedDeltaTime (gravity added first when useGravity). A non-kinematic
//      body is then pushed out of the solid colliders it overlaps, and an
//      enabled navigation agent on its object keeps it on the walkable area (Nav.h).
//   2. contacts: a trigger overlapping another collider, when either side has a
//      rigid body (on its object or a parent) and they are not of one body.
//      Ends are delivered first, then begins, each sorted by the colliders'
//      instance ids; each goes to the trigger owner's object first, then to
//      the other party's (both triggers: the older collider is the owner).
//      A side's hook runs on every enabled, started component of the collider's
//      own object (not of its body's object).
//
// Contact rules:
//   - only colliders that have started (OnStarted ran), are enabled, on an
//     active object not being destroyed, take part;
//   - a pair whose collider is disabled, deactivated or destroyed, whose
//     trigger turns solid, or whose body goes away, is dropped without an end;
//     touching again later is a new begin;
//   - a pair that ends and overlaps again later gets a new begin.
//
// Shapes: colliders follow their transform's position, rotation and lossy
// scale. A box is tested as its world axis-aligned bounds: exact for
// rotations by multiples of 90 degrees, which is all the game uses. A sphere
// scales by the largest axis; a capsule's radius by the larger of its two
// cross axes, its height by its own axis. Overlaps are strict: touching
// surfaces do not overlap.
//
// Solid response: simple push-out along the axis of least penetration of the
// two world bounds, and the velocity component into the surface is zeroed.
// Each of up to four passes tests every body shape against the solid shapes
// its bounds meet at the start of its test, in order of their bounds' low x at
// the start of the step (then of creation).
// Enough to fence a body in (elevator barriers); there is no friction, no
// restitution and no rotation. Solid colliders that a body rests on push it
// too, so give floors no solid collider (navigation keeps walkers up).
//
// Ray casts see every enabled collider of an active object (started or not).
// A ray that starts inside a collider does not hit that collider.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ray.h"

namespace engine {

class Rigidbody;

/// An axis-aligned box in world space.
struct Bounds {
  Vector3 center;
  Vector3 extents;  ///< half the size on each axis

  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  bool Contains(Vector3 point) const;          ///< boundary included
  bool Intersects(const Bounds& other) const;  ///< strict: touching boxes do not intersect
};

namespace detail {
/// A collider's shape in world space, as physics tests it.
struct WorldShape {
  enum class Kind : std::uint8_t { Sphere, Box, Capsule };
  Kind kind = Kind::Sphere;
  Vector3 a;         ///< sphere centre; capsule segment start
  Vector3 b;         ///< capsule segment end (equal to a for a sphere)
  float radius = 0;  ///< sphere and capsule
  Bounds box;        ///< world bounds of every kind; the shape itself for a box
};

/// World bounds of a box given in a transform's local space (exact for rotations by multiples of 90 degrees).
Bounds WorldBoxBounds(const Transform& transform, Vector3 center, Vector3 size);
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  // settings
  bool isTrigger = false;  ///< switchable at run time; a trigger reports contacts and stops nothing

  // queries
  /// The rigid body this collider moves with: on its object or the nearest parent; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  /// World axis-aligned bounds.
  Bounds bounds() const { return CachedShape().box; }

  // hooks
  void OnCreated() override;
  void OnDeactivated() override;  ///< drops this collider's contacts without an end

  /// The shape in world space now.
  virtual detail::WorldShape WorldShapeNow() const = 0;

 protected:
  Collider() = default;
  /// The settings that shape the collider, for the cached world shape.
  struct ShapeSettings {
    Vector3 center;
    Vector3 size;
    float radius = 0;
    float height = 0;
    int direction = 0;
  };
  virtual ShapeSettings Settings() const = 0;

 private:
  friend class Physics;
  /// WorldShapeNow, recomputed only when the transform or the settings changed.
  const detail::WorldShape& CachedShape() const;
  /// attachedRigidbody, looked up again only when bodies or the hierarchy changed.
  Rigidbody* CachedBody() const;

  std::size_t slot_ = 0;            ///< index in the physics registry
  std::uint32_t contactEpoch_ = 0;  ///< bumped when its contacts are dropped: older pairs are void
  mutable detail::WorldShape shape_;
  mutable ShapeSettings shapeSettings_;
  mutable std::uint64_t shapeStamp_ = 0;  ///< the transform's pose stamp when shape_ was made; 0: never
  mutable Rigidbody* body_ = nullptr;
  mutable std::uint64_t bodyHierarchy_ = 0;
  mutable std::uint64_t bodyEpoch_ = 0;  ///< 0: never looked up
};

class SphereCollider final : public Collider {
 public:
  Vector3 center;       ///< local offset from the transform
  float radius = 0.5f;  ///< local units, scaled by the largest axis of the lossy scale

  detail::WorldShape WorldShapeNow() const override;

  ENGINE_FIELDS(SphereCollider, isTrigger, center, radius)

 protected:
  ShapeSettings Settings() const override;
};

class BoxCollider final : public Collider {
 public:
  Vector3 center;                 ///< local offset from the transform
  Vector3 size = Vector3::one();  ///< local units, scaled by the lossy scale

  detail::WorldShape WorldShapeNow() const override;

  ENGINE_FIELDS(BoxCollider, isTrigger, center, size)

 protected:
  ShapeSettings Settings() const override;
};

class CapsuleCollider final : public Collider {
 public:
  Vector3 center;       ///< local offset from the transform
  float radius = 0.5f;  ///< local units
  float height = 2.0f;  ///< local units, end to end, caps included
  int direction = 1;    ///< the local axis it lies along: 0 x, 1 y, 2 z

  detail::WorldShape WorldShapeNow() const override;

  ENGINE_FIELDS(CapsuleCollider, isTrigger, center, radius, height, direction)

 protected:
  ShapeSettings Settings() const override;
};

class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  // settings
  Vector3 velocity;          ///< world units per second
  bool isKinematic = false;  ///< moved only by MovePosition or its transform; never pushed
  bool useGravity = false;

  /// Moves the body to `position` (world) at the next fixed step.
  void MovePosition(Vector3 position);

  void OnCreated() override;

  ENGINE_FIELDS(Rigidbody, isKinematic, useGravity)

 private:
  friend class Physics;
  Vector3 pendingPosition_;
  bool hasPendingPosition_ = false;
  std::size_t slot_ = 0;  ///< index in the physics registry
};

/// What a ray cast hit. The collider is a handle: check it at use.
struct RaycastHit {
  Ref<Collider> collider;
  Vector3 point;       ///< world point on the surface
  float distance = 0;  ///< world units from the ray's origin
  Vector3 normal;      ///< surface normal at the point, unit length

  Transform* transform() const;  ///< the hit collider's transform, nullptr when it is gone
};

/// Whether ray casts hit trigger colliders.
enum class TriggerQuery : std::uint8_t { Hit, Ignore };

class Physics {
 public:
  static constexpr int kAllLayers = -1;  ///< every bit: layers 0..31
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // ray casts
  /// The nearest hit along `ray` within `maxDistance` among colliders whose
  /// object's layer is in `layerMask`; ties go to the older collider.
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit,
                      TriggerQuery triggers = TriggerQuery::Hit);
  /// Every layer, no distance limit, triggers hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit);
  /// Every hit, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers,
                                            TriggerQuery triggers = TriggerQuery::Hit);

  // settings
  static Vector3 gravity();  ///< (0, -9.81, 0) until set
  static void SetGravity(Vector3 gravity);

  /// One fixed step's work (the FixedStep hook): bodies, then contacts.
  static void Step();
  /// Drops every contact and setting (the Reset hook).
  static void Reset();

 private:
  friend class Collider;
  friend class Rigidbody;
  static void Register(Collider& collider);
  static void Unregister(Collider& collider);
  static void Register(Rigidbody& body);
  static void Unregister(Rigidbody& body);
  static void DropContacts(const Collider& collider);
  static void Compact();  ///< closes the gaps that removed colliders and bodies left
  static void Integrate();
  static void DeliverContacts();
};

}  // namespace engine
