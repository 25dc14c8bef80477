#include "engine/Nav.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NavTiles.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace engine {
namespace {

constexpr float kArriveEpsilon = 1e-4f;  ///< world units: closer than this to the end is there

/// A component's box in the world, recomputed only when its transform's world
/// pose may have changed or the box's own fields did (world poses cost a walk up
/// the parents each).
struct Tracked {
  const Transform* transform = nullptr;
  std::uint64_t stamp = 0;  ///< the transform's pose stamp when last read
  Vector3 center, size;
  nav::Box box;
  bool valid = false;
};

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

constexpr float kRadToDeg = 57.29577951308232f;

/// A turn about y (as Quaternion::Euler(0, degrees, 0), with two sines fewer).
Quaternion Yaw(float degrees) {
  const float half = degrees / kRadToDeg * 0.5f;
  return {0, std::sin(half), 0, std::cos(half)};
}

/// A component's box in the world, with its true rotation.
nav::Box BoxOf(const Transform& t, Vector3 center, Vector3 size) {
  nav::Box box;
  const Vector3 scale = t.lossyScale();
  box.half = Vector3(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)) * 0.5f;
  const Quaternion q = t.rotation();
  box.axis[0] = q * Vector3::right();
  box.axis[1] = q * Vector3::up();
  box.axis[2] = q * Vector3::forward();
  box.center = t.TransformPoint(center);
  return box;
}

/// Brings `tracked` up to date; true when the box changed.
bool Track(Tracked& tracked, const Transform& t, const Vector3& center, const Vector3& size) {
  const std::uint64_t stamp = t.poseStamp();
  if (tracked.valid && tracked.transform == &t && tracked.stamp == stamp && Same(tracked.center, center) &&
      Same(tracked.size, size))
    return false;
  tracked.transform = &t;
  tracked.stamp = stamp;
  tracked.center = center;
  tracked.size = size;
  const nav::Box box = BoxOf(t, center, size);
  const bool changed = !tracked.valid || !(box == tracked.box);
  tracked.box = box;
  tracked.valid = true;
  return changed;
}

struct SourceEntry {
  NavMeshSource* source;
  Tracked tracked;
};

/// An obstacle as the navigation sees it.
struct ObstacleEntry {
  NavMeshObstacle* obstacle;
  bool settled = false;  ///< carving, in the mesh, and its box that of the last step: nothing to do while it keeps it
  Tracked tracked;
  nav::Box atStep;      ///< its box at the last navigation step
  bool known = false;   ///< carving at a step before (a new obstacle carves at once)
  bool placed = false;  ///< the mesh has it
  nav::Box placedBox;
};

struct NavState {
  std::vector<NavMeshAgent*> agents;  ///< registration (creation) order
  std::vector<SourceEntry> sources;
  std::vector<ObstacleEntry> obstacles;
  std::unique_ptr<nav::Mesh> mesh = std::make_unique<nav::Mesh>();
  std::vector<std::pair<int, nav::Box>> builtFrom;  ///< the live sources the mesh was last given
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

float FlatDistance(Vector3 a, Vector3 b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  return std::sqrt(dx * dx + dz * dz);
}

/// Brings the mesh up to date with the sources and obstacles. At a step, an
/// obstacle's box becomes the one it must keep to carve at the next step.
void Sync(bool atStep) {
  auto& s = state();
  // Obstacles first: carving while at rest since the last step. A build of the
  // sources below carves their tiles with them at once.
  for (ObstacleEntry& e : s.obstacles) {
    const NavMeshObstacle& o = *e.obstacle;
    bool want = o.carving && Live(o);
    if (want) {
      // (an object's transform is its own for good: the one tracked is it)
      const Transform& t = e.tracked.valid ? *e.tracked.transform : o.transform();
      if (!Track(e.tracked, t, o.center, o.size) && e.settled) continue;
      want = !e.known || e.atStep == e.tracked.box;
      if (atStep || !e.known) e.atStep = e.tracked.box, e.known = true;
    } else {
      e.known = false;
    }
    if (want != e.placed || (want && !(e.placedBox == e.tracked.box))) {
      s.mesh->SetObstacle(o.GetInstanceID(), want, e.tracked.box);
      e.placed = want;
      e.placedBox = e.tracked.box;
    }
    e.settled = want && e.atStep == e.tracked.box;
  }
  // Sources: the mesh is given them again only when one appeared, went or changed.
  bool changed = false;
  std::size_t k = 0;
  for (SourceEntry& e : s.sources) {
    if (!Live(*e.source)) continue;
    Track(e.tracked, e.source->transform(), e.source->center, e.source->size);
    const int id = e.source->GetInstanceID();
    changed =
        changed || k >= s.builtFrom.size() || s.builtFrom[k].first != id || !(s.builtFrom[k].second == e.tracked.box);
    if (changed) {
      s.builtFrom.resize(k);
      s.builtFrom.emplace_back(id, e.tracked.box);
    }
    ++k;
  }
  if (k != s.builtFrom.size()) changed = true, s.builtFrom.resize(k);
  if (changed) {
    std::vector<nav::Source> sources;
    sources.reserve(s.builtFrom.size());
    for (const SourceEntry& e : s.sources)
      if (Live(*e.source)) sources.push_back({e.source->GetInstanceID(), e.source->gameObject().name(), e.tracked.box});
    std::string error;
    if (!s.mesh->SetSources(sources, error)) Log::Error(error);
  }

  s.mesh->Commit();
  s.dirty = false;
}

const nav::Mesh& UpToDate() {
  if (state().dirty) Sync(false);
  return *state().mesh;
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
  auto& list = state().sources;
  list.erase(std::remove_if(list.begin(), list.end(), [this](const SourceEntry& e) { return e.source == this; }),
             list.end());
  NavMesh::MarkDirty();
}
void NavMeshSource::OnCreated() {
  auto& list = state().sources;
  if (std::none_of(list.begin(), list.end(), [this](const SourceEntry& e) { return e.source == this; }))
    list.push_back({this, {}});
  NavMesh::MarkDirty();
}
void NavMeshSource::OnActivated() { NavMesh::MarkDirty(); }
void NavMeshSource::OnDeactivated() { NavMesh::MarkDirty(); }

NavMeshObstacle::~NavMeshObstacle() {
  auto& s = state();
  const auto it = std::find_if(s.obstacles.begin(), s.obstacles.end(),
                               [this](const ObstacleEntry& e) { return e.obstacle == this; });
  if (it == s.obstacles.end()) return;
  // Its tiles are rebuilt with the next sync, which every query and step makes
  // first: a floor's teardown rebuilds each tile once, not once per obstacle.
  if (it->placed) {
    s.mesh->SetObstacle(GetInstanceID(), false, {});
    NavMesh::MarkDirty();
  }
  s.obstacles.erase(it);
}
void NavMeshObstacle::OnCreated() {
  auto& list = state().obstacles;
  if (std::none_of(list.begin(), list.end(), [this](const ObstacleEntry& e) { return e.obstacle == this; }))
    list.push_back({this, false, {}, {}, false, false, {}});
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
  const Vector3 at = transform().position();
  const nav::Mesh& mesh = UpToDate();
  if (!mesh.OnMesh(at, &start_)) {
    Log::Warning("NavMeshAgent.SetDestination: the agent of \"" + name() + "\" is not on the navigation mesh");
    return false;
  }
  startAt_ = at;
  startVersion_ = mesh.version();
  ResetPath();
  destination_ = target;
  pathPending_ = true;
  return true;
}

float NavMeshAgent::remainingDistance() const {
  if (pathPending_) return FlatDistance(transform().position(), destination_);
  return hasPath() ? remaining_ : 0.0f;
}

void NavMeshAgent::ResetPath() {
  pathPending_ = false;
  status_ = NavMeshPathStatus::None;
  corners_.clear();
  polys_.clear();
  legKnown_ = false;
  next_ = 0;
  tail_ = 0;
  facingFound_ = false;
  remaining_ = 0;
  movedDt_ = 0;
}

// Where its own step left it on the mesh it planned on, the agent stands on its path: no query.
bool NavMeshAgent::isOnNavMesh() const {
  const nav::Mesh& mesh = UpToDate();
  const Vector3 at = transform().position();
  return (hasPath() && meshVersion_ == mesh.version() && Same(at, leftAt_)) || mesh.OnMesh(at);
}

bool NavMeshAgent::Warp(Vector3 position) {
  transform().SetPosition(position);
  ResetPath();
  return isOnNavMesh();
}

bool NavMeshAgent::Raycast(Vector3 target, NavMeshHit& hit) const {
  return NavMesh::Raycast(transform().position(), target, hit);
}

void NavMeshAgent::Plan(Vector3 from) {
  const nav::Mesh& mesh = *state().mesh;
  nav::Path path;
  path.corners.swap(corners_);  // the last path's room
  path.polys.swap(polys_);
  const bool known = startVersion_ == mesh.version() && Same(startAt_, from);
  startVersion_ = 0;
  const bool found = mesh.FindPath(from, destination_, path, known ? &start_ : nullptr);
  ResetPath();
  meshVersion_ = mesh.version();
  if (!found) return;
  status_ = path.partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  height_ = path.corners.front().y;
  // The start corner is where the agent stands (or the mesh point next to it).
  if (path.corners.size() > 1) path.corners.erase(path.corners.begin());
  corners_.swap(path.corners);
  polys_.swap(path.polys);
  for (std::size_t i = 1; i < corners_.size(); ++i) tail_ += FlatDistance(corners_[i - 1], corners_[i]);
  Reach(0);
  remaining_ = FlatDistance(from, corner_) + tail_;
}

void NavMeshAgent::Reach(std::size_t corner) {
  legKnown_ = false;
  next_ = corner;
  corner_ = corners_[corner];
  last_ = corner + 1 >= corners_.size();
}

void NavMeshAgent::Advance(float dt) {
  Transform& tr = transform();
  const Vector3 pos = tr.parent() == nullptr ? tr.localPosition() : tr.position();
  const nav::Mesh& mesh = *state().mesh;
  if (pathPending_) {
    pathPending_ = false;
    Plan(pos);
  } else if (hasPath()) {
    // Moved by something else, or the mesh changed under the path: planned again from here.
    if (!Same(pos, leftAt_)) {
      Plan(pos);
    } else if (meshVersion_ != mesh.version()) {
      if (status_ == NavMeshPathStatus::Partial || !mesh.Valid(polys_)) Plan(pos);
      meshVersion_ = mesh.version();
    }
  }
  movedDt_ = 0;
  leftAt_ = pos;
  if (hasPath()) Walk(mesh, tr, pos, dt);
}

void NavMeshAgent::Turn(Transform& tr, Vector3 heading, std::size_t corner, Vector3 pos, float step) {
  // The way to a corner is straight: its facing is found once.
  if (!facingFound_ || facingCorner_ != corner) {
    facingFound_ = heading.x != pos.x || heading.z != pos.z;
    facingCorner_ = corner;
    if (!facingFound_) return;
    facingYaw_ = std::atan2(heading.x - pos.x, heading.z - pos.z) * kRadToDeg;
    facing_ = Yaw(facingYaw_);
  }
  const bool root = tr.parent() == nullptr;  // (a walker mostly is: its pose is its local one)
  const Quaternion now = root ? tr.localRotation() : tr.rotation();
  if (!facingFound_ || Same(now, facing_)) return;
  auto set = [&tr, root](const Quaternion& q) { root ? tr.SetLocalRotation(q) : tr.SetRotation(q); };
  const bool ownTurn = Same(now, turned_);
  if (!ownTurn && (now.x != 0 || now.z != 0)) {
    // Tilted by something else: the shortest turn.
    const float angle = Quaternion::Angle(now, facing_);
    set(angle <= step ? facing_ : Quaternion::Slerp(now, facing_, step / angle));
    return;
  }
  const float yaw = ownTurn ? turnedYaw_ : 2.0f * std::atan2(now.y, now.w) * kRadToDeg;
  const float left = std::remainder(facingYaw_ - yaw, 360.0f);
  if (std::fabs(left) <= step) {
    set(facing_);
    return;
  }
  const float turnedYaw = yaw + std::copysign(step, left);
  const Quaternion turned = Yaw(turnedYaw);
  turnedYaw_ = turnedYaw;
  turned_ = turned;
  set(turned);
}

void NavMeshAgent::Walk(const nav::Mesh& mesh, Transform& tr, Vector3 pos, float dt) {
  // The way to the corner from here: known when the last step left the agent here.
  float leg = legKnown_ ? leg_ : FlatDistance(pos, corner_);
  float dist = leg + tail_;
  const float stop = std::max(stoppingDistance, 0.0f);
  remaining_ = dist;
  if (isStopped || !(dt > 0) || !(speed > 0) || dist <= stop + kArriveEpsilon) return;

  float travel = std::min(speed * dt, dist - stop);
  if (dist - stop - travel <= kArriveEpsilon) travel = dist - stop;  // the last bit of the way
  const Vector3 heading = corner_;
  const std::size_t headingIndex = next_;
  Vector3 p = pos;
  for (bool first = true; travel > 0; first = false) {
    const Vector3 corner = corner_;
    if (!first) leg = FlatDistance(p, corner);
    if (leg > travel) {
      const float t = travel / leg;
      p = Vector3(p.x + (corner.x - p.x) * t, p.y, p.z + (corner.z - p.z) * t);
      break;
    }
    p = Vector3(corner.x, p.y, corner.z);
    travel -= leg;
    if (last_) break;
    Reach(next_ + 1);
    tail_ -= FlatDistance(corner, corner_);
  }
  if (last_) tail_ = 0;
  height_ = mesh.SurfaceHeight(p.x, p.z, height_, cell_);
  p.y = height_;
  if (tr.parent() == nullptr) {
    tr.SetLocalPosition(p);
    leftAt_ = p;
  } else {
    tr.SetPosition(p);
    leftAt_ = tr.position();  // as read back next step
  }
  moved_ = p - pos;  // the velocity is worked out when read
  movedDt_ = dt;
  if (updateRotation) Turn(tr, heading, headingIndex, pos, angularSpeed * dt);
  leg_ = FlatDistance(p, corner_);
  legKnown_ = leftAt_.x == p.x && leftAt_.z == p.z;  // (a zero's sign does not change a distance)
  remaining_ = leg_ + tail_;
}

// ---------------------------------------------------------------------------
// NavMesh

void NavMesh::MarkDirty() { state().dirty = true; }

void NavMesh::Rebuild() {
  auto& s = state();
  s.mesh->Clear();
  s.builtFrom.clear();
  Sync(false);
}

bool NavMesh::IsWalkable(Vector3 point) { return UpToDate().OnMesh(point); }

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit) {
  hit = NavMeshHit{};
  const nav::Mesh& mesh = UpToDate();
  nav::MeshPoint start;
  const bool finite = std::isfinite(to.x) && std::isfinite(to.y) && std::isfinite(to.z);
  if (!finite || !mesh.OnMesh(from, &start)) {
    hit.position = from;
    hit.hit = true;
    return true;
  }
  nav::RayHit ray;
  mesh.Raycast(start, to, ray);
  if (!ray.hit) {
    hit.position = to;
    hit.distance = FlatDistance(from, to);
    return false;
  }
  hit.position = ray.position;
  hit.normal = ray.normal;
  hit.distance = FlatDistance(from, ray.position);
  hit.hit = true;
  return true;
}

bool NavMesh::SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit) {
  hit = NavMeshHit{};
  if (!(maxDistance >= 0)) return false;
  nav::MeshPoint found;
  if (!UpToDate().Nearest(point, Vector3(maxDistance, maxDistance, maxDistance), found)) return false;
  const float d = Vector3::Distance(point, found.position);
  if (!(d <= maxDistance)) return false;
  hit.position = found.position;
  hit.normal = Vector3::up();
  hit.distance = d;
  hit.hit = true;
  return true;
}

void NavMesh::Step() {
  Sync(true);
  const float dt = Time::deltaTime();
  for (NavMeshAgent* agent : state().agents)
    if (Live(*agent)) agent->Advance(dt);
}

void NavMesh::Reset() {
  auto& s = state();
  s.agents.clear();
  s.sources.clear();
  s.obstacles.clear();
  s.builtFrom.clear();
  s.mesh = std::make_unique<nav::Mesh>();
  s.dirty = true;
}

Vector3 detail::KeepOnArea(const GameObject& object, Vector3 from, Vector3 to) {
  const NavMeshAgent* agent = object.GetComponent<NavMeshAgent>();
  if (agent == nullptr || !Live(*agent)) return to;
  const nav::Mesh& mesh = UpToDate();
  nav::MeshPoint start;
  if (!mesh.OnMesh(from, &start)) return to;
  return mesh.MoveAlong(start, to);
}

NavMeshPathStatus detail::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) {
  nav::Path path;
  corners.clear();
  if (!UpToDate().FindPath(from, to, path)) return NavMeshPathStatus::None;
  corners = std::move(path.corners);
  return path.partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

}  // namespace engine
