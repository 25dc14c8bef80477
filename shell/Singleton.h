#pragma once
// A plain (non-scene) singleton, created on first use under a lock:
//   class RewardMgr : public Singleton<RewardMgr> { ... };
//   RewardMgr::instance().Grant(...);
// T needs a parameterless constructor that Singleton<T> can reach (make it
// public, or befriend Singleton<T>). A constructor that throws leaves no
// instance; the exception reaches the caller and the next call tries again.
//
// In the game an instance lives until the process ends. The test world's reset
// deletes every instance (the latest created first), so each test starts
// without them; within a test instance() always returns the same object.

#include <atomic>
#include <mutex>

namespace singleton_detail {
/// Called once per type, on its first creation: `drop` deletes that type's instance.
void RegisterDrop(void (*drop)());
}  // namespace singleton_detail

template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& instance();

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  static void Drop();

  // Never deleted at process exit (the game never releases it), only by the reset.
  static inline std::atomic<T*> _instance{nullptr};
  static inline std::mutex mutex;
  static inline bool dropRegistered_ = false;  ///< guarded by mutex
};

template <class T>
T& Singleton<T>::instance() {
  if (T* ready = _instance.load(std::memory_order_acquire)) return *ready;
  std::lock_guard lock(mutex);
  if (T* ready = _instance.load(std::memory_order_relaxed)) return *ready;
  T* created = new T();
  if (!dropRegistered_) {
    dropRegistered_ = true;
    singleton_detail::RegisterDrop(&Singleton<T>::Drop);
  }
  _instance.store(created, std::memory_order_release);
  return *created;
}

template <class T>
void Singleton<T>::Drop() {
  T* doomed = nullptr;
  {
    std::lock_guard lock(mutex);
    doomed = _instance.exchange(nullptr, std::memory_order_acq_rel);
  }
  // Deleted outside the lock: a destructor may reach other singletons, this one included.
  delete doomed;
}
