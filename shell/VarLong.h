#pragma once
// A counted 64-bit int value.

#include <cstdint>
#include <memory>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

class VarLong : public Variable<std::int64_t> {
 public:
  /// A new value of 0, counted once.
  static std::shared_ptr<VarLong> Alloc() { return Alloc(std::int64_t{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarLong> Alloc(std::int64_t value) {
    auto var = std::make_shared<VarLong>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator std::int64_t() const { return Value; }
};

}  // namespace Zel
