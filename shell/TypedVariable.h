#pragma once
// The shared shape of the typed values: Alloc() and Alloc(value) make one
// counted once, and the value converts to its type.

#include <memory>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

template <class Self, class T>
class TypedVariable : public Variable<T> {
 public:
  /// A new value holding the type's default, counted once.
  static std::shared_ptr<Self> Alloc() { return Alloc(T{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<Self> Alloc(T value) {
    auto var = std::make_shared<Self>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator T() const { return this->Value; }
};

}  // namespace Zel
