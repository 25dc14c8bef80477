/*
 * Bins flat boxes into square cells of the x-z plane and stores the (cell, box) pairs in one array
 * grouped by hash bucket. A build picks the cell side first, since turning a box into a cell range
 * depends on it, then sets the spread boxes aside and counting-sorts the rest. Queries reuse the
 * same scale, hash and mask, so they fit only the boxes of the latest build.
 */
#include "engine/PhysicsGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

constexpr float kCellLimit = 1.0e9f;  ///< cell coordinates beyond this would not fit: such boxes count as spread

/// floor() for |v| < kCellLimit, without a library call.
std::int32_t FloorToInt(float v) {
  // The cast truncates toward zero, so only negative fractions need the step down: -1.5 becomes
  // -1, which is greater, and gives -2.
  const auto i = static_cast<std::int32_t>(v);
  return v < static_cast<float>(i) ? i - 1 : i;
}

}  // namespace

FloorGrid::Cells FloorGrid::CellsOf(const FlatBox& box) const {
  Cells c;
  const float x0 = box.x0 * inverseCell_, x1 = box.x1 * inverseCell_;
  const float z0 = box.z0 * inverseCell_, z1 = box.z1 * inverseCell_;
  // Written so that NaN fails too.
  if (!(std::fabs(x0) < kCellLimit && std::fabs(x1) < kCellLimit && std::fabs(z0) < kCellLimit &&
        std::fabs(z1) < kCellLimit) ||
      x1 < x0 || z1 < z0) {
    c.spread = true;
    return c;
  }
  c.cx0 = FloorToInt(x0);
  c.cx1 = FloorToInt(x1);
  c.cz0 = FloorToInt(z0);
  c.cz1 = FloorToInt(z1);
  // Each side can reach about 2e9 cells, so the product needs 64 bits.
  const std::int64_t count = (std::int64_t{c.cx1} - c.cx0 + 1) * (std::int64_t{c.cz1} - c.cz0 + 1);
  c.spread = count > kMaxCells;
  return c;
}

std::uint32_t FloorGrid::Bucket(std::int32_t cx, std::int32_t cz) const {
  const auto x = static_cast<std::uint32_t>(cx) * 73856093u;
  const auto z = static_cast<std::uint32_t>(cz) * 19349663u;
  return (x ^ z) & mask_;
}

void FloorGrid::Build(const std::vector<FlatBox>& boxes) {
  boxCount_ = boxes.size();
  cells_.resize(boxCount_);
  seen_.assign(boxCount_, 0u);
  query_ = 0;
  spread_.clear();
  entries_.clear();
  if (boxCount_ == 0) return;

  // The cell side: the mean of the boxes' larger floor extents (finite ones only).
  double sum = 0;
  std::size_t counted = 0;
  for (const FlatBox& b : boxes) {
    const float extent = std::max(b.x1 - b.x0, b.z1 - b.z0);
    if (std::isfinite(extent) && extent > 0) {
      sum += extent;
      ++counted;
    }
  }
  // Twice the mean, so a box of mean size touches at most two cells per axis: extents 1 and 3 give
  // side 4.
  const double side = counted > 0 ? 2.0 * sum / static_cast<double>(counted) : 1.0;
  inverseCell_ = side > 1e-6 ? static_cast<float>(1.0 / side) : 1.0f;

  std::size_t total = 0;
  for (std::size_t i = 0; i < boxCount_; ++i) {
    cells_[i] = CellsOf(boxes[i]);
    const Cells& c = cells_[i];
    if (c.spread)
      spread_.push_back(static_cast<std::uint32_t>(i));
    else
      total += static_cast<std::size_t>(c.cx1 - c.cx0 + 1) * static_cast<std::size_t>(c.cz1 - c.cz0 + 1);
  }
  std::uint32_t buckets = 16;
  while (buckets < total) buckets *= 2;
  mask_ = buckets - 1;

  // Counting sort of the (cell, box) entries by bucket; each entry's bucket is hashed once.
  unsorted_.clear();
  // Counts go one slot up, so the running sum leaves each bucket's first entry in its own slot:
  // counts 2, 0, 3 become 0, 2, 2, 5.
  starts_.assign(buckets + 1, 0u);
  for (std::size_t i = 0; i < boxCount_; ++i) {
    const Cells& c = cells_[i];
    if (c.spread) continue;
    for (std::int32_t cx = c.cx0; cx <= c.cx1; ++cx)
      for (std::int32_t cz = c.cz0; cz <= c.cz1; ++cz) {
        const std::uint32_t bucket = Bucket(cx, cz);
        ++starts_[bucket + 1];
        unsorted_.push_back({{cx, cz, static_cast<std::uint32_t>(i)}, bucket});
      }
  }
  for (std::uint32_t b = 0; b < buckets; ++b) starts_[b + 1] += starts_[b];
  entries_.resize(total);
  // The fill advances these copies, because queries still need the starts intact.
  cursors_.assign(starts_.begin(), starts_.end() - 1);
  for (const Unsorted& u : unsorted_) entries_[cursors_[u.bucket]++] = u.entry;
}

}  // namespace engine::detail
