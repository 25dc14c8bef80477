#pragma once
// A counted byte array; empty by default.

#include <cstdint>
#include <vector>

#include "shell/TypedVariable.h"

namespace Zel {

class VarBytes : public TypedVariable<VarBytes, std::vector<std::uint8_t>> {};

}  // namespace Zel
