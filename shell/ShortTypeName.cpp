/*
 * Finds a type's short name, asking the component registry first and otherwise demangling the C++
 * name and cutting its qualifiers.
 */
#include "shell/ShortTypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/Registry.h"

namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : std::string(mangled);
}

// Drops every qualifier outside template arguments and parentheses, so that
// "(anonymous namespace)::Probe" and "ns::Outer::Probe" both give "Probe".
std::string StripQualifiers(const std::string& name) {
  int depth = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char ch = name[i];
    if (ch == '<' || ch == '(') ++depth;
    if (ch == '>' || ch == ')') --depth;
    // In "ns::Box<ns::Item>" the first "::" moves start to 4; the second sits at depth 1 and is
    // ignored, leaving "Box<ns::Item>".
    if (depth == 0 && ch == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      start = i + 2;
      ++i;
    }
  }
  return name.substr(start);
}

}  // namespace

std::string ShortTypeName(const std::type_info& type) {
  if (const engine::ComponentType* registered = engine::ComponentRegistry::FindByType(type)) return registered->name;
  return StripQualifiers(Demangle(type.name()));
}
