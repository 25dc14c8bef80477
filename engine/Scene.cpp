/*
 * Holds the game objects and a flat table of their components, and turns destroy requests into an
 * ordered teardown. components_ and hooks_ share one index, and hookSlots_ and unstarted_ store
 * such indices, so live slots are renumbered only in Compact, which rebuilds all of them together.
 * Destroy marks and queues; FlushDestroys drains the queues and then compacts, and until then dead
 * slots stay as nulls that lookups skip. Awaken and DestroyNow call hooks that can change the
 * tree, so they walk Ref handles taken beforehand and check each one before use.
 */
#include "engine/Scene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Time.h"
#include "engine/TweenCore.h"

namespace engine {

Scene& Scene::Get() {
  static Scene scene;
  return scene;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  return Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), std::make_unique<Transform>())), parent);
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object, Transform* parent) {
  GameObject& ref = *object;
  // Taken before the push, so it equals the slot the object is about to get; DestroyNow finds the
  // object through it.
  ref.sceneIndex_ = objects_.size();
  objects_.push_back(std::move(object));
  if (parent != nullptr) ref.transform().SetParent(parent, false);
  return ref;
}

void Scene::RegisterComponent(Component& c) {
  // The order number is not reused or renumbered, unlike sceneIndex_, which changes when Compact
  // closes gaps.
  c.order_ = nextOrder_++;
  c.createdFrame_ = Time::frameCount();
  c.sceneIndex_ = components_.size();
  components_.push_back(&c);
  hooks_.push_back(detail::HooksOf(c.TypeId()));
  // Must follow the push to hooks_, since it reads the bits at this slot.
  NoteSlot(c.sceneIndex_);
}

// Callers pass slots in ascending order (a new last slot, or Compact's loop from 0), which keeps
// the lists ascending without a sort. HookList turns a bit into its position, so a bit of value 4
// selects list 2; the four frame hook bits therefore have to be the lowest four.
void Scene::NoteSlot(std::size_t slot) {
  const std::uint8_t bits = hooks_[slot];
  for (std::uint8_t bit :
       {detail::kHookFixedStep, detail::kHookFrame, detail::kHookLateFrame, detail::kHookImmediateGui})
    if ((bits & bit) != 0) hookSlots_[HookList(bit)].push_back(slot);
  // The started mark lives in hooks_, so it survives a rebuild and a component that has started is
  // not filed here again.
  if ((bits & detail::kHookStarted) == 0) unstarted_.push_back(slot);
}

void Scene::UnregisterComponent(Component& c) {
  // By its slot: tearing down N components costs N, whatever the scene holds.
  if (c.sceneIndex_ < components_.size() && components_[c.sceneIndex_] == &c) {
    // Nulled, not erased: the slot numbers stored elsewhere stay right. It also makes a second
    // call for the same component do nothing, because the slot no longer matches.
    components_[c.sceneIndex_] = nullptr;
    ++deadComponents_;
  }
}

// Closes the gaps while keeping creation order. With slots [A, null, C], A stays at 0 and C moves
// to 1 together with its hook bits and its sceneIndex_. Since kept never passes i, no entry is
// overwritten before it is read.
void Scene::Compact() {
  if (deadComponents_ != 0) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
      if (components_[i] == nullptr) continue;
      components_[kept] = components_[i];
      hooks_[kept] = hooks_[i];
      components_[kept]->sceneIndex_ = kept;
      ++kept;
    }
    components_.resize(kept);
    hooks_.resize(kept);
    deadComponents_ = 0;
    // These lists still hold the old slot numbers, so they are refilled from the compacted table.
    for (auto& slots : hookSlots_) slots.clear();
    unstarted_.clear();
    for (std::size_t i = 0; i < kept; ++i) NoteSlot(i);
  }
  if (deadObjects_ != 0) {
    std::erase(objects_, nullptr);
    // An index left stale here would make DestroyNow miss the object's slot and leave it unfreed.
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->sceneIndex_ = i;
    deadObjects_ = 0;
  }
}

void Scene::MarkDestroying(GameObject& object) {
  object.destroying_ = true;
  for (Transform* child : object.transform().children()) MarkDestroying(child->gameObject());
}

void Scene::Destroy(GameObject& object) {
  // Tests the object's own request, not destroying_: a child already marked through its parent can
  // still be queued for itself, and then goes even if it is moved out of that parent before the
  // flush.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  // Below it, the state follows the tree: a child moved out before the flush lives on.
  MarkDestroying(object);
  // The queue holds a handle, so an object freed earlier with its parent is simply skipped when
  // its turn comes.
  destroyQueue_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.As<Transform>() != nullptr) {
    Log::Error("Destroy: the Transform of \"" + component.name() + "\" cannot be destroyed alone");
    return;
  }
  if (component.destroyQueued_) return;
  component.destroyQueued_ = true;
  componentDestroyQueue_.emplace_back(&component);
}

// Sets the request flag first, so a hook that calls Destroy on the same object does not queue it
// again. The emptied slots remain until the next FlushDestroys.
void Scene::DestroyImmediate(GameObject& object) {
  object.destroyRequested_ = true;
  MarkDestroying(object);
  DestroyNow(object);
}

void Scene::TearDown(Component& c) {
  // After every hook of the host: what they started or added ends here too.
  detail::Scheduler::Get().DropHost(c.GetInstanceID());
  detail::TweenManager::Get().TargetGone(c.GetInstanceID());
}

// The flag goes on the root because Load looks at roots only.
void Scene::DontDestroyOnLoad(GameObject& object) { object.transform().root()->gameObject().persistent_ = true; }

namespace {

// Children come before their parent: A with children B and C gives B, C, A. DestroyNow runs hooks
// and frees objects in this order.
void PostOrder(GameObject& root, std::vector<Ref<GameObject>>& out) {
  for (Transform* child : root.transform().children()) PostOrder(child->gameObject(), out);
  out.emplace_back(&root);
}

// A buffer lent from a pool and handed back cleared, its capacity kept:
// destroying N objects allocates no list per object. Nested destroys take another.
template <class T>
class Scratch {
 public:
  explicit Scratch(std::vector<std::vector<T>>& pool) : pool_(pool) {
    if (!pool_.empty()) {
      buffer_ = std::move(pool_.back());
      pool_.pop_back();
    }
  }
  ~Scratch() {
    buffer_.clear();
    pool_.push_back(std::move(buffer_));
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  std::vector<T>& get() { return buffer_; }

 private:
  std::vector<std::vector<T>>& pool_;
  std::vector<T> buffer_;
};

std::vector<std::vector<Ref<GameObject>>> gObjectScratch;
std::vector<std::vector<Ref<Component>>> gComponentScratch;

}  // namespace

// Works in separate passes over one list of handles: hooks, marking, unlinking, clearing links,
// freeing. Each pass has to finish for the whole subtree before the next begins, because the later
// ones rely on every object still existing or on every freeing_ mark being set.
void Scene::DestroyNow(GameObject& object) {
  Scratch<Ref<GameObject>> objectScratch(gObjectScratch);
  std::vector<Ref<GameObject>>& refs = objectScratch.get();
  PostOrder(object, refs);
  // Every hook of the subtree runs before anything is freed: OnDestroyed may
  // still look at its parent or children.
  Scratch<Ref<Component>> componentScratch(gComponentScratch);
  std::vector<Ref<Component>>& comps = componentScratch.get();
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (o == nullptr) continue;
    // Read once per object, so a hook that changes the hierarchy does not alter the answer for the
    // components after it.
    const bool active = o->activeInHierarchy();
    comps.clear();
    // A copy, because a hook may add or remove components while the loop runs.
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.Get();
      // A component that never got OnCreated gets no OnDestroyed either.
      if (c == nullptr || !c->awake_) continue;
      if (active && c->enabled_) detail::GuardHook("OnDeactivated", *c, [c] { c->OnDeactivated(); });
      detail::GuardHook("OnDestroyed", *c, [c] { c->OnDestroyed(); });
    }
  }
  // The subtree as it was taken: objects that hooks moved out are freed with it
  // all the same, and left their new parents first.
  for (auto& ref : refs)
    if (GameObject* o = ref.Get()) o->freeing_ = true;
  // Unlinked while all of it is still there; objects that hooks moved in become roots.
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (o == nullptr) continue;
    Transform& t = o->transform();
    // Only links that cross the edge of the doomed set need repair here; those inside it are cut
    // in the next pass.
    if (t.parent_ != nullptr && !t.parent_->gameObject().freeing_) t.Unlink();
    for (Transform* child : t.children())
      if (!child->gameObject().freeing_) {
        child->parent_ = nullptr;
        // Its activity in the hierarchy may have depended on the parent it just lost.
        child->gameObject().RefreshActive();
      }
  }
  for (auto& ref : refs)
    if (GameObject* o = ref.Get()) {
      // Cut before the first object is freed, so no Transform of the subtree still points at one
      // already gone.
      o->transform_->parent_ = nullptr;
      o->transform_->children_.clear();
      o->transform_->holes_ = 0;
    }
  for (auto& ref : refs) {
    GameObject* o = ref.Get();
    if (o == nullptr) continue;
    for (auto& c : o->components_) {
      TearDown(*c);
      UnregisterComponent(*c);
    }
    detail::TweenManager::Get().TargetGone(o->GetInstanceID());  // a tween may target the object itself
    if (o->sceneIndex_ < objects_.size() && objects_[o->sceneIndex_].get() == o) {
      // The slot is empty and counted before the destructor runs, and the other objects keep their
      // indices.
      auto owned = std::move(objects_[o->sceneIndex_]);
      ++deadObjects_;
      owned.reset();
    }
  }
}

void Scene::DestroyComponentNow(Component& component) {
  GameObject& owner = component.gameObject();
  Component* c = &component;
  if (c->awake_) {
    // Either hook may get the component freed, so the handle is checked after each one before c is
    // touched again.
    Ref<Component> ref(c);
    if (c->isActiveAndEnabled()) detail::GuardHook("OnDeactivated", *c, [c] { c->OnDeactivated(); });
    if (ref.Get() == nullptr) return;
    detail::GuardHook("OnDestroyed", *c, [c] { c->OnDestroyed(); });
    if (ref.Get() == nullptr) return;
  }
  TearDown(*c);
  UnregisterComponent(*c);
  auto& list = owner.components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    // Held in a local until the list has closed up, so the destructor does not run in the middle
    // of the erase.
    auto owned = std::move(*it);
    list.erase(it);
  }
}

void Scene::FlushDestroys() {
  // The frame passes walk the component list by index: it may not shrink under them.
  if (const int step = Engine::currentStep(); step >= 1 && step <= 7) {
    Log::Error("Scene::FlushDestroys: refused inside a frame pass; the destroys run at the end of the frame");
    return;
  }
  // OnDestroyed may destroy more: drain until both queues are empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    // Over the queues as they stand (hooks queue more); their buffers are handed
    // back afterwards, so a busy frame does not reallocate them.
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& ref : components)
      if (Component* c = ref.Get()) DestroyComponentNow(*c);
    components.clear();
    // Swapped back only if no hook queued more; otherwise the new entries would be lost with the
    // local.
    if (componentDestroyQueue_.empty()) componentDestroyQueue_.swap(components);
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyNow(*o);
    objects.clear();
    if (destroyQueue_.empty()) destroyQueue_.swap(objects);
  }
  // Runs once, after both queues are empty, when no frame pass is using slot numbers.
  Compact();
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  // Any slash makes it a path, so an object whose own name contains one cannot be found by that
  // name.
  const bool isPath = nameOrPath.find('/') != std::string_view::npos;
  if (!isPath) {
    for (const auto& o : objects_)
      if (o && o->name() == nameOrPath && o->activeInHierarchy() && !o->IsDestroying()) return o.get();
    return nullptr;
  }
  if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
  // "/Canvas/OneCanvas" has lost its first slash by now: the next is at 6, giving the root name
  // "Canvas" and the rest "OneCanvas". Without a further slash the whole text is the root name and
  // the rest is empty.
  const std::size_t slash = nameOrPath.find('/');
  const std::string_view rootName = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : nameOrPath.substr(slash + 1);
  for (const auto& o : objects_) {
    if (!o || o->transform().parent() != nullptr || o->name() != rootName || o->IsDestroying()) continue;
    // A root without an active match does not end the search, since several roots may share a
    // name.
    if (Transform* t = o->transform().Find(rest); t != nullptr && t->gameObject().activeInHierarchy())
      return &t->gameObject();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && o->CompareTag(tag) && o->activeInHierarchy() && !o->IsDestroying()) out.push_back(o.get());
  return out;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o && o->CompareTag(tag) && o->activeInHierarchy() && !o->IsDestroying()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o && o->transform().parent() == nullptr) out.push_back(o.get());
  return out;
}

bool Scene::IsFindable(const Component& c, bool includeInactive) {
  const GameObject& o = c.gameObject();
  // includeInactive relaxes only the activity test; a component being destroyed stays hidden
  // either way.
  if (c.IsDestroying()) return false;
  return includeInactive || o.activeInHierarchy();
}

namespace {

// Parents come before their children, the reverse of PostOrder, so creation runs from the top
// down.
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
    // Taken when the object is reached, so components that earlier objects' hooks added to it are
    // included.
    std::vector<Ref<Component>> comps;
    for (auto& c : o->components_) comps.emplace_back(c.get());
    for (auto& cref : comps) {
      Component* c = cref.Get();
      if (c == nullptr || c->awake_) continue;
      // Set before the hook, so a nested Awaken over the same tree does not create it twice.
      c->awake_ = true;
      detail::GuardHook("OnCreated", *c, [c] { c->OnCreated(); });
      // Looked up again because OnCreated may have destroyed the component.
      Component* live = cref.Get();
      if (live != nullptr && live->isActiveAndEnabled() && !live->gameObject().IsDestroying())
        detail::GuardHook("OnActivated", *live, [live] { live->OnActivated(); });
    }
  }
}

// Destroy only queues, so the old roots still exist while build runs and go at the next flush.
// Roots() returns a copy, which keeps the loop independent of objects_.
void Scene::Load(const std::function<void()>& build) {
  for (GameObject* root : Roots())
    if (!root->IsPersistent()) Destroy(*root);
  if (build) build();
}

void Scene::Clear() {
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    // Destroys from the root of whatever is in the slot, until the slot is empty. If slot 0 is a
    // child of slot 1, both go in the first round and slot 1 is then skipped. The size is read
    // anew each time, so objects that hooks append are reached too.
    while (objects_[i]) {
      GameObject* root = &objects_[i]->transform().root()->gameObject();
      root->destroyRequested_ = true;
      MarkDestroying(*root);
      DestroyNow(*root);
    }
  }
  FlushDestroys();
  objects_.clear();
  deadObjects_ = 0;
  components_.clear();
  hooks_.clear();
  for (auto& slots : hookSlots_) slots.clear();
  unstarted_.clear();
  deadComponents_ = 0;
}

}  // namespace engine
