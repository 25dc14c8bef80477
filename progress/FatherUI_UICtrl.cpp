/*
 * Keeps a quest dialogue's context from SetText until the close button, then carries the quest on.
 * The stored state and row decide what OnClickClose does: after a closing dialogue it goes on
 * along the chain, after an opening one it runs the progress check that QuestMgr::StartQuest1 put
 * off. In either case the panel is removed last.
 */
#include "progress/FatherUI_UICtrl.h"

#include <any>
#include <cstddef>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/quest.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(FatherUI_UICtrl)

void FatherUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  if (View("Btn_Close") != nullptr) add_button_listener("Btn_Close", [this] { OnClickClose(); });
}

void FatherUI_UICtrl::SetText(QuestState state, const std::string& value, const struct quest* row,
                              const std::string& icoName, const std::string& id) {
  StandInCalls::Record("FatherUI_UICtrl::SetText", StandInArgs(state, value, row, icoName, id));
  questState = state;
  quest = row;
  BBid = id;
}

void FatherUI_UICtrl::OnClickClose() {
  StandInCalls::Record("FatherUI_UICtrl::OnClickClose");
  QuestMgr& quests = QuestMgr::Instance();
  quests.FatherISTalking = false;
  // A dialogue without a quest row just closes.
  if (const struct quest* row = quest) {
    if (questState == QuestState::End) {
      const gameEvent* offer =
          row->nextEvent != 0 ? ConfigMgr::Instance().Get_gameEvent(engine::NumberText::Int(row->nextEvent)) : nullptr;
      // The offer takes precedence and carries the next quest's id along. If its row is not found,
      // the next quest is started directly, so the chain goes on.
      if (offer != nullptr)
        EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowSpecialEvent, std::vector<std::any>{offer, row->nextQuest});
      else if (row->nextQuest != 0)
        quests.StartQuest1(engine::NumberText::Int(row->nextQuest), row->floorID, row->startYY != 0, true);
    } else if (questState == QuestState::Start) {
      GData& record = ConfigMgr::Instance()._gdata;
      // Floor numbers index the list directly and start at 1: with 4 entries, floors 1 to 3 are
      // checked.
      if (row->floorID >= 1 && static_cast<std::size_t>(row->floorID) < record.map.size())
        quests.CheckQuestOver(*row, record.map[static_cast<std::size_t>(row->floorID)], false);
    }
  }
  UI_manager::Instance().RemoveUIView(engine::Ref<UI_ctrl>(this));
}
