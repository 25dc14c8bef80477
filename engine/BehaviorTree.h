#pragma once
// The behaviour-tree task kit that the game's condition tasks plug into:
// tasks with their hooks, the task's own object, and shared variables. There
// is no tree runner: whatever ticks a tree (tests, a future runner) calls the
// hooks: OnAwake once, OnStart when the task begins, OnUpdate per tick,
// OnReset to put the task's fields back to their defaults.
//
// A shared variable is a named slot that copies share: two tasks given the
// same variable see each other's writes, as the tasks of one tree do through
// their blackboard. A default-made variable is "not given" (no slot). An
// object variable that is empty stands for the task's own object
// (Task::GetDefaultGameObject).

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"

namespace engine {

enum class TaskStatus : std::uint8_t { Inactive, Failure, Success, Running };

template <class T>
class SharedVariable {
 public:
  /// Not given: no slot, reads as T's default.
  SharedVariable() = default;
  /// A given variable holding `value`.
  explicit SharedVariable(T value, std::string name = {})
      : slot_(std::make_shared<Slot>(Slot{std::move(name), std::move(value)})) {}

  bool isGiven() const { return slot_ != nullptr; }
  const std::string& name() const { return slot_ ? slot_->name : kNoName(); }
  /// The value, or T's default when not given.
  const T& value() const { return slot_ ? slot_->value : kDefault(); }
  /// Writes through to every copy; a variable not given becomes given (a slot of its own).
  void SetValue(T value) {
    if (!slot_) slot_ = std::make_shared<Slot>();
    slot_->value = std::move(value);
  }

 private:
  struct Slot {
    std::string name;
    T value{};
  };
  static const std::string& kNoName() {
    static const std::string empty;
    return empty;
  }
  static const T& kDefault() {
    static const T value{};
    return value;
  }
  std::shared_ptr<Slot> slot_;
};

using SharedGameObject = SharedVariable<Ref<GameObject>>;
using SharedTransform = SharedVariable<Ref<Transform>>;
using SharedFloat = SharedVariable<float>;
using SharedGameObjectList = SharedVariable<std::vector<Ref<GameObject>>>;

class Task {
 public:
  virtual ~Task() = default;

  // hooks
  virtual void OnAwake() {}
  virtual void OnStart() {}
  virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
  virtual void OnReset() {}

  // the task's own object
  void SetOwner(GameObject* owner) { owner_ = owner; }
  GameObject* gameObject() const { return owner_.Get(); }  ///< nullptr once the object is gone
  Transform* transform() const;                            ///< nullptr once the object is gone

  /// `candidate` when it holds an object, else the task's own object (may be nullptr).
  GameObject* GetDefaultGameObject(GameObject* candidate) const;
  GameObject* GetDefaultGameObject(const SharedGameObject& variable) const;

 private:
  Ref<GameObject> owner_;
};

/// A condition: answers Success or Failure on each tick.
class Conditional : public Task {};

}  // namespace engine
