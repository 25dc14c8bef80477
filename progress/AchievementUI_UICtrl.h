#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class AchievementUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void UpdateUI(bool isOpen);  ///< fills the list and the progress to the next box
};
