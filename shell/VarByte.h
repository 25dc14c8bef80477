#pragma once
// A counted unsigned 8-bit value.

#include <cstdint>
#include <memory>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

class VarByte : public Variable<std::uint8_t> {
 public:
  /// A new value of 0, counted once.
  static std::shared_ptr<VarByte> Alloc() { return Alloc(std::uint8_t{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarByte> Alloc(std::uint8_t value) {
    auto var = std::make_shared<VarByte>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator std::uint8_t() const { return Value; }
};

}  // namespace Zel
