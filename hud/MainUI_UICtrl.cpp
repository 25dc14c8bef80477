#include "hud/MainUI_UICtrl.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(MainUI_UICtrl)

void MainUI_UICtrl::InitEventLister() { StandInCalls::Record("MainUI_UICtrl::InitEventLister"); }

void MainUI_UICtrl::OnCloseOrOpenAudio(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnCloseOrOpenAudio", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnHideArrow(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnHideArrow", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnHideSelectItem(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnHideSelectItem", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnLeaveCurrFloor(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnLeaveCurrFloor", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnSetStarPos(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnSetStarPos", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnShowAddGold(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnShowAddGold", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnShowArrow(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnShowArrow", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnShowSelectItem(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnShowSelectItem", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnShowStarEff(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnShowStarEff", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnShowTips(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnShowTips", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnSpecialLeaveQueue(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnSpecialLeaveQueue", StandInArgs(key, udata));
}

void MainUI_UICtrl::OnStopToFire(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::OnStopToFire", StandInArgs(key, udata));
}

void MainUI_UICtrl::ShowClassroomUpStarUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::ShowClassroomUpStarUI", StandInArgs(key, udata));
}

void MainUI_UICtrl::ShowEvaluationUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::ShowEvaluationUI", StandInArgs(key, udata));
}

void MainUI_UICtrl::ShowPowerCubeUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("MainUI_UICtrl::ShowPowerCubeUI", StandInArgs(key, udata));
}
