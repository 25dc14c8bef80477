#pragma once
// Navigation: agents walking straight lines over a walkable area, obstacles
// that carve it, and the queries the game makes of it.
//
// The walkable area: the top faces of every NavMeshSource's box (enabled, on
// an active object), on x-z, minus the boxes of carving NavMeshObstacles.
// There is one area for the scene, built from whatever sources exist (one
// floor is loaded at a time), so a floor needs no builder object of its own.
// It is rebuilt at the start of every navigation step (it is only a list of
// rectangles, so this is cheap and picks up sources and obstacles that moved),
// at once when a source or obstacle appears, goes or is switched, and on
// NavMesh::Rebuild(). Boxes are taken as world axis-aligned bounds: exact for
// rotations by multiples of 90 degrees.
//
// Levels: a point is on the area when a source's surface lies within
// kVerticalReach of its height and covers it on x-z, and no obstacle carving
// that surface covers it. An obstacle carves the surfaces from kAgentHeight
// below its box up to its top. Source boundaries are walkable, obstacle
// boundaries too (an agent stopped by an obstacle stands on its edge).
//
// Agents (step 6, FramePhase::Advance, scaled deltaTime):
//   - move in a straight line towards the destination at `speed` (instant
//     speed: acceleration is ignored), keeping their height, and stop at
//     stoppingDistance from the path's end;
//   - the path is that straight line cut where it first leaves the area; an
//     agent blocked there has arrived as far as it can (remainingDistance 0);
//     there is no routing around obstacles, and agents pass through each other;
//   - pathPending is true from SetDestination until the next navigation step,
//     which computes the path and already moves the agent;
//   - an agent whose position is off the area (warped or placed there) reports
//     isOnNavMesh false and does not move; isOnNavMesh tells the position's
//     state also while the agent is switched off, so walkers can check first;
//   - an enabled agent keeps its object on the area when a rigid body moves
//     it (Physics.h); a position set by code is taken as it is;
//   - switching an agent off drops its path.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {

/// What a navigation query found.
struct NavMeshHit {
  Vector3 position;    ///< the point found (Raycast: where the line leaves the area)
  Vector3 normal;      ///< Raycast: the crossed edge's normal, pointing back onto the area; Sample: up
  float distance = 0;  ///< world units from the query's start
  bool hit = false;
};

/// Marks its box's top face as walkable ground.
class NavMeshSource final : public Component {
 public:
  ~NavMeshSource() override;

  Vector3 center;                     ///< local offset from the transform
  Vector3 size = Vector3(1, 0, 1);    ///< local units, scaled by the lossy scale: scale the object to size it

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(NavMeshSource, center, size)
};

/// A box that, when carving, cuts its footprint out of the walkable area.
class NavMeshObstacle final : public Component {
 public:
  ~NavMeshObstacle() override;

  Vector3 center;                 ///< local offset from the transform
  Vector3 size = Vector3::one();  ///< local units, scaled by the lossy scale
  bool carving = false;           ///< a non-carving obstacle has no effect (agents do not avoid each other either)

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(NavMeshObstacle, center, size, carving)
};

class NavMeshAgent final : public Component {
 public:
  ~NavMeshAgent() override;

  // settings
  float speed = 3.5f;              ///< world units per second of scaled time
  float angularSpeed = 120.0f;     ///< degrees per second (updateRotation)
  float acceleration = 8.0f;       ///< ignored: agents reach their speed at once
  float stoppingDistance = 0.0f;   ///< world units short of the path's end
  bool updateRotation = true;      ///< turn the object towards where it walks
  bool isStopped = false;          ///< keeps the path but does not move

  // path
  /// Refused (false, with a warning) for an agent switched off or off the area.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  /// On x-z to the path's end, as of the last navigation step (to the destination while pending); 0 without a path.
  float remainingDistance() const;
  void ResetPath();

  // state
  bool isOnNavMesh() const;
  Vector3 velocity() const { return velocity_; }  ///< of the last navigation step
  /// Puts the object at `position` and drops the path; false when that is off the area.
  bool Warp(Vector3 position);
  /// NavMesh::Raycast from the agent's position.
  bool Raycast(Vector3 target, NavMeshHit& hit) const;

  // hooks
  void OnCreated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(NavMeshAgent, speed, angularSpeed, acceleration, stoppingDistance, updateRotation)

 private:
  friend class NavMesh;
  void Advance(float dt);

  Vector3 destination_;
  Vector3 velocity_;
  float remaining_ = 0;
  bool pathPending_ = false;
  bool hasPath_ = false;
  // The path's end, kept while the agent only moves along it over an unchanged area.
  Vector3 pathEnd_;
  Vector3 pathFrom_;              ///< where the agent stood after its last step
  std::uint64_t pathVersion_ = 0; ///< the area's version the end was found on
  bool pathCached_ = false;
};

class NavMesh {
 public:
  static constexpr float kVerticalReach = 2.0f;  ///< how far above or below a surface a point still stands on it
  static constexpr float kAgentHeight = 2.0f;    ///< an obstacle carves surfaces this far below its box

  /// The nearest point of the area within `maxDistance` (3D) of `point`.
  static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
  /// Traces the straight line from `from` towards `to` over the area at `from`'s
  /// height: true when it leaves the area first (hit: where), false when it gets
  /// through (hit.position = `to`). A start off the area is a hit at the start.
  static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit);
  /// Whether `point` stands on the area.
  static bool IsWalkable(Vector3 point);
  /// Collects the sources and obstacles now.
  static void Rebuild();

  /// The navigation step (the Advance hook): rebuild, then move every agent.
  static void Step();
  /// Drops everything (the Reset hook).
  static void Reset();

 private:
  friend class NavMeshAgent;
  friend class NavMeshSource;
  friend class NavMeshObstacle;
  static void MarkDirty();
};

namespace detail {
/// Physics: where a body moving `object` from `from` to `to` ends up, when an
/// enabled agent on it keeps it on the walkable area.
Vector3 KeepOnArea(const GameObject& object, Vector3 from, Vector3 to);
}  // namespace detail

}  // namespace engine
