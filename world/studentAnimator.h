#pragma once
// Receives an animation event of the character animations and logs it.

#include "engine/Component.h"

class studentAnimator : public engine::Component {
 public:
  void init() {}
  void StartEvent();  ///< logs "开始啦" and the parent object's name
};
