#pragma once
// Navigation: a tiled navigation mesh built by Recast from the scene's walkable
// boxes, carved by obstacles through Detour's tile cache, and agents walking the
// corners of Detour paths over it.
//
// The mesh (one for the scene, for one agent kind):
//   - built from every NavMeshSource's box (enabled, on an active object) with
//     its true rotation: every face whose slope is at most kAgentMaxSlope is
//     ground (a box tilted about x or z is a ramp or a stair), surfaces more
//     than kAgentHeight apart are separate levels, a step of up to kAgentClimb
//     is walked over; the walkable ground is shrunk by kAgentRadius from every
//     edge, so an agent's centre keeps that far from walls and drops;
//   - carved by every carving NavMeshObstacle that is enabled and has not
//     moved since the last navigation step (one that moves stops carving until
//     it rests a step): its box, grown by kAgentRadius on x-z, is cut from the
//     surfaces from kAgentHeight below it up to its top;
//   - tiled on a fixed world grid (kTileSize units, cells of kCellSize by
//     kCellHeight): the first sources make every tile they cover; a source that
//     appears, goes or moves rebuilds only the tiles it overlaps; an obstacle
//     is added to or removed from the tile cache, which rebuilds its tiles;
//   - brought up to date before any query or agent step that follows a change
//     (a component switched, added or removed; sources and obstacles that moved
//     are seen at the navigation step), in full: no time budgets, no threads;
//   - heights are those of the sources' surfaces under the mesh (the mesh's
//     own heights are rounded to its cells);
//   - a build that fails (a source too big for the tile grid, a tile the
//     library refuses) logs an error naming the sources and leaves the mesh
//     empty until the sources change: agents then read off the mesh.
//
// On the mesh: a point is on the mesh when a mesh point lies within
// kHorizontalReach of it on x-z and kVerticalReach in height. So is every
// point of a source's ground, wider than an agent, that no obstacle covers.
// Queries at points that are not finite or lie beyond a million units find
// nothing; search distances are clamped to the sources' bounds.
//
// Agents (step 6, FramePhase::Advance, scaled deltaTime):
//   - pathPending is true from SetDestination until the next navigation step,
//     which plans the path (from the agent's polygon to the mesh point nearest
//     the destination) and already moves the agent;
//   - a destination that cannot be reached gives a partial path to the nearest
//     reachable point (pathStatus Partial); an agent off the mesh gets none;
//   - they walk the path's corners on x-z at `speed` (reached at once:
//     acceleration is ignored), their height following the mesh, and stop
//     stoppingDistance short of the end; remainingDistance is measured on x-z
//     along the corners and reads 0 at the end;
//   - a path is planned again when the mesh changes under it (a tile of the
//     path is rebuilt, or the path is partial and anything changed) and when
//     something else moved the agent;
//   - with updateRotation they turn about y at angularSpeed towards the corner
//     they walk to;
//   - they pass through each other (no avoidance);
//   - an enabled agent keeps its object on the mesh when a rigid body moves it
//     (Physics.h): the body slides along the mesh's edges and takes its height;
//     a position set by code is taken as it is;
//   - switching an agent off drops its path; isOnNavMesh tells the position's
//     state also while it is off, so walkers can check first.
//
// Determinism: the same scene and calls give the same positions bit for bit.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"

namespace engine {

namespace nav {
// What an agent keeps of the mesh's answers (the mesh itself is in NavTiles.h).

class Mesh;

/// A point found on the mesh.
struct MeshPoint {
  Vector3 position;        ///< on the source surface under the mesh
  Vector3 mesh;            ///< the same point at the mesh's own (cell-rounded) height
  std::uint32_t poly = 0;  ///< the mesh polygon
};

/// Where a walker last asked for a height that depends there on nothing but
/// the height it came at: the next call in it needs no lookup.
struct SurfaceCell {
  float x0 = 0, z0 = 0, x1 = 0,
        z1 = 0;            ///< the square, from x0 to short of x1 (in cells when byIndex, else world units)
  bool byIndex = false;    ///< a whole cell, by its index
  std::uint32_t near = 0;  ///< the bits of the height asked at
  bool negativeX = false, negativeZ = false;  ///< the signs of x and z asked at (a zero's sign carries through)
  float height = 0;                           ///< the answer
  std::uint64_t version = 0;                  ///< the mesh's version it was read on (0: none)
};

}  // namespace nav

/// What a navigation query found.
struct NavMeshHit {
  Vector3 position;    ///< the point found (Raycast: where the line leaves the mesh)
  Vector3 normal;      ///< Raycast: the crossed edge's normal, pointing back onto the mesh; Sample: up
  float distance = 0;  ///< Raycast: on x-z from the start; Sample: 3D from the point
  bool hit = false;
};

/// How far an agent's path goes.
enum class NavMeshPathStatus : std::uint8_t {
  Complete,  ///< to the mesh point nearest the destination
  Partial,   ///< the destination cannot be reached: to the nearest reachable point
  None,      ///< no path (none asked, or the agent is off the mesh)
};

/// Marks its box as walkable ground: the faces of it that are not too steep.
class NavMeshSource final : public Component {
 public:
  ~NavMeshSource() override;

  Vector3 center;                   ///< local offset from the transform
  Vector3 size = Vector3(1, 0, 1);  ///< local units, scaled by the lossy scale: scale the object to size it

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(NavMeshSource, center, size)
};

/// A box that, when carving and at rest, cuts its footprint out of the mesh.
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
  float speed = 3.5f;             ///< world units per second of scaled time, on x-z
  float angularSpeed = 120.0f;    ///< degrees per second (updateRotation)
  float acceleration = 8.0f;      ///< ignored: agents reach their speed at once
  float stoppingDistance = 0.0f;  ///< world units short of the path's end
  bool updateRotation = true;     ///< turn the object towards where it walks
  bool isStopped = false;         ///< keeps the path but does not move

  // path
  /// Refused (false, with a warning) for an agent switched off or off the mesh.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return status_ != NavMeshPathStatus::None; }
  NavMeshPathStatus pathStatus() const { return status_; }
  /// On x-z along the path to its end, as of the last navigation step (straight to the destination while pending); 0
  /// without a path.
  float remainingDistance() const;
  void ResetPath();

  // state
  bool isOnNavMesh() const;
  /// Of the last navigation step.
  Vector3 velocity() const { return movedDt_ > 0 ? moved_ / movedDt_ : Vector3::zero(); }
  /// Puts the object at `position` and drops the path; false when that is off the mesh.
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
  void Plan(Vector3 from);
  void Walk(const nav::Mesh& mesh, Transform& tr, Vector3 pos, float dt);
  void Turn(Transform& tr, Vector3 heading, std::size_t corner, Vector3 pos, float step);
  void Reach(std::size_t corner);

  Vector3 destination_;
  Vector3 moved_;      ///< by the last navigation step...
  float movedDt_ = 0;  ///< ...in this time (0: it did not move)
  float remaining_ = 0;
  bool pathPending_ = false;
  NavMeshPathStatus status_ = NavMeshPathStatus::None;
  std::vector<Vector3> corners_;  ///< the path's corners after its start, the end last
  std::size_t next_ = 0;          ///< the corner walked to...
  Vector3 corner_;                ///< ...which is this
  bool last_ = false;             ///< it is the end
  float leg_ = 0;                 ///< on x-z from leftAt_ to corner_...
  bool legKnown_ = false;         ///< ...when this is set
  float tail_ = 0;                ///< on x-z from corners_[next_] to the end
  float height_ = 0;              ///< the surface height the agent walks at
  // turning
  Quaternion facing_;    ///< towards the corner facingCorner_
  float facingYaw_ = 0;  ///< degrees about y
  std::size_t facingCorner_ = 0;
  bool facingFound_ = false;
  Quaternion turned_;                 ///< the rotation its last turn step set...
  float turnedYaw_ = 0;               ///< ...and its yaw
  std::vector<std::uint32_t> polys_;  ///< the mesh polygons the path crosses
  std::uint64_t meshVersion_ = 0;     ///< the mesh's version the path was planned on
  Vector3 leftAt_;                    ///< where its last step left the object
  nav::SurfaceCell cell_;             ///< the surface cell it walks in
  // What SetDestination found under the agent, for the plan at the next step
  // when the agent and the mesh are as they were.
  nav::MeshPoint start_;
  Vector3 startAt_;
  std::uint64_t startVersion_ = 0;
};

class NavMesh {
 public:
  // the agent kind the mesh is built for
  static constexpr float kAgentRadius = 0.5f;     ///< walkable ground keeps this far from edges
  static constexpr float kAgentHeight = 2.0f;     ///< clearance a surface needs; obstacles carve this far below them
  static constexpr float kAgentClimb = 0.375f;    ///< the highest step walked over
  static constexpr float kAgentMaxSlope = 45.0f;  ///< degrees: steeper faces are not ground
  // the grid
  static constexpr float kCellSize = 0.25f;     ///< x-z size of a voxel
  static constexpr float kCellHeight = 0.125f;  ///< height of a voxel
  static constexpr float kTileSize = 16.0f;     ///< x-z size of a tile (64 cells), tiles aligned on world 0
  // on the mesh
  static constexpr float kHorizontalReach = 0.75f;  ///< x-z distance from the mesh that still counts as on it
  static constexpr float kVerticalReach = 2.0f;     ///< height above or below the mesh that still counts as on it

  /// The nearest point of the mesh within `maxDistance` (3D) of `point`, on any level.
  static bool SamplePosition(Vector3 point, float maxDistance, NavMeshHit& hit);
  /// Traces the line from `from` towards `to` on x-z over the level under
  /// `from`: true when it leaves the mesh first (hit: where, the edge's normal,
  /// the distance on x-z), false when it gets through (hit.position = `to`).
  /// A start off the mesh is a hit at the start.
  static bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit);
  /// Whether `point` is on the mesh (the reach above).
  static bool IsWalkable(Vector3 point);
  /// Builds the whole mesh again from the sources and obstacles now.
  static void Rebuild();

  /// The navigation step (the Advance hook): bring the mesh up to date, then move every agent.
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
/// enabled agent on it keeps it on the mesh.
Vector3 KeepOnArea(const GameObject& object, Vector3 from, Vector3 to);

/// The path an agent standing at `from` would walk to `to`: its corners, the
/// start first and the end last (empty for None). For benchmarks.
NavMeshPathStatus CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
}  // namespace detail

}  // namespace engine
