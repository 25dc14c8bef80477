#pragma once
// A counted float value.

#include <memory>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

class VarFloat : public Variable<float> {
 public:
  /// A new value of 0, counted once.
  static std::shared_ptr<VarFloat> Alloc() { return Alloc(float{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarFloat> Alloc(float value) {
    auto var = std::make_shared<VarFloat>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator float() const { return Value; }
};

}  // namespace Zel
