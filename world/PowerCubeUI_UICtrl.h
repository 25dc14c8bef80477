#pragma once
// Stand-in until the school world is built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include "engine/Component.h"
#include "engine/Object.h"

class MapCreator;

class PowerCubeUI_UICtrl : public engine::Component {
 public:
  // set-up
  void SetInit(engine::Ref<MapCreator> mapCreator);  ///< binds the energy-cube slot (or none)
};
