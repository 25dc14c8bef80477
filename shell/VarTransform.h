#pragma once
// A counted handle to a transform; it reads empty once the transform is gone.

#include <memory>
#include <utility>

#include "engine/Object.h"
#include "engine/Transform.h"
#include "shell/Variable.h"

namespace Zel {

class VarTransform : public Variable<engine::Ref<engine::Transform>> {
 public:
  /// A new value of no transform, counted once.
  static std::shared_ptr<VarTransform> Alloc() { return Alloc(engine::Ref<engine::Transform>{}); }
  /// A new value holding `value`, counted once.
  static std::shared_ptr<VarTransform> Alloc(engine::Ref<engine::Transform> value) {
    auto var = std::make_shared<VarTransform>();
    var->Value = std::move(value);
    var->Retain();
    return var;
  }

  operator engine::Ref<engine::Transform>() const { return Value; }
};

}  // namespace Zel
