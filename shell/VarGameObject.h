#pragma once
// A counted handle to a scene object; it reads empty once the object is gone.

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/TypedVariable.h"

namespace Zel {

class VarGameObject : public TypedVariable<VarGameObject, engine::Ref<engine::GameObject>> {};

}  // namespace Zel
