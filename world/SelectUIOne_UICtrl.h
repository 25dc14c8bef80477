#pragma once
// Stand-in until the school world is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/UI_ctrl.h"
#include "world/SelectData.h"

class UIEff_Star_UICtrl;

class SelectUIOne_UICtrl : public UI_ctrl {
 public:
  // popup
  /// Shows the popup at a world position for a request
  void OnSetOne(engine::Vector3 pos, const SelectData& selectData);
  void Leave();  ///< closes the popup

  // stars
  void ShowStar(int count);                                          ///< lights the first `count` stars of the row
  void ShowStarEff(engine::Ref<UIEff_Star_UICtrl> ctrl, int count);  ///< sends the flying star to slot `count`
};
