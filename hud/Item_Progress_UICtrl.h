#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class AIBase;

class Item_Progress_UICtrl : public engine::Component {
 public:
  // set-up
  /// A world-anchored bar; timed mode fills over `needed` seconds
  void SetProgress(engine::Vector3 position, float current, float needed, bool timed, engine::Ref<AIBase> ai);
};
