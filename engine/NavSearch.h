#pragma once
// The path search of the navigation mesh (internal to NavTiles.cpp): the
// library's A* over the mesh's polygons, step for step (the same node states,
// positions, costs, heuristic and open-list order, so the same paths), over a
// copy of the mesh's links made once per mesh version with each link's portal
// midpoint worked out: a search then decodes no references, looks up no node
// table and measures no portals. The node count is not limited.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

namespace engine::nav {

class PathSearch {
 public:
  /// The polygons from `start` to `end` (or, when `end` cannot be reached, to the
  /// reached polygon whose node lies nearest `endPos`) into `path`, at most
  /// `maxPath` of them from the start, their number in `count` (0: no path).
  /// False when the mesh holds what this search does not take (off-mesh links):
  /// then use the library's. `version` names the mesh as it stands.
  bool Find(std::uint64_t version, const dtNavMesh& nav, const dtQueryFilter& filter, dtPolyRef start, dtPolyRef end,
            const float* startPos, const float* endPos, dtPolyRef* path, int maxPath, int& count);

  /// Calls f(polygon) for every node the last search reached, in the order it
  /// first reached them (a polygon reached across tile lines can come twice).
  template <class F>
  void ForEachReached(F&& f) const {
    for (int node : touched_) f(polys_[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(node)].poly)].ref);
  }

 private:
  /// Node states a polygon has (the side of a tile line it was entered by); the
  /// nodes are stored state by state, so those of state 0, nearly all, lie together.
  static constexpr int kStates = 4;

  struct Poly {
    dtPolyRef ref = 0;
    std::uint32_t firstLink = 0, linkCount = 0;
    float areaCost = 1;
  };
  struct Link {
    std::uint32_t to = 0;  ///< dense index of the neighbour
    std::uint8_t state = 0;
    float mid[3] = {};  ///< the portal's midpoint, as the first link to that neighbour gives it
  };
  struct Node {
    float pos[3];
    float toEnd;  ///< from pos to the end
    float cost, total;
    int poly;    ///< dense index of its polygon
    int parent;  ///< node index; -1 for the start
    std::uint32_t stamp;
    std::uint8_t flags;  ///< open 1, closed 2
  };

  bool Build(const dtNavMesh& nav, const dtQueryFilter& filter);
  int Index(const dtNavMesh& nav, dtPolyRef ref) const;
  Node& Touch(int node, int poly);
  void BubbleUp(int i, int node);
  void TrickleDown(int i, int node);

  std::uint64_t version_ = 0;
  const dtNavMesh* nav_ = nullptr;
  bool usable_ = false;
  std::vector<int> tileBase_;  ///< dense index of each tile's first polygon; -1 without a tile
  std::vector<Poly> polys_;
  std::vector<Link> links_;
  std::vector<Node> nodes_;  ///< state * polygons + polygon
  std::vector<int> touched_;
  struct Open {
    float total;  ///< the node's, kept here so the heap's comparisons read no node
    int node;
  };
  std::vector<Open> open_;  ///< binary heap by total
  std::uint32_t stamp_ = 0;
};

}  // namespace engine::nav
