#pragma once
// A counted float value.

#include "shell/TypedVariable.h"

namespace Zel {

class VarFloat : public TypedVariable<VarFloat, float> {};

}  // namespace Zel
