#pragma once
// A counted 64-bit int value.

#include <cstdint>

#include "shell/TypedVariable.h"

namespace Zel {

class VarLong : public TypedVariable<VarLong, std::int64_t> {};

}  // namespace Zel
