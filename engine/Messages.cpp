#include "engine/Messages.h"

#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Hooks.h"

namespace engine {
namespace {

struct Handler {
  const std::type_info* type;
  std::function<bool(Component&)> call;
};

// Filled by static initialisers, read afterwards: never reset.
std::map<std::string, std::vector<Handler>, std::less<>>& handlers() {
  static std::map<std::string, std::vector<Handler>, std::less<>> table;
  return table;
}

}  // namespace

bool Messages::Register(std::string name, const std::type_info& type, std::function<bool(Component&)> call) {
  handlers()[std::move(name)].push_back({&type, std::move(call)});
  return true;
}

int SendMessage(GameObject& target, std::string_view name) {
  if (!target.activeInHierarchy()) return 0;
  const auto it = handlers().find(name);
  if (it == handlers().end()) return 0;
  const std::vector<Handler>& list = it->second;

  // Handles, not pointers: a handler may add or destroy components.
  std::vector<Ref<Component>> components;
  components.reserve(target.components().size());
  for (const auto& c : target.components()) components.emplace_back(c.get());

  int called = 0;
  const std::string method(name);  // the log names a throwing handler as Type::Method
  for (const Ref<Component>& ref : components) {
    Component* c = ref.Get();
    if (c == nullptr) continue;
    const Handler* exact = nullptr;
    for (const Handler& h : list)
      if (*h.type == typeid(*c)) exact = &h;
    for (const Handler& h : list) {
      const Handler& tried = exact != nullptr ? *exact : h;
      bool matched = false;
      bool finished = false;  // stays false when the handler threw: it was called all the same
      detail::GuardHook(method.c_str(), *c, [&] {
        matched = tried.call(*c);
        finished = true;
      });
      if (matched || !finished) {
        ++called;
        break;
      }
      if (exact != nullptr) break;
    }
  }
  return called;
}

}  // namespace engine
