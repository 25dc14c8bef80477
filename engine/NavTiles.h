#pragma once
// The navigation mesh behind Nav.h: Recast tiles built from source boxes, a
// Detour tile cache carving obstacle boxes, and the queries on the mesh.
// Internal to the navigation; the rules are in Nav.h.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Nav.h"

namespace engine::nav {

/// A box in the world: centre, three unit axes and non-negative half sizes along them.
struct Box {
  Vector3 center;
  Vector3 axis[3];
  Vector3 half;
  bool operator==(const Box& o) const;
};

/// A walkable source as the mesh takes it.
struct Source {
  int id = 0;        ///< the component's instance id
  std::string name;  ///< its object's name, for the build's error
  Box box;
};

struct Path {
  std::vector<Vector3> corners;      ///< start first, end last
  std::vector<std::uint32_t> polys;  ///< the polygons it crosses, in order
  bool partial = false;
};

struct RayHit {
  Vector3 position;
  Vector3 normal;
  bool hit = false;
};

class Mesh {
 public:
  Mesh();
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  // build
  /// Takes the sources now live (in a fixed order) and rebuilds the tiles of
  /// those that appeared, went or changed. On a failure the mesh is left empty
  /// and `error` says which sources the failing tiles came from.
  bool SetSources(const std::vector<Source>& sources, std::string& error);
  /// Sets (has) or clears (!has) the carving box of obstacle `id`; unchanged boxes
  /// cost nothing. The tiles are rebuilt by Commit, or by the next SetSources.
  void SetObstacle(int id, bool has, const Box& box);
  /// Rebuilds every tile the obstacles set since the last commit touch.
  void Commit();
  /// Everything thrown away: the next SetSources builds every tile.
  void Clear();
  /// Changes whenever a tile was rebuilt; never 0, and no two meshes share one.
  std::uint64_t version() const { return version_; }

  // queries (all false / empty on an empty mesh or a point not finite)
  /// The mesh point nearest `p` (3D) among the polygons within `half` of it.
  bool Nearest(Vector3 p, Vector3 half, MeshPoint& out) const;
  /// A mesh point within the reach of Nav.h.
  bool OnMesh(Vector3 p, MeshPoint* out = nullptr) const;
  /// A path from the polygon under `from` (within reach) to the mesh point nearest `to`.
  /// `start`, when given, is what OnMesh(from) found on this version of the mesh.
  bool FindPath(Vector3 from, Vector3 to, Path& out, const MeshPoint* start = nullptr) const;
  /// Whether the path search gives the polygons the library's own search gives
  /// from the mesh point under `from` to the one nearest `to` (false also when
  /// either point is not found). For tests.
  bool SearchesAgree(Vector3 from, Vector3 to) const;
  /// Whether every polygon is still in the mesh.
  bool Valid(const std::vector<std::uint32_t>& polys) const;
  /// The straight line from `from` (on the mesh) towards `to` on its level.
  bool Raycast(const MeshPoint& from, Vector3 to, RayHit& out) const;
  /// Slides from `from` (on the mesh) towards `to` along the mesh, at the mesh's height.
  Vector3 MoveAlong(const MeshPoint& from, Vector3 to) const;
  /// The height of the highest source surface over (x, z) within a step of `near`; `near` if none.
  float SurfaceHeight(float x, float z, float near) const;
  /// The same, answered from `cell` when it still holds (x, z) and `near`, and kept there when it can.
  float SurfaceHeight(float x, float z, float near, SurfaceCell& cell) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::uint64_t version_ = 0;
  bool pending_ = false;  ///< obstacles set since the last commit
};

}  // namespace engine::nav
