#pragma once
// Stand-in until the app shell is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"

class UIEff_Star_UICtrl : public engine::Component {
 public:
  // set-up
  /// A star flies to `pos`; on arrival `action` runs with `count`
  void SetMove(engine::Vector3 pos, int count, std::function<void(int)> action);
};
