#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"

class TeachingUI_UICtrl : public engine::Component {
 public:
  // set-up
  void Init(int step);  ///< shows the button group of `step`: 0 the first start, 1 the free view
};
