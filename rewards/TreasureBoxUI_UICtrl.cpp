/*
 * SetData binds a request and copies its repeat flag, and OnClosed reads both to decide whether
 * the handle goes to the launcher's pool.
 */
#include "rewards/TreasureBoxUI_UICtrl.h"

#include <utility>

#include "engine/Registry.h"
#include "rewards/TreasureBoxItem.h"
#include "shell/GameLanch.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(TreasureBoxUI_UICtrl)

void TreasureBoxUI_UICtrl::SetData(Pooled<TreasureBoxItem> item) {
  StandInCalls::Record("TreasureBoxUI_UICtrl::SetData", StandInArgs(item));
  // Read before the move below empties item; an empty handle gives false.
  isAgain = item && item->isAgain;
  CurrTreasureBoxItem = std::move(item);
}

void TreasureBoxUI_UICtrl::OnClosed() {
  // A repeated prize's request may still be shown by the second dialog.
  if (isAgain || !CurrTreasureBoxItem) return;
  GameLanch::Instance().EnqueueClassObject(std::move(CurrTreasureBoxItem));
  // Leaves the member empty whatever the call did with the handle, so a second close returns
  // early.
  CurrTreasureBoxItem.reset();
}
