#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"
#include "engine/Math.h"

class Item_ClassroomAdd_UICtrl : public engine::Component {
 public:
  // set-up
  void InitData(engine::Vector3 pos, int value);  ///< the bonus label over a world position
};
