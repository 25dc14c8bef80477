#pragma once
// A counted int value.

#include "shell/TypedVariable.h"

namespace Zel {

class VarInt : public TypedVariable<VarInt, int> {};

}  // namespace Zel
