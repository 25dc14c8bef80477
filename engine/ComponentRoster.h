#pragma once
// Internal: the live components of one service's type, walked by the
// service's frame hook. A component joins in its constructor; entries whose
// component is gone are dropped after the walk that finds them gone.

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"

namespace engine::detail {

template <class T>
class Roster {
 public:
  void Add(T* component) { entries_.emplace_back(component); }

  /// Calls `f(T&)` on every entry that is active, enabled and not being
  /// destroyed. Components that join during the walk wait for the next one.
  template <class F>
  void ForEachRunning(F&& f) {
    const std::size_t n = entries_.size();
    bool gone = false;
    for (std::size_t i = 0; i < n; ++i) {
      T* c = entries_[i].Get();  // by index: a callback may add entries
      gone = gone || c == nullptr;
      if (c == nullptr || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
      f(*c);
    }
    if (gone) std::erase_if(entries_, [](const Ref<T>& r) { return r.Get() == nullptr; });
  }

  void Clear() { entries_.clear(); }

 private:
  std::vector<Ref<T>> entries_;
};

}  // namespace engine::detail
