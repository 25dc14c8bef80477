#pragma once
// A counted text value.

#include <string>

#include "shell/TypedVariable.h"

namespace Zel {

class VarString : public TypedVariable<VarString, std::string> {};

}  // namespace Zel
