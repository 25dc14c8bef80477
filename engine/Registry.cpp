/*
 * Keeps the component types in one shared state, by name and by C++ type; FindByType turns a type
 * into its name and finishes through Find, which Create also uses.
 */
#include "engine/Registry.h"

#include <map>
#include <typeindex>

#include "engine/Component.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct RegistryState {
  std::map<std::string, ComponentType, std::less<>> byName;
  std::map<std::type_index, std::string> byType;
};

// Built on first use, since REGISTER_COMPONENT registers during static initialisation, whose order
// between .cpp files is not fixed.
RegistryState& state() {
  static RegistryState s;
  return s;
}

}  // namespace

bool ComponentRegistry::Register(ComponentType type) {
  auto& s = state();
  if (s.byName.count(type.name) != 0) {
    Log::Error("ComponentRegistry: \"" + type.name + "\" is registered twice");
    return false;
  }
  // emplace leaves an existing entry alone: a type registered under two names is found by type
  // under the first.
  if (type.type != nullptr) s.byType.emplace(std::type_index(*type.type), type.name);
  std::string name = type.name;
  s.byName.emplace(std::move(name), std::move(type));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& s = state();
  auto it = s.byName.find(name);
  return it == s.byName.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::FindByType(const std::type_info& type) {
  auto& s = state();
  auto it = s.byType.find(std::type_index(type));
  return it == s.byType.end() ? nullptr : Find(it->second);
}

// Null for an unknown name and for a type without a create function.
std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  const ComponentType* t = Find(name);
  if (t == nullptr || !t->create) return nullptr;
  return t->create();
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  for (const auto& [name, type] : state().byName) out.push_back(name);
  return out;
}

}  // namespace engine
