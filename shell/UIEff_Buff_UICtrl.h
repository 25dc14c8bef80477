#pragma once
// Stand-in until the app shell is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

class UIEff_Buff_UICtrl : public engine::Component {
 public:
  // set-up
  /// Title, icon of "InsertEvent", and the object the icon flies to
  void InitData(const std::string& name, const std::string& icon, engine::Ref<engine::Transform> target);
};
