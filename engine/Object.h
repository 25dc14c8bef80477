#pragma once
// Every scene object and component is an Object with an instance id. Ids are
// positive, come from one counter that is never reset in a process, and are
// never reused, so a handle that holds an id can tell whether its target
// still lives however the memory has been reused.

#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

using InstanceId = int;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  InstanceId GetInstanceID() const { return id_; }

  /// The live object with this id, or nullptr once it has been destroyed.
  static Object* FindById(InstanceId id);
  /// How many objects are alive (scene objects and components).
  static std::size_t LiveCount();

 protected:
  Object();

 private:
  InstanceId id_;
};

/// A handle to a scene object or component. It reads as empty once its target
/// has really been destroyed (at the end of the frame that destroyed it), even
/// when a new object takes the same memory. Compares and hashes by id.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const Object*>(target)->GetInstanceID() : 0), ptr_(target) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  /// The target while it lives, else nullptr. Check at every use.
  T* Get() const { return id_ != 0 && Object::FindById(id_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  InstanceId id() const { return id_; }
  void Reset() { *this = Ref(); }

  /// Downcast: empty when the target is gone or is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(Get()));
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  InstanceId id_ = 0;
  T* ptr_ = nullptr;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  std::size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<int>{}(r.id()); }
};
