#pragma once
// Stand-in until the school world is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

class MapCreator;

class PowerCubeUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void SetInit(engine::Ref<MapCreator> mapCreator);  ///< binds the energy-cube slot (or none)
};
