#pragma once
// A counted handle to a transform; it reads empty once its object is gone.

#include "engine/Object.h"
#include "engine/Transform.h"
#include "shell/TypedVariable.h"

namespace Zel {

class VarTransform : public TypedVariable<VarTransform, engine::Ref<engine::Transform>> {};

}  // namespace Zel
