#pragma once
// A scene object: name, tag, layer, active flag, a Transform and its other
// components. Objects are created and owned by the Scene; game code holds them
// only through Ref handles across frames.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Object.h"

namespace engine {

class Component;
class Transform;
class Scene;
namespace detail {
template <class T>
bool NoteHooksOf();
}  // namespace detail

class GameObject final : public Object {
 public:
  ~GameObject() override;

  // identity
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // activity
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }  ///< kept up to date on every change
  /// Sends OnActivated / OnDeactivated to the enabled components of every object
  /// below whose activity in the hierarchy changes; deactivation ends their routines.
  /// A change of parent does the same (Transform::SetParent).
  void SetActive(bool active);

  // lifetime
  /// Destroyed, or below a destroyed object as the tree stands now: gone at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  bool IsPersistent() const { return persistent_; }  ///< kept across scene loads

  Transform& transform() const { return *transform_; }

  // components
  /// Adds a component; its OnCreated runs before this returns, then OnActivated when active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    static const bool noted = detail::NoteHooksOf<T>();
    (void)noted;
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), true);
    return ref;
  }
  /// Adds a component by its registered type name; nullptr (and an error) when unknown.
  Component* AddComponent(std::string_view typeName);

  /// The first component that is a T (a base class included), in the order added.
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// This object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object and its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  int childObjectCount() const;
  GameObject& childObject(int index) const;
  GameObject* parentObject() const;

  /// Adds a constructed component. With runHooks false the caller runs OnCreated
  /// later (templates build their whole tree first).
  void Attach(std::unique_ptr<Component> component, bool runHooks);

 private:
  friend class Scene;
  friend class Transform;
  GameObject(std::string name, std::unique_ptr<Transform> transform);

  /// Hooks for a change of this object's activity in the hierarchy (not destroying).
  static void SendActivity(GameObject& object, bool active);
  /// After a change of parent: the destroying state follows the new tree, and
  /// the subtree gets the activation bookkeeping when its activity changed.
  void Reparented(bool wasActive);
  void RefreshDestroying();
  void RefreshActive();  ///< activeInHierarchy_ of this subtree from its parent's

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  ///< activeSelf_ here and on every ancestor
  bool destroying_ = false;        ///< destroyRequested_ here or on an ancestor
  bool destroyRequested_ = false;  ///< Destroy was called on this very object
  bool freeing_ = false;           ///< being freed now, with the subtree it was destroyed in
  bool persistent_ = false;
  std::size_t sceneIndex_ = 0;  ///< its slot in the scene's object list
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/Component.h"

inline bool engine::Component::IsDestroying() const {
  return destroyQueued_ || (owner_ != nullptr && owner_->IsDestroying());
}

inline bool engine::Component::isActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->activeInHierarchy();
}

template <class T>
T* engine::GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (T* t = c->template As<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> engine::GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (T* t = c->template As<T>()) out.push_back(t);
  return out;
}

template <class T>
T* engine::GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (int i = 0; i < childObjectCount(); ++i)
    if (auto* t = childObject(i).GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> engine::GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (int i = 0; i < childObjectCount(); ++i)
    for (T* t : childObject(i).GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  return out;
}

template <class T>
T* engine::GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o != nullptr; o = o->parentObject())
    if (auto* found = o->GetComponent<T>()) return found;
  return nullptr;
}

#include "engine/Transform.h"
