#include "world/SelectUIOne_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(SelectUIOne_UICtrl)

void SelectUIOne_UICtrl::OnSetOne(engine::Vector3 pos, const SelectData& selectData) {
  StandInCalls::Record("SelectUIOne_UICtrl::OnSetOne", StandInArgs(pos, selectData));
}

void SelectUIOne_UICtrl::Leave() { StandInCalls::Record("SelectUIOne_UICtrl::Leave"); }

void SelectUIOne_UICtrl::ShowStar(int count) {
  StandInCalls::Record("SelectUIOne_UICtrl::ShowStar", StandInArgs(count));
}

void SelectUIOne_UICtrl::ShowStarEff(engine::Ref<UIEff_Star_UICtrl> ctrl, int count) {
  StandInCalls::Record("SelectUIOne_UICtrl::ShowStarEff", StandInArgs(ctrl, count));
}
