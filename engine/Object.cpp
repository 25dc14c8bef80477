#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {

// Never reset, not even by the test world: an id names one object for the
// whole process.
InstanceId gNextId = 1;

/// The live objects by id: open addressing with linear probing, at most half
/// full, so a handle's look-up is a multiply and a probe or two. Ids are
/// positive: 0 marks a free slot.
class LiveTable {
 public:
  void Insert(InstanceId id, Object* object) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    std::size_t i = Home(id);
    while (slots_[i].id != 0) i = (i + 1) & mask_;
    slots_[i] = {id, object};
    ++count_;
  }

  Object* Find(InstanceId id) const {
    if (count_ == 0 || id <= 0) return nullptr;
    for (std::size_t i = Home(id);; i = (i + 1) & mask_) {
      if (slots_[i].id == id) return slots_[i].object;
      if (slots_[i].id == 0) return nullptr;
    }
  }

  void Erase(InstanceId id) {
    if (count_ == 0 || id <= 0) return;
    std::size_t i = Home(id);
    while (slots_[i].id != id) {
      if (slots_[i].id == 0) return;
      i = (i + 1) & mask_;
    }
    // Backward shift: pull later entries of the run into the hole, so no probe stops early.
    for (std::size_t j = (i + 1) & mask_; slots_[j].id != 0; j = (j + 1) & mask_) {
      const std::size_t home = Home(slots_[j].id);
      // Movable when its home is not in (i, j] going round the table.
      const bool between = i <= j ? (home > i && home <= j) : (home > i || home <= j);
      if (between) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = {};
    --count_;
  }

  std::size_t size() const { return count_; }

 private:
  struct Slot {
    InstanceId id = 0;
    Object* object = nullptr;
  };

  std::size_t Home(InstanceId id) const {
    return static_cast<std::size_t>((static_cast<std::uint32_t>(id) * 2654435761u) >> shift_) & mask_;
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t capacity = old.empty() ? 1024 : old.size() * 2;
    slots_.assign(capacity, Slot{});
    mask_ = capacity - 1;
    shift_ = 32;
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    count_ = 0;
    for (const Slot& s : old)
      if (s.id != 0) Insert(s.id, s.object);
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 32;
  std::size_t count_ = 0;
};

LiveTable& liveTable() {
  static LiveTable table;
  return table;
}

}  // namespace

Object::Object() : id_(gNextId++) { liveTable().Insert(id_, this); }

Object::~Object() { liveTable().Erase(id_); }

Object* Object::FindById(InstanceId id) { return liveTable().Find(id); }

std::size_t Object::LiveCount() { return liveTable().size(); }

}  // namespace engine
