#pragma once
// A blackboard value of one type.

#include <typeindex>
#include <typeinfo>
#include <utility>

#include "shell/VariableBase.h"

namespace Zel {

template <class T>
class Variable : public VariableBase {
 public:
  Variable() = default;
  explicit Variable(T value) : Value(std::move(value)) {}

  std::type_index Type() const override { return typeid(T); }

  T Value{};
};

}  // namespace Zel
