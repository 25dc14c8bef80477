#pragma once
// A counted unsigned 8-bit value.

#include <cstdint>

#include "shell/TypedVariable.h"

namespace Zel {

class VarByte : public TypedVariable<VarByte, std::uint8_t> {};

}  // namespace Zel
