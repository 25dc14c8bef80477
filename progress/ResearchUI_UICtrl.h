#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"
#include "engine/Object.h"

class MapCreator;

class ResearchUI_UICtrl : public engine::Component {
 public:
  // set-up
  void SetData(engine::Ref<MapCreator> mapCreator);  ///< fills the panel for the research building's slot (or none)
};
