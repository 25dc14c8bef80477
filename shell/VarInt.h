#pragma once
// A counted int value.

#include <memory>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

class VarInt : public Variable<int> {
 public:
  /// A new value of 0, counted once.
  static std::shared_ptr<VarInt> Alloc() { return Alloc(int{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarInt> Alloc(int value) {
    auto var = std::make_shared<VarInt>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator int() const { return Value; }
};

}  // namespace Zel
