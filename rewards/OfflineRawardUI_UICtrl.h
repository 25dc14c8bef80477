#pragma once
// Stand-in until rewards, shop and timed events are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include "shell/UI_ctrl.h"

class OfflineRawardUI_UICtrl : public UI_ctrl {
 public:
  void CheckAddGold(double value);  ///< fills the panel for the offline gold `value`
};
