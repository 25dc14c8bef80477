#pragma once
// Stand-in until rewards, shop and timed events are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.
// Its one real step: on close the bound request goes back to the launcher's pool,
// unless the dialog was opened for a repeated prize (isAgain).

#include "shell/ClassMgr.h"
#include "shell/UI_ctrl.h"

struct TreasureBoxItem;

class TreasureBoxUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void SetData(Pooled<TreasureBoxItem> item);  ///< binds the request (or none)

  // closing
  /// The close hook: the panel manager calls it when the dialog closes, and the panel base
  /// when the dialog's object is destroyed. A second call gives nothing back.
  void OnClosed() override;

  Pooled<TreasureBoxItem> CurrTreasureBoxItem;  ///< the bound request
  bool isAgain = false;                         ///< opened for a repeated prize: the request stays out of the pool
};
