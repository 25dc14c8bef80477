#pragma once
// Components created by type name: templates name their components, and the
// panel manager attaches "<name>_UICtrl" by name.
//
//   class Spin : public engine::Component { ... ENGINE_FIELDS(Spin, speed) };
//   REGISTER_COMPONENT(Spin)
//
// A component with a field list gets its template fields bound through it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Json.h"

#include "engine/Fields.h"

namespace engine {

class Component;
class Object;

/// Binds a template's "fields" object onto a new component; `resolve` turns a
/// relative slash path into an object of the template; errors name the field.
using FieldBinder =
    std::function<void(Component&, const nlohmann::json& fields,
                       const std::function<Object*(std::string_view)>& resolve, std::vector<std::string>& errors)>;

/// Copies a component's fields onto a new one of the same type (clones of live objects).
using FieldCopier = std::function<void(const Component& from, Component& to)>;

struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  FieldBinder bind;  ///< empty when the type has no field list
  const std::type_info* type = nullptr;
  FieldCopier copy;  ///< empty: a clone keeps the new component's defaults
};

class ComponentRegistry {
 public:
  static bool Register(ComponentType type);
  static const ComponentType* Find(std::string_view name);
  static const ComponentType* FindByType(const std::type_info& type);
  static std::unique_ptr<Component> Create(std::string_view name);
  static std::vector<std::string> Names();
};

namespace detail {
/// The template binder of a component type: through its field list, if it has one.
template <class T>
FieldBinder BinderFor() {
  if constexpr (HasFields<T>) {
    return [](Component& c, const nlohmann::json& fields, const std::function<Object*(std::string_view)>& resolve,
              std::vector<std::string>& errors) {
      JsonReadOptions options;
      options.strict = true;
      options.resolve = resolve;
      options.errors = &errors;
      FromJson(fields, static_cast<T&>(c), options);
    };
  } else {
    return {};
  }
}
/// The clone copier of a component type: through its field list, if it has one.
/// Fields are copied as they stand: handles inside the copied tree still lead to the original's objects.
template <class T>
FieldCopier CopierFor() {
  if constexpr (HasFields<T>) {
    return [](const Component& from, Component& to) {
      const T& src = static_cast<const T&>(from);
      T& dst = static_cast<T&>(to);
      std::apply([&](const auto&... field) { ((dst.*(field.member) = src.*(field.member)), ...); }, T::Fields());
    };
  } else {
    return {};
  }
}
}  // namespace detail

}  // namespace engine

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)

/// Registers a component type under its C++ name (at namespace scope, in its .cpp).
#define REGISTER_COMPONENT(Type)                                                                                    \
  static const bool ENGINE_CONCAT(kRegistered_, __LINE__) = ::engine::ComponentRegistry::Register(                  \
      {#Type, [] { return std::unique_ptr<::engine::Component>(new Type()); }, ::engine::detail::BinderFor<Type>(), \
       &typeid(Type), ::engine::detail::CopierFor<Type>()});                                                        \
  static const bool ENGINE_CONCAT(kHooksNoted_, __LINE__) = ::engine::detail::NoteHooksOf<Type>();
