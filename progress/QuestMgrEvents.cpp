// QuestMgr: the event quests' targets and rewards, the security guard and the
// research timer. The quest chain itself is in QuestMgr.cpp.

#include <algorithm>
#include <any>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "characters/SecurityCtrl.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/DProjectPay.h"
#include "data/GameData.h"
#include "data/GoodsAddInfo.h"
#include "data/quest.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "progress/QuestMgr.h"
#include "progress/QuestRecords.h"
#include "progress/ResearchData.h"
#include "progress/RewardMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/GameEventConst.h"
#include "shell/GameLanch.h"
#include "shell/ResMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/MapMgr.h"

namespace {

using namespace quest_records;

// Keeps the targets of the floor events, the one guard held in securityCtrl, and a clock for the
// research project in progress. Targets are stored per floor and read back as empty once their
// object is being destroyed. The clock is steered by doingType_ and isStart: AddProjectItem or
// ResumeDoingProject sets them, OnFrame counts whole seconds into the player's record, and
// finishProject clears them before it raises the level and tells the quests and the UI. Projects
// are looked up by type in CommonResearchDic each time, so no pointer to one is kept between
// frames.
constexpr const char* kGuardTemplate = "Charactors/Characterbodyguard";
constexpr const char* kPlayResearch = "PlayResearch";
constexpr const char* kStopResearch = "StopResearch";
constexpr int kSpeedUpSeconds = 1'000'000;  ///< added by the rewarded speed-up: more than any project needs
constexpr int kVideoSeconds = 60;           ///< a project this long or longer may be finished by video

// True when at least one quest in questlst has one of these ids. Quests parked in StopQuestLst or
// waiting in WaitQuestLst do not count.
bool RunsAny(const DMap& dMap, std::initializer_list<const char*> ids) {
  return std::any_of(dMap.questlst.begin(), dMap.questlst.end(), [&](const DQuest& running) {
    return std::find(ids.begin(), ids.end(), running.uid) != ids.end();
  });
}

GData& Player() { return ConfigMgr::Instance()._gdata; }

using TargetSlots = std::array<engine::Ref<engine::GameObject>, QuestMgr::kTargetSlots>;

/// The slot of `floor`, or nullptr (logged) for a floor outside the slots.
engine::Ref<engine::GameObject>* SlotOf(TargetSlots& slots, int floor, const char* what) {
  // Floor 0 passes this check although no floor record has that number; the slot index is the
  // floor number itself, with no shift.
  if (floor < 0 || floor >= QuestMgr::kTargetSlots) {
    engine::Log::Warning(std::string("QuestMgr::") + what + ": no floor " + engine::NumberText::Int(floor));
    return nullptr;
  }
  return &slots[static_cast<std::size_t>(floor)];
}

/// A target on its way out (destroyed with its floor this frame) is already gone.
engine::Ref<engine::GameObject> LiveTarget(const engine::Ref<engine::GameObject>& target) {
  // The check is made on reading, so a slot may go on holding a dying object while callers already
  // get an empty reference.
  engine::GameObject* object = target.Get();
  return object != nullptr && !object->IsDestroying() ? target : engine::Ref<engine::GameObject>{};
}

engine::GameObject* LiveObject(const std::string& path) {
  // An object found but already being destroyed counts as missing, so a guard is not attached to a
  // floor on its way out.
  engine::GameObject* object = engine::Scene::Get().Find(path);
  return object != nullptr && !object->IsDestroying() ? object : nullptr;
}

}  // namespace

// --- event targets ----------------------------------------------------------------

void QuestMgr::SetSpecialEventTarget(int floor, engine::Ref<engine::GameObject> target) {
  StandInCalls::Record("QuestMgr::SetSpecialEventTarget", StandInArgs(floor, target));
  // An empty target clears the slot. A floor outside the slots is logged by SlotOf and nothing is
  // stored.
  if (auto* slot = SlotOf(SpecialEventTarget, floor, "SetSpecialEventTarget")) *slot = target;
}

engine::Ref<engine::GameObject> QuestMgr::GetSpecialEventTarget(int floor) const {
  // Unlike the setter, a floor outside the slots gives an empty reference here without a warning.
  if (floor < 0 || floor >= kTargetSlots) return {};
  return LiveTarget(SpecialEventTarget[static_cast<std::size_t>(floor)]);
}

void QuestMgr::SetFloorEventTarget(int floor, engine::Ref<engine::GameObject> target) {
  StandInCalls::Record("QuestMgr::SetFloorEventTarget", StandInArgs(floor, target));
  auto* slot = SlotOf(FloorEventTarget, floor, "SetFloorEventTarget");
  if (slot == nullptr) return;
  *slot = target;
  // Only a boss that is there sends the guards; clearing the slot tells nobody.
  if (LiveTarget(target).Get() != nullptr) EventMgr::Instance().Emit(GameEventConst::GameEvent_ShowBoss, target);
}

engine::Ref<engine::GameObject> QuestMgr::GetFloorEventTarget(int floor) const {
  if (floor < 0 || floor >= kTargetSlots) return {};
  return LiveTarget(FloorEventTarget[static_cast<std::size_t>(floor)]);
}

void QuestMgr::CheckEventQuest(DMap& dMap) {
  // An event name lives only as long as one of its quests runs on this floor. If CurrFloorEvent is
  // set but neither 10004 nor 10005 is in questlst, it is cleared. This relies on questlst being
  // filled already, which is why ShowDoingQuest restarts the quests first.
  if (!dMap.CurrFloorEvent.empty() && !RunsAny(dMap, {"10004", "10005"})) dMap.CurrFloorEvent.clear();
  if (!dMap.CurrSpecialEvent.empty() && !RunsAny(dMap, {"10001", "10002", "10003"})) dMap.CurrSpecialEvent.clear();
  GameData& store = GameData::Instance();
  // Both keys are written even when nothing was cleared, so the save matches the record either
  // way.
  store.saveMapData(dMap.CurrFloor, GameDataConst::GameData_CurrSpecialEvent, GameData::Text(dMap.CurrSpecialEvent));
  store.saveMapData(dMap.CurrFloor, GameDataConst::GameData_CurrFloorEvent, GameData::Text(dMap.CurrFloorEvent));
}

double QuestMgr::EventQuestReward(const quest& row) const {
  const RewardMgr& rewards = RewardMgr::instance();
  // A stored reward of 0 means none was set, and the revenue formula takes over: with
  // CurrSecRevenue 50 and questRew 120 the reward is 6000. A stored 800 would be returned as it
  // is.
  const double stored = IsBossQuest(row.id) ? rewards.BossGold : rewards.SpecialGold;
  if (stored != 0) return stored;
  return Player().CurrSecRevenue * row.questRew;
}

// --- security guard ---------------------------------------------------------------

void QuestMgr::CheckSecurity() {
  StandInCalls::Record("QuestMgr::CheckSecurity");
  // Without the goods effect nothing is placed, and a guard already held is left alone.
  if (ConfigMgr::Instance().GetGoodsAddData(GoodsAddInfo::EventSecurity) == nullptr) return;
  // A guard created with isOne true counts as held too, so no permanent one is added while it is
  // present.
  const SecurityCtrl* held = securityCtrl.Get();
  if (held != nullptr && !held->IsDestroying()) return;
  Createsecurity(false);
}

void QuestMgr::Createsecurity(bool isOne) {
  StandInCalls::Record("QuestMgr::Createsecurity", StandInArgs(isOne));
  // Everything the guard needs is checked before the one held is closed: a failure keeps it.
  const std::string floor = engine::NumberText::Int(Player().CurMapLayer);
  // The guard is parented to the floor object and placed at a spot below it. On floor 2 these are
  // "Floor_2" and "Floor_2/_2_00_001/Emp_Security".
  const std::string root = "Floor_" + floor;
  engine::GameObject* parent = LiveObject(root);
  engine::GameObject* spot = LiveObject(root + "/_" + floor + "_00_001/Emp_Security");
  if (parent == nullptr || spot == nullptr) {
    engine::Log::Warning("QuestMgr::Createsecurity: no guard, floor " + floor + " has no \"" + root + "/_" + floor +
                         "_00_001/Emp_Security\"");
    return;
  }
  const ResHandle<engine::Template> tmpl = ResMgr::Instance().GetAssetCache<engine::Template>(kGuardTemplate);
  if (!tmpl) {
    engine::Log::Warning(std::string("QuestMgr::Createsecurity: no guard, the template ") + kGuardTemplate +
                         " is missing");
    return;
  }
  closeGuard();  // the one held first, so that securityCtrl names the only guard
  engine::GameObject* object = engine::Instantiate(*tmpl, &parent->transform());
  if (object == nullptr) return;  // the engine has logged why
  SecurityCtrl* guard = object->GetComponent<SecurityCtrl>();
  if (guard == nullptr) {
    engine::Log::Warning(std::string("QuestMgr::Createsecurity: the template ") + kGuardTemplate +
                         " has no SecurityCtrl");
    engine::Destroy(*object);
    return;
  }
  object->transform().SetPosition(spot->transform().position());
  guard->OnInit();
  guard->SetSecurityData(isOne);
  // Stored last, once the component is known to exist, so securityCtrl does not name an object
  // that was rejected above.
  securityCtrl = guard;
}

void QuestMgr::RemoveSecurity() {
  StandInCalls::Record("QuestMgr::RemoveSecurity");
  closeGuard();
}

void QuestMgr::closeGuard() {
  // The pointer is taken out and the member reset before OnClose, so anything OnClose sets off
  // already finds no guard held. With none held this does nothing.
  SecurityCtrl* guard = securityCtrl.Get();
  securityCtrl.Reset();
  if (guard != nullptr && !guard->IsDestroying()) guard->OnClose();
}

// --- research timer ---------------------------------------------------------------

void QuestMgr::AddProjectItem(DProjectPay& dProjectPay) {
  // Only the type is kept from the argument. The clock later works on the entry in
  // CommonResearchDic, so a type without an entry is refused here.
  const auto found = Player().CommonResearchDic.find(dProjectPay.TypeIndex);
  if (found == Player().CommonResearchDic.end()) {
    engine::Log::Warning("QuestMgr::AddProjectItem: research " + engine::NumberText::Int(dProjectPay.TypeIndex) +
                         " is not a project of the whole school");
    return;
  }
  doingType_ = dProjectPay.TypeIndex;
  isStart = true;
}

void QuestMgr::SubProjectItem(const DProjectPay& dProjectPay) {
  // Stopping a project other than the one being timed must not halt the clock, so a different type
  // is ignored. Type 0 stands for no project.
  if (doingType_ == 0 || dProjectPay.TypeIndex != doingType_) return;
  // The stopped project is forgotten too: one still named running would refuse every next start.
  doingType_ = 0;
  isStart = false;
}

DProjectPay* QuestMgr::GetCurrDoingProject() {
  if (doingType_ == 0) return nullptr;
  auto& projects = Player().CommonResearchDic;
  // The pointer leads into the player's record, so changes made through it are changes to the
  // saved data. It is null when no project is timed or its entry is gone.
  const auto found = projects.find(doingType_);
  return found != projects.end() ? &found->second : nullptr;
}

const DProjectPay* QuestMgr::GetCurrDoingProject() const { return const_cast<QuestMgr*>(this)->GetCurrDoingProject(); }

void QuestMgr::AddProjectItemTime() {
  // Only the elapsed time jumps. The next second counted by OnFrame finds the target reached and
  // finishes the project, so the completion steps stay in one place.
  if (DProjectPay* project = GetCurrDoingProject()) project->currTime += kSpeedUpSeconds;
}

void QuestMgr::ResumeDoingProject() {
  for (auto& [type, project] : Player().CommonResearchDic) {
    if (!project.isDoing) continue;
    doingType_ = type;  // a later running project replaces an earlier one
    // The flag follows the project's whole length, not the time left: a targetTime of 60 sends
    // true, 59 sends false.
    EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowResearchTime, project.targetTime >= kVideoSeconds);
  }
  // Set even when no project is running; OnFrame then finds none and returns.
  isStart = true;
}

void QuestMgr::OnFrame() {
  // Returning before the time is added keeps the fraction of a second gathered so far, so counting
  // goes on from there after isUp is cleared.
  if (!isStart || isUp) return;
  DProjectPay* project = GetCurrDoingProject();
  if (project == nullptr) return;
  currTime += engine::Time::deltaTime();
  if (currTime < 1.0f) return;
  currTime = 0;  // the rest of a long frame is dropped: at most one second counts
  project->currTime += 1;
  MapMgr::Instance().SetResearchAnimPlay(kPlayResearch);
  // Example with targetTime 60: when currTime goes from 44 to 45, the tick carries SurTime 15 and
  // Value 0.75. When it goes from 59 to 60 the project finishes and no tick is sent.
  if (project->currTime >= project->targetTime) {
    finishProject(*project);
  } else {
    Pooled<ResearchData> tick = GameLanch::Instance().DequeueClassObject<ResearchData>();
    tick->SurTime = project->targetTime - project->currTime;
    tick->Value = static_cast<float>(project->currTime) / static_cast<float>(project->targetTime);
    EventMgr::Instance().Emit(UIEventConst::UIEvent_CheckResearchTime, tick);
  }
  // Runs after both branches, so a finished project's new level and reset time are saved in the
  // same second.
  saveResearch();
  // Looked up again: the listeners above may have finished or replaced the project.
  DProjectPay* running = GetCurrDoingProject();
  // Listeners get a DProjectPay pointer into the record, or an empty std::any when nothing is
  // being timed; they have to test for that.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_CheckDoingPro, running != nullptr ? std::any(running) : std::any());
}

void QuestMgr::finishProject(DProjectPay& project) {
  project.isDoing = false;
  project.currTime = 0;
  // Without rows for this payID, SetLevel gets an empty table rather than a null pointer being
  // read.
  const ConfigMgr::Rows<projectPay>* rows = ConfigMgr::Instance().GetProjectPays(project.payID);
  project.SetLevel(project.Level + 1, rows != nullptr ? *rows : ConfigMgr::Rows<projectPay>{});
  // Copied out before any quest or listener runs, since those may change the project's entry. The
  // level is read after SetLevel, so the quest receives the new one.
  const int type = project.TypeIndex;
  const int level = project.Level;
  const int name = project.NameIndex;
  // Cleared before the calls below, so a project started by one of them is not wiped out
  // afterwards.
  doingType_ = 0;
  isStart = false;
  UpdateInteractionQuest(engine::NumberText::Int(type), nullptr, level);
  EventMgr& bus = EventMgr::Instance();
  bus.Emit(UIEventConst::UIEvent_ShowResearchTipsUI, std::vector<std::any>{false, std::any(), name, 0});
  MapMgr::Instance().SetResearchAnimPlay(kStopResearch);
  bus.Emit(UIEventConst::UIEvent_CloseResearchTime);
}

void QuestMgr::saveResearch() const {
  // Writes the whole dictionary under one key, not just the project that changed.
  GameData::Instance().saveData(GameDataConst::GameData_CommonResearchDic, GameData::Text(Player().CommonResearchDic));
}
