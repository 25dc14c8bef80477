#pragma once
// Stand-in until the app shell is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include <string>

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Transform;
}

class UIEff_Buff_UICtrl : public UI_ctrl {
 public:
  // set-up
  /// Title, icon of "InsertEvent", and the object the icon flies to
  void InitData(const std::string& name, const std::string& icon, engine::Ref<engine::Transform> target);
};
