#pragma once
// Internal to physics: world bounds binned into square cells of the floor plane
// (x-z), so that a query meets only the boxes near it. Rebuilt each fixed step
// in time linear in the boxes; the storage is kept between builds.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::detail {

/// A box's extent on the floor plane.
struct FlatBox {
  float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
};

class FloorGrid {
 public:
  /// Bins the boxes; the cell side follows their mean size, so a typical box covers a few cells.
  void Build(const std::vector<FlatBox>& boxes);

  /// Calls `visit(index)` once for every box whose cells meet `query`'s: every
  /// box that meets it is among them (others may be too: test them).
  template <class Visit>
  void Query(const FlatBox& query, Visit&& visit);

 private:
  struct Cells {
    std::int32_t cx0 = 0, cz0 = 0, cx1 = 0, cz1 = 0;
    bool spread = false;  ///< too many cells (or not finite): tested against every query instead
  };
  struct Entry {
    std::int32_t cx, cz;
    std::uint32_t box;
  };
  static constexpr std::int64_t kMaxCells = 64;  ///< cells a box may take before it counts as spread

  Cells CellsOf(const FlatBox& box) const;
  std::uint32_t Bucket(std::int32_t cx, std::int32_t cz) const;
  template <class Visit>
  void Offer(std::uint32_t box, Visit& visit);

  float inverseCell_ = 1;
  std::uint32_t mask_ = 0;
  std::size_t boxCount_ = 0;
  std::vector<Cells> cells_;           ///< per box
  std::vector<std::uint32_t> starts_;  ///< per bucket: its first entry; one more at the end
  std::vector<Entry> entries_;         ///< by bucket
  struct Unsorted {
    Entry entry;
    std::uint32_t bucket;
  };
  std::vector<Unsorted> unsorted_;      ///< while building: the entries in box order
  std::vector<std::uint32_t> cursors_;  ///< per bucket, while building
  std::vector<std::uint32_t> spread_;   ///< boxes offered to every query
  std::vector<std::uint32_t> seen_;     ///< per box: the last query that offered it
  std::uint32_t query_ = 0;
};

template <class Visit>
void FloorGrid::Offer(std::uint32_t box, Visit& visit) {
  if (seen_[box] == query_) return;
  seen_[box] = query_;
  visit(box);
}

template <class Visit>
void FloorGrid::Query(const FlatBox& query, Visit&& visit) {
  if (boxCount_ == 0) return;
  if (++query_ == 0) {  // wrapped: forget the old marks
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
  const Cells c = CellsOf(query);
  if (c.spread) {
    for (std::uint32_t box = 0; box < boxCount_; ++box) Offer(box, visit);
    return;
  }
  for (std::int32_t cx = c.cx0; cx <= c.cx1; ++cx)
    for (std::int32_t cz = c.cz0; cz <= c.cz1; ++cz) {
      const std::uint32_t bucket = Bucket(cx, cz);
      for (std::uint32_t e = starts_[bucket]; e < starts_[bucket + 1]; ++e)
        if (entries_[e].cx == cx && entries_[e].cz == cz) Offer(entries_[e].box, visit);
    }
  for (std::uint32_t box : spread_) Offer(box, visit);
}

}  // namespace engine::detail
