#pragma once
// Calls of a component method by name on every component of one object: what
// animation events use. A component type lists the methods it answers at
// namespace scope in its .cpp:
//
//   ENGINE_MESSAGE(studentAnimator, StartEvent)
//
// SendMessage(object, "StartEvent") then calls StartEvent() on each component
// of the object whose type (or a base of it) listed that name. A component is
// called once per message: the handler registered for its exact type wins,
// else the first one registered for a base. Disabled components are called as
// well; an object inactive in the hierarchy gets nothing. Handlers take no
// arguments. An exception thrown by one is logged and the others still run.

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace engine {

class Component;
class GameObject;

class Messages {
 public:
  /// `call` returns false when the component is not of the handler's type.
  static bool Register(std::string name, const std::type_info& type, std::function<bool(Component&)> call);
};

/// Calls the handlers named `name` on the components of `target`; returns how many were called.
int SendMessage(GameObject& target, std::string_view name);

}  // namespace engine

#ifndef ENGINE_CONCAT
#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#endif

/// Lets SendMessage(object, "Method") call Type::Method() (at namespace scope, in Type's .cpp).
#define ENGINE_MESSAGE(Type, Method)                                                   \
  static const bool ENGINE_CONCAT(kMessage_, __LINE__) =                               \
      ::engine::Messages::Register(#Method, typeid(Type), [](::engine::Component& c) { \
        auto* typed = dynamic_cast<Type*>(&c);                                         \
        if (typed == nullptr) return false;                                            \
        typed->Method();                                                               \
        return true;                                                                   \
      });
