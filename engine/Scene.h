#pragma once
// The scene: owner of every GameObject. One scene is current at a time; a
// scene load replaces every root object that is not kept across loads.

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class Scene {
 public:
  /// The current scene.
  static Scene& Get();

  // creation
  /// A new active object under `parent` (nullptr: a root) with a plain Transform.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  /// The same with a Transform subclass (RectTransform for UI objects).
  template <class TransformT>
  GameObject& CreateObjectWith(std::string name, Transform* parent = nullptr) {
    return Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<TransformT>())), parent);
  }

  // destruction (deferred to the end of the frame; the subtree as it stands then goes with it)
  void Destroy(GameObject& object);
  void Destroy(Component& component);  ///< a Transform cannot be destroyed alone
  /// Destroys now, with OnDestroyed: for teardown, never from inside a hook.
  void DestroyImmediate(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);  ///< a root object; its root when it is a child
  /// Runs the deferred destroys (end of frame; OnDestroyed may destroy more).
  /// Refused with an error inside the frame's passes (steps 1 to 7).
  void FlushDestroys();

  // lookup
  /// The first active object with this name, or with this slash path from a
  /// root ("Canvas/OneCanvas"; a leading "/" is allowed).
  GameObject* Find(std::string_view nameOrPath) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> Roots() const;
  /// The first live component of type T on an object active in the hierarchy,
  /// in creation order; objects being destroyed do not count.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (T* t = c != nullptr ? c->As<T>() : nullptr; t != nullptr && IsFindable(*c, includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (T* t = c != nullptr ? c->As<T>() : nullptr; t != nullptr && IsFindable(*c, includeInactive)) out.push_back(t);
    return out;
  }

  // scene loads
  /// Destroys every root that is not kept across loads (deferred), then builds
  /// the objects `build` makes (a template instantiation, usually).
  void Load(const std::function<void()>& build);

  std::size_t ObjectCount() const { return objects_.size() - deadObjects_; }

  // template instantiation
  /// Runs OnCreated, then OnActivated when active and enabled, for every component
  /// below `root` not yet awake (attached with runHooks false): objects in
  /// pre-order, components in order. Templates build their whole tree first.
  void Awaken(GameObject& root);

  /// Every component in creation order (nullptr for destroyed ones until compaction).
  const std::vector<Component*>& AllComponents() const { return components_; }
  /// Beside AllComponents, slot for slot: the frame hooks each one's class overrides (detail::HookBits).
  const std::vector<std::uint8_t>& ComponentHooks() const { return hooks_; }
  void NoteStarted(const Component& c) { hooks_[c.sceneIndex_] |= detail::kHookStarted; }
  /// The slots, ascending, of the components whose class overrides one frame hook
  /// (kHookFixedStep, kHookFrame, kHookLateFrame or kHookImmediateGui): a pass visits only these.
  const std::vector<std::size_t>& SlotsWithHook(std::uint8_t bit) const { return hookSlots_[HookList(bit)]; }

  /// Destroys everything now (the test world's reset and the app's shutdown).
  void Clear();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;

  GameObject& Adopt(std::unique_ptr<GameObject> object, Transform* parent);
  void RegisterComponent(Component& c);
  void UnregisterComponent(Component& c);
  void MarkDestroying(GameObject& object);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  /// The one teardown point of a component: its routines and delayed calls end.
  void TearDown(Component& c);
  void Compact();  ///< drops the slots of destroyed objects and components
  static bool IsFindable(const Component& c, bool includeInactive);
  static std::size_t HookList(std::uint8_t bit) { return static_cast<std::size_t>(std::countr_zero(bit)); }
  void NoteSlot(std::size_t slot);  ///< files a slot in the hook lists and as not yet started

  std::vector<std::unique_ptr<GameObject>> objects_;  ///< roots and children alike, creation order; empty once destroyed
  std::vector<Component*> components_;                ///< creation order; nullptr once destroyed
  std::vector<std::uint8_t> hooks_;                   ///< per slot of components_
  std::array<std::vector<std::size_t>, 4> hookSlots_;  ///< per frame hook, see SlotsWithHook
  std::vector<std::size_t> unstarted_;                 ///< slots not yet started, ascending (kept by the start pass)
  std::size_t deadObjects_ = 0;                        ///< empty slots until the next compaction
  std::size_t deadComponents_ = 0;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::uint64_t nextOrder_ = 1;
};

inline Scene& CurrentScene() { return Scene::Get(); }

/// Shorthands for the current scene.
inline void Destroy(GameObject& object) { Scene::Get().Destroy(object); }
inline void Destroy(Component& component) { Scene::Get().Destroy(component); }
inline GameObject& CreateObject(std::string name, Transform* parent = nullptr) {
  return Scene::Get().CreateObject(std::move(name), parent);
}

}  // namespace engine
