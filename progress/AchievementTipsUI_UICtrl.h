#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"

struct achievements;

class AchievementTipsUI_UICtrl : public engine::Component {
 public:
  // set-up
  void SetUIData(const achievements* row);  ///< fills the achievement toast
};
