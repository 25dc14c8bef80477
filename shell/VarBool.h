#pragma once
// A counted bool value.

#include "shell/TypedVariable.h"

namespace Zel {

class VarBool : public TypedVariable<VarBool, bool> {};

}  // namespace Zel
