#include "engine/Scene.h"

#include <algorithm>

#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"

namespace engine {

Scene& Scene::Get() {
  static Scene scene;
  return scene;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<Transform>())),
               parent);
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
  GameObject& ref = *object;
  objects_.push_back(std::move(object));
  if (parent != nullptr) ref.transform().SetParent(parent, false);
  return ref;
}

void Scene::RegisterComponent(Component& c) {
  c.order_ = nextOrder_++;
  c.createdFrame_ = Time::frameCount();
  components_.push_back(&c);
}

void Scene::UnregisterComponent(Component& c) {
  auto it = std::find(components_.begin(), components_.end(), &c);
  if (it != components_.end()) {
    *it = nullptr;
    ++deadComponents_;
  }
}

void Scene::CompactComponents() {
  if (deadComponents_ == 0) return;
  std::erase(components_, nullptr);
  deadComponents_ = 0;
}

void Scene::MarkDestroying(GameObject& object) {
  object.destroying_ = true;
  for (Transform* child : object.transform().children()) MarkDestroying(child->gameObject());
}

void Scene::Destroy(GameObject& object) {
  if (object.destroying_) return;
  MarkDestroying(object);
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (dynamic_cast<Transform*>(&component) != nullptr) {
    Log::Error("Destroy: the Transform of \"" + component.name() + "\" cannot be destroyed alone");
    return;
  }
  componentDestroyQueue_.emplace_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
  MarkDestroying(object);
  DestroyNow(object);
}

void Scene::DontDestroyOnLoad(GameObject& object) { object.transform().root()->gameObject().persistent_ = true; }

namespace {

void PostOrder(GameObject& root, std::vector<GameObject*>& out) {
  for (Transform* child : root.transform().children()) PostOrder(child->gameObject(), out);
  out.push_back(&root);
}

}  // namespace

void Scene::DestroyNow(GameObject& object) {
  std::vector<GameObject*> doomed;
  PostOrder(object, doomed);
  std::vector<Ref<GameObject>> refs(doomed.begin(), doomed.end());
  // Every hook of the subtree runs before anything is freed: OnDestroyed may
  // still look at its parent or children.
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (o == nullptr) continue;
    const bool active = o->activeInHierarchy();
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.Get();
      if (c == nullptr) continue;
      detail::Scheduler::Get().DropHost(c->GetInstanceID());
      if (!c->awake_) continue;
      if (active && c->enabled_) detail::GuardHook("OnDeactivated", *c, [c] { c->OnDeactivated(); });
      detail::GuardHook("OnDestroyed", *c, [c] { c->OnDestroyed(); });
    }
  }
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (o == nullptr) continue;
    // Routines started by OnDestroyed end too.
    for (auto& c : o->components_) {
      detail::Scheduler::Get().DropHost(c->GetInstanceID());
      UnregisterComponent(*c);
    }
    o->transform().Unlink();
    for (Transform* child : o->transform().children()) child->parent_ = nullptr;
    o->transform_->children_.clear();
    auto it = std::find_if(objects_.begin(), objects_.end(), [o](const auto& p) { return p.get() == o; });
    if (it != objects_.end()) {
      auto owned = std::move(*it);
      objects_.erase(it);
      owned.reset();
    }
  }
}

void Scene::DestroyComponentNow(Component& component) {
  GameObject& owner = component.gameObject();
  Component* c = &component;
  detail::Scheduler::Get().DropHost(c->GetInstanceID());
  if (c->awake_) {
    Ref<Component> ref(c);
    if (c->isActiveAndEnabled()) detail::GuardHook("OnDeactivated", *c, [c] { c->OnDeactivated(); });
    if (ref.Get() == nullptr) return;
    detail::GuardHook("OnDestroyed", *c, [c] { c->OnDestroyed(); });
    if (ref.Get() == nullptr) return;
  }
  UnregisterComponent(*c);
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    auto owned = std::move(*it);
    list.erase(it);
  }
}

void Scene::FlushDestroys() {
  // OnDestroyed may destroy more: drain until both queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto components = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    auto objects = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyNow(*o);
  }
  CompactComponents();
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  if (!isPath) {
    for (const auto& o : objects_)
      if (o->name() == nameOrPath && o->activeInHierarchy() && !o->IsDestroying()) return o.get();
    return nullptr;
  }
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  for (const auto& o : objects_) {
    if (o->transform().parent() != nullptr || o->name() != rootName || o->IsDestroying()) continue;
    if (Transform* t = o->transform().Find(rest); t != nullptr && t->gameObject().activeInHierarchy())
      return &t->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->CompareTag(tag) && o->activeInHierarchy() && !o->IsDestroying()) out.push_back(o.get());
  return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->CompareTag(tag) && o->activeInHierarchy() && !o->IsDestroying()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->transform().parent() == nullptr) out.push_back(o.get());
  return out;
}

bool Scene::IsFindable(const Component& c, bool includeInactive) {
  const GameObject& o = c.gameObject();
  if (o.IsDestroying()) return false;
  return includeInactive || o.activeInHierarchy();
}

namespace {

void PreOrder(GameObject& root, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(&root);
  for (Transform* child : root.transform().children()) PreOrder(child->gameObject(), out);
}

}  // namespace

void Scene::Awaken(GameObject& root) {
  // Over handles taken first: hooks may add, move or destroy objects and components.
  std::vector<Ref<GameObject>> objects;
  PreOrder(root, objects);
  for (auto& ref : objects) {
    GameObject* o = ref.Get();
    if (o == nullptr) continue;
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.Get();
      if (c == nullptr || c->awake_) continue;
      c->awake_ = true;
      detail::GuardHook("OnCreated", *c, [c] { c->OnCreated(); });
      Component* live = cref.Get();
      if (live != nullptr && live->isActiveAndEnabled() && !live->gameObject().IsDestroying())
        detail::GuardHook("OnActivated", *live, [live] { live->OnActivated(); });
    }
  }
}

void Scene::Load(const std::function<void()>& build) {
  for (GameObject* root : Roots())
    if (!root->IsPersistent()) Destroy(*root);
  if (build) build();
}

void Scene::Clear() {
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  while (!objects_.empty()) {
    GameObject* root = &objects_.front()->transform().root()->gameObject();
    MarkDestroying(*root);
    DestroyNow(*root);
  }
  FlushDestroys();
  components_.clear();
  deadComponents_ = 0;
}

}  // namespace engine
