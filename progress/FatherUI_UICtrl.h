#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: derives from engine::Component until the panel base UI_ctrl is in.

#include <string>

#include "engine/Component.h"
#include "progress/QuestState.h"

struct quest;

class FatherUI_UICtrl : public engine::Component {
 public:
  // set-up
  /// The mentor line `value` with portrait `icoName`; keeps the quest row (or none), the moment and the talk id
  void SetText(QuestState questState, const std::string& value, const quest* row, const std::string& icoName,
               const std::string& BBid);
};
