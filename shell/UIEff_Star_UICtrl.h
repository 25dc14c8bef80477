#pragma once
// Stand-in until the app shell is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include <functional>

#include "engine/Math.h"
#include "shell/UI_ctrl.h"

class UIEff_Star_UICtrl : public UI_ctrl {
 public:
  // set-up
  /// A star flies to `pos`; on arrival `action` runs with `count`
  void SetMove(engine::Vector3 pos, int count, std::function<void(int)> action);
};
