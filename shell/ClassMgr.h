#pragma once
// The pool of plain records keyed by their exact type: the payloads of
// frequent events (GoldData, ResearchData, TreasureBoxItem) are reused, not
// allocated anew each time. The launcher owns the one pool; callers go through
// GameLanch::DequeueClassObject / EnqueueClassObject.
//
// Records travel as owning handles (Pooled<T>, shared ownership): one that is
// never given back is freed when its last holder lets go, and one given back
// twice is in the pool once. Records are not reset: whoever takes one sets
// every field it uses.

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

/// A pooled record: the payload type of the pooled event keys.
template <class T>
using Pooled = std::shared_ptr<T>;

class ClassMgr {
 public:
  /// The record of type T that has waited longest, else a new T.
  template <class T>
  Pooled<T> DequeueClassObject();

  /// Gives a record back to the queue of its exact (run-time) type. Dropped when
  /// that type was never taken from this pool; ignored when empty or already queued.
  template <class T>
  void EnqueueClassObject(Pooled<T> record);

 private:
  using Queue = std::deque<std::shared_ptr<void>>;  ///< each points at the record's most derived object

  /// The record waiting longest in the queue of `type`, creating the queue; empty when none waits.
  std::shared_ptr<void> TakeOldest(const std::type_info& type);
  void GiveBack(const std::type_info& type, std::shared_ptr<void> record);

  std::mutex mutex_;  ///< the pool's lock; never contended (main thread only)
  std::map<std::type_index, Queue> m_ClassObjectPool;
};

template <class T>
Pooled<T> ClassMgr::DequeueClassObject() {
  static_assert(std::is_default_constructible_v<T>, "pooled records need a parameterless constructor");
  if (std::shared_ptr<void> idle = TakeOldest(typeid(T))) return std::static_pointer_cast<T>(idle);
  return std::make_shared<T>();
}

template <class T>
void ClassMgr::EnqueueClassObject(Pooled<T> record) {
  if (!record) return;
  if constexpr (std::is_polymorphic_v<T>) {
    // A record given back through a base handle goes to the queue of what it really is.
    void* mostDerived = dynamic_cast<void*>(record.get());
    const std::type_info& type = typeid(*record);
    GiveBack(type, std::shared_ptr<void>(std::move(record), mostDerived));
  } else {
    GiveBack(typeid(T), std::shared_ptr<void>(std::move(record)));
  }
}
