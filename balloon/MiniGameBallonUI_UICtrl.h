#pragma once
// Stand-in until the balloon mini-game is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class MiniGameBallonUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void IniData();  ///< sets the game screen up after it opens
};
