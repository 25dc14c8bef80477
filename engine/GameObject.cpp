/*
 * Keeps each object's cached active and destroying flags in step with its parents, and tells
 * components when their object's activity changes. SetActive and Reparented first refresh the
 * flags through the whole subtree and only then call SendActivity, so every hook sees the final
 * state. Attach gives a new component its owner and registers it before any hook runs. Hooks can
 * change the tree, so the walks that call them hold Ref handles and look at each object again.
 */
#include "engine/GameObject.h"

#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

// The transform must not be null. It becomes the first component and counts as awake without an
// OnCreated call.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
  transform_ = transform.get();
  transform->owner_ = this;
  transform->awake_ = true;
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::RefreshActive() {
  const GameObject* parent = parentObject();
  const bool now = activeSelf_ && (parent == nullptr || parent->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below follows this object already
  activeInHierarchy_ = now;
  for (Transform* child : transform_->children()) child->gameObject().RefreshActive();
}

namespace {

// Parents come before their children, so SetActive sends hooks from the top down.
void CollectSubtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

}  // namespace

void GameObject::SendActivity(GameObject& object, bool active) {
  // Over handles: a hook may add, remove or destroy components.
  std::vector<Ref<Component>> comps;
  comps.reserve(object.components_.size());
  for (auto& c : object.components_) comps.emplace_back(c.get());
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (c == nullptr) continue;
    // Comes before the awake and enabled checks, so StopHost is called for disabled components
    // too.
    if (!active) detail::Scheduler::Get().StopHost(c->GetInstanceID());
    if (!c->awake_ || !c->enabled_) continue;
    if (active) {
      detail::GuardHook("OnActivated", *c, [c] { c->OnActivated(); });
    } else {
      detail::GuardHook("OnDeactivated", *c, [c] { c->OnDeactivated(); });
    }
  }
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  std::vector<Ref<GameObject>> subtree;
  CollectSubtree(*this, subtree);
  std::vector<bool> before;
  before.reserve(subtree.size());
  // Has to be recorded before activeSelf_ changes, as RefreshActive overwrites the cached flags.
  for (auto& o : subtree) before.push_back(o->activeInHierarchy());
  activeSelf_ = active;
  RefreshActive();
  for (std::size_t i = 0; i < subtree.size(); ++i) {
    GameObject* o = subtree[i].Get();
    if (o == nullptr || o->destroying_) continue;
    // Read afresh because an earlier hook may have switched the object back. A child that is
    // itself switched off has false before and after, so it gets no hook.
    const bool now = o->activeInHierarchy();
    if (now != before[i]) SendActivity(*o, now);
  }
}

void GameObject::RefreshDestroying() {
  const GameObject* parent = parentObject();
  // An object moved out from under a dying parent becomes false again, unless its own destruction
  // was requested.
  const bool now = destroyRequested_ || (parent != nullptr && parent->destroying_);
  if (now == destroying_) return;  // the subtree below follows this object already
  destroying_ = now;
  for (Transform* child : transform_->children()) child->gameObject().RefreshDestroying();
}

// The caller passes the activity from before the move, since the refresh here overwrites it.
void GameObject::Reparented(bool wasActive) {
  RefreshDestroying();
  RefreshActive();
  const bool now = activeInHierarchy();
  if (now == wasActive) return;
  // Only objects active below this one change with it; an inactive one keeps
  // its subtree inactive before and after.
  std::vector<Ref<GameObject>> changed;
  std::vector<GameObject*> stack{this};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeSelf_) continue;
    changed.emplace_back(o);
    const auto& children = o->transform_->children();
    // Pushed in reverse so the first child is popped first: for children A, B the stack takes B
    // then A, and A's subtree is finished before B.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  for (auto& ref : changed) {
    GameObject* o = ref.Get();
    if (o == nullptr || o->destroying_ || o->activeInHierarchy() != now) continue;
    SendActivity(*o, now);
  }
}

Component* GameObject::AddComponent(std::string_view typeName) {
  auto component = ComponentRegistry::Create(typeName);
  if (!component) {
    Log::Error("AddComponent: no component type \"" + std::string(typeName) + "\"");
    return nullptr;
  }
  Component* raw = component.get();
  Attach(std::move(component), true);
  return raw;
}

// Without runHooks, awake_ is left as it is, and SendActivity passes over components that are not
// awake.
void GameObject::Attach(std::unique_ptr<Component> component, bool runHooks) {
  if (!component) return;
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  Scene::Get().RegisterComponent(*c);
  if (!runHooks) return;
  // OnCreated may destroy the component, so it is looked up again before OnActivated.
  Ref<Component> ref(c);
  c->awake_ = true;
  detail::GuardHook("OnCreated", *c, [c] { c->OnCreated(); });
  if (Component* live = ref.Get(); live != nullptr && live->isActiveAndEnabled() && !destroying_)
    detail::GuardHook("OnActivated", *live, [live] { live->OnActivated(); });
}

int GameObject::childObjectCount() const { return transform_->childCount(); }

// The index must lie between 0 and childObjectCount() - 1; it is not checked here.
GameObject& GameObject::childObject(int index) const { return transform_->children()[index]->gameObject(); }

GameObject* GameObject::parentObject() const {
  Transform* p = transform_->parent();
  return p ? &p->gameObject() : nullptr;
}

}  // namespace engine
