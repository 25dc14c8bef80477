#pragma once
// A counted bool value.

#include <memory>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

class VarBool : public Variable<bool> {
 public:
  /// A new value of false, counted once.
  static std::shared_ptr<VarBool> Alloc() { return Alloc(bool{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarBool> Alloc(bool value) {
    auto var = std::make_shared<VarBool>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator bool() const { return Value; }
};

}  // namespace Zel
