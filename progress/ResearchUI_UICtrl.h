#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

class MapCreator;

class ResearchUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void SetData(engine::Ref<MapCreator> mapCreator);  ///< fills the panel for the research building's slot (or none)
};
