#pragma once
// Templates: JSON object trees, parsed and checked once into an immutable,
// cached asset (Resources::LoadTemplate), then instantiated into the scene any
// number of times. A template is never a scene object.
//
//   { "name": "Canvas", "tag": "UI", "layer": 5, "active": true,
//     "transform": { "position": [0, 0, 0], "euler": [0, 90, 0], "scale": [1, 1, 1] },
//     "components": [ { "type": "MainUI_UICtrl", "fields": { "star": "Img_Star" } } ],
//     "children": [ { "name": "Img_Star", "rect": { ... } } ] }
//
// An object may instead stand for another template: { "template": "Scenes/VersionUI",
// "name": ..., "active": ..., "transform": ... } builds that template's tree in
// its place (its own references resolve from its own root), with the name,
// active flag and pose given here over its root's; "components", "children"
// and "rect" do not go with "template". A template that includes itself,
// directly or not, fails the instantiation.
//
// Every member is optional except "name" (optional with "template"); JSON null means absent. "rect" in
// place of "transform" makes the object's transform the kind registered under
// "rect" (RectTransform, by the UI code), which binds the raw "rect" object
// itself. Unknown members, a missing name and members of the wrong JSON type
// fail the load; unknown component types and field errors fail the
// instantiation (types register at start-up). Every error names the file and
// the object path inside the template ("Canvas/Btn_Goon"), with the component
// index and type where one is at fault.
//
// References in "fields" are slash paths resolved from the component's own
// object: "Txt_Title" is a child, "../Img_Star" a sibling, "" or "." the object
// itself, and a leading "/" starts from the template root ("/" is the root,
// "/Top/Btn" a path below it). A path never leaves the template: ".." above
// the root resolves to nothing. The first child of a name wins. The resolver
// hands the binder the GameObject; a binder of a Ref<SomeComponent> member
// takes that object's component.
//
// Instantiation builds the whole tree first (objects, components, bound fields)
// detached from `parent`, then attaches it and runs OnCreated, then OnActivated
// when active and enabled, component by component over the tree in pre-order.
// On any error nothing is left in the scene and nullptr is returned.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;

struct TemplateComponent {
  std::string type;       ///< registered component type name
  nlohmann::json fields;  ///< an object, or null when not given
};

struct TemplateObject {
  std::string name;
  std::string path;     ///< object path inside the template ("Canvas/Btn_Goon"), for errors
  std::string include;  ///< store path of the template built in this object's place; empty for none
  std::optional<std::string> tag;
  std::optional<int> layer;
  bool active = true;
  // plain transform (local pose)
  std::optional<Vector3> position;
  std::optional<Vector3> euler;  ///< degrees
  std::optional<Vector3> scale;
  // "rect": handed raw to the registered "rect" transform kind
  bool hasRect = false;
  nlohmann::json rect;
  std::vector<TemplateComponent> components;
  std::vector<TemplateObject> children;
};

struct Template {
  std::string file;  ///< the store file it came from ("AssetsPackage/UI/MainUI.json"), for errors
  TemplateObject root;

  /// Parses and checks a template's text; nullptr with the errors logged, each naming `file`.
  static std::shared_ptr<const Template> Parse(std::string_view text, std::string file);
};

/// A pluggable transform kind, named by the template member that selects it ("rect").
struct TransformKind {
  std::string name;
  const std::type_info* type = nullptr;  ///< the Transform subclass it builds; clones match on it
  /// A new root object of that name with a transform of this kind.
  std::function<GameObject&(std::string objectName)> create;
  /// Binds the raw member onto the new transform; errors are pushed, not logged.
  std::function<void(Transform&, const nlohmann::json& raw, std::vector<std::string>& errors)> bind;
  /// Optional: copies the kind's own state for a clone (the local pose is copied anyway).
  std::function<void(const Transform& from, Transform& to)> copy;
};

class TransformKinds {
 public:
  /// At start-up; refused with an error for a name given twice.
  static bool Register(TransformKind kind);
  static const TransformKind* Find(std::string_view name);
  static const TransformKind* FindByType(const std::type_info& type);
};

// instantiation
/// Builds a template's tree under `parent` (nullptr: a root); nullptr on any error.
GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
/// The same from a store path (Resources::LoadTemplate).
GameObject* Instantiate(std::string_view templatePath, Transform* parent = nullptr);
/// A clone of a live object and its descendants: names, tags, layers, active
/// flags, local poses, enabled flags and components by registered type (fields
/// through each type's copy hook; unregistered types are skipped with a
/// warning). Hooks run once the whole clone is built.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

/// Replaces the scene's non-persistent roots with the template's tree; its root, or nullptr.
GameObject* LoadScene(std::string_view templatePath);
/// The same for a scene file whose root only groups the scene's roots: each
/// child of the template's root becomes a root of the scene (before any hook
/// runs, so a path such as "UI/Canvas" finds it from the first OnCreated on).
/// False when the template cannot load (the scene stays as it was) or cannot build.
bool LoadSceneRoots(std::string_view templatePath);

namespace detail {
/// Parses JSON text; nothing on failure, with `error` giving line, column and byte of the fault.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error);
}  // namespace detail

}  // namespace engine
