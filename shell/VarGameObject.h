#pragma once
// A counted handle to a scene object; it reads empty once the object is gone.

#include <memory>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "shell/Variable.h"

namespace Zel {

class VarGameObject : public Variable<engine::Ref<engine::GameObject>> {
 public:
  /// A new value of no object, counted once.
  static std::shared_ptr<VarGameObject> Alloc() { return Alloc(engine::Ref<engine::GameObject>{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarGameObject> Alloc(engine::Ref<engine::GameObject> value) {
    auto var = std::make_shared<VarGameObject>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator engine::Ref<engine::GameObject>() const { return Value; }
};

}  // namespace Zel
