#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include <string>

#include "progress/QuestState.h"
#include "shell/UI_ctrl.h"

struct quest;

class FatherUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  /// The mentor line `value` with portrait `icoName`; keeps the quest row (or none), the moment and the talk id
  void SetText(QuestState questState, const std::string& value, const quest* row, const std::string& icoName,
               const std::string& BBid);
};
