#include "shell/UIEventMgr.h"

#include <utility>

#include "engine/Registry.h"
#include "rewards/TreasureBoxItem.h"
#include "shell/GameLanch.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(UIEventMgr)

void UIEventMgr::InitEventLister() { StandInCalls::Record("UIEventMgr::InitEventLister"); }

Pooled<TreasureBoxItem> UIEventMgr::SetTreasureBoxItem(bool isAgain, bool isBox, int num, std::vector<double> counts,
                                                       std::vector<int> otherValues, std::vector<int> rewards) {
  StandInCalls::Record("UIEventMgr::SetTreasureBoxItem",
                       StandInArgs(isAgain, isBox, num, counts, otherValues, rewards));
  Pooled<TreasureBoxItem> item = GameLanch::Instance().DequeueClassObject<TreasureBoxItem>();
  item->Clear();  // pooled records come back as their last user left them
  item->isAgain = isAgain;
  item->isBox = isBox;
  item->Num = num;
  item->treasureBoxRewardCounts = std::move(counts);
  item->treasureBoxOtherValue = std::move(otherValues);
  item->treasureBoxRewards = std::move(rewards);
  return item;
}

void UIEventMgr::OnShowTreasureBox(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::OnShowTreasureBox", StandInArgs(key, udata));
}

void UIEventMgr::ShowTreasureBoxKey(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::ShowTreasureBoxKey", StandInArgs(key, udata));
}

void UIEventMgr::GetBox() { StandInCalls::Record("UIEventMgr::GetBox"); }

void UIEventMgr::ShowAchievementUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::ShowAchievementUI", StandInArgs(key, udata));
}

void UIEventMgr::OnShowFatherUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::OnShowFatherUI", StandInArgs(key, udata));
}

void UIEventMgr::ShowBallonGirlTalk(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::ShowBallonGirlTalk", StandInArgs(key, udata));
}

void UIEventMgr::OnChangeFloorUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::OnChangeFloorUI", StandInArgs(key, udata));
}

void UIEventMgr::OnShowResearchUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::OnShowResearchUI", StandInArgs(key, udata));
}

void UIEventMgr::ShowTeacherAdvancedUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::ShowTeacherAdvancedUI", StandInArgs(key, udata));
}

void UIEventMgr::ShowBallonUI(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::ShowBallonUI", StandInArgs(key, udata));
}

void UIEventMgr::ShowBallonClearance(const std::string& key, const std::any& udata) {
  StandInCalls::Record("UIEventMgr::ShowBallonClearance", StandInArgs(key, udata));
}

void UIEventMgr::MiniGameLoading(const std::string& name, const std::any& data) {
  StandInCalls::Record("UIEventMgr::MiniGameLoading", StandInArgs(name, data));
}
