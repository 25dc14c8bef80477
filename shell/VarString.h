#pragma once
// A counted text value.

#include <memory>
#include <string>
#include <utility>

#include "shell/Variable.h"

namespace Zel {

class VarString : public Variable<std::string> {
 public:
  /// A new value of the empty text, counted once.
  static std::shared_ptr<VarString> Alloc() { return Alloc(std::string{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarString> Alloc(std::string value) {
    auto var = std::make_shared<VarString>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator std::string() const { return Value; }
};

}  // namespace Zel
