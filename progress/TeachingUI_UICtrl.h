#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class TeachingUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void Init(int step);  ///< shows the button group of `step`: 0 the first start, 1 the free view
};
