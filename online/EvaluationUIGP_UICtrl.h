#pragma once
// The store-rating prompt ("EvaluationUIGP"), opened by the main HUD on
// "UIEvent_ShowEvaluationUI". Like: ends the prompting and opens the store
// page from the settings; later (or close): the prompt may come again.

#include <string>
#include <vector>

#include "shell/UI_ctrl.h"

class EvaluationUIGP_UICtrl : public UI_ctrl {
 public:
  static constexpr int kTitleKey = 100246;

  // hooks
  void OnCreated() override;
  /// Lets the main HUD go on with its queue of pop-ups (not when destroyed).
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  // actions
  void OnLike();
  void OnLater();
};
