#pragma once
// Stand-in until quests, tutorial, research and growth are built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl. Of its own steps it
// has the close ("Btn_Close"), which goes on with the quest chain.

#include <string>

#include "progress/QuestState.h"
#include "shell/UI_ctrl.h"

struct quest;

class FatherUI_UICtrl : public UI_ctrl {
 public:
  void OnCreated() override;  ///< binds "Btn_Close" when the panel has one

  // set-up
  /// The mentor line `value` with portrait `icoName`; keeps the quest row (or none), the moment and the talk id
  void SetText(QuestState questState, const std::string& value, const struct quest* row, const std::string& icoName,
               const std::string& BBid);

  // close
  /// The dialogue ends: an opening runs its quest's progress check, a closing one raises the
  /// special-event offer or starts the next quest; then the panel closes.
  void OnClickClose();

  QuestState questState = QuestState::None;
  const struct quest* quest = nullptr;  ///< the quest row the dialogue belongs to, or none
  std::string BBid;                     ///< the dialogue id
};
