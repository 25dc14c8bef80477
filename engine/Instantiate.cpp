// Template instantiation, clones of live objects, scene loads and the
// registry of pluggable transform kinds.
#include <algorithm>
#include <exception>
#include <map>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr const char* kRectKind = "rect";

struct KindState {
  // The transparent comparator lets Find look up a string_view without building a string.
  std::map<std::string, TransformKind, std::less<>> kinds;  ///< a map: Find's pointers stay valid
};

KindState& kindState() {
  static KindState s;
  return s;
}

/// The object a template reference names, from `self`; never outside the tree under `root`.
GameObject* Resolve(GameObject& self, GameObject& root, std::string_view path) {
  // Walks the path one segment at a time. From Button under Panel, "../Label" climbs to Panel and
  // then takes its child Label. A leading slash starts at root, an empty path gives self, and
  // empty or "." segments are skipped, so "a//b" equals "a/b".
  GameObject* current = &self;
  if (!path.empty() && path.front() == '/') {
    current = &root;
    path.remove_prefix(1);
  }
  while (current != nullptr && !path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Stopping at root keeps a reference inside an included template from reaching the objects
      // of the template that includes it.
      current = current == &root ? nullptr : current->parentObject();
      continue;
    }
    GameObject* next = nullptr;
    // With several children of the same name, the first in child order wins.
    for (Transform* child : current->transform().children())
      if (child->gameObject().name() == part) {
        next = &child->gameObject();
        break;
      }
    current = next;
  }
  return current;
}

// Sets only the values that are given. An included root thus keeps its own position, rotation or
// scale wherever the including object says nothing.
void ApplyPose(Transform& t, const std::optional<Vector3>& position, const std::optional<Vector3>& euler,
               const std::optional<Vector3>& scale) {
  if (position) t.SetLocalPosition(*position);
  if (euler) t.SetLocalEulerAngles(*euler);
  if (scale) t.SetLocalScale(*scale);
}

// Builds a template in two passes: BuildObject creates the tree and notes each component in
// pending_, then BindFields fills in the fields. A field may refer to an object that comes later
// in the tree, so binding during the first pass could miss it. Problems are collected instead of
// thrown, and the caller must check failed() and dispose of the tree.
class Builder {
 public:
  explicit Builder(const Template& t) : tmpl_(t) {}

  /// Objects and components of the whole tree, no hooks, no fields yet.
  GameObject& BuildObject(const TemplateObject& node, Transform* parent);
  /// Every component's fields, once the whole tree exists.
  void BindFields();

  bool failed() const { return !errors_.empty(); }
  void LogErrors() const {
    for (const std::string& e : errors_) Log::Error("Instantiate " + tmpl_.file + ": " + e);
  }

 private:
  struct PendingBind {
    Component* component;
    const ComponentType* type;
    const TemplateComponent* source;
    GameObject* object;
    GameObject* root;  ///< the root its references resolve from: the template's, or the included one's
    std::string where;
  };

  void Fail(const std::string& where, const std::string& what) { errors_.push_back(pathPrefix_ + where + ": " + what); }
  GameObject& CreateWithTransform(const TemplateObject& node, Transform* parent);
  GameObject& BuildIncluded(const TemplateObject& node, Transform* parent);

  // Held by reference, and pending_ points into it as well, so the template must outlive the
  // builder.
  const Template& tmpl_;
  std::vector<PendingBind> pending_;
  std::vector<std::string> errors_;
  // Null means that the next object created becomes the root that references resolve from.
  GameObject* scopeRoot_ = nullptr;                        ///< root of the template being built at this point
  std::string pathPrefix_;                                 ///< where an included template sits, for its errors
  std::vector<std::string> includeChain_;                  ///< store paths being included, outermost first
  std::vector<std::shared_ptr<const Template>> included_;  ///< kept alive: pending binds point into them
};

GameObject& Builder::CreateWithTransform(const TemplateObject& node, Transform* parent) {
  if (!node.hasRect) {
    GameObject& o = Scene::Get().CreateObject(node.name, parent);
    ApplyPose(o.transform(), node.position, node.euler, node.scale);
    return o;
  }
  const TransformKind* kind = TransformKinds::Find(kRectKind);
  if (kind == nullptr || !kind->create) {
    // The UI toolkit registers the kind; without it the template cannot be built as written.
    Fail(node.path, "\"rect\" is used but no rect transform is registered");
    // A plain object stands in so that the walk can go on and report further errors in one run.
    // The recorded failure makes BuildDetached destroy the whole tree in the end.
    return Scene::Get().CreateObject(node.name, parent);
  }
  GameObject& o = kind->create(node.name);
  if (parent != nullptr) o.transform().SetParent(parent, false);
  if (kind->bind) {
    std::vector<std::string> errors;
    // An exception is turned into an error entry. If it escaped, BuildDetached would not reach the
    // step that destroys the half-built tree.
    try {
      kind->bind(o.transform(), node.rect, errors);
    } catch (const std::exception& ex) {
      errors.push_back(std::string("binding threw: ") + ex.what());
    }
    for (const std::string& e : errors) Fail(node.path + " rect", e);
  }
  return o;
}

GameObject& Builder::BuildIncluded(const TemplateObject& node, Transform* parent) {
  // Only templates still being built count as a cycle. If a includes b and b includes a, the inner
  // a matches tmpl_.file and fails, while two siblings that both include b are fine, since b
  // leaves the chain after the first.
  const bool cycle = node.include == tmpl_.file ||
                     std::find(includeChain_.begin(), includeChain_.end(), node.include) != includeChain_.end();
  std::shared_ptr<const Template> inner = cycle ? nullptr : Resources::LoadTemplate(node.include);
  if (inner == nullptr) {
    Fail(node.path, cycle ? "\"" + node.include + "\" includes itself" : "no usable template \"" + node.include + "\"");
    return Scene::Get().CreateObject(node.name.empty() ? node.include : node.name, parent);
  }
  included_.push_back(inner);
  const std::string outerPrefix = pathPrefix_;
  GameObject* outerRoot = scopeRoot_;
  // Errors from inside get the include's place in front: a node with path "Panel" that includes
  // "b" adds "Panel (b)/". Prefix, chain and scope root are all put back after the build, so the
  // siblings that follow see the outer values.
  pathPrefix_ += node.path + " (" + node.include + ")/";
  includeChain_.push_back(node.include);
  // Lets the included template's first object claim the scope, so its "/" references start at its
  // own root.
  scopeRoot_ = nullptr;
  GameObject& o = BuildObject(inner->root, parent);
  scopeRoot_ = outerRoot;
  includeChain_.pop_back();
  pathPrefix_ = outerPrefix;
  // What the including object says wins over the included root.
  if (!node.name.empty()) o.SetName(node.name);
  if (node.tag) o.SetTag(*node.tag);
  if (node.layer) o.SetLayer(*node.layer);
  // Can only switch off: an included root that is inactive by itself stays inactive even if the
  // including object is active.
  if (!node.active) o.SetActive(false);
  ApplyPose(o.transform(), node.position, node.euler, node.scale);
  return o;
}

GameObject& Builder::BuildObject(const TemplateObject& node, Transform* parent) {
  if (!node.include.empty()) return BuildIncluded(node, parent);
  GameObject& o = CreateWithTransform(node, parent);
  if (scopeRoot_ == nullptr) scopeRoot_ = &o;
  if (node.tag) o.SetTag(*node.tag);
  if (node.layer) o.SetLayer(*node.layer);
  if (!node.active) o.SetActive(false);  // nothing is awake yet: no hook runs
  for (std::size_t i = 0; i < node.components.size(); ++i) {
    const TemplateComponent& source = node.components[i];
    // Already holds the include prefix, which is why errors using it go straight into errors_;
    // Fail would add the prefix a second time.
    const std::string where = pathPrefix_ + node.path + " components[" + std::to_string(i) + "] (" + source.type + ")";
    const ComponentType* type = ComponentRegistry::Find(source.type);
    std::unique_ptr<Component> component = type != nullptr && type->create ? type->create() : nullptr;
    if (!component) {
      errors_.push_back(where + ": unknown component type \"" + source.type + "\"");
      continue;
    }
    // Taken before the move, as the unique_ptr is empty once Attach has the component.
    Component* raw = component.get();
    o.Attach(std::move(component), false);
    // Records the scope root of this moment, because scopeRoot_ will have changed by the time the
    // fields are bound.
    pending_.push_back({raw, type, &source, &o, scopeRoot_, where});
  }
  // Recursion comes after the object's own components, so pending_ lists a parent's components
  // before those of its children.
  for (const TemplateObject& child : node.children) BuildObject(child, &o.transform());
  return o;
}

void Builder::BindFields() {
  for (const PendingBind& p : pending_) {
    GameObject& root = *p.root;
    const json& fields = p.source->fields;
    if (!fields.is_object() || fields.empty()) continue;
    // A type without a bind function cannot take fields, so each one given is reported and fails
    // the build instead of being ignored.
    if (!p.type->bind) {
      for (const auto& [key, value] : fields.items())
        Fail(p.where, "field \"" + key + "\" given, but " + p.type->name + " has no field list");
      continue;
    }
    GameObject& self = *p.object;
    const std::function<Object*(std::string_view)> resolve = [&self, &root](std::string_view path) -> Object* {
      return Resolve(self, root, path);
    };
    std::vector<std::string> errors;
    try {
      p.type->bind(*p.component, fields, resolve, errors);
    } catch (const std::exception& ex) {
      errors.push_back(std::string("binding threw: ") + ex.what());
    }
    for (const std::string& e : errors) errors_.push_back(p.where + ": " + e);
  }
}

// clones
GameObject& CloneTree(const GameObject& from, Transform* parent) {
  const Transform& source = from.transform();
  GameObject* made = nullptr;
  // typeid on the reference gives the runtime type, so any class derived from Transform takes the
  // registered-kind path.
  if (typeid(source) != typeid(Transform)) {
    const TransformKind* kind = TransformKinds::FindByType(typeid(source));
    if (kind != nullptr && kind->create) {
      made = &kind->create(from.name());
      if (parent != nullptr) made->transform().SetParent(parent, false);
      if (kind->copy) kind->copy(source, made->transform());
    } else {
      Log::Warning("Instantiate: the transform of \"" + from.name() +
                   "\" is of no registered kind; its clone has a plain one");
    }
  }
  GameObject& o = made != nullptr ? *made : Scene::Get().CreateObject(from.name(), parent);
  // Applied to both kinds of transform, and after the kind's own copy, so the source's local pose
  // has the last word.
  o.transform().SetLocalPosition(source.localPosition());
  o.transform().SetLocalRotation(source.localRotation());
  o.transform().SetLocalScale(source.localScale());
  o.SetTag(from.tag());
  o.SetLayer(from.layer());
  if (!from.activeSelf()) o.SetActive(false);  // nothing is awake yet: no hook runs
  for (const auto& c : from.components()) {
    // The clone got its transform when it was created; copying it as a component would add a
    // second.
    if (c.get() == &source) continue;
    const ComponentType* type = ComponentRegistry::FindByType(typeid(*c));
    std::unique_ptr<Component> copy = type != nullptr && type->create ? type->create() : nullptr;
    if (!copy) {
      Log::Warning("Instantiate: \"" + from.name() + "\" has a component of unregistered type " + c->typeName() +
                   "; its clone has none");
      continue;
    }
    // Attach takes the pointer, but the component itself stays where it is on the heap, so this
    // reference remains usable.
    Component& clone = *copy;
    o.Attach(std::move(copy), false);
    clone.SetEnabled(c->enabled());  // not awake: sets the flag only
    if (!type->copy) continue;
    // A throwing copy is logged and the component stays on the clone with whatever was copied
    // before the throw.
    try {
      type->copy(*c, clone);
    } catch (const std::exception& ex) {
      Log::Exception("Instantiate: copying " + type->name + " of \"" + from.name() + "\" threw: " + ex.what());
    }
  }
  for (const Transform* child : source.children()) CloneTree(child->gameObject(), &o.transform());
  return o;
}

}  // namespace

// transform kinds

bool TransformKinds::Register(TransformKind kind) {
  auto& kinds = kindState().kinds;
  if (kind.name.empty() || kinds.count(kind.name) != 0) {
    Log::Error("TransformKinds: \"" + kind.name + "\" is empty or registered twice");
    return false;
  }
  // Copied out first, because the key and the stored kind each need the name and the kind is moved
  // in the same call.
  std::string name = kind.name;
  kinds.emplace(std::move(name), std::move(kind));
  return true;
}

const TransformKind* TransformKinds::Find(std::string_view name) {
  auto& kinds = kindState().kinds;
  auto it = kinds.find(name);
  return it == kinds.end() ? nullptr : &it->second;
}

// Matches the exact type, not base classes. If two kinds share a type, the one whose name sorts
// first is returned.
const TransformKind* TransformKinds::FindByType(const std::type_info& type) {
  for (const auto& [name, kind] : kindState().kinds)
    if (kind.type != nullptr && *kind.type == type) return &kind;
  return nullptr;
}

// instantiation

namespace {

/// Builds the tree detached and bound; nullptr (errors logged, nothing left) on failure. No hook has run.
GameObject* BuildDetached(const Template& tmpl) {
  Builder builder(tmpl);
  GameObject& root = builder.BuildObject(tmpl.root, nullptr);
  // Fields are bound only on a complete tree; otherwise references to objects that failed to build
  // would add misleading errors.
  if (!builder.failed()) builder.BindFields();
  if (builder.failed()) {
    builder.LogErrors();
    Scene::Get().DestroyImmediate(root);
    return nullptr;
  }
  return &root;
}

}  // namespace

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
  // Built as a detached root, so a failure leaves nothing anywhere in the scene.
  GameObject* root = BuildDetached(tmpl);
  if (root == nullptr) return nullptr;
  // Parenting comes before Awaken, so the hooks that run there already see the object in its final
  // place.
  if (parent != nullptr) root->transform().SetParent(parent, false);
  Scene::Get().Awaken(*root);
  return root;
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
  // This shared_ptr keeps the template alive while the builder points into it.
  std::shared_ptr<const Template> tmpl = Resources::LoadTemplate(templatePath);
  return tmpl ? Instantiate(*tmpl, parent) : nullptr;
}

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  // Cloned without a parent even if one is given. The parent may be the original or lie inside it,
  // and attaching early would add to the child lists that CloneTree is still walking.
  GameObject& root = CloneTree(original, nullptr);
  if (parent != nullptr) root.transform().SetParent(parent, false);
  Scene::Get().Awaken(root);
  return &root;
}

GameObject* LoadScene(std::string_view templatePath) {
  // Check first: a template that cannot load leaves the current scene as it is.
  std::shared_ptr<const Template> tmpl = Resources::LoadTemplate(templatePath);
  if (!tmpl) return nullptr;
  GameObject* root = nullptr;
  // The callback writes to a local, so this relies on Load running it before returning. The result
  // is also nullptr if the template loads but its build fails, and by then Load is already under
  // way.
  Scene::Get().Load([&] { root = Instantiate(*tmpl); });
  return root;
}

}  // namespace engine

namespace engine {

// Loads a template whose root is only a container: its children become the scene's roots, and the
// container goes away along with any components of its own. Returns true once the tree is built,
// even if it has no children.
bool LoadSceneRoots(std::string_view templatePath) {
  std::shared_ptr<const Template> tmpl = Resources::LoadTemplate(templatePath);
  if (!tmpl) return false;
  bool built = false;
  Scene::Get().Load([&] {
    GameObject* group = BuildDetached(*tmpl);
    if (group == nullptr) return;
    built = true;
    std::vector<GameObject*> roots;
    // The children are listed first because unparenting changes the list being walked.
    for (Transform* child : group->transform().children()) roots.push_back(&child->gameObject());
    for (GameObject* root : roots) root->transform().SetParent(nullptr, false);
    Scene::Get().DestroyImmediate(*group);  // empty now, and never awake
    // A separate loop, so that the first hook to run already finds all the siblings as roots and
    // the container gone.
    for (GameObject* root : roots) Scene::Get().Awaken(*root);
  });
  return built;
}

}  // namespace engine
