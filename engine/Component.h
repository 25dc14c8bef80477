#pragma once
// Components: the behaviour attached to scene objects, and the hooks through
// which the frame loop calls them.
//
// The frame, in order (see Engine.h):
//   1. fixed steps: OnFixedStep, then physics integrates and delivers
//      OnContactBegin / OnContactEnd (trigger owner first)
//   2. OnStarted for components that have not started
//   3. input is latched, UI pointer events are routed
//   4. OnFrame
//   5. HTTP / ad / asynchronous-load completions, due routines, due delayed calls
//   6. navigation, animators, tweens and audio advance
//   7. OnLateFrame, then OnImmediateGui
//   8. end-of-frame waits, deferred destroys (OnDestroyed), preference commit
//
// Hooks run only for enabled components of objects active in the hierarchy,
// except OnCreated (always, at once when the component is added) and
// OnDestroyed (always). A component gets no OnFixedStep, OnFrame, OnLateFrame
// or contact before its OnStarted, and a component created during a frame
// starts in the next one. A component destroyed (on its own or with its
// object) gets no further frame hooks in that frame; OnDeactivated and
// OnDestroyed come at its end, and after them its routines and delayed calls
// end, those they started included. An exception thrown from a hook is
// caught, logged as an exception, and the frame goes on.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ComponentType.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct RenderedImage;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  /// Switching a component off sends OnDeactivated, on again OnActivated (when its object is active).
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;  ///< (inline, in GameObject.h)
  bool hasStarted() const { return started_; }
  /// Destroyed on its own or with its object: gone at the end of the frame, no further hooks in this one.
  bool IsDestroying() const;

  /// The registered type name ("MainUI_UICtrl"), or the C++ type's name when unregistered.
  std::string typeName() const;

  // components of the same object
  template <class T>
  T* GetComponent() const;

  /// This component as a T (a base class or interface included), or nullptr.
  /// For component classes an integer check once the class pair is known.
  template <class T>
  T* As();
  template <class T>
  const T* As() const {
    return const_cast<Component*>(this)->As<T>();
  }

  // hooks (see the frame order above)
  virtual void OnCreated() {}
  virtual void OnActivated() {}
  virtual void OnDeactivated() {}
  virtual void OnStarted() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnLateFrame() {}
  virtual void OnImmediateGui() {}
  virtual void OnRenderedImage(RenderedImage& /*image*/) {}
  virtual void OnAppPause(bool /*paused*/) {}
  virtual void OnContactBegin(Collider& /*other*/) {}
  virtual void OnContactEnd(Collider& /*other*/) {}
  virtual void OnDestroyed() {}

  // routines (see Routine.h); refused with an error while the object is inactive
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

  // delayed calls by method name, in scaled time; they survive deactivation and end with the host
  void Invoke(std::string name, double delaySeconds, std::function<void()> call);
  void InvokeRepeating(std::string name, double delaySeconds, double rateSeconds, std::function<void()> call);
  void CancelInvoke(std::string_view name);  ///< every pending call of that name on this host
  void CancelInvoke();                       ///< every pending call on this host
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

  /// Whether its class overrides OnContactBegin or OnContactEnd: contacts skip it otherwise.
  bool HasContactHooks();

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  int TypeId();

  GameObject* owner_ = nullptr;
  std::uint64_t order_ = 0;     ///< creation order: the order of OnFrame calls
  std::size_t sceneIndex_ = 0;  ///< its slot in the scene's component list
  int createdFrame_ = 0;        ///< frame in which it was added; it starts in a later one
  int typeId_ = -1;             ///< dense id of its C++ class, learnt at the first look-up
  bool enabled_ = true;
  bool started_ = false;
  bool awake_ = false;          ///< OnCreated has run
  bool destroyQueued_ = false;  ///< Destroy(component) was called
};

inline int Component::TypeId() {
  if (typeId_ < 0) typeId_ = detail::TypeIdOf(typeid(*this));
  return typeId_;
}

inline bool Component::HasContactHooks() { return (detail::HooksOf(TypeId()) & detail::kHookContact) != 0; }

template <class T>
T* Component::As() {
  if constexpr (std::is_same_v<T, Component>) {
    return this;  // every component is one (and -O3 flags a null test of `this`)
  } else if constexpr (std::is_base_of_v<Component, T>) {
    const int self = TypeId();
    const int wanted = detail::TypeIdOf<T>();
    if (self == wanted) return static_cast<T*>(this);
    std::int8_t& known = detail::TypeRelationFast(self, wanted);
    if (known < 0) known = dynamic_cast<T*>(this) != nullptr ? 1 : 0;
    return known != 0 ? static_cast<T*>(this) : nullptr;
  } else {
    return dynamic_cast<T*>(this);
  }
}

namespace detail {

/// True when `&T::hook` still names Component's default: no class between
/// declares it. An override out of reach (private, ambiguous) counts as one.
template <class T>
concept KeepsFixedStep = requires {
  { &T::OnFixedStep } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept KeepsFrame = requires {
  { &T::OnFrame } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept KeepsLateFrame = requires {
  { &T::OnLateFrame } -> std::same_as<void (Component::*)()>;
};
template <class T>
concept KeepsImmediateGui = requires {
  { &T::OnImmediateGui } -> std::same_as<void (Component::*)()>;
};

template <class T>
concept KeepsContacts = requires {
  { &T::OnContactBegin } -> std::same_as<void (Component::*)(Collider&)>;
  { &T::OnContactEnd } -> std::same_as<void (Component::*)(Collider&)>;
};

template <class T>
bool NoteHooksOf() {
  std::uint8_t hooks = 0;
  if constexpr (!KeepsFixedStep<T>) hooks |= kHookFixedStep;
  if constexpr (!KeepsFrame<T>) hooks |= kHookFrame;
  if constexpr (!KeepsLateFrame<T>) hooks |= kHookLateFrame;
  if constexpr (!KeepsImmediateGui<T>) hooks |= kHookImmediateGui;
  if constexpr (!KeepsContacts<T>) hooks |= kHookContact;
  NoteHooks(TypeIdOf<T>(), hooks);
  return true;
}

}  // namespace detail

}  // namespace engine

#include "engine/GameObject.h"

template <class T>
T* engine::Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
