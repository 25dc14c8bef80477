#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/UI_ctrl.h"

class AIBase;

class Item_Progress_UICtrl : public UI_ctrl {
 public:
  // set-up
  /// A world-anchored bar; timed mode fills over `needed` seconds
  void SetProgress(engine::Vector3 position, float current, float needed, bool timed, engine::Ref<AIBase> ai);
};
