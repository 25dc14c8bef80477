#include "progress/FatherUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(FatherUI_UICtrl)

void FatherUI_UICtrl::SetText(QuestState questState, const std::string& value, const quest* row,
                              const std::string& icoName, const std::string& BBid) {
  StandInCalls::Record("FatherUI_UICtrl::SetText", StandInArgs(questState, value, row, icoName, BBid));
}
