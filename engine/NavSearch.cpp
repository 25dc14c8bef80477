/*
 * Runs A* over a flattened copy of a Detour mesh. Find has Build remake that copy when the version
 * or the mesh address changes, turns both end references into dense indices with Index, and works
 * on indices until it writes the path. Touch prepares a node when a search first meets it;
 * BubbleUp and TrickleDown keep the open list ordered. The arrays are shared by successive
 * searches, so one PathSearch serves one search at a time, and its nodes stay readable until the
 * next Find.
 */
#include "engine/NavSearch.h"

#include <algorithm>
#include <cmath>

namespace engine::nav {
namespace {

constexpr float kHeuristicScale = 0.999f;  ///< the library's: just short of the straight line
constexpr std::uint8_t kOpen = 1, kClosed = 2;

float Distance(const float* a, const float* b) {
  const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// The midpoint of the portal from `poly` to `to` through its first link there,
/// clamped to the shared part of the edge at a tile line.
bool PortalMid(const dtMeshTile& tile, const dtPoly& poly, dtPolyRef to, float* mid) {
  for (unsigned int i = poly.firstLink; i != DT_NULL_LINK; i = tile.links[i].next) {
    const dtLink& link = tile.links[i];
    if (link.ref != to) continue;
    const float* v0 = &tile.verts[poly.verts[link.edge] * 3];
    const float* v1 = &tile.verts[poly.verts[(link.edge + 1) % poly.vertCount] * 3];
    float left[3] = {v0[0], v0[1], v0[2]}, right[3] = {v1[0], v1[1], v1[2]};
    // Links inside a tile have side 0xff and use the whole edge. At a tile line bmin and bmax mark
    // the shared part in 255ths: on an edge from x = 0 to 10, 51 and 153 give 2 and 6, so the
    // midpoint is 4.
    if (link.side != 0xff && (link.bmin != 0 || link.bmax != 255)) {
      const float s = 1.0f / 255.0f;
      const float tmin = static_cast<float>(link.bmin) * s, tmax = static_cast<float>(link.bmax) * s;
      for (int k = 0; k < 3; ++k) {
        left[k] = v0[k] + (v1[k] - v0[k]) * tmin;
        right[k] = v0[k] + (v1[k] - v0[k]) * tmax;
      }
    }
    for (int k = 0; k < 3; ++k) mid[k] = (left[k] + right[k]) * 0.5f;
    return true;
  }
  return false;
}

}  // namespace

int PathSearch::Index(const dtNavMesh& nav, dtPolyRef ref) const {
  unsigned int salt = 0, it = 0, ip = 0;
  nav.decodePolyId(ref, salt, it, ip);
  if (it >= tileBase_.size() || tileBase_[it] < 0) return -1;
  const int index = tileBase_[it] + static_cast<int>(ip);
  // Comparing the whole reference turns away one whose salt is out of date, and one whose polygon
  // number runs past its tile into the next tile's entries.
  if (static_cast<std::size_t>(index) >= polys_.size() || polys_[static_cast<std::size_t>(index)].ref != ref) return -1;
  return index;
}

bool PathSearch::Build(const dtNavMesh& nav, const dtQueryFilter& filter) {
  tileBase_.assign(static_cast<std::size_t>(nav.getMaxTiles()), -1);
  polys_.clear();
  links_.clear();
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (tile == nullptr || tile->header == nullptr) continue;
    tileBase_[static_cast<std::size_t>(t)] = static_cast<int>(polys_.size());
    const dtPolyRef base = nav.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) return false;
      Poly entry;
      entry.ref = base | static_cast<dtPolyRef>(p);
      entry.areaCost = filter.getAreaCost(poly.getArea());
      polys_.push_back(entry);
    }
  }
  // A second pass, since a link may lead to a tile later in the order and Index finds only
  // polygons already in polys_.
  for (int t = 0; t < nav.getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav.getTile(t);
    if (tile == nullptr || tile->header == nullptr) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      Poly& entry = polys_[static_cast<std::size_t>(tileBase_[static_cast<std::size_t>(t)] + p)];
      entry.firstLink = static_cast<std::uint32_t>(links_.size());
      for (unsigned int i = poly.firstLink; i != DT_NULL_LINK; i = tile->links[i].next) {
        const dtLink& link = tile->links[i];
        if (link.ref == 0) continue;
        const dtMeshTile* toTile = nullptr;
        const dtPoly* toPoly = nullptr;
        nav.getTileAndPolyByRefUnsafe(link.ref, &toTile, &toPoly);
        // the filter's test (inline in the library, so written out here)
        if ((toPoly->flags & filter.getIncludeFlags()) == 0 || (toPoly->flags & filter.getExcludeFlags()) != 0)
          continue;
        const int to = Index(nav, link.ref);
        if (to < 0) return false;
        Link out;
        out.to = static_cast<std::uint32_t>(to);
        // Sides 0 to 7 pair up into states 0 to 3, within kStates; side 4, say, gives 2. Links
        // inside a tile take state 0.
        out.state = link.side != 0xff ? static_cast<std::uint8_t>(link.side >> 1) : 0;
        if (!PortalMid(*tile, poly, link.ref, out.mid)) return false;
        links_.push_back(out);
      }
      entry.linkCount = static_cast<std::uint32_t>(links_.size()) - entry.firstLink;
    }
  }
  // Nodes are told apart from an earlier search's by their stamp: kept, they need no clearing.
  if (nodes_.size() < polys_.size() * kStates) nodes_.resize(polys_.size() * kStates, Node{});
  return true;
}

// Resets a node on its first use in a search, known by its stamp. Position, distance and costs
// keep their old values, so the caller must fill them in before reading them.
PathSearch::Node& PathSearch::Touch(int node, int poly) {
  Node& n = nodes_[static_cast<std::size_t>(node)];
  if (n.stamp != stamp_) {
    n.stamp = stamp_;
    n.poly = poly;
    n.flags = 0;
    n.parent = -1;
    touched_.push_back(node);
  }
  return n;
}

// Moves parents down into the gap at i until the node fits, then writes it once. The node's total
// must be set before the call. An equal parent stays above, which fixes the order among ties.
void PathSearch::BubbleUp(int i, int node) {
  const float total = nodes_[static_cast<std::size_t>(node)].total;
  int parent = (i - 1) / 2;
  while (i > 0 && open_[static_cast<std::size_t>(parent)].total > total) {
    open_[static_cast<std::size_t>(i)] = open_[static_cast<std::size_t>(parent)];
    i = parent;
    parent = (i - 1) / 2;
  }
  open_[static_cast<std::size_t>(i)] = {total, node};
}

// Fills the gap at i with the smaller child, level by level down to a leaf, and only then lets
// BubbleUp lift the node to its place. With 5 to put at the root over 3 and 2, the 2 moves up and
// 5 lands where it was.
void PathSearch::TrickleDown(int i, int node) {
  const int size = static_cast<int>(open_.size());
  int child = i * 2 + 1;
  while (child < size) {
    if (child + 1 < size &&
        open_[static_cast<std::size_t>(child)].total > open_[static_cast<std::size_t>(child + 1)].total)
      ++child;
    open_[static_cast<std::size_t>(i)] = open_[static_cast<std::size_t>(child)];
    i = child;
    child = i * 2 + 1;
  }
  BubbleUp(i, node);
}

bool PathSearch::Find(std::uint64_t version, const dtNavMesh& nav, const dtQueryFilter& filter, dtPolyRef start,
                      dtPolyRef end, const float* startPos, const float* endPos, dtPolyRef* path, int maxPath,
                      int& count) {
  if (version != version_ || &nav != nav_) {
    version_ = version;
    nav_ = &nav;
    usable_ = Build(nav, filter);
  }
  if (!usable_) return false;
  count = 0;
  touched_.clear();
  open_.clear();
  if (++stamp_ == 0) {  // wrapped: no node may keep a stamp that reads as this search's
    for (Node& n : nodes_) n.stamp = 0;
    stamp_ = 1;
  }
  const int startPoly = Index(nav, start), endPoly = Index(nav, end);
  if (startPoly < 0 || endPoly < 0 || maxPath <= 0) return true;  // nothing found
  if (start == end) {
    path[0] = start;
    count = 1;
    return true;
  }

  const int polyCount = static_cast<int>(polys_.size());
  const int first = startPoly;  // state 0
  Node& s = Touch(first, startPoly);
  for (int k = 0; k < 3; ++k) s.pos[k] = startPos[k];
  s.cost = 0;
  s.toEnd = Distance(startPos, endPos);
  s.total = s.toEnd * kHeuristicScale;
  s.flags = kOpen;
  open_.push_back({s.total, first});
  int lastBest = first;
  float lastBestCost = s.total;

  while (!open_.empty()) {
    const int best = open_.front().node;
    const int moved = open_.back().node;
    // The last entry leaves the list before it is sunk from the root, so TrickleDown sees the list
    // at its new size.
    open_.pop_back();
    if (!open_.empty()) TrickleDown(0, moved);
    Node& b = nodes_[static_cast<std::size_t>(best)];
    b.flags = static_cast<std::uint8_t>((b.flags & ~kOpen) | kClosed);
    const int bestPoly = b.poly;
    if (bestPoly == endPoly) {
      lastBest = best;
      break;
    }
    const int parentPoly = b.parent >= 0 ? nodes_[static_cast<std::size_t>(b.parent)].poly : -1;
    const Poly& from = polys_[static_cast<std::size_t>(bestPoly)];
    for (std::uint32_t l = from.firstLink; l < from.firstLink + from.linkCount; ++l) {
      const Link& link = links_[l];
      const int to = static_cast<int>(link.to);
      if (to == parentPoly) continue;
      // State 2 of polygon 7 in a mesh of 100 is node 207.
      const int nodeIndex = link.state * polyCount + to;
      Node& n = Touch(nodeIndex, to);  // (nodes never move during a search)
      if (n.flags == 0) {
        // Its position, and with it its distance to the end, is that of its first portal.
        for (int k = 0; k < 3; ++k) n.pos[k] = link.mid[k];
        n.toEnd = Distance(n.pos, endPos);
      }
      float cost = 0, heuristic = 0;
      // The last step also pays for the way from the end's portal to endPos, at the end polygon's
      // own area cost, so the total is the full path cost and nothing is left to estimate.
      if (to == endPoly) {
        const float curCost = Distance(b.pos, n.pos) * from.areaCost;
        const float endCost = n.toEnd * polys_[static_cast<std::size_t>(to)].areaCost;
        cost = b.cost + curCost + endCost;
      } else {
        cost = b.cost + Distance(b.pos, n.pos) * from.areaCost;
        heuristic = n.toEnd * kHeuristicScale;
      }
      const float total = cost + heuristic;
      // Equal totals keep the earlier parent. A node's estimate does not change within a search,
      // so comparing totals compares costs.
      if ((n.flags & kOpen) != 0 && total >= n.total) continue;
      if ((n.flags & kClosed) != 0 && total >= n.total) continue;
      n.parent = best;
      n.flags = static_cast<std::uint8_t>(n.flags & ~kClosed);
      n.cost = cost;
      n.total = total;
      // kOpen is set exactly while the node is in open_, which is what ends the scan for it. Its
      // total only went down, so moving up is enough.
      if ((n.flags & kOpen) != 0) {
        // its place in the open list, found as the library finds it: the list is short
        int at = 0;
        while (open_[static_cast<std::size_t>(at)].node != nodeIndex) ++at;
        BubbleUp(at, nodeIndex);
      } else {
        n.flags = static_cast<std::uint8_t>(n.flags | kOpen);
        open_.push_back({total, nodeIndex});
        BubbleUp(static_cast<int>(open_.size()) - 1, nodeIndex);
      }
      if (heuristic < lastBestCost) {
        lastBestCost = heuristic;
        lastBest = nodeIndex;
      }
    }
  }

  // From the start to the node found last best: its chain of parents, reversed.
  int length = 0;
  for (int node = lastBest; node >= 0; node = nodes_[static_cast<std::size_t>(node)].parent) ++length;
  int node = lastBest;
  // A path that is too long loses its far end: of 10 nodes with maxPath 6, the last 4 are stepped
  // over.
  for (int skip = length - maxPath; skip > 0; --skip) node = nodes_[static_cast<std::size_t>(node)].parent;
  count = std::min(length, maxPath);
  for (int i = count; i-- > 0; node = nodes_[static_cast<std::size_t>(node)].parent)
    path[i] = polys_[static_cast<std::size_t>(nodes_[static_cast<std::size_t>(node)].poly)].ref;
  return true;
}

}  // namespace engine::nav
