#pragma once
// The short name of a C++ type, as scene singletons name their objects and
// stand-ins name their calls: the component registry's name when the type is
// registered, else the demangled name without its namespaces or enclosing
// classes ("ConfigMgr", not "(anonymous namespace)::ConfigMgr"). Template
// arguments keep their qualified names ("Box<ns::Item>").

#include <string>
#include <typeinfo>

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
  return ShortTypeName(typeid(T));
}
