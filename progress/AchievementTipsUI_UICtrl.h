#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

struct achievements;

class AchievementTipsUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void SetUIData(const achievements* row);  ///< fills the achievement toast
};
