#include "engine/Physics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/PhysicsGrid.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

using Shape = detail::WorldShape;
/// (older collider's id << 32) | newer collider's id: ordered as the pair of ids.
using PairKey = std::uint64_t;

PairKey KeyOf(InstanceId older, InstanceId newer) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(older)) << 32) | static_cast<std::uint32_t>(newer);
}

struct ContactPair {
  Ref<Collider> older;
  Ref<Collider> newer;
  std::uint32_t olderEpoch = 0;  ///< the colliders' contact epochs when the pair began
  std::uint32_t newerEpoch = 0;
  std::uint64_t seen = 0;  ///< the last step that found it overlapping
};

/// Whether two floor extents may overlap: false only when they surely do not
/// (a NaN passes, for the exact test to settle).
bool MayMeet(const detail::FlatBox& a, const detail::FlatBox& b) {
  return !(a.x1 < b.x0 || b.x1 < a.x0 || a.z1 < b.z0 || b.z1 < a.z0);
}

/// The standing pairs: dense, with an open-addressed index of their keys. A step
/// finds every standing pair again, so the lookups and the sweep for ended pairs
/// must not chase the nodes of a node-based map.
class PairTable {
 public:
  struct Entry {
    PairKey key;
    ContactPair pair;
  };

  ContactPair* Find(PairKey key) {
    if (entries_.empty()) return nullptr;
    for (std::size_t at = Home(key);; at = (at + 1) & mask_) {
      const std::uint32_t slot = slots_[at];
      if (slot == kEmpty) return nullptr;
      if (entries_[slot].key == key) return &entries_[slot].pair;
    }
  }

  /// The pair of `key`, and whether it was added (then default-made). Valid until the next add.
  std::pair<ContactPair*, bool> TryEmplace(PairKey key) {
    if (ContactPair* found = Find(key)) return {found, false};
    if ((entries_.size() + 1) * 2 > slots_.size()) Grow();
    entries_.push_back({key, ContactPair{}});
    Place(static_cast<std::uint32_t>(entries_.size() - 1));
    return {&entries_.back().pair, true};
  }

  /// Drops every entry for which `drop(entry)` holds, keeping the others' order.
  template <class Drop>
  void EraseIf(Drop&& drop) {
    const std::size_t before = entries_.size();
    std::erase_if(entries_, drop);
    if (entries_.size() != before) Reindex();
  }

  void Clear() {
    entries_.clear();
    std::fill(slots_.begin(), slots_.end(), kEmpty);
  }

 private:
  static constexpr std::uint32_t kEmpty = ~0u;

  std::size_t Home(PairKey key) const { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_; }
  void Place(std::uint32_t slot) {
    std::size_t at = Home(entries_[slot].key);
    while (slots_[at] != kEmpty) at = (at + 1) & mask_;
    slots_[at] = slot;
  }
  void Grow() {
    slots_.assign(std::max<std::size_t>(64, slots_.size() * 2), kEmpty);
    mask_ = slots_.size() - 1;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) Place(i);
  }
  void Reindex() {
    std::fill(slots_.begin(), slots_.end(), kEmpty);
    for (std::uint32_t i = 0; i < entries_.size(); ++i) Place(i);
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> slots_;  ///< entry indexes; a power of two, at most half full
  std::size_t mask_ = 0;

 public:
  std::vector<Entry>& entries() { return entries_; }
};

/// A collider taking part in this step's contacts.
struct ContactItem {
  Collider* collider;
  Rigidbody* body;
  const detail::WorldShape* shape;
};

struct PhysicsState {
  // Registration (creation) order; a removed entry is left empty until the next compaction.
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  std::size_t emptyColliders = 0;
  std::size_t emptyBodies = 0;
  std::uint64_t bodyEpoch = 1;  ///< bumped when a body comes or goes: colliders look theirs up again
  PairTable pairs;
  std::uint64_t step = 0;
  Vector3 gravity{0.0f, -9.81f, 0.0f};
  // kept between steps for their storage
  detail::FloorGrid grid;
  std::vector<detail::FlatBox> flat;
  // Contacts: colliders without a body are binned apart and re-binned only when
  // one of them moved or the set changed; bodies that are triggers in a grid of their own.
  detail::FloorGrid stillGrid;
  std::vector<detail::FlatBox> stillFlat;
  std::vector<std::uint32_t> stillItems;  ///< per box of stillGrid: its item this step
  bool stillBuilt = false;
  detail::FloorGrid triggerGrid;
  std::vector<detail::FlatBox> triggerFlat;
  std::vector<std::uint32_t> triggerItems;
  std::vector<detail::FlatBox> stillNow;  ///< this step's boxes, compared with stillFlat
  std::vector<std::uint32_t> stillNowItems;
  std::vector<ContactItem> items;                ///< this step's colliders in the contacts, by index
  std::vector<std::vector<std::size_t>> byBody;  ///< per body slot: its solid shapes this step
  std::vector<char> inWorld;  ///< per collider slot, this step: no hook runs between the body step and the contacts
};

PhysicsState& state() {
  static PhysicsState s;
  return s;
}

// ---------------------------------------------------------------------------
// geometry

float Axis(const Vector3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
void SetAxis(Vector3& v, int i, float value) { (i == 0 ? v.x : (i == 1 ? v.y : v.z)) = value; }
float MaxAbs3(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

Bounds BoundsOf(Vector3 lo, Vector3 hi) { return Bounds((lo + hi) * 0.5f, hi - lo); }

void Translate(Shape& s, Vector3 delta) {
  s.a += delta;
  s.b += delta;
  s.box.center += delta;
}

float PointBoxDistSq(Vector3 p, const Bounds& box) {
  const Vector3 lo = box.min(), hi = box.max();
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float v = Axis(p, i);
    const float d = std::max({Axis(lo, i) - v, 0.0f, v - Axis(hi, i)});
    sum += d * d;
  }
  return sum;
}

float ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 ab = b - a;
  const float len2 = Vector3::Dot(ab, ab);
  if (len2 <= 1e-12f) return 0.0f;
  return Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
}

float SegmentPointDistSq(Vector3 a, Vector3 b, Vector3 p) {
  const Vector3 c = a + (b - a) * ClosestOnSegment(a, b, p);
  return (p - c).sqrMagnitude();
}

// Closest points of two segments (the classic clamped solution).
float SegmentSegmentDistSq(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2) {
  constexpr float kEps = 1e-12f;
  const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
  float s = 0, t = 0;
  if (a <= kEps && e <= kEps) return r.sqrMagnitude();
  if (a <= kEps) {
    t = Mathf::Clamp01(f / e);
  } else {
    const float c = Vector3::Dot(d1, r);
    if (e <= kEps) {
      s = Mathf::Clamp01(-c / a);
    } else {
      const float b = Vector3::Dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = Mathf::Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Mathf::Clamp01((b - c) / a);
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * t)).sqrMagnitude();
}

// The squared distance from a box to the points of a segment is a quadratic in
// the segment parameter between the places where the segment crosses the box's
// planes: minimise each piece.
float SegmentBoxDistSq(Vector3 a, Vector3 b, const Bounds& box) {
  const Vector3 d = b - a;
  if (d.sqrMagnitude() <= 1e-12f) return PointBoxDistSq(a, box);
  const Vector3 lo = box.min(), hi = box.max();
  float cuts[8];
  int n = 0;
  cuts[n++] = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float di = Axis(d, i);
    if (di == 0) continue;
    for (float plane : {Axis(lo, i), Axis(hi, i)}) {
      const float t = (plane - Axis(a, i)) / di;
      if (t > 0 && t < 1) cuts[n++] = t;
    }
  }
  cuts[n++] = 1.0f;
  for (int i = 1; i < n; ++i)  // at most eight: insertion sort
    for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
  float best = PointBoxDistSq(a, box);
  for (int k = 0; k + 1 < n; ++k) {
    const float t0 = cuts[k], t1 = cuts[k + 1];
    if (t1 <= t0) continue;
    // On this piece each axis is below, inside or above the box throughout.
    const float mid = (t0 + t1) * 0.5f;
    float qa = 0, qb = 0;
    for (int i = 0; i < 3; ++i) {
      const float v = Axis(a, i) + Axis(d, i) * mid;
      const float plane = v < Axis(lo, i) ? Axis(lo, i) : (v > Axis(hi, i) ? Axis(hi, i) : v);
      if (plane == v) continue;
      const float off = Axis(a, i) - plane;  // (off + d t)^2
      qa += Axis(d, i) * Axis(d, i);
      qb += 2.0f * off * Axis(d, i);
    }
    const float t = qa > 0 ? std::clamp(-qb / (2.0f * qa), t0, t1) : t1;
    best = std::min({best, PointBoxDistSq(a + d * t, box), PointBoxDistSq(a + d * t1, box)});
  }
  return best;
}

// Spheres are capsules whose segment is a point.
bool Overlap(const Shape& s1, const Shape& s2) {
  if (!s1.box.Intersects(s2.box)) return false;
  using Kind = Shape::Kind;
  const bool box1 = s1.kind == Kind::Box, box2 = s2.kind == Kind::Box;
  if (box1 && box2) return true;
  if (box1) return SegmentBoxDistSq(s2.a, s2.b, s1.box) < s2.radius * s2.radius;
  if (box2) return SegmentBoxDistSq(s1.a, s1.b, s2.box) < s1.radius * s1.radius;
  const float r = s1.radius + s2.radius;
  return SegmentSegmentDistSq(s1.a, s1.b, s2.a, s2.b) < r * r;
}

// Ray against shapes: the entry distance and normal; a ray starting inside misses.
bool RayBox(const Ray& ray, const Bounds& box, float& t, Vector3& normal) {
  const Vector3 lo = box.min(), hi = box.max();
  float enter = -Physics::kInfinity, exit = Physics::kInfinity;
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    const float o = Axis(ray.origin, i), d = Axis(ray.direction, i);
    if (std::fabs(d) < 1e-12f) {
      if (o <= Axis(lo, i) || o >= Axis(hi, i)) return false;
      continue;
    }
    const float t1 = (Axis(lo, i) - o) / d, t2 = (Axis(hi, i) - o) / d;
    const float nearT = std::min(t1, t2), farT = std::max(t1, t2);
    if (nearT > enter) {
      enter = nearT;
      enterAxis = i;
      enterSign = t1 < t2 ? -1.0f : 1.0f;
    }
    exit = std::min(exit, farT);
  }
  if (enterAxis < 0 || enter >= exit || enter < 0) return false;
  t = enter;
  normal = Vector3::zero();
  SetAxis(normal, enterAxis, enterSign);
  return true;
}

bool RaySphere(const Ray& ray, Vector3 center, float radius, float& t) {
  if (!(radius > 0)) return false;
  const Vector3 m = ray.origin - center;
  const float b = Vector3::Dot(m, ray.direction);
  const float c = Vector3::Dot(m, m) - radius * radius;
  if (c < 0) return false;  // inside
  const float disc = b * b - c;
  if (disc <= 0) return false;
  const float hit = -b - std::sqrt(disc);
  if (hit < 0) return false;
  t = hit;
  return true;
}

bool RayCapsule(const Ray& ray, Vector3 a, Vector3 b, float radius, float& t) {
  if (!(radius > 0)) return false;
  if (SegmentPointDistSq(a, b, ray.origin) < radius * radius) return false;  // inside
  float best = Physics::kInfinity;
  float cap = 0;
  if (RaySphere(ray, a, radius, cap)) best = std::min(best, cap);
  if (RaySphere(ray, b, radius, cap)) best = std::min(best, cap);
  const Vector3 axis = b - a;
  const float len = axis.magnitude();
  if (len > 1e-6f) {
    const Vector3 u = axis / len;
    const Vector3 m = ray.origin - a;
    const Vector3 dPerp = ray.direction - u * Vector3::Dot(ray.direction, u);
    const Vector3 mPerp = m - u * Vector3::Dot(m, u);
    const float qa = Vector3::Dot(dPerp, dPerp), qb = Vector3::Dot(dPerp, mPerp);
    const float qc = Vector3::Dot(mPerp, mPerp) - radius * radius;
    const float disc = qb * qb - qa * qc;
    if (qa > 1e-12f && disc > 0) {
      const float side = (-qb - std::sqrt(disc)) / qa;
      const float along = Vector3::Dot(m + ray.direction * side, u);
      if (side >= 0 && along >= 0 && along <= len) best = std::min(best, side);
    }
  }
  if (!(best < Physics::kInfinity)) return false;
  t = best;
  return true;
}

bool RayShape(const Ray& ray, const Shape& s, float& t, Vector3& normal) {
  if (s.kind == Shape::Kind::Box) return RayBox(ray, s.box, t, normal);
  const bool hit =
      s.kind == Shape::Kind::Sphere ? RaySphere(ray, s.a, s.radius, t) : RayCapsule(ray, s.a, s.b, s.radius, t);
  if (!hit) return false;
  const Vector3 p = ray.GetPoint(t);
  normal = (p - (s.a + (s.b - s.a) * ClosestOnSegment(s.a, s.b, p))).normalized();
  return true;
}

// ---------------------------------------------------------------------------
// solid response

/// A solid collider's shape with its bounds' corners at hand, for the push-out scan.
struct SolidShape {
  Shape shape;
  Vector3 lo, hi;
  const Rigidbody* body;
  float startLoX;  ///< low x at the start of the step: the scan's order

  static SolidShape Of(const Shape& s, const Rigidbody* body) {
    return {s, s.box.min(), s.box.max(), body, s.box.min().x};
  }
  void Move(Vector3 delta) {
    Translate(shape, delta);
    lo += delta;
    hi += delta;
  }
  bool BoundsMeet(const SolidShape& o) const {
    return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y && lo.z < o.hi.z && o.lo.z < hi.z;
  }
};

/// The body step's lists, kept from step to step for their storage.
struct SolidScratch {
  std::vector<SolidShape> solids;  ///< this step's solid shapes
  std::vector<SolidShape> own;     ///< the moving body's shapes
};

SolidScratch& solidScratch() {
  static SolidScratch scratch;
  return scratch;
}

/// The solid shapes binned as they were at the start of the step; shapes
/// moved since are found by widening each query by the largest move.
struct SolidIndex {
  detail::FloorGrid& grid;
  std::vector<detail::FlatBox>& flat;
  bool built = false;              ///< binned at the first query: a step without push-outs bins nothing
  float driftX = 0, driftZ = 0;    ///< largest moves of any shape since the start
  std::vector<std::size_t> found;  ///< a query's shapes, in scan order

  SolidIndex(detail::FloorGrid& g, std::vector<detail::FlatBox>& f, const std::vector<SolidShape>& solids)
      : grid(g), flat(f) {
    flat.clear();
    for (const SolidShape& s : solids) flat.push_back({s.lo.x, s.lo.z, s.hi.x, s.hi.z});
  }
  /// The shapes that may meet `shape` now, by their low x at the start (then by index).
  const std::vector<std::size_t>& Near(const SolidShape& shape, const std::vector<SolidShape>& solids) {
    if (!built) {
      grid.Build(flat);
      built = true;
    }
    found.clear();
    grid.Query({shape.lo.x - driftX, shape.lo.z - driftZ, shape.hi.x + driftX, shape.hi.z + driftZ},
               [this](std::uint32_t i) { found.push_back(i); });
    std::sort(found.begin(), found.end(), [&](std::size_t a, std::size_t b) {
      return solids[a].startLoX != solids[b].startLoX ? solids[a].startLoX < solids[b].startLoX : a < b;
    });
    return found;
  }
};

/// Pushes the moving body's solid shapes (already at their new place) out of
/// every other body's or static solid shape, along the axis of least
/// penetration of the bounds; zeroes the velocity into each surface. Returns the push.
Vector3 PushOut(std::vector<SolidShape>& own, const std::vector<SolidShape>& solids, SolidIndex& index,
                const Rigidbody* body, Vector3& velocity) {
  Vector3 total;
  for (int pass = 0; pass < 4; ++pass) {
    bool pushed = false;
    for (std::size_t k = 0; k < own.size(); ++k) {
      for (std::size_t w : index.Near(own[k], solids)) {
        const SolidShape& other = solids[w];
        if (other.body == body || !own[k].BoundsMeet(other) || !Overlap(own[k].shape, other.shape)) continue;
        int axis = 0;
        float depth = Physics::kInfinity;
        for (int i = 0; i < 3; ++i) {
          const float d =
              std::min(Axis(own[k].hi, i), Axis(other.hi, i)) - std::max(Axis(own[k].lo, i), Axis(other.lo, i));
          if (d < depth) {
            depth = d;
            axis = i;
          }
        }
        const float mineAt = Axis(own[k].shape.box.center, axis), theirsAt = Axis(other.shape.box.center, axis);
        float sign = mineAt < theirsAt ? -1.0f : 1.0f;
        if (mineAt == theirsAt) sign = Axis(velocity, axis) > 0 ? -1.0f : 1.0f;
        Vector3 push;
        SetAxis(push, axis, sign * depth);
        total += push;
        for (SolidShape& o : own) o.Move(push);
        if (Axis(velocity, axis) * sign < 0) SetAxis(velocity, axis, 0.0f);
        pushed = true;
      }
    }
    if (!pushed) break;
  }
  return total;
}

// ---------------------------------------------------------------------------
// who takes part

bool InWorld(const Collider& c) { return c.isActiveAndEnabled() && !c.gameObject().IsDestroying(); }
bool InContacts(const Collider& c) { return c.hasStarted() && InWorld(c); }

bool LayerInMask(int layer, int mask) {
  if (layer < 0 || layer > 31) return false;
  return ((static_cast<std::uint32_t>(mask) >> layer) & 1u) != 0;
}

/// A trigger against anything, with a body on at least one side, not two colliders of one body.
bool Qualifies(const Collider& a, Rigidbody* bodyA, const Collider& b, Rigidbody* bodyB) {
  if (!a.isTrigger && !b.isTrigger) return false;
  if (bodyA == nullptr && bodyB == nullptr) return false;
  return bodyA != bodyB;
}

// ---------------------------------------------------------------------------
// contact delivery

enum class ContactKind : std::uint8_t { Begin, End };

/// Calls the hook on every enabled, started component of `side`'s object.
void SendContact(const Ref<Collider>& side, const Ref<Collider>& other, ContactKind kind) {
  Collider* s = side.Get();
  if (s == nullptr) return;
  GameObject& object = s->gameObject();
  // Most objects have no contact hook at all: nothing to hand over.
  const auto hasHook = [](const auto& c) { return c->HasContactHooks(); };
  if (std::none_of(object.components().begin(), object.components().end(), hasHook)) return;
  // Over handles: a hook may add, remove or destroy components.
  std::vector<Ref<Component>> components;
  components.reserve(object.components().size());
  for (const auto& c : object.components()) components.emplace_back(c.get());
  for (const auto& ref : components) {
    Component* c = ref.Get();
    Collider* o = other.Get();
    if (c == nullptr || o == nullptr) continue;
    if (!c->hasStarted() || !c->isActiveAndEnabled() || object.IsDestroying()) continue;
    if (kind == ContactKind::Begin) {
      detail::GuardHook("OnContactBegin", *c, [c, o] { c->OnContactBegin(*o); });
    } else {
      detail::GuardHook("OnContactEnd", *c, [c, o] { c->OnContactEnd(*o); });
    }
  }
}

bool BothInContacts(const ContactPair& p) {
  const Collider* a = p.older.Get();
  const Collider* b = p.newer.Get();
  return a != nullptr && b != nullptr && InContacts(*a) && InContacts(*b);
}

/// Delivers to the trigger owner first: the trigger side, or the older one when both are triggers.
/// `stands` tells whether the pair still stands (a hook may have dropped it).
template <class Stands>
void SendPair(const ContactPair& p, ContactKind kind, Stands&& stands) {
  auto still = [&] { return BothInContacts(p) && stands(); };
  if (!still()) return;
  const bool olderOwns = p.older.Get()->isTrigger;
  const Ref<Collider>& owner = olderOwns ? p.older : p.newer;
  const Ref<Collider>& other = olderOwns ? p.newer : p.older;
  SendContact(owner, other, kind);
  // The owner's hooks may have deactivated, destroyed or switched off either side.
  if (!still()) return;
  SendContact(other, owner, kind);
}

void PhysicsStep() { Physics::Step(); }
void PhysicsReset() { Physics::Reset(); }

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::FixedStep, 0, "Physics", &PhysicsStep)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Physics", &PhysicsReset)

REGISTER_COMPONENT(SphereCollider)
REGISTER_COMPONENT(BoxCollider)
REGISTER_COMPONENT(CapsuleCollider)
REGISTER_COMPONENT(Rigidbody)

// ---------------------------------------------------------------------------
// Bounds

bool Bounds::Contains(Vector3 p) const {
  const Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
  return lo.x < ohi.x && olo.x < hi.x && lo.y < ohi.y && olo.y < hi.y && lo.z < ohi.z && olo.z < hi.z;
}

// ---------------------------------------------------------------------------
// colliders

Bounds detail::WorldBoxBounds(const Transform& t, Vector3 center, Vector3 size) {
  const Vector3 half = Vector3::Scale(size, t.lossyScale()) * 0.5f;
  const Vector3 h{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
  const Quaternion q = t.rotation();
  const Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(), az = q * Vector3::forward();
  const Vector3 extents{std::fabs(ax.x) * h.x + std::fabs(ay.x) * h.y + std::fabs(az.x) * h.z,
                        std::fabs(ax.y) * h.x + std::fabs(ay.y) * h.y + std::fabs(az.y) * h.z,
                        std::fabs(ax.z) * h.x + std::fabs(ay.z) * h.y + std::fabs(az.z) * h.z};
  return Bounds(t.TransformPoint(center), extents * 2.0f);
}

Collider::~Collider() { Physics::Unregister(*this); }

void Collider::OnCreated() { Physics::Register(*this); }

void Collider::OnDeactivated() { Physics::DropContacts(*this); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

namespace {

bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

}  // namespace

const detail::WorldShape& Collider::CachedShape() const {
  const std::uint64_t stamp = transform().poseStamp();
  const ShapeSettings now = Settings();
  const ShapeSettings& was = shapeSettings_;
  const bool same = shapeStamp_ == stamp && SameBits(now.center, was.center) && SameBits(now.size, was.size) &&
                    SameBits(now.radius, was.radius) && SameBits(now.height, was.height) &&
                    now.direction == was.direction;
  if (!same) {
    shape_ = WorldShapeNow();
    shapeSettings_ = now;
    shapeStamp_ = stamp;
  }
  return shape_;
}

Rigidbody* Collider::CachedBody() const {
  const std::uint64_t hierarchy = Transform::hierarchyVersion();
  const std::uint64_t epoch = state().bodyEpoch;
  if (bodyEpoch_ != epoch || bodyHierarchy_ != hierarchy) {
    body_ = attachedRigidbody();
    bodyEpoch_ = epoch;
    bodyHierarchy_ = hierarchy;
  }
  return body_;
}

Collider::ShapeSettings SphereCollider::Settings() const { return {center, {}, radius, 0, 0}; }
Collider::ShapeSettings BoxCollider::Settings() const { return {center, size, 0, 0, 0}; }
Collider::ShapeSettings CapsuleCollider::Settings() const { return {center, {}, radius, height, direction}; }

detail::WorldShape SphereCollider::WorldShapeNow() const {
  const Transform& t = transform();
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.a = s.b = t.TransformPoint(center);
  s.radius = std::fabs(radius) * MaxAbs3(t.lossyScale());
  s.box = Bounds(s.a, Vector3::one() * (2.0f * s.radius));
  return s;
}

detail::WorldShape BoxCollider::WorldShapeNow() const {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.box = detail::WorldBoxBounds(transform(), center, size);
  s.a = s.b = s.box.center;
  return s;
}

detail::WorldShape CapsuleCollider::WorldShapeNow() const {
  const Transform& t = transform();
  const int axis = std::clamp(direction, 0, 2);
  const Vector3 scale = t.lossyScale();
  const float along = std::fabs(Axis(scale, axis));
  const float cross = std::max(std::fabs(Axis(scale, (axis + 1) % 3)), std::fabs(Axis(scale, (axis + 2) % 3)));
  Vector3 localAxis;
  SetAxis(localAxis, axis, 1.0f);
  const Vector3 worldAxis = (t.rotation() * localAxis).normalized();
  const Vector3 c = t.TransformPoint(center);
  Shape s;
  s.kind = Shape::Kind::Capsule;
  s.radius = std::fabs(radius) * cross;
  const float halfSegment = std::max(std::fabs(height) * along * 0.5f - s.radius, 0.0f);
  s.a = c - worldAxis * halfSegment;
  s.b = c + worldAxis * halfSegment;
  const Vector3 r = Vector3::one() * s.radius;
  s.box = BoundsOf(Vector3::Min(s.a, s.b) - r, Vector3::Max(s.a, s.b) + r);
  return s;
}

// ---------------------------------------------------------------------------
// rigid bodies

Rigidbody::~Rigidbody() { Physics::Unregister(*this); }

void Rigidbody::OnCreated() { Physics::Register(*this); }

void Rigidbody::MovePosition(Vector3 position) {
  pendingPosition_ = position;
  hasPendingPosition_ = true;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.Get();
  return c != nullptr ? &c->transform() : nullptr;
}

// ---------------------------------------------------------------------------
// Physics

void Physics::Register(Collider& collider) {
  auto& s = state();
  if (collider.slot_ < s.colliders.size() && s.colliders[collider.slot_] == &collider) return;
  collider.slot_ = s.colliders.size();
  s.colliders.push_back(&collider);
}

void Physics::Unregister(Collider& collider) {
  auto& s = state();
  if (collider.slot_ < s.colliders.size() && s.colliders[collider.slot_] == &collider) {
    s.colliders[collider.slot_] = nullptr;
    ++s.emptyColliders;
  }
  DropContacts(collider);
}

void Physics::Register(Rigidbody& body) {
  auto& s = state();
  if (body.slot_ < s.bodies.size() && s.bodies[body.slot_] == &body) return;
  body.slot_ = s.bodies.size();
  s.bodies.push_back(&body);
  ++s.bodyEpoch;
}

void Physics::Unregister(Rigidbody& body) {
  auto& s = state();
  if (body.slot_ < s.bodies.size() && s.bodies[body.slot_] == &body) {
    s.bodies[body.slot_] = nullptr;
    ++s.emptyBodies;
  }
  ++s.bodyEpoch;
}

// The pairs it was part of no longer stand: they are skipped, and purged at the next step.
void Physics::DropContacts(const Collider& collider) { ++const_cast<Collider&>(collider).contactEpoch_; }

Vector3 Physics::gravity() { return state().gravity; }
void Physics::SetGravity(Vector3 gravity) { state().gravity = gravity; }

void Physics::Reset() {
  auto& s = state();
  s.pairs.Clear();
  s.stillBuilt = false;
  s.colliders.clear();
  s.bodies.clear();
  s.emptyColliders = s.emptyBodies = 0;
  ++s.bodyEpoch;
  s.gravity = Vector3(0.0f, -9.81f, 0.0f);
}

void Physics::Compact() {
  auto& s = state();
  if (s.emptyColliders > 0) {
    std::erase(s.colliders, nullptr);
    for (std::size_t i = 0; i < s.colliders.size(); ++i) s.colliders[i]->slot_ = i;
    s.emptyColliders = 0;
  }
  if (s.emptyBodies > 0) {
    std::erase(s.bodies, nullptr);
    for (std::size_t i = 0; i < s.bodies.size(); ++i) s.bodies[i]->slot_ = i;
    s.emptyBodies = 0;
  }
}

void Physics::Step() {
  Compact();
  Integrate();
  DeliverContacts();
}

void Physics::Integrate() {
  auto& s = state();
  const float dt = Time::fixedDeltaTime();

  // Every solid collider's shape once; a body that moves carries its own along.
  std::vector<SolidShape>& solids = solidScratch().solids;  // no allocation a step
  solids.clear();
  auto& byBody = s.byBody;
  if (byBody.size() < s.bodies.size()) byBody.resize(s.bodies.size());
  for (std::size_t i = 0; i < s.bodies.size(); ++i) byBody[i].clear();
  solids.reserve(s.colliders.size());
  s.inWorld.resize(s.colliders.size());
  for (Collider* c : s.colliders) {
    const bool inWorld = InWorld(*c);
    s.inWorld[c->slot_] = inWorld ? 1 : 0;
    if (c->isTrigger || !inWorld) continue;
    const Rigidbody* body = c->CachedBody();
    if (body != nullptr) byBody[body->slot_].push_back(solids.size());
    solids.push_back(SolidShape::Of(c->CachedShape(), body));
  }
  SolidIndex index(s.grid, s.flat, solids);

  for (Rigidbody* body : s.bodies) {
    if (!body->isActiveAndEnabled() || body->gameObject().IsDestroying()) continue;
    Transform& tr = body->transform();
    const Vector3 from = tr.position();
    Vector3 to = from;
    if (body->hasPendingPosition_) {
      to = body->pendingPosition_;
      body->hasPendingPosition_ = false;
    } else if (!body->isKinematic) {
      if (body->useGravity) body->velocity += s.gravity * dt;
      to = from + body->velocity * dt;
    } else {
      continue;
    }

    const std::vector<std::size_t>& mine = byBody[body->slot_];
    if (!body->isKinematic && !mine.empty()) {
      std::vector<SolidShape>& own = solidScratch().own;
      own.clear();
      for (std::size_t i : mine) {
        own.push_back(solids[i]);
        own.back().Move(to - from);
      }
      to += PushOut(own, solids, index, body, body->velocity);
    }

    to = detail::KeepOnArea(body->gameObject(), from, to);
    if (to.x == from.x && to.y == from.y && to.z == from.z) continue;
    tr.SetPosition(to);
    if (!mine.empty()) {
      for (std::size_t i : mine) solids[i].Move(to - from);
      index.driftX = std::max(index.driftX, std::fabs(to.x - from.x));
      index.driftZ = std::max(index.driftZ, std::fabs(to.z - from.z));
    }
  }
}

void Physics::DeliverContacts() {
  auto& s = state();
  const std::uint64_t step = ++s.step;

  using Item = ContactItem;
  std::vector<Item>& items = s.items;  // kept across steps: no allocation a step
  items.clear();
  s.stillNow.clear();
  s.stillNowItems.clear();
  s.triggerFlat.clear();
  s.triggerItems.clear();
  for (Collider* c : s.colliders) {
    if (!c->hasStarted() || s.inWorld[c->slot_] == 0) continue;
    const Shape& shape = c->CachedShape();
    Rigidbody* body = c->CachedBody();
    const auto index = static_cast<std::uint32_t>(items.size());
    items.push_back({c, body, &shape});
    const detail::FlatBox box{shape.box.min().x, shape.box.min().z, shape.box.max().x, shape.box.max().z};
    if (body == nullptr) {
      s.stillNow.push_back(box);
      s.stillNowItems.push_back(index);
    } else if (c->isTrigger) {
      s.triggerFlat.push_back(box);
      s.triggerItems.push_back(index);
    }
  }
  // Boxes that match the last binning bit for bit need none: the grid is only a
  // filter of candidates, so which boxes share a cell never changes a result.
  auto sameBits = [](const std::vector<detail::FlatBox>& a, const std::vector<detail::FlatBox>& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(detail::FlatBox)) == 0);
  };
  if (!s.stillBuilt || !sameBits(s.stillNow, s.stillFlat)) {
    s.stillFlat.swap(s.stillNow);
    s.stillGrid.Build(s.stillFlat);
    s.stillBuilt = true;
  }
  s.stillItems.swap(s.stillNowItems);
  s.triggerGrid.Build(s.triggerFlat);

  auto valid = [](const ContactPair& p) {
    const Collider* a = p.older.Get();
    const Collider* b = p.newer.Get();
    return a != nullptr && b != nullptr && a->contactEpoch_ == p.olderEpoch && b->contactEpoch_ == p.newerEpoch;
  };

  // Every pair has a body on one side, and a pair of two bodies a trigger: look
  // around each collider with a body, among those without one and the bodies' triggers.
  std::vector<PairKey> begins;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    if (a.body == nullptr) continue;
    const detail::FlatBox query{a.shape->box.min().x, a.shape->box.min().z, a.shape->box.max().x, a.shape->box.max().z};
    auto meet = [&](std::uint32_t j) {
      const Item& b = items[j];
      if (!Qualifies(*a.collider, a.body, *b.collider, b.body) || !Overlap(*a.shape, *b.shape)) return;
      const bool aOlder = a.collider->GetInstanceID() < b.collider->GetInstanceID();
      Collider* older = aOlder ? a.collider : b.collider;
      Collider* newer = aOlder ? b.collider : a.collider;
      const PairKey key = KeyOf(older->GetInstanceID(), newer->GetInstanceID());
      auto [pair, added] = s.pairs.TryEmplace(key);
      // Both are alive (they were just met), and ids are never reused: the epochs alone tell a voided pair.
      if (!added && pair->olderEpoch == older->contactEpoch_ && pair->newerEpoch == newer->contactEpoch_) {
        pair->seen = step;
        return;
      }
      *pair = {older, newer, older->contactEpoch_, newer->contactEpoch_, step};
      begins.push_back(key);
    };
    // The flat boxes sit side by side: most candidates a cell offers miss, and are
    // told apart here without reaching into their colliders.
    s.stillGrid.Query(query, [&](std::uint32_t k) {
      if (MayMeet(query, s.stillFlat[k])) meet(s.stillItems[k]);
    });
    // Two triggers of bodies meet twice: from the first of them only.
    s.triggerGrid.Query(query, [&](std::uint32_t k) {
      if (!MayMeet(query, s.triggerFlat[k])) return;
      const std::uint32_t j = s.triggerItems[k];
      if (j == i || (a.collider->isTrigger && j < i)) return;
      meet(j);
    });
  }

  // Pairs not met again: still both there and still a trigger pair, they came apart; otherwise dropped silently.
  std::vector<std::pair<PairKey, ContactPair>> ends;
  s.pairs.EraseIf([&](const PairTable::Entry& entry) {
    const ContactPair& pair = entry.pair;
    if (pair.seen == step) return false;
    if (valid(pair) && BothInContacts(pair)) {
      Collider* a = pair.older.Get();
      Collider* b = pair.newer.Get();
      if (Qualifies(*a, a->CachedBody(), *b, b->CachedBody())) ends.emplace_back(entry.key, pair);
    }
    return true;
  });
  std::sort(ends.begin(), ends.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::sort(begins.begin(), begins.end());

  // Hooks may deactivate or destroy either side: SendPair checks before each side.
  for (const auto& [key, pair] : ends) SendPair(pair, ContactKind::End, [] { return true; });
  for (const PairKey key : begins) {
    const ContactPair* found = s.pairs.Find(key);
    if (found == nullptr) continue;
    const ContactPair pair = *found;  // a copy: hooks may change the table
    SendPair(pair, ContactKind::Begin, [&] {
      const ContactPair* now = s.pairs.Find(key);
      return now != nullptr && valid(*now);
    });
  }
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit, TriggerQuery triggers) {
  if (ray.direction.sqrMagnitude() < 1e-12f) {
    Log::Error("Physics.Raycast: the ray has no direction");
    return false;
  }
  hit = RaycastHit{};
  bool found = false;
  InstanceId bestId = 0;
  Compact();
  for (Collider* c : state().colliders) {
    if (!InWorld(*c) || (triggers == TriggerQuery::Ignore && c->isTrigger)) continue;
    if (!LayerInMask(c->gameObject().layer(), layerMask)) continue;
    float t = 0;
    Vector3 normal;
    if (!RayShape(ray, c->CachedShape(), t, normal) || !(t <= maxDistance)) continue;
    const InstanceId id = c->GetInstanceID();
    if (found && (t > hit.distance || (t == hit.distance && id > bestId))) continue;
    found = true;
    bestId = id;
    hit.collider = Ref<Collider>(c);
    hit.point = ray.GetPoint(t);
    hit.distance = t;
    hit.normal = normal;
  }
  return found;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit) { return Raycast(ray, kInfinity, kAllLayers, hit); }

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, TriggerQuery triggers) {
  std::vector<RaycastHit> hits;
  if (ray.direction.sqrMagnitude() < 1e-12f) {
    Log::Error("Physics.RaycastAll: the ray has no direction");
    return hits;
  }
  Compact();
  for (Collider* c : state().colliders) {
    if (!InWorld(*c) || (triggers == TriggerQuery::Ignore && c->isTrigger)) continue;
    if (!LayerInMask(c->gameObject().layer(), layerMask)) continue;
    float t = 0;
    Vector3 normal;
    if (!RayShape(ray, c->CachedShape(), t, normal) || !(t <= maxDistance)) continue;
    hits.push_back({Ref<Collider>(c), ray.GetPoint(t), t, normal});
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.collider.id() < b.collider.id();
  });
  return hits;
}

}  // namespace engine
