#include "engine/Nav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 1e-4f;  ///< world units: closer than this to the goal is there
constexpr float kHeightEpsilon = 1e-3f;

struct SourceRect {
  float minX, minZ, maxX, maxZ;
  float y;  ///< surface height
  bool operator==(const SourceRect&) const = default;
};

struct ObstacleRect {
  float minX, minZ, maxX, maxZ;
  float minY, maxY;
  bool operator==(const ObstacleRect&) const = default;
};

struct NavState {
  std::vector<NavMeshAgent*> agents;  ///< registration (creation) order
  std::vector<NavMeshSource*> sources;
  std::vector<NavMeshObstacle*> obstacles;
  std::vector<SourceRect> sourceRects;
  std::vector<ObstacleRect> obstacleRects;
  std::uint64_t version = 1;  ///< changes whenever a rebuild changes the area
  bool dirty = true;
};

NavState& state() {
  static NavState s;
  return s;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool Live(const Component& c) { return c.isActiveAndEnabled() && !c.gameObject().IsDestroying(); }

void EnsureBuilt() {
  if (state().dirty) NavMesh::Rebuild();
}

bool Carves(const ObstacleRect& o, float surfaceY) {
  return o.minY - NavMesh::kAgentHeight <= surfaceY && surfaceY <= o.maxY + kHeightEpsilon;
}

bool CoversClosed(const SourceRect& s, float x, float z) {
  return x >= s.minX && x <= s.maxX && z >= s.minZ && z <= s.maxZ;
}

bool CoversOpen(const ObstacleRect& o, float x, float z) {
  return x > o.minX && x < o.maxX && z > o.minZ && z < o.maxZ;
}

float FlatDistance(Vector3 a, Vector3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

/// The sources and obstacles a query looks at.
struct Scope {
  std::vector<const SourceRect*> sources;
  std::vector<const ObstacleRect*> obstacles;

  bool Walkable(float x, float z) const {
    for (const SourceRect* s : sources) {
      if (!CoversClosed(*s, x, z)) continue;
      bool carved = false;
      for (const ObstacleRect* o : obstacles) carved = carved || (Carves(*o, s->y) && CoversOpen(*o, x, z));
      if (!carved) return true;
    }
    return false;
  }
};

/// Sources at the height `y` and obstacles whose footprint meets the x-z box [lo, hi].
Scope ScopeFor(float y, float loX, float loZ, float hiX, float hiZ) {
  const auto& s = state();
  Scope scope;
  for (const SourceRect& r : s.sourceRects)
    if (std::fabs(r.y - y) <= NavMesh::kVerticalReach && r.minX <= hiX && r.maxX >= loX && r.minZ <= hiZ &&
        r.maxZ >= loZ)
      scope.sources.push_back(&r);
  if (scope.sources.empty()) return scope;
  for (const ObstacleRect& o : s.obstacleRects)
    if (o.minX <= hiX && o.maxX >= loX && o.minZ <= hiZ && o.maxZ >= loZ) scope.obstacles.push_back(&o);
  return scope;
}

/// Where the segment from `p` to `q` crosses an edge of a rectangle in scope.
struct Crossing {
  float t;
  int axis;     ///< 0 x, 2 z
  float value;  ///< the edge's coordinate
};

/// The segment from `p` to `q` on x-z cut at every edge in scope, each piece
/// walkable or not (tested at its middle).
struct Pieces {
  std::vector<Crossing> crossings;  ///< sorted by t, inside (0, 1)
  std::vector<float> bounds;        ///< 0, the crossings' t, 1
  std::vector<bool> walkable;       ///< one per piece [bounds[k], bounds[k + 1]]
};

Pieces Cut(const Scope& scope, Vector3 p, Vector3 q) {
  Pieces pieces;
  const float dx = q.x - p.x, dz = q.z - p.z;
  auto add = [&](int axis, float edge) {
    const float d = axis == 0 ? dx : dz;
    if (d == 0) return;
    const float t = (edge - (axis == 0 ? p.x : p.z)) / d;
    if (t > 0 && t < 1) pieces.crossings.push_back({t, axis, edge});
  };
  for (const SourceRect* r : scope.sources) add(0, r->minX), add(0, r->maxX), add(2, r->minZ), add(2, r->maxZ);
  for (const ObstacleRect* o : scope.obstacles) add(0, o->minX), add(0, o->maxX), add(2, o->minZ), add(2, o->maxZ);
  std::sort(pieces.crossings.begin(), pieces.crossings.end(),
            [](const Crossing& a, const Crossing& b) {
              return a.t != b.t ? a.t < b.t : (a.axis != b.axis ? a.axis < b.axis : a.value < b.value);
            });
  pieces.bounds.push_back(0.0f);
  for (const Crossing& c : pieces.crossings)
    if (c.t > pieces.bounds.back()) pieces.bounds.push_back(c.t);
  pieces.bounds.push_back(1.0f);
  for (std::size_t k = 0; k + 1 < pieces.bounds.size(); ++k) {
    const float mid = (pieces.bounds[k] + pieces.bounds[k + 1]) * 0.5f;
    pieces.walkable.push_back(scope.Walkable(p.x + dx * mid, p.z + dz * mid));
  }
  return pieces;
}

/// The straight walk from `p` towards `q` (on x-z, at `p`'s height) over `scope`:
/// the last point before it first leaves the walkable area.
struct Walk {
  Vector3 end;
  Vector3 normal;        ///< of the edge that stopped it, pointing back onto the area
  bool blocked = false;  ///< it did not reach `q` (or `p` is off the area)
};

Walk WalkSegment(const Scope& scope, Vector3 p, Vector3 q) {
  Walk walk;
  const Vector3 flatQ(q.x, p.y, q.z);
  const float dx = flatQ.x - p.x, dz = flatQ.z - p.z;
  if (!scope.Walkable(p.x, p.z)) {
    walk.end = p;
    walk.blocked = true;
    return walk;
  }
  if (dx == 0 && dz == 0) {
    walk.end = flatQ;
    return walk;
  }
  const Pieces pieces = Cut(scope, p, flatQ);
  std::size_t k = 0;
  while (k < pieces.walkable.size() && pieces.walkable[k]) ++k;
  if (k == pieces.walkable.size()) {
    walk.end = flatQ;
    return walk;
  }
  walk.blocked = true;
  if (k == 0) {  // standing on an edge, facing off the area
    walk.end = p;
    walk.normal = -Vector3(dx, 0, dz).normalized();
    return walk;
  }
  // Put the point exactly on the edge(s) it crossed, so that it reads as on the area.
  const float t = pieces.bounds[k];
  const Vector3 unsnapped(p.x + dx * t, p.y, p.z + dz * t);
  Vector3 edge = unsnapped;
  for (const Crossing& c : pieces.crossings) {
    if (c.t != t) continue;
    if (c.axis == 0) {
      edge.x = c.value;
      walk.normal = Vector3(dx > 0 ? -1.0f : 1.0f, 0, 0);
    } else {
      edge.z = c.value;
      walk.normal = Vector3(0, 0, dz > 0 ? -1.0f : 1.0f);
    }
  }
  if (scope.Walkable(edge.x, edge.z)) {
    walk.end = edge;
  } else {
    walk.end = scope.Walkable(unsnapped.x, unsnapped.z) ? unsnapped : p;
  }
  return walk;
}

Walk WalkFrom(Vector3 p, Vector3 q) {
  EnsureBuilt();
  const Scope scope =
      ScopeFor(p.y, std::min(p.x, q.x), std::min(p.z, q.z), std::max(p.x, q.x), std::max(p.z, q.z));
  return WalkSegment(scope, p, q);
}

bool WalkableAt(Vector3 point) {
  EnsureBuilt();
  return ScopeFor(point.y, point.x, point.z, point.x, point.z).Walkable(point.x, point.z);
}

/// The nearest point to (x, z) of one source's surface with its carved holes:
/// the point itself, or the nearest walkable point on an edge of the source or of a hole.
bool NearestOnSource(const SourceRect& s, float x, float z, float& outX, float& outZ) {
  Scope scope;
  scope.sources.push_back(&s);
  for (const ObstacleRect& o : state().obstacleRects)
    if (Carves(o, s.y) && o.minX < s.maxX && o.maxX > s.minX && o.minZ < s.maxZ && o.maxZ > s.minZ)
      scope.obstacles.push_back(&o);
  if (scope.Walkable(x, z)) {
    outX = x, outZ = z;
    return true;
  }
  std::vector<std::pair<Vector3, Vector3>> edges;
  auto addRect = [&](float x0, float z0, float x1, float z1) {
    edges.push_back({{x0, s.y, z0}, {x1, s.y, z0}});
    edges.push_back({{x1, s.y, z0}, {x1, s.y, z1}});
    edges.push_back({{x1, s.y, z1}, {x0, s.y, z1}});
    edges.push_back({{x0, s.y, z1}, {x0, s.y, z0}});
  };
  addRect(s.minX, s.minZ, s.maxX, s.maxZ);
  for (const ObstacleRect* o : scope.obstacles) addRect(o->minX, o->minZ, o->maxX, o->maxZ);

  bool found = false;
  float best = 0;
  for (const auto& [a, b] : edges) {
    const Pieces pieces = Cut(scope, a, b);
    const float ex = b.x - a.x, ez = b.z - a.z;
    const float len2 = ex * ex + ez * ez;
    const float nearest = len2 > 0 ? Mathf::Clamp01(((x - a.x) * ex + (z - a.z) * ez) / len2) : 0.0f;
    for (std::size_t k = 0; k < pieces.walkable.size(); ++k) {
      if (!pieces.walkable[k]) continue;
      const float t = std::clamp(nearest, pieces.bounds[k], pieces.bounds[k + 1]);
      const float cx = a.x + ex * t, cz = a.z + ez * t;
      const float d = (cx - x) * (cx - x) + (cz - z) * (cz - z);
      if (!found || d < best) found = true, best = d, outX = cx, outZ = cz;
    }
  }
  return found;
}

void NavStep() { NavMesh::Step(); }
void NavReset() { NavMesh::Reset(); }

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::Advance, 0, "Navigation", &NavStep)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Navigation", &NavReset)

REGISTER_COMPONENT(NavMeshSource)
REGISTER_COMPONENT(NavMeshObstacle)
REGISTER_COMPONENT(NavMeshAgent)

// ---------------------------------------------------------------------------
// sources and obstacles

NavMeshSource::~NavMeshSource() {
  RemoveFrom(state().sources, this);
  NavMesh::MarkDirty();
}
void NavMeshSource::OnCreated() {
  AddOnce(state().sources, this);
  NavMesh::MarkDirty();
}
void NavMeshSource::OnActivated() { NavMesh::MarkDirty(); }
void NavMeshSource::OnDeactivated() { NavMesh::MarkDirty(); }

NavMeshObstacle::~NavMeshObstacle() {
  RemoveFrom(state().obstacles, this);
  NavMesh::MarkDirty();
}
void NavMeshObstacle::OnCreated() {
  AddOnce(state().obstacles, this);
  NavMesh::MarkDirty();
}
void NavMeshObstacle::OnActivated() { NavMesh::MarkDirty(); }
void NavMeshObstacle::OnDeactivated() { NavMesh::MarkDirty(); }

// ---------------------------------------------------------------------------
// agents

NavMeshAgent::~NavMeshAgent() { RemoveFrom(state().agents, this); }

void NavMeshAgent::OnCreated() { AddOnce(state().agents, this); }

void NavMeshAgent::OnDeactivated() { ResetPath(); }

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!Live(*this)) {
    Log::Warning("NavMeshAgent.SetDestination: the agent of \"" + name() + "\" is switched off");
    return false;
  }
  if (!isOnNavMesh()) {
    Log::Warning("NavMeshAgent.SetDestination: the agent of \"" + name() + "\" is not on the walkable area");
    return false;
  }
  destination_ = target;
  pathPending_ = true;
  pathCached_ = false;
  hasPath_ = false;
  velocity_ = Vector3::zero();
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (pathPending_) return FlatDistance(transform().position(), destination_);
  return hasPath_ ? remaining_ : 0.0f;
}

void NavMeshAgent::ResetPath() {
  pathPending_ = false;
  pathCached_ = false;
  hasPath_ = false;
  remaining_ = 0;
  velocity_ = Vector3::zero();
}

bool NavMeshAgent::isOnNavMesh() const { return WalkableAt(transform().position()); }

bool NavMeshAgent::Warp(Vector3 position) {
  transform().SetPosition(position);
  ResetPath();
  return isOnNavMesh();
}

bool NavMeshAgent::Raycast(Vector3 target, NavMeshHit& hit) const {
  return NavMesh::Raycast(transform().position(), target, hit);
}

void NavMeshAgent::Advance(float dt) {
  Transform& tr = transform();
  const Vector3 pos = tr.position();
  // Unmoved since its own last step over an unchanged area: the path's end still holds.
  const bool cached = pathCached_ && pathVersion_ == state().version && pos.x == pathFrom_.x &&
                      pos.y == pathFrom_.y && pos.z == pathFrom_.z;
  const bool onArea = cached || WalkableAt(pos);
  if (pathPending_) {
    pathPending_ = false;
    hasPath_ = onArea;
  }
  velocity_ = Vector3::zero();
  if (!hasPath_ || !onArea) return;

  if (!cached) {
    pathEnd_ = WalkFrom(pos, destination_).end;
    pathVersion_ = state().version;
    pathCached_ = true;
  }
  pathFrom_ = pos;
  float dist = FlatDistance(pos, pathEnd_);
  const float stop = std::max(stoppingDistance, 0.0f);
  if (!isStopped && dt > 0 && speed > 0 && dist > stop + kArriveEpsilon) {
    float travel = std::min(speed * dt, dist - stop);
    if (dist - stop - travel <= kArriveEpsilon) travel = dist - stop;  // the last bit of the way
    const Vector3 next = travel >= dist ? pathEnd_ : pos + (pathEnd_ - pos) * (travel / dist);
    if (WalkableAt(next)) {
      tr.SetPosition(next);
      pathFrom_ = tr.position();  // as read back next step
      velocity_ = (next - pos) / dt;
      velocity_.y = 0;
      if (updateRotation) {
        const Quaternion facing = Quaternion::LookRotation(Vector3(pathEnd_.x - pos.x, 0, pathEnd_.z - pos.z));
        tr.SetRotation(Quaternion::RotateTowards(tr.rotation(), facing, angularSpeed * dt));
      }
      dist = FlatDistance(next, pathEnd_);
    }
  }
  remaining_ = dist;
}

// ---------------------------------------------------------------------------
// NavMesh

void NavMesh::MarkDirty() { state().dirty = true; }

void NavMesh::Rebuild() {
  auto& s = state();
  std::vector<SourceRect> sources;
  std::vector<ObstacleRect> obstacles;
  for (const NavMeshSource* src : s.sources) {
    if (!Live(*src)) continue;
    const Bounds b = detail::WorldBoxBounds(src->transform(), src->center, src->size);
    const Vector3 lo = b.min(), hi = b.max();
    sources.push_back({lo.x, lo.z, hi.x, hi.z, hi.y});
  }
  for (const NavMeshObstacle* o : s.obstacles) {
    if (!o->carving || !Live(*o)) continue;
    const Bounds b = detail::WorldBoxBounds(o->transform(), o->center, o->size);
    const Vector3 lo = b.min(), hi = b.max();
    obstacles.push_back({lo.x, lo.z, hi.x, hi.z, lo.y, hi.y});
  }
  if (sources != s.sourceRects || obstacles != s.obstacleRects) {
    s.sourceRects = std::move(sources);
    s.obstacleRects = std::move(obstacles);
    ++s.version;
  }
  s.dirty = false;
}

bool NavMesh::IsWalkable(Vector3 point) { return WalkableAt(point); }

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) {
  hit = NavMeshHit{};
  const Walk walk = WalkFrom(from, to);
  if (!walk.blocked) {
    hit.position = to;
    hit.distance = FlatDistance(from, to);
    return false;
  }
  hit.position = walk.end;
  hit.normal = walk.normal;
  hit.distance = FlatDistance(from, walk.end);
  hit.hit = true;
  return true;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit{};
  EnsureBuilt();
  bool found = false;
  for (const SourceRect& s : state().sourceRects) {
    float x = 0, z = 0;
    if (!NearestOnSource(s, point.x, point.z, x, z)) continue;
    const Vector3 candidate(x, s.y, z);
    const float d = Vector3::Distance(point, candidate);
    if (!(d <= maxDistance) || (found && d >= hit.distance)) continue;
    found = true;
    hit.position = candidate;
    hit.normal = Vector3::up();
    hit.distance = d;
    hit.hit = true;
  }
  return found;
}

void NavMesh::Step() {
  Rebuild();
  const float dt = Time::deltaTime();
  for (NavMeshAgent* agent : state().agents)
    if (Live(*agent)) agent->Advance(dt);
}

void NavMesh::Reset() {
  auto& s = state();
  s.agents.clear();
  s.sources.clear();
  s.obstacles.clear();
  s.sourceRects.clear();
  s.obstacleRects.clear();
  s.dirty = true;
}

Vector3 detail::KeepOnArea(const GameObject& object, Vector3 from, Vector3 to) {
  const NavMeshAgent* agent = object.GetComponent<NavMeshAgent>();
  if (agent == nullptr || !Live(*agent) || !WalkableAt(from)) return to;
  const Walk walk = WalkFrom(from, to);
  return Vector3(walk.end.x, to.y, walk.end.z);
}

}  // namespace engine
