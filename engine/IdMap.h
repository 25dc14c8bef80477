#pragma once
// Internal: a map keyed by ids that come from a counter (instance ids,
// routine ids). Things made together have neighbouring ids, so the map keeps
// them in pages of 64 neighbouring ids, found through a small open-addressed
// directory of pages: a look-up is a probe in the directory (a few kilobytes
// for a busy floor) and a read in a page its neighbours share, where hashing
// each id on its own would scatter them over the whole table and miss the
// cache once the table outgrows it. A page is freed when its last entry goes.
//
// References to a value stay valid until that value is erased, whatever is
// added or erased meanwhile.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::detail {

template <class Key, class V>
class IdMap {
  static_assert(std::is_integral_v<Key>);

 public:
  IdMap() = default;
  IdMap(const IdMap&) = delete;
  IdMap& operator=(const IdMap&) = delete;
  /// The map moved from is left empty.
  IdMap(IdMap&& other) noexcept { swap(other); }
  IdMap& operator=(IdMap&& other) noexcept {
    if (this != &other) {
      IdMap gone(std::move(*this));
      swap(other);
    }
    return *this;
  }

  /// The value under `id`, or nullptr.
  V* Find(Key id) { return const_cast<V*>(std::as_const(*this).Find(id)); }
  const V* Find(Key id) const {
    const auto key = static_cast<Unsigned>(id);
    const std::size_t at = findEntry(key >> kPageBits);
    if (at == kNone) return nullptr;
    const Page& page = *entries_[at].page;
    const unsigned slot = static_cast<unsigned>(key & kPageMask);
    return (page.present >> slot) & 1U ? &page.values[slot] : nullptr;
  }
  bool Contains(Key id) const { return Find(id) != nullptr; }

  /// The value under `id`, made (value-initialised) when there is none.
  V& operator[](Key id) {
    const auto key = static_cast<Unsigned>(id);
    Page& page = pageFor(key >> kPageBits);
    const unsigned slot = static_cast<unsigned>(key & kPageMask);
    if (!((page.present >> slot) & 1U)) {
      page.present |= std::uint64_t{1} << slot;
      ++count_;
    }
    return page.values[slot];
  }

  /// Drops the value under `id`; false when there was none.
  bool Erase(Key id) {
    const auto key = static_cast<Unsigned>(id);
    const std::size_t at = findEntry(key >> kPageBits);
    if (at == kNone) return false;
    Page& page = *entries_[at].page;
    const unsigned slot = static_cast<unsigned>(key & kPageMask);
    if (!((page.present >> slot) & 1U)) return false;
    page.present &= ~(std::uint64_t{1} << slot);
    --count_;
    page.values[slot] = V{};  // its resources go now, not when the page is reused
    if (page.present == 0) dropEntry(at);
    return true;
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  /// Calls f(id, value) for every entry, in no particular order; f may not add or erase.
  template <class F>
  void ForEach(F&& f) {
    for (Entry& e : entries_) {
      if (!e.page) continue;
      for (std::uint64_t bits = e.page->present; bits != 0; bits &= bits - 1) {
        const auto slot = static_cast<unsigned>(std::countr_zero(bits));
        f(static_cast<Key>((static_cast<Unsigned>(e.number) << kPageBits) | slot), e.page->values[slot]);
      }
    }
  }

  void Clear() { IdMap gone(std::move(*this)); }

  void swap(IdMap& other) noexcept {
    entries_.swap(other.entries_);
    std::swap(mask_, other.mask_);
    std::swap(shift_, other.shift_);
    std::swap(pages_, other.pages_);
    std::swap(count_, other.count_);
    spare_.swap(other.spare_);
  }

 private:
  using Unsigned = std::make_unsigned_t<Key>;
  static constexpr unsigned kPageBits = 6;
  static constexpr Unsigned kPageMask = (Unsigned{1} << kPageBits) - 1;
  static constexpr std::size_t kNone = ~std::size_t{0};

  struct Page {
    std::uint64_t present = 0;  ///< bit i: values[i] holds an entry
    V values[std::size_t{1} << kPageBits] = {};
  };
  struct Entry {
    Unsigned number = 0;
    std::unique_ptr<Page> page;  ///< nullptr: a free entry
  };

  std::size_t home(Unsigned number) const {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(number) * 0x9E3779B97F4A7C15ULL) >> shift_) & mask_;
  }

  std::size_t findEntry(Unsigned number) const {
    if (pages_ == 0) return kNone;
    for (std::size_t i = home(number);; i = (i + 1) & mask_) {
      if (!entries_[i].page) return kNone;
      if (entries_[i].number == number) return i;
    }
  }

  Page& pageFor(Unsigned number) {
    if (const std::size_t at = findEntry(number); at != kNone) return *entries_[at].page;
    if ((pages_ + 1) * 2 > entries_.size()) grow();
    std::size_t i = home(number);
    while (entries_[i].page) i = (i + 1) & mask_;
    entries_[i].number = number;
    // A page that one short-lived entry keeps emptying is kept for the next one.
    entries_[i].page = spare_ ? std::move(spare_) : std::make_unique<Page>();
    ++pages_;
    return *entries_[i].page;
  }

  void dropEntry(std::size_t i) {
    spare_ = std::move(entries_[i].page);
    --pages_;
    // Backward shift: pull later entries of the run into the hole, so no probe stops early.
    for (std::size_t j = (i + 1) & mask_; entries_[j].page; j = (j + 1) & mask_) {
      const std::size_t h = home(entries_[j].number);
      // Movable when its home is not in (i, j] going round the directory.
      const bool between = i <= j ? (h > i && h <= j) : (h > i || h <= j);
      if (between) continue;
      entries_[i] = std::move(entries_[j]);
      i = j;
    }
    entries_[i] = Entry{};
  }

  void grow() {
    std::vector<Entry> old = std::move(entries_);
    const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
    entries_.clear();
    entries_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    for (Entry& e : old) {
      if (!e.page) continue;
      std::size_t i = home(e.number);
      while (entries_[i].page) i = (i + 1) & mask_;
      entries_[i] = std::move(e);
    }
  }

  std::vector<Entry> entries_;  ///< the directory: at most half full
  std::size_t mask_ = 0;
  int shift_ = 64;
  std::size_t pages_ = 0;
  std::size_t count_ = 0;
  std::unique_ptr<Page> spare_;
};

}  // namespace engine::detail
