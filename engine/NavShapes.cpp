/*
 * Turns source and obstacle boxes into what the tile build and the carving work on. ShapeOf gives
 * a source its corners, bounds, tile cells and, when a face is level enough, the plane and edge
 * lines for height lookups. PiecesOf grows an obstacle box by the agent's size and cuts it up.
 * Both depend on their argument alone and keep nothing between calls.
 */
#include "engine/NavShapes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::nav {
namespace {

// Lower limit for the y of a unit normal, so box axes must have length 1; a slope limit of 60
// degrees would give 0.5.
const float kSlopeCos = std::cos(NavMesh::kAgentMaxSlope / 180.0f * 3.14159265358979f);

/// Splits [lo, hi] at the tile lines.
std::vector<std::pair<float, float>> SplitAtTiles(float lo, float hi) {
  std::vector<std::pair<float, float>> out;
  int cell = CellOf(lo);
  float from = lo;
  // Finite bounds are required: against a NaN the test below never holds and the loop would not
  // end. An end exactly on a tile line closes the last span there, so no empty one follows.
  while (true) {
    const float line = static_cast<float>(cell + 1) * kTileWidth;
    if (line >= hi) {
      out.emplace_back(from, hi);
      return out;
    }
    out.emplace_back(from, line);
    from = line;
    ++cell;
  }
}

}  // namespace

bool Box::operator==(const Box& o) const {
  // Bit for bit: a box at no number stays the same box, so it does not fail the build again.
  auto same = [](const Vector3& a, const Vector3& b) { return std::memcmp(&a, &b, sizeof(Vector3)) == 0; };
  return same(center, o.center) && same(axis[0], o.axis[0]) && same(axis[1], o.axis[1]) && same(axis[2], o.axis[2]) &&
         same(half, o.half);
}

Shape ShapeOf(const Source& source) {
  Shape s;
  s.source = source;
  const Box& b = source.box;
  for (int i = 0; i < 8; ++i) {
    const float sx = (i & 1) ? 1.0f : -1.0f, sy = (i & 2) ? 1.0f : -1.0f, sz = (i & 4) ? 1.0f : -1.0f;
    s.corners[i] = b.center + b.axis[0] * (sx * b.half.x) + b.axis[1] * (sy * b.half.y) + b.axis[2] * (sz * b.half.z);
  }
  s.min = s.max = s.corners[0];
  for (const Vector3& c : s.corners) s.min = Vector3::Min(s.min, c), s.max = Vector3::Max(s.max, c);
  const float border = kBorderVx * kCs;
  // Out of range the cells keep their defaults, an empty span, and CellOf is spared a value that
  // int cannot hold.
  if (InRange(s.min) && InRange(s.max)) {
    s.cellX0 = CellOf(s.min.x - border), s.cellX1 = CellOf(s.max.x + border);
    s.cellZ0 = CellOf(s.min.z - border), s.cellZ1 = CellOf(s.max.z + border);
  }
  // The ground face: the one facing most upwards, when it is not too steep.
  float best = kSlopeCos;
  for (int k = 0; k < 3; ++k) {
    for (int sign = -1; sign <= 1; sign += 2) {
      const Vector3 n = b.axis[k] * static_cast<float>(sign);
      if (n.y < best) continue;
      best = n.y;
      const int i = (k + 1) % 3, j = (k + 2) % 3;
      const int bitK = (sign > 0) << k;
      // Neighbours in the loop differ in one bit, so it runs round the face. For k = 1 and the
      // plus side it takes corners 2, 6, 7, 3.
      const int loop[4] = {0, 1 << i, (1 << i) | (1 << j), 1 << j};
      for (int c = 0; c < 4; ++c) s.top[c] = s.corners[bitK | loop[c]];
      s.topNormal = n;
      s.topAxis = k;
      s.topSign = sign;
      s.hasTop = true;
    }
  }
  // A Ground left at zero passes Covers everywhere, so callers must look at hasTop first.
  if (!s.hasTop) return s;
  float area = 0;
  for (int c = 0; c < 4; ++c) area += s.top[c].x * s.top[(c + 1) % 4].z - s.top[(c + 1) % 4].x * s.top[c].z;
  // The sum is twice the signed area on x-z. Its sign says which way the loop runs, and turn flips
  // the edge lines so that inside is positive either way.
  const float turn = area < 0 ? -1.0f : 1.0f;
  for (int c = 0; c < 4; ++c) {
    const Vector3& a = s.top[c];
    const Vector3& e = s.top[(c + 1) % 4];
    const float ex = e.x - a.x, ez = e.z - a.z;
    s.ground.edge[c][0] = -ez * turn;
    s.ground.edge[c][1] = ex * turn;
    s.ground.edge[c][2] = (ez * a.x - ex * a.z) * turn;
  }
  const Vector3& n = s.topNormal;
  // The plane through top[0], solved for y. A normal of (0.6, 0.8, 0) gives hx = -0.75: the height
  // falls by 0.75 per unit of x.
  s.ground.h0 = Vector3::Dot(n, s.top[0]) / n.y;
  s.ground.hx = -n.x / n.y;
  s.ground.hz = -n.z / n.y;
  return s;
}

std::vector<Piece> PiecesOf(const Box& box) {
  std::vector<Piece> pieces;
  const float r = NavMesh::kAgentRadius;
  const bool upright = std::fabs(box.axis[1].y) > 0.9999f;
  const Vector3 ax = box.axis[0], az = box.axis[2];
  const bool square = upright && (std::fabs(ax.x) > 0.9999f || std::fabs(ax.z) > 0.9999f);
  Vector3 lo, hi;
  if (!upright || square) {
    Vector3 ext;
    for (int k = 0; k < 3; ++k) {
      const Vector3 a = box.axis[k] * (k == 0 ? box.half.x : k == 1 ? box.half.y : box.half.z);
      ext = ext + Vector3(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z));
    }
    // Ground less than an agent's height under the box has no headroom, hence the drop below it.
    lo = box.center - ext - Vector3(r, NavMesh::kAgentHeight, r);
    hi = box.center + ext + Vector3(r, 0, r);
    // A box ending on a cell line would also take the cell beyond it.
    const float inset = kCs * 0.01f;
    for (const auto& [x0, x1] : SplitAtTiles(lo.x, hi.x)) {
      for (const auto& [z0, z1] : SplitAtTiles(lo.z, hi.z)) {
        Piece p;
        p.a[0] = x0, p.a[1] = lo.y, p.a[2] = z0;
        p.b[0] = std::max(x0, x1 - inset), p.b[1] = hi.y, p.b[2] = std::max(z0, z1 - inset);
        std::copy(p.a, p.a + 3, p.boundsMin);
        std::copy(p.b, p.b + 3, p.boundsMax);
        pieces.push_back(p);
      }
    }
    return pieces;
  }
  const float hx = box.half.x + r, hz = box.half.z + r;
  const float bottom = box.center.y - box.half.y - NavMesh::kAgentHeight, top = box.center.y + box.half.y;
  // The tile cache bounds an oriented piece by 1.41 times its larger half on x and z:
  // pieces of a quarter tile reach at most two tiles along each.
  const float most = kTileWidth * 0.25f;
  const int nx = std::max(1, static_cast<int>(std::ceil(hx / most)));
  const int nz = std::max(1, static_cast<int>(std::ceil(hz / most)));
  const float yaw = std::atan2(-ax.z, ax.x);
  for (int i = 0; i < nx; ++i) {
    for (int j = 0; j < nz; ++j) {
      // Centre of strip i along the box's own axis: hx = 3 in three strips gives -2, 0 and 2.
      const float u = -hx + (2.0f * static_cast<float>(i) + 1.0f) * hx / static_cast<float>(nx);
      const float v = -hz + (2.0f * static_cast<float>(j) + 1.0f) * hz / static_cast<float>(nz);
      const Vector3 c = box.center + ax * u + az * v;
      Piece p;
      p.oriented = true;
      p.a[0] = c.x, p.a[1] = (bottom + top) * 0.5f, p.a[2] = c.z;
      p.b[0] = hx / static_cast<float>(nx), p.b[1] = (top - bottom) * 0.5f, p.b[2] = hz / static_cast<float>(nz);
      p.yaw = yaw;
      // Place looks up the touched tiles with these bounds before adding the piece, so they must
      // not be smaller than the tile cache's own.
      const float reach = 1.41f * std::max(p.b[0], p.b[2]);
      p.boundsMin[0] = p.a[0] - reach, p.boundsMin[1] = p.a[1] - p.b[1], p.boundsMin[2] = p.a[2] - reach;
      p.boundsMax[0] = p.a[0] + reach, p.boundsMax[1] = p.a[1] + p.b[1], p.boundsMax[2] = p.a[2] + reach;
      pieces.push_back(p);
    }
  }
  return pieces;
}

}  // namespace engine::nav
