#pragma once
// A counted byte array.

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "shell/Variable.h"

namespace Zel {

class VarBytes : public Variable<std::vector<std::uint8_t>> {
 public:
  /// A new value of no bytes, counted once.
  static std::shared_ptr<VarBytes> Alloc() { return Alloc(std::vector<std::uint8_t>{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarBytes> Alloc(std::vector<std::uint8_t> value) {
    auto var = std::make_shared<VarBytes>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator std::vector<std::uint8_t>() const { return Value; }
};

}  // namespace Zel
