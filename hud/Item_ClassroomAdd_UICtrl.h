#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "engine/Math.h"
#include "shell/UI_ctrl.h"

class Item_ClassroomAdd_UICtrl : public UI_ctrl {
 public:
  // set-up
  void InitData(engine::Vector3 pos, int value);  ///< the bonus label over a world position
};
