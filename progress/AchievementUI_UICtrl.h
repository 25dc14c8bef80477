#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"

class AchievementUI_UICtrl : public engine::Component {
 public:
  // set-up
  void UpdateUI(bool isOpen);  ///< fills the list and the progress to the next box
};
