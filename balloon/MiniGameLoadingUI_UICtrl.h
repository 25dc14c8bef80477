#pragma once
// Stand-in until the balloon mini-game is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"

class MiniGameLoadingUI_UICtrl : public engine::Component {
 public:
  // set-up
  void IniData(int GameId);  ///< the picture of game `GameId`: 0 balloon game, 1 teacher advancement
};
