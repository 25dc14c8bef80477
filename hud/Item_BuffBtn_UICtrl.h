#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include <any>
#include <string>

#include "shell/UI_ctrl.h"

class Item_BuffBtn_UICtrl : public UI_ctrl {
 public:
  // pointer
  /// "UIEvent_ShowDroneFinger": shows the pointer image
  void ShowFinger(const std::string& key, const std::any& udata);
};
