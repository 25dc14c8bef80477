#include "progress/QuestMgr.h"

#include "engine/Registry.h"
#include "online/BuryingPoiMgr.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(QuestMgr)

void QuestMgr::StartOpenAnim() {
  StandInCalls::Record("QuestMgr::StartOpenAnim");
  StartRoutine(OpenAnim());
}

engine::Routine QuestMgr::OpenAnim() {
  co_await engine::WaitSeconds{kOpenAnimSeconds};
  BuryingPoiMgr::SetBuryingPoiMgr("剧情观看完毕", "CGOver");
  IntoTheGame();
}

void QuestMgr::IntoTheGame() { StandInCalls::Record("QuestMgr::IntoTheGame"); }

void QuestMgr::ShowDoingQuest() {
  StandInCalls::Record("QuestMgr::ShowDoingQuest");
  if (doingQuestShown_) return;
  doingQuestShown_ = true;
  LoadingUI_UICtrl::Instance().SetOver(true);
}

void QuestMgr::ChangeFloorQuest(int previousFloor, int newFloor) {
  StandInCalls::Record("QuestMgr::ChangeFloorQuest", StandInArgs(previousFloor, newFloor));
}

void QuestMgr::StartQuest1(const std::string& questId, int floor, bool showMentor, bool logStart) {
  StandInCalls::Record("QuestMgr::StartQuest1", StandInArgs(questId, floor, showMentor, logStart));
}

void QuestMgr::UpdateQuest(const std::string& questId, int floor, int progress) {
  StandInCalls::Record("QuestMgr::UpdateQuest", StandInArgs(questId, floor, progress));
}

void QuestMgr::UpdateBuildQuest(const std::string& itemId) {
  StandInCalls::Record("QuestMgr::UpdateBuildQuest", StandInArgs(itemId));
}

void QuestMgr::UpdateInteractionQuest(const std::string& key, const itemPro* row, int value) {
  StandInCalls::Record("QuestMgr::UpdateInteractionQuest", StandInArgs(key, row, value));
}

DQuest* QuestMgr::CheckDoingQuest(const std::string& questId, int floor) {
  StandInCalls::Record("QuestMgr::CheckDoingQuest", StandInArgs(questId, floor));
  return nullptr;
}

int QuestMgr::CheckOverQuest(int floor) {
  StandInCalls::Record("QuestMgr::CheckOverQuest", StandInArgs(floor));
  return 0;
}

bool QuestMgr::CheckSelectItemName(const std::string& itemId) {
  StandInCalls::Record("QuestMgr::CheckSelectItemName", StandInArgs(itemId));
  return false;
}

void QuestMgr::ShowVideoUI(const std::string& videoId, DQuest* quest, engine::Ref<engine::Transform> target) {
  StandInCalls::Record("QuestMgr::ShowVideoUI", StandInArgs(videoId, quest, target));
}

int QuestMgr::GetQuestItemIndex(const std::string& key) {
  StandInCalls::Record("QuestMgr::GetQuestItemIndex", StandInArgs(key));
  return 0;
}

void QuestMgr::SetQuestItemIndex(const std::string& key, int index) {
  StandInCalls::Record("QuestMgr::SetQuestItemIndex", StandInArgs(key, index));
}

void QuestMgr::SetSpecialEventTarget(int floor, engine::Ref<engine::GameObject> target) {
  StandInCalls::Record("QuestMgr::SetSpecialEventTarget", StandInArgs(floor, target));
}

void QuestMgr::SetFloorEventTarget(int floor, engine::Ref<engine::GameObject> target) {
  StandInCalls::Record("QuestMgr::SetFloorEventTarget", StandInArgs(floor, target));
  if (floor >= 1 && static_cast<std::size_t>(floor) < FloorEventTarget.size())
    FloorEventTarget[static_cast<std::size_t>(floor)] = target;
}

engine::Ref<engine::GameObject> QuestMgr::GetFloorEventTarget(int floor) {
  StandInCalls::Record("QuestMgr::GetFloorEventTarget", StandInArgs(floor));
  if (floor < 1 || static_cast<std::size_t>(floor) >= FloorEventTarget.size()) return {};
  return FloorEventTarget[static_cast<std::size_t>(floor)];
}

void QuestMgr::Createsecurity(bool isOne) { StandInCalls::Record("QuestMgr::Createsecurity", StandInArgs(isOne)); }

void QuestMgr::CheckSecurity() { StandInCalls::Record("QuestMgr::CheckSecurity"); }

void QuestMgr::RemoveSecurity() { StandInCalls::Record("QuestMgr::RemoveSecurity"); }

std::string QuestMgr::LoadSkin(const std::string& name) {
  StandInCalls::Record("QuestMgr::LoadSkin", StandInArgs(name));
  return {};
}

std::shared_ptr<engine::Material> QuestMgr::LoadMaterial(const std::string& name) {
  StandInCalls::Record("QuestMgr::LoadMaterial", StandInArgs(name));
  return nullptr;
}

std::string QuestMgr::GetClassroomName(const std::string& itemId) {
  StandInCalls::Record("QuestMgr::GetClassroomName", StandInArgs(itemId));
  return "ZombieDiplomaAnim";
}
