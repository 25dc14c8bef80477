#pragma once
// The navigation mesh's grid and the shapes it is built from: a source box's
// ground face, and the pieces an obstacle box is carved in. Internal to NavTiles.

#include <cmath>
#include <vector>

#include "engine/Math.h"
#include "engine/Nav.h"
#include "engine/NavTiles.h"

namespace engine::nav {

// The grid in voxels; the world sizes in Nav.h are these times the cell size.
inline constexpr float kCs = NavMesh::kCellSize;
inline constexpr float kCh = NavMesh::kCellHeight;
inline constexpr int kTileCells = 64;
inline constexpr float kTileWidth = kTileCells * kCs;
inline constexpr int kRadiusVx = 2;
inline constexpr int kHeightVx = 16;
inline constexpr int kClimbVx = 3;
inline constexpr int kBorderVx = kRadiusVx + 3;  ///< cells read around a tile so its edges match its neighbours'
static_assert(kTileWidth == NavMesh::kTileSize);
static_assert(kRadiusVx * kCs == NavMesh::kAgentRadius);
static_assert(kHeightVx * kCh == NavMesh::kAgentHeight);
static_assert(kClimbVx * kCh == NavMesh::kAgentClimb);

inline constexpr float kMaxCoordinate =
    1.0e6f;  ///< queries farther out find nothing (and cannot overflow the tile grid)

inline bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool InRange(Vector3 v) {
  return Finite(v) && std::fabs(v.x) <= kMaxCoordinate && std::fabs(v.y) <= kMaxCoordinate &&
         std::fabs(v.z) <= kMaxCoordinate;
}
inline int CellOf(float world) { return static_cast<int>(std::floor(world / kTileWidth)); }

/// A source's ground face as the height lookup reads it: four edge lines on x-z
/// (inside when every one is at least 0) and the face's height as a plane.
struct Ground {
  float edge[4][3] = {};  ///< a x + b z + c
  float h0 = 0, hx = 0, hz = 0;

  bool Covers(float x, float z) const {
    for (const auto& e : edge)
      if (e[0] * x + e[1] * z + e[2] < -1e-6f) return false;
    return true;
  }
  float HeightAt(float x, float z) const { return h0 + hx * x + hz * z; }
};

/// A source box with what the build and the height lookup need of it.
struct Shape {
  Source source;
  Vector3 corners[8];  ///< bit 0, 1, 2 of the index: the sign along axis 0, 1, 2
  Vector3 min, max;
  int cellX0 = 0, cellZ0 = 0, cellX1 = -1, cellZ1 = -1;  ///< the tile cells it reaches (with their borders)
  bool hasTop = false;                                   ///< a face not too steep to stand on
  int topAxis = 0, topSign = 0;
  Vector3 top[4];  ///< that face, as a loop
  Vector3 topNormal;
  Ground ground;  ///< of that face
};

/// The shape of a source box, its ground face found.
Shape ShapeOf(const Source& source);

/// One box the tile cache carves: an obstacle cut in pieces that each reach few tiles.
struct Piece {
  bool oriented = false;
  float a[3] = {};                             ///< box: min; oriented: centre
  float b[3] = {};                             ///< box: max; oriented: half sizes
  float yaw = 0;                               ///< oriented: radians about y, as the tile cache takes it
  float boundsMin[3] = {}, boundsMax[3] = {};  ///< the tile cache's own bounds of it
};

/// The pieces that carve `box`: grown by the agent's radius on x-z and reaching an
/// agent's height below it. An upright box keeps its turn about y; a tilted one
/// carves its world bounds.
std::vector<Piece> PiecesOf(const Box& box);

}  // namespace engine::nav
