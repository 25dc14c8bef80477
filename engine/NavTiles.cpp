#include "engine/NavTiles.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <unordered_map>
#include <utility>

#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/NavSearch.h"
#include "engine/NavShapes.h"

namespace engine::nav {
namespace {

constexpr int kMaxTiles = 2048;  ///< tiles of the mesh (a tile cell holds one per level)
constexpr int kMaxPolysPerTile = 1024;
constexpr int kMaxObstaclePieces = 4096;
constexpr int kMaxLayers = 32;   ///< levels in one tile cell
constexpr int kMaxNodes = 4096;  ///< the path search's node pool
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxVisited = 16;             ///< a body's slide crosses no more polygons in one fixed step
constexpr int kMaxBatchTiles = 64;          ///< the tile cache rebuilds at most this many tiles per batch...
constexpr int kMaxBatchRequests = 64;       ///< ...and takes at most this many obstacle requests
constexpr float kMaxSimplification = 1.3f;  ///< voxels a simplified mesh edge may stray from the cells
constexpr float kFirstReach = 0.5f;      ///< the box a nearest-point search tries first (agents stand well within it)
constexpr float kFirstAccepted = 0.45f;  ///< a point this near ends the search in it (short of its side, for rounding)
constexpr unsigned short kWalkFlag = 1;

/// Heights are looked up on a finer grid than the tiles', so most of its cells lie under one level surface.
constexpr float kSurfaceCell = 2.0f;
int SurfaceCellOf(float world) { return static_cast<int>(std::floor(world / kSurfaceCell)); }

/// The tile cache keeps its layers as they are.
struct CopyCompressor final : dtTileCacheCompressor {
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override {
    if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(compressed, buffer, static_cast<std::size_t>(bufferSize));
    *compressedSize = bufferSize;
    return DT_SUCCESS;
  }
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override {
    if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    std::memcpy(buffer, compressed, static_cast<std::size_t>(compressedSize));
    *bufferSize = compressedSize;
    return DT_SUCCESS;
  }
};

/// Every polygon the tile cache makes is ground (the default query filter takes
/// flag 1), and each tile gets a bounding-volume tree, so point queries do not
/// test all its polygons.
struct GroundFlags final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* areas, unsigned short* flags) override {
    for (int i = 0; i < params->polyCount; ++i) flags[i] = areas[i] != DT_TILECACHE_NULL_AREA ? kWalkFlag : 0;
    params->buildBvTree = true;
  }
};

/// Keeps Recast's error messages for the build's log line.
class BuildContext final : public rcContext {
 public:
  BuildContext() : rcContext(true) { enableTimer(false); }
  std::string errors;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category != RC_LOG_ERROR) return;
    if (!errors.empty()) errors += "; ";
    errors.append(msg, static_cast<std::size_t>(std::max(len, 0)));
  }
};

struct Obstacle {
  Box box;
  std::vector<dtObstacleRef> pieces;  ///< in the tile cache
  float boundsMin[3] = {}, boundsMax[3] = {};
  bool placed = false;  ///< its pieces are in the tile cache
};

std::string NameList(const std::vector<const Shape*>& shapes) {
  std::string names;
  int shown = 0;
  for (const Shape* s : shapes) {
    if (shown == 8) {
      names += " and " + std::to_string(shapes.size() - 8) + " more";
      break;
    }
    names += (shown++ == 0 ? "\"" : ", \"") + s->source.name + "\"";
  }
  return names;
}

/// The polygon whose closest point is nearest (3D) the query point; with a reach,
/// only points within it on x-z and in height count.
class NearestQuery final : public dtPolyQuery {
 public:
  NearestQuery(const dtNavMeshQuery& query, const float* point, const float* reach)
      : query_(query), point_(point), reach_(reach) {}

  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      bool over = false;
      if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, &over))) continue;
      const float dx = closest[0] - point_[0], dy = closest[1] - point_[1], dz = closest[2] - point_[2];
      if (reach_ != nullptr && (dx * dx + dz * dz > reach_[0] * reach_[0] || std::fabs(dy) > reach_[1])) continue;
      const float d = dx * dx + dy * dy + dz * dz;
      if (ref != 0 && d >= best) continue;
      best = d;
      ref = refs[i];
      std::copy(closest, closest + 3, position);
    }
  }

  void Restart() {
    ref = 0;
    best = FLT_MAX;
  }

  dtPolyRef ref = 0;
  float position[3] = {};
  float best = FLT_MAX;  ///< squared distance of `position`

 private:
  const dtNavMeshQuery& query_;
  const float* point_;
  const float* reach_;
};

/// Versions are never reused, not even by a new mesh: what was read on an old one never passes for current.
std::uint64_t NextVersion() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

struct Mesh::Impl {
  CopyCompressor compressor;
  dtTileCacheAlloc alloc;
  GroundFlags flags;
  dtQueryFilter filter;
  dtNavMesh* nav = nullptr;
  dtTileCache* cache = nullptr;
  dtNavMeshQuery* query = nullptr;

  std::vector<Shape> shapes;     ///< the sources as built, in their given order
  bool complete = false;         ///< every tile of `shapes` is made (false: empty, after a failure or a clear)
  Vector3 boundsMin, boundsMax;  ///< of every source, for clamping queries
  std::map<int, Obstacle> obstacles;

  // The sources with ground over each surface cell, for heights: a dense grid over
  // their bounds, or (sources spread far apart) a map.
  static constexpr int kMaxDenseCells = 1 << 16;
  struct Cell {
    std::vector<int> sources;
    bool flat = false;  ///< one level source covering the whole cell, at `height`
    float height = 0;
  };
  int gridX0 = 0, gridZ0 = 0, gridW = 0, gridH = 0;
  std::vector<Cell> dense;
  std::vector<float>
      denseFlat;  ///< each dense cell's `height` when flat, else not a number (a small array stays cached)
  /// Where in each dense cell the height depends on the height asked at alone
  /// (and the signs of x and z): kLevelCell all of it (no source, one flat one,
  /// or sources that each either are level and cover it or miss it, by more
  /// than their edges' rounding), kLevelInside the cell shrunk by kLevelInset
  /// (the same, with an edge on the cell's side), kLevelNone nowhere.
  static constexpr unsigned char kLevelNone = 0, kLevelCell = 1, kLevelInside = 2;
  static constexpr float kLevelInset = 0.0625f;
  std::vector<unsigned char> denseLevel;
  std::vector<Ground> grounds;  ///< of `shapes`, side by side for the lookup
  std::unordered_map<std::uint64_t, Cell> sparse;

  const Cell* CellAt(int x, int z) const {
    if (gridW > 0) {
      x -= gridX0, z -= gridZ0;
      if (x < 0 || z < 0 || x >= gridW || z >= gridH) return nullptr;
      return &dense[static_cast<std::size_t>(z) * static_cast<std::size_t>(gridW) + static_cast<std::size_t>(x)];
    }
    const auto it = sparse.find(CellKey(x, z));
    return it == sparse.end() ? nullptr : &it->second;
  }

  // The current batch of obstacle requests.
  std::vector<dtCompressedTileRef> batchTiles;
  int batchRequests = 0;

  mutable std::vector<dtPolyRef> pathScratch = std::vector<dtPolyRef>(kMaxPathPolys);
  mutable std::vector<float> cornerScratch = std::vector<float>(3 * kMaxPathPolys);
  mutable PathSearch search;

  /// The polygons of a path from `from` to `to` (n of them; false when none): by
  /// our search where it takes the mesh (`ours`), else by the library's.
  bool FindPolys(std::uint64_t version, dtPolyRef from, dtPolyRef to, const float* a, const float* b, dtPolyRef* polys,
                 int& n, bool& ours) const {
    n = 0;
    ours = search.Find(version, *nav, filter, from, to, a, b, polys, kMaxPathPolys, n);
    if (!ours && dtStatusFailed(query->findPath(from, to, a, b, &filter, polys, &n, kMaxPathPolys))) return false;
    return n > 0;
  }

  Impl() { Init(); }
  ~Impl() { Free(); }

  void Init() {
    nav = dtAllocNavMesh();
    dtNavMeshParams np{};
    np.tileWidth = np.tileHeight = kTileWidth;
    np.maxTiles = kMaxTiles;
    np.maxPolys = kMaxPolysPerTile;
    cache = dtAllocTileCache();
    dtTileCacheParams tp{};
    tp.cs = kCs;
    tp.ch = kCh;
    tp.width = tp.height = kTileCells;
    tp.walkableHeight = NavMesh::kAgentHeight;
    tp.walkableRadius = NavMesh::kAgentRadius;
    tp.walkableClimb = NavMesh::kAgentClimb;
    tp.maxSimplificationError = kMaxSimplification;
    tp.maxTiles = kMaxTiles;
    tp.maxObstacles = kMaxObstaclePieces;
    query = dtAllocNavMeshQuery();
    if (nav == nullptr || cache == nullptr || query == nullptr || dtStatusFailed(nav->init(&np)) ||
        dtStatusFailed(cache->init(&tp, &alloc, &compressor, &flags)) || dtStatusFailed(query->init(nav, kMaxNodes))) {
      Log::Error("NavMesh: the navigation library could not be set up");
      Free();
    }
  }

  void Free() {
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(nav);
    query = nullptr;
    cache = nullptr;
    nav = nullptr;
  }

  bool Ready() const { return nav != nullptr; }

  /// Drops every tile and obstacle piece (the obstacles' boxes are kept).
  void Empty() {
    Free();
    Init();
    complete = false;
    for (auto& [id, o] : obstacles) o.pieces.clear(), o.placed = false;
    batchTiles.clear();
    batchRequests = 0;
  }

  static std::uint64_t CellKey(int x, int z) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(z);
  }

  /// Indexes the surfaces of `shapes` (none after a failure: the mesh is empty).
  void IndexSurfaces(bool built) {
    dense.clear();
    denseFlat.clear();
    denseLevel.clear();
    sparse.clear();
    grounds.clear();
    gridW = gridH = 0;
    if (!built || shapes.empty()) return;
    for (const Shape& s : shapes) grounds.push_back(s.ground);
    boundsMin = shapes[0].min, boundsMax = shapes[0].max;
    for (const Shape& s : shapes)
      boundsMin = Vector3::Min(boundsMin, s.min), boundsMax = Vector3::Max(boundsMax, s.max);
    const int x0 = SurfaceCellOf(boundsMin.x), z0 = SurfaceCellOf(boundsMin.z);
    const long long w = SurfaceCellOf(boundsMax.x) - x0 + 1, h = SurfaceCellOf(boundsMax.z) - z0 + 1;
    if (w * h <= kMaxDenseCells) {
      gridX0 = x0, gridZ0 = z0, gridW = static_cast<int>(w), gridH = static_cast<int>(h);
      dense.assign(static_cast<std::size_t>(w * h), {});
    }
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const Shape& s = shapes[i];
      if (!s.hasTop) continue;
      for (int z = SurfaceCellOf(s.min.z); z <= SurfaceCellOf(s.max.z); ++z) {
        for (int x = SurfaceCellOf(s.min.x); x <= SurfaceCellOf(s.max.x); ++x) {
          if (gridW > 0) {
            dense[static_cast<std::size_t>(z - gridZ0) * static_cast<std::size_t>(gridW) +
                  static_cast<std::size_t>(x - gridX0)]
                .sources.push_back(static_cast<int>(i));
          } else {
            sparse[CellKey(x, z)].sources.push_back(static_cast<int>(i));
          }
        }
      }
    }
    auto mark = [this](int x, int z, Cell& cell) {
      if (cell.sources.size() != 1) return;
      const Shape& s = shapes[static_cast<std::size_t>(cell.sources[0])];
      const float x0 = static_cast<float>(x) * kSurfaceCell, z0 = static_cast<float>(z) * kSurfaceCell;
      const float x1 = x0 + kSurfaceCell, z1 = z0 + kSurfaceCell;
      const Ground& g = s.ground;
      cell.flat =
          g.hx == 0 && g.hz == 0 && g.Covers(x0, z0) && g.Covers(x1, z0) && g.Covers(x0, z1) && g.Covers(x1, z1);
      cell.height = g.h0;
    };
    if (gridW > 0) {
      denseFlat.assign(dense.size(), std::numeric_limits<float>::quiet_NaN());
      denseLevel.assign(dense.size(), 0);
      for (int z = 0; z < gridH; ++z) {
        for (int x = 0; x < gridW; ++x) {
          const std::size_t i =
              static_cast<std::size_t>(z) * static_cast<std::size_t>(gridW) + static_cast<std::size_t>(x);
          mark(gridX0 + x, gridZ0 + z, dense[i]);
          if (dense[i].flat) denseFlat[i] = dense[i].height;
          denseLevel[i] = dense[i].flat || Level(gridX0 + x, gridZ0 + z, dense[i], 0) ? kLevelCell
                          : Level(gridX0 + x, gridZ0 + z, dense[i], kLevelInset)      ? kLevelInside
                                                                                      : kLevelNone;
        }
      }
    } else {
      for (auto& [key, cell] : sparse)
        mark(static_cast<int>(static_cast<std::uint32_t>(key >> 32)), static_cast<int>(static_cast<std::uint32_t>(key)),
             cell);
    }
  }

  /// Whether every source of the cell, shrunk by `inset`, is level and covers
  /// all of it or misses all of it, so that whether it covers a point of it does
  /// not depend on the rounding of its edge lines.
  bool Level(int x, int z, const Cell& cell, float inset) const {
    const float x0 = static_cast<float>(x) * kSurfaceCell + inset, z0 = static_cast<float>(z) * kSurfaceCell + inset;
    const float x1 = x0 + kSurfaceCell - 2 * inset, z1 = z0 + kSurfaceCell - 2 * inset;
    const float ax = std::max(std::fabs(x0), std::fabs(x1)), az = std::max(std::fabs(z0), std::fabs(z1));
    for (int i : cell.sources) {
      const Ground& g = grounds[static_cast<std::size_t>(i)];
      bool covers = true, misses = false;
      for (const auto& e : g.edge) {
        const float margin = 1e-4f * (std::fabs(e[0]) * ax + std::fabs(e[1]) * az + std::fabs(e[2])) + 1e-5f;
        bool inside = true, outside = true;
        for (const float cx : {x0, x1}) {
          for (const float cz : {z0, z1}) {
            const float v = e[0] * cx + e[1] * cz + e[2];
            inside = inside && v >= margin;
            outside = outside && v <= -margin;
          }
        }
        covers = covers && inside;
        misses = misses || outside;
      }
      if (misses) continue;
      if (!covers || g.hx != 0 || g.hz != 0) return false;
    }
    return true;
  }

  // --- tiles

  void RemoveCell(int tx, int ty) {
    const dtMeshTile* tiles[kMaxLayers];
    const int n = nav->getTilesAt(tx, ty, tiles, kMaxLayers);
    std::vector<dtTileRef> refs;
    for (int i = 0; i < n; ++i) refs.push_back(nav->getTileRef(tiles[i]));
    for (dtTileRef ref : refs) nav->removeTile(ref, nullptr, nullptr);
    dtCompressedTileRef compressed[kMaxLayers];
    const int m = cache->getTilesAt(tx, ty, compressed, kMaxLayers);
    for (int i = 0; i < m; ++i) cache->removeTile(compressed[i], nullptr, nullptr);
  }

  /// Rasterises the sources over cell (tx, ty) and adds its levels to the tile cache.
  bool BuildCell(int tx, int ty, std::vector<dtCompressedTileRef>& made, std::vector<const Shape*>& used,
                 std::string& why) {
    used.clear();
    for (const Shape& s : shapes)
      if (s.cellX0 <= tx && tx <= s.cellX1 && s.cellZ0 <= ty && ty <= s.cellZ1) used.push_back(&s);
    if (used.empty()) return true;
    const int size = kTileCells + 2 * kBorderVx;
    float bmin[3] = {static_cast<float>(tx) * kTileWidth - kBorderVx * kCs, used[0]->min.y,
                     static_cast<float>(ty) * kTileWidth - kBorderVx * kCs};
    float bmax[3] = {bmin[0] + size * kCs, used[0]->max.y, bmin[2] + size * kCs};
    for (const Shape* s : used) bmin[1] = std::min(bmin[1], s->min.y), bmax[1] = std::max(bmax[1], s->max.y);
    bmin[1] -= kCh;
    bmax[1] += kHeightVx * kCh;

    BuildContext ctx;
    rcHeightfield* hf = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    bool ok = hf != nullptr && chf != nullptr && layers != nullptr &&
              rcCreateHeightfield(&ctx, *hf, size, size, bmin, bmax, kCs, kCh);
    for (std::size_t i = 0; ok && i < used.size(); ++i) ok = Rasterize(ctx, *used[i], *hf);
    if (ok) {
      rcFilterLowHangingWalkableObstacles(&ctx, kClimbVx, *hf);
      rcFilterWalkableLowHeightSpans(&ctx, kHeightVx, *hf);
      ok = rcBuildCompactHeightfield(&ctx, kHeightVx, kClimbVx, *hf, *chf) &&
           rcErodeWalkableArea(&ctx, kRadiusVx, *chf) &&
           rcBuildHeightfieldLayers(&ctx, *chf, kBorderVx, kHeightVx, *layers);
    }
    if (ok && layers->nlayers > kMaxLayers) {
      ok = false;
      ctx.errors = "more than " + std::to_string(kMaxLayers) + " levels in one tile";
    }
    for (int i = 0; ok && i < layers->nlayers; ++i) {
      const rcHeightfieldLayer& layer = layers->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = ty;
      header.tlayer = i;
      std::copy(layer.bmin, layer.bmin + 3, header.bmin);
      std::copy(layer.bmax, layer.bmax + 3, header.bmax);
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int dataSize = 0;
      dtCompressedTileRef ref = 0;
      if (dtStatusFailed(
              dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons, &data, &dataSize))) {
        ok = false;
        ctx.errors = "a level could not be stored";
      } else if (dtStatusFailed(cache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, &ref))) {
        dtFree(data);
        ok = false;
        ctx.errors = "more than " + std::to_string(kMaxTiles) + " tiles";
      } else {
        made.push_back(ref);
      }
    }
    rcFreeHeightfieldLayerSet(layers);
    rcFreeCompactHeightfield(chf);
    rcFreeHeightField(hf);
    if (!ok) why = ctx.errors.empty() ? "the library refused the tile" : ctx.errors;
    return ok;
  }

  static bool Rasterize(rcContext& ctx, const Shape& s, rcHeightfield& hf) {
    const Box& b = s.source.box;
    const float halves[3] = {b.half.x, b.half.y, b.half.z};
    for (int k = 0; k < 3; ++k) {
      const int i = (k + 1) % 3, j = (k + 2) % 3;
      if (halves[i] == 0 || halves[j] == 0) continue;  // a face with no area
      for (int sign = -1; sign <= 1; sign += 2) {
        const bool ground = s.hasTop && s.topAxis == k && s.topSign == sign;
        const unsigned char area = ground ? RC_WALKABLE_AREA : RC_NULL_AREA;
        const int bitK = (sign > 0) << k;
        const int loop[4] = {0, 1 << i, (1 << i) | (1 << j), 1 << j};
        float v[4][3];
        for (int c = 0; c < 4; ++c) {
          const Vector3& p = s.corners[bitK | loop[c]];
          v[c][0] = p.x, v[c][1] = p.y, v[c][2] = p.z;
        }
        if (!rcRasterizeTriangle(&ctx, v[0], v[1], v[2], area, hf, kClimbVx) ||
            !rcRasterizeTriangle(&ctx, v[0], v[2], v[3], area, hf, kClimbVx))
          return false;
      }
    }
    return true;
  }

  // --- obstacles

  /// Makes room in the current batch for a request touching `tiles`.
  void Room(const dtCompressedTileRef* tiles, int n) {
    int fresh = 0;
    for (int i = 0; i < n; ++i)
      if (std::find(batchTiles.begin(), batchTiles.end(), tiles[i]) == batchTiles.end()) ++fresh;
    if (static_cast<int>(batchTiles.size()) + fresh > kMaxBatchTiles || batchRequests + 1 > kMaxBatchRequests) Flush();
    for (int i = 0; i < n; ++i)
      if (std::find(batchTiles.begin(), batchTiles.end(), tiles[i]) == batchTiles.end()) batchTiles.push_back(tiles[i]);
    ++batchRequests;
  }

  /// Runs the tile cache until every request is in and every touched tile rebuilt.
  void Flush() {
    bool upToDate = batchRequests == 0;
    while (!upToDate) {
      const dtStatus status = cache->update(0, nav, &upToDate);
      // A tile replaced since the request reads as an invalid one: nothing to rebuild.
      if (dtStatusFailed(status) && !dtStatusDetail(status, DT_INVALID_PARAM))
        Log::Error("NavMesh: a tile could not be rebuilt for its obstacles");
    }
    batchTiles.clear();
    batchRequests = 0;
  }

  void Unplace(Obstacle& o) {
    for (dtObstacleRef ref : o.pieces) {
      const dtTileCacheObstacle* ob = cache->getObstacleByRef(ref);
      if (ob == nullptr) continue;
      Room(ob->touched, ob->ntouched);
      cache->removeObstacle(ref);
    }
    o.pieces.clear();
    o.placed = false;
  }

  void Place(Obstacle& o) {
    o.pieces.clear();
    o.placed = true;
    if (!InRange(o.box.center) || !InRange(o.box.center + o.box.half)) return;  // carves nothing
    bool first = true;
    for (const Piece& p : PiecesOf(o.box)) {
      dtCompressedTileRef touched[DT_MAX_TOUCHED_TILES];
      int n = 0;
      cache->queryTiles(p.boundsMin, p.boundsMax, touched, &n, DT_MAX_TOUCHED_TILES);
      Room(touched, n);
      dtObstacleRef ref = 0;
      const dtStatus status =
          p.oriented ? cache->addBoxObstacle(p.a, p.b, p.yaw, &ref) : cache->addBoxObstacle(p.a, p.b, &ref);
      if (dtStatusFailed(status)) {
        --batchRequests;
        Log::Error("NavMesh: more than " + std::to_string(kMaxObstaclePieces) +
                   " obstacle pieces: an obstacle does not carve");
        continue;
      }
      o.pieces.push_back(ref);
      for (int k = 0; k < 3; ++k) {
        o.boundsMin[k] = first ? p.boundsMin[k] : std::min(o.boundsMin[k], p.boundsMin[k]);
        o.boundsMax[k] = first ? p.boundsMax[k] : std::max(o.boundsMax[k], p.boundsMax[k]);
      }
      first = false;
    }
  }

  bool Reaches(const Obstacle& o, int tx, int ty) const {
    if (o.pieces.empty()) return false;
    return CellOf(o.boundsMin[0]) <= tx && tx <= CellOf(o.boundsMax[0]) && CellOf(o.boundsMin[2]) <= ty &&
           ty <= CellOf(o.boundsMax[2]);
  }

  // --- queries

  /// Clamps a query box to the mesh; false when it misses the mesh.
  bool Clamp(Vector3 p, Vector3 half, float (&center)[3], float (&extents)[3]) const {
    if (!complete || shapes.empty() || !InRange(p) || !Finite(half)) return false;
    const float lo[3] = {boundsMin.x - 1, boundsMin.y - 1, boundsMin.z - 1};
    const float hi[3] = {boundsMax.x + 1, boundsMax.y + 1, boundsMax.z + 1};
    const float pc[3] = {p.x, p.y, p.z}, hc[3] = {half.x, half.y, half.z};
    for (int k = 0; k < 3; ++k) {
      const float a = std::max(pc[k] - hc[k], lo[k]), b = std::min(pc[k] + hc[k], hi[k]);
      if (a > b) return false;
      center[k] = (a + b) * 0.5f;
      extents[k] = (b - a) * 0.5f;
    }
    return true;
  }

  /// Runs `nearest` over the polygons in the box of `half` round `p`. A box of
  /// kFirstReach is searched first: when it holds a point nearer than its side,
  /// no polygon outside it can be nearer, and the larger box finds the same
  /// polygon (ties included: the smaller box visits its polygons in the same
  /// order), so the wide search is only made for points off the mesh.
  bool Search(Vector3 p, Vector3 half, NearestQuery& nearest) const {
    float center[3], extents[3];
    if (half.x > kFirstReach && half.y > kFirstReach && half.z > kFirstReach &&
        Clamp(p, Vector3(kFirstReach, kFirstReach, kFirstReach), center, extents)) {
      query->queryPolygons(center, extents, &filter, &nearest);
      if (nearest.ref != 0 && nearest.best <= kFirstAccepted * kFirstAccepted) return true;
      nearest.Restart();
    }
    if (!Clamp(p, half, center, extents)) return false;
    query->queryPolygons(center, extents, &filter, &nearest);
    return nearest.ref != 0;
  }
};

// ---------------------------------------------------------------------------

Mesh::Mesh() : impl_(std::make_unique<Impl>()), version_(NextVersion()) {}
Mesh::~Mesh() = default;

void Mesh::Clear() {
  impl_->Empty();
  impl_->shapes.clear();
  impl_->IndexSurfaces(false);
  version_ = NextVersion();
}

bool Mesh::SetSources(const std::vector<Source>& sources, std::string& error) {
  Impl& m = *impl_;
  std::vector<Shape> shapes;
  shapes.reserve(sources.size());
  for (const Source& s : sources) shapes.push_back(ShapeOf(s));

  // What appeared, went or changed: where it was and where it is now.
  std::map<int, const Shape*> before;
  for (const Shape& s : m.shapes) before[s.source.id] = &s;
  std::set<int> present;
  std::vector<const Shape*> moved;
  for (const Shape& s : shapes) {
    present.insert(s.source.id);
    const auto old = before.find(s.source.id);
    if (old != before.end() && old->second->source.box == s.source.box) continue;
    if (old != before.end()) moved.push_back(old->second);
    moved.push_back(&s);
  }
  for (const Shape& s : m.shapes)
    if (present.count(s.source.id) == 0) moved.push_back(&s);
  if (moved.empty()) return true;

  auto fail = [&](const std::string& names, const std::string& why) {
    error = "NavMesh: the walkable area could not be built from the sources " + names + " (" + why + "): it is empty";
    m.Empty();
    m.shapes = std::move(shapes);  // kept as tried: the same sources do not fail again every frame
    m.IndexSurfaces(false);
    version_ = NextVersion();
    return false;
  };
  std::vector<const Shape*> tooBig, everyone;
  for (const Shape& s : shapes) {
    everyone.push_back(&s);
    const long long area = static_cast<long long>(s.cellX1 - s.cellX0 + 1) * (s.cellZ1 - s.cellZ0 + 1);
    if (!InRange(s.min) || !InRange(s.max) || area > kMaxTiles) tooBig.push_back(&s);
  }
  if (!tooBig.empty()) return fail(NameList(tooBig), "out of the tile grid's reach");
  // The tile cells to make: those of every change (where a source was may be far too big: then all).
  auto addCells = [](std::set<std::pair<int, int>>& to, const Shape& s) {
    for (int z = s.cellZ0; z <= s.cellZ1; ++z)
      for (int x = s.cellX0; x <= s.cellX1; ++x) to.insert({x, z});
  };
  std::set<std::pair<int, int>> all, cells;
  for (const Shape& s : shapes) addCells(all, s);
  if (all.size() > static_cast<std::size_t>(kMaxTiles))
    return fail(NameList(everyone), "more than " + std::to_string(kMaxTiles) + " tiles");
  if (!m.Ready()) return fail(NameList(everyone), "no navigation library");
  // An empty mesh (the first build, after a failure or a clear) is made whole;
  // otherwise obstacle requests still waiting go in on the tiles they were counted on.
  if (!m.complete) {
    m.Empty();
    cells = all;
  } else {
    m.Flush();
    for (const Shape* s : moved) addCells(cells, *s);
  }

  m.shapes = std::move(shapes);
  m.IndexSurfaces(true);
  std::vector<dtCompressedTileRef> made;
  std::vector<const Shape*> used;
  for (const auto& [tx, ty] : cells) {
    m.RemoveCell(tx, ty);
    std::string why;
    if (!m.BuildCell(tx, ty, made, used, why)) {
      const std::string names = NameList(used);
      shapes = std::move(m.shapes);
      return fail(names, why);
    }
  }

  // Obstacles over the new tiles carve them again: the tiles they touch are rebuilt with them.
  std::vector<Obstacle*> again;
  for (auto& [id, o] : m.obstacles) {
    bool reaches = !o.placed;
    for (auto it = cells.begin(); !reaches && it != cells.end(); ++it) reaches = m.Reaches(o, it->first, it->second);
    if (reaches) again.push_back(&o);
  }
  for (Obstacle* o : again) m.Unplace(*o);
  for (Obstacle* o : again) m.Place(*o);
  m.Flush();
  std::set<dtCompressedTileRef> rebuilt;
  for (Obstacle* o : again)
    for (dtObstacleRef ref : o->pieces)
      if (const dtTileCacheObstacle* ob = m.cache->getObstacleByRef(ref))
        rebuilt.insert(ob->touched, ob->touched + ob->ntouched);
  for (dtCompressedTileRef ref : made) {
    if (rebuilt.count(ref) != 0 || dtStatusSucceed(m.cache->buildNavMeshTile(ref, m.nav))) continue;
    const dtCompressedTile* tile = m.cache->getTileByRef(ref);
    used.clear();
    for (const Shape& s : m.shapes)
      if (tile != nullptr && s.cellX0 <= tile->header->tx && tile->header->tx <= s.cellX1 &&
          s.cellZ0 <= tile->header->ty && tile->header->ty <= s.cellZ1)
        used.push_back(&s);
    const std::string names = NameList(used);
    shapes = std::move(m.shapes);
    return fail(names, "a tile could not be made");
  }
  m.complete = true;
  version_ = NextVersion();
  return true;
}

void Mesh::SetObstacle(int id, bool has, const Box& box) {
  Impl& m = *impl_;
  if (!m.Ready()) return;
  const auto it = m.obstacles.find(id);
  if (!has) {
    if (it == m.obstacles.end()) return;
    m.Unplace(it->second);
    m.obstacles.erase(it);
  } else {
    if (it != m.obstacles.end() && it->second.box == box) return;
    Obstacle& o = m.obstacles[id];
    m.Unplace(o);
    o.box = box;
    m.Place(o);
  }
  pending_ = true;
}

void Mesh::Commit() {
  if (!pending_) return;
  pending_ = false;
  if (impl_->Ready()) impl_->Flush();
  version_ = NextVersion();
}

bool Mesh::Nearest(Vector3 p, Vector3 half, MeshPoint& out) const {
  // The mesh lies up to a cell above the surface it stands for.
  const float point[3] = {p.x, p.y, p.z};
  NearestQuery nearest(*impl_->query, point, nullptr);
  if (!impl_->Search(p, half + Vector3(0, kCh, 0), nearest)) return false;
  out.poly = nearest.ref;
  out.mesh = Vector3(nearest.position[0], nearest.position[1], nearest.position[2]);
  out.position = Vector3(out.mesh.x, SurfaceHeight(out.mesh.x, out.mesh.z, out.mesh.y), out.mesh.z);
  return true;
}

bool Mesh::OnMesh(Vector3 p, MeshPoint* out) const {
  const Vector3 half(NavMesh::kHorizontalReach, NavMesh::kVerticalReach + kCh, NavMesh::kHorizontalReach);
  const float point[3] = {p.x, p.y, p.z};
  // The mesh lies up to a cell above the surface it stands for.
  const float reach[2] = {NavMesh::kHorizontalReach, NavMesh::kVerticalReach + kCh};
  NearestQuery nearest(*impl_->query, point, reach);
  if (!impl_->Search(p, half, nearest)) return false;
  MeshPoint found;
  found.poly = nearest.ref;
  found.mesh = Vector3(nearest.position[0], nearest.position[1], nearest.position[2]);
  found.position = Vector3(found.mesh.x, SurfaceHeight(found.mesh.x, found.mesh.z, found.mesh.y), found.mesh.z);
  if (std::fabs(found.position.y - p.y) > NavMesh::kVerticalReach) return false;
  if (out != nullptr) *out = found;
  return true;
}

bool Mesh::FindPath(Vector3 from, Vector3 to, Path& out, const MeshPoint* known) const {
  out.corners.clear();
  out.polys.clear();
  out.partial = false;
  MeshPoint start, end;
  if (known != nullptr) {
    start = *known;
  } else if (!OnMesh(from, &start)) {
    return false;
  }
  if (!InRange(to)) return false;
  // The nearest mesh point of the destination: looked for close by first.
  bool found = false;
  for (float reach = 2.0f; !found && reach < 4.0f * kMaxCoordinate; reach *= 8.0f)
    found = Nearest(to, Vector3(reach, std::max(reach, NavMesh::kVerticalReach), reach), end);
  if (!found) return false;
  const dtNavMeshQuery& q = *impl_->query;
  const float a[3] = {start.mesh.x, start.mesh.y, start.mesh.z};
  float b[3] = {end.mesh.x, end.mesh.y, end.mesh.z};
  dtPolyRef* polys = impl_->pathScratch.data();
  int n = 0;
  bool ours = false;
  if (!impl_->FindPolys(version_, start.poly, end.poly, a, b, polys, n, ours)) return false;
  if (polys[n - 1] != end.poly) {
    // The search has been through every polygon it can reach: the nearest of them ends the path.
    out.partial = true;
    dtPolyRef best = 0;
    float bestPoint[3] = {}, bestDistance = FLT_MAX;
    auto consider = [&](dtPolyRef ref) {
      float closest[3];
      if (dtStatusFailed(q.closestPointOnPoly(ref, b, closest, nullptr))) return;
      const float dx = closest[0] - b[0], dy = closest[1] - b[1], dz = closest[2] - b[2];
      const float d = dx * dx + dy * dy + dz * dz;
      if (best != 0 && d >= bestDistance) return;
      best = ref;
      bestDistance = d;
      std::copy(closest, closest + 3, bestPoint);
    };
    if (ours) {
      impl_->search.ForEachReached(consider);
    } else {
      const dtNodePool* pool = q.getNodePool();
      for (int i = 1; i <= pool->getNodeCount(); ++i) {
        const dtNode* node = pool->getNodeAtIdx(static_cast<unsigned int>(i));
        if (node != nullptr && node->flags != 0) consider(node->id);
      }
    }
    if (best == 0) return false;
    std::copy(bestPoint, bestPoint + 3, b);
    if (best != polys[n - 1] && !impl_->FindPolys(version_, start.poly, best, a, b, polys, n, ours)) return false;
  }
  float* corners = impl_->cornerScratch.data();
  int count = 0;
  if (dtStatusFailed(q.findStraightPath(a, b, polys, n, corners, nullptr, nullptr, &count, kMaxPathPolys)) ||
      count == 0)
    return false;
  out.polys.assign(polys, polys + n);
  out.corners.reserve(static_cast<std::size_t>(count));
  float near = start.mesh.y;
  for (int i = 0; i < count; ++i) {
    const float* c = corners + 3 * i;
    near = c[1];
    out.corners.emplace_back(c[0], SurfaceHeight(c[0], c[2], near), c[2]);
  }
  out.corners.front() = Vector3(a[0], start.position.y, a[2]);
  return true;
}

bool Mesh::SearchesAgree(Vector3 from, Vector3 to) const {
  MeshPoint start, end;
  if (!OnMesh(from, &start) || !Nearest(to, Vector3(4, 4, 4), end)) return false;
  const float a[3] = {start.mesh.x, start.mesh.y, start.mesh.z};
  const float b[3] = {end.mesh.x, end.mesh.y, end.mesh.z};
  std::vector<dtPolyRef> ours(kMaxPathPolys), library(kMaxPathPolys);
  int n = 0, m = 0;
  if (!impl_->Ready() ||
      !impl_->search.Find(version_, *impl_->nav, impl_->filter, start.poly, end.poly, a, b, ours.data(), kMaxPathPolys,
                          n) ||
      dtStatusFailed(
          impl_->query->findPath(start.poly, end.poly, a, b, &impl_->filter, library.data(), &m, kMaxPathPolys)))
    return false;
  return n == m && std::equal(ours.begin(), ours.begin() + n, library.begin());
}

bool Mesh::Valid(const std::vector<std::uint32_t>& polys) const {
  if (!impl_->Ready()) return polys.empty();
  for (std::uint32_t ref : polys)
    if (!impl_->nav->isValidPolyRef(ref)) return false;
  return true;
}

bool Mesh::Raycast(const MeshPoint& from, Vector3 to, RayHit& out) const {
  out = RayHit{};
  if (!impl_->Ready() || !InRange(to)) return false;
  const float a[3] = {from.mesh.x, from.mesh.y, from.mesh.z};
  const float b[3] = {to.x, from.mesh.y, to.z};
  float t = 0, normal[3] = {};
  int n = 0;
  dtPolyRef* polys = impl_->pathScratch.data();
  if (dtStatusFailed(impl_->query->raycast(from.poly, a, b, &impl_->filter, &t, normal, polys, &n, kMaxPathPolys)))
    return false;
  if (t == FLT_MAX) return true;
  out.hit = true;
  const float x = a[0] + (b[0] - a[0]) * t, z = a[2] + (b[2] - a[2]) * t;
  float height = a[1];
  const float at[3] = {x, a[1], z};
  float closest[3];
  if (n > 0 && dtStatusSucceed(impl_->query->closestPointOnPoly(polys[n - 1], at, closest, nullptr)))
    height = closest[1];
  out.position = Vector3(x, SurfaceHeight(x, z, height), z);
  out.normal = Vector3(normal[0], 0, normal[2]).normalized();
  if ((b[0] - a[0]) * out.normal.x + (b[2] - a[2]) * out.normal.z > 0) out.normal = -out.normal;
  return true;
}

Vector3 Mesh::MoveAlong(const MeshPoint& from, Vector3 to) const {
  if (!impl_->Ready() || !InRange(to)) return from.position;
  const float a[3] = {from.mesh.x, from.mesh.y, from.mesh.z};
  const float b[3] = {to.x, from.mesh.y, to.z};
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int n = 0;
  if (dtStatusFailed(
          impl_->query->moveAlongSurface(from.poly, a, b, &impl_->filter, result, visited, &n, kMaxVisited)) ||
      n == 0)
    return from.position;
  float height = result[1];
  impl_->query->getPolyHeight(visited[n - 1], result, &height);
  return Vector3(result[0], SurfaceHeight(result[0], result[2], height), result[2]);
}

float Mesh::SurfaceHeight(float x, float z, float near, SurfaceCell& cell) const {
  // A whole cell holds x when floor(x / kSurfaceCell) is its index: halving is
  // exact, so comparing the half with the index is that test.
  const float ux = cell.byIndex ? x / kSurfaceCell : x, uz = cell.byIndex ? z / kSurfaceCell : z;
  const bool negativeX = std::signbit(x), negativeZ = std::signbit(z);
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(near);
  if (cell.version == version_ && ux >= cell.x0 && ux < cell.x1 && uz >= cell.z0 && uz < cell.z1 && cell.near == bits &&
      cell.negativeX == negativeX && cell.negativeZ == negativeZ)
    return cell.height;
  const float height = SurfaceHeight(x, z, near);
  cell.version = 0;
  const Impl& m = *impl_;
  if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > kMaxCoordinate || std::fabs(z) > kMaxCoordinate ||
      m.gridW == 0)
    return height;
  const int cx = SurfaceCellOf(x), cz = SurfaceCellOf(z);
  if (cx < m.gridX0 || cz < m.gridZ0 || cx - m.gridX0 >= m.gridW || cz - m.gridZ0 >= m.gridH) return height;
  const unsigned char level = m.denseLevel[static_cast<std::size_t>(cz - m.gridZ0) * static_cast<std::size_t>(m.gridW) +
                                           static_cast<std::size_t>(cx - m.gridX0)];
  const float fx = static_cast<float>(cx), fz = static_cast<float>(cz);
  if (level == Impl::kLevelCell) {
    cell = {fx, fz, fx + 1, fz + 1, true, bits, negativeX, negativeZ, height, version_};
  } else if (level == Impl::kLevelInside) {
    // The inner square's sides are whole sixteenths: exact.
    const float x0 = fx * kSurfaceCell + Impl::kLevelInset, z0 = fz * kSurfaceCell + Impl::kLevelInset;
    const float x1 = (fx + 1) * kSurfaceCell - Impl::kLevelInset, z1 = (fz + 1) * kSurfaceCell - Impl::kLevelInset;
    if (x >= x0 && x < x1 && z >= z0 && z < z1)
      cell = {x0, z0, x1, z1, false, bits, negativeX, negativeZ, height, version_};
  }
  return height;
}

float Mesh::SurfaceHeight(float x, float z, float near) const {
  const Impl& m = *impl_;
  if (!std::isfinite(x) || !std::isfinite(z) || std::fabs(x) > kMaxCoordinate || std::fabs(z) > kMaxCoordinate)
    return near;
  const int cx = SurfaceCellOf(x), cz = SurfaceCellOf(z);
  // A surface within a step of the mesh (which may lie a cell above it).
  const float window = NavMesh::kAgentClimb + kCh;
  if (m.gridW > 0 && cx >= m.gridX0 && cz >= m.gridZ0 && cx - m.gridX0 < m.gridW && cz - m.gridZ0 < m.gridH) {
    const float flat = m.denseFlat[static_cast<std::size_t>(cz - m.gridZ0) * static_cast<std::size_t>(m.gridW) +
                                   static_cast<std::size_t>(cx - m.gridX0)];
    if (!std::isnan(flat)) return std::fabs(flat - near) <= window ? flat : near;
  }
  const Impl::Cell* cell = m.CellAt(cx, cz);
  if (cell == nullptr) return near;
  if (cell->flat) return std::fabs(cell->height - near) <= window ? cell->height : near;
  bool found = false;
  float best = near;
  for (int i : cell->sources) {
    const Ground& g = m.grounds[static_cast<std::size_t>(i)];
    if (!g.Covers(x, z)) continue;
    const float h = g.HeightAt(x, z);
    if (h < near - window || h > near + window || (found && h <= best)) continue;
    found = true;
    best = h;
  }
  return best;
}

}  // namespace engine::nav
