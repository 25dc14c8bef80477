#pragma once
// Stand-in until rewards, shop and timed events are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.
// Its one real step: on close the bound request goes back to the launcher's pool,
// unless the dialog was opened for a repeated prize (isAgain).

#include "engine/Component.h"
#include "shell/ClassMgr.h"

struct TreasureBoxItem;

class TreasureBoxUI_UICtrl : public engine::Component {
 public:
  // set-up
  void SetData(Pooled<TreasureBoxItem> item);  ///< binds the request (or none)

  // closing
  /// The close hook: the panel manager calls it when the dialog closes, and the panel base
  /// will call it when the dialog's object is destroyed. A second call gives nothing back.
  void OnClosed();

  Pooled<TreasureBoxItem> CurrTreasureBoxItem;  ///< the bound request
  bool isAgain = false;                         ///< opened for a repeated prize: the request stays out of the pool
};
