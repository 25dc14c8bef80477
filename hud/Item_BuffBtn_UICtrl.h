#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include <any>
#include <string>

#include "engine/Component.h"

class Item_BuffBtn_UICtrl : public engine::Component {
 public:
  // pointer
  /// "UIEvent_ShowDroneFinger": shows the pointer image
  void ShowFinger(const std::string& key, const std::any& udata);
};
