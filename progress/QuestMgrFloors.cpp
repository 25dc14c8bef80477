// The quest manager's floor side: the restore of a run, the floor change's park
// and resume, the lookups over a floor's lists, the steering indexes and the arrow.
#include <any>
#include <cstddef>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/DProjectPay.h"
#include "data/DQuest.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "progress/QuestRecords.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/ResMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"

namespace {

using namespace quest_records;

// Moves quests between the lists of a floor record and answers questions about them.
// ShowDoingQuest restores a run once, and ChangeFloorQuest parks one floor's quests and resumes
// the other's. Both rebuild records through StartQuest1 from a detached list, then store the
// results. The lookups return pointers into those same lists, so a pointer must not be kept across
// a start, a park or a restore. The steering indexes and the arrow are held by the manager and are
// not stored here.
constexpr const char* kArrowTemplate = "Charactors/Arrow";

DQuest* LastOf(std::vector<DQuest>& list, const std::string& id) {
  // Searches from the end, so the latest of several records with the same id wins. Testing i
  // before decrementing it lets the unsigned index stop at 0 without wrapping.
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i].uid == id) return &list[i];
  return nullptr;
}

}  // namespace

// --- the restore ---------------------------------------------------------------------

void QuestMgr::ShowDoingQuest() {
  StandInCalls::Record("QuestMgr::ShowDoingQuest");
  // Later calls are still recorded above but change nothing, so quests are not restarted twice in
  // a run.
  if (isFirst) return;
  isFirst = true;
  LoadingUI_UICtrl::Instance().SetOver(true);
  DMap& dMap = Record().getCurMap();
  const int floor = Record().CurMapLayer;
  // Only floor 1 with no running and no finished quest takes the other branch, which starts
  // nothing and just stores the empty list.
  if (!dMap.questlst.empty() || !dMap.questOverlst.empty() || floor != 1) {
    // Fresh records: the saved progress is measured again, and no opening dialogue comes back.
    const std::vector<DQuest> running = std::move(dMap.questlst);
    // A moved-from vector has no guaranteed content. It has to be empty here, or StartQuest1 could
    // take the old records for quests already running.
    dMap.questlst.clear();
    for (const DQuest& record : running) StartQuest1(record.uid, dMap.CurrFloor, false, false);
    // Copied because StartQuest1 works on the same floor record while this loop runs.
    const std::vector<std::string> waiting = dMap.WaitQuestLst;
    for (const std::string& id : waiting) StartQuest1(id, floor, false, false);
    dMap.WaitQuestLst.clear();
    Store(dMap, GameDataConst::GameData_questlst, dMap.questlst);
    Store(dMap, GameDataConst::GameData_WaitQuestLst, dMap.WaitQuestLst);
  } else {
    Store(dMap, GameDataConst::GameData_questlst, dMap.questlst);
  }
  // Comes after the restarts, because it clears an event whose quest is not in questlst.
  CheckEventQuest(dMap);
  CheckSecurity();
  ResumeDoingProject();
}

// --- the floor change -------------------------------------------------------------------

void QuestMgr::ChangeFloorQuest(int PreFloor, int nextFloor) {
  StandInCalls::Record("QuestMgr::ChangeFloorQuest", StandInArgs(PreFloor, nextFloor));
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ClearTask);
  // A number outside 1..6 gives null and that side is skipped, so a change from floor 0 only
  // resumes quests.
  DMap* pre = FloorRecord(PreFloor);
  DMap* next = FloorRecord(nextFloor);
  if (pre != nullptr) {
    // Appended, so quests parked earlier on this floor are kept and the order of the running ones
    // is preserved.
    pre->StopQuestLst.insert(pre->StopQuestLst.end(), pre->questlst.begin(), pre->questlst.end());
    pre->questlst.clear();
  }
  if (next != nullptr) {
    // Restarted from a copy: a resumed quest may complete and start the next one at once.
    const std::vector<DQuest> parked = std::move(next->StopQuestLst);
    next->StopQuestLst.clear();
    // The mentor flag comes from the parked record: one with StartBBisOver false resumes with
    // showMentor false.
    for (const DQuest& record : parked) StartQuest1(record.uid, nextFloor, record.StartBBisOver, false);
  }
  // Stored after the restarts, so the save holds the final lists of both floors and a quest is not
  // left in both the running and the parked one.
  for (DMap* dMap : {pre, next}) {
    if (dMap == nullptr) continue;
    Store(*dMap, GameDataConst::GameData_questlst, dMap->questlst);
    Store(*dMap, GameDataConst::GameData_StopQuestLst, dMap->StopQuestLst);
  }
  // Places a guard if one is due and none is held; a guard still held is left as it is.
  CheckSecurity();
}

// --- lookups -------------------------------------------------------------------------

DQuest* QuestMgr::CheckDoingQuest(const std::string& questId, int layer) {
  StandInCalls::Record("QuestMgr::CheckDoingQuest", StandInArgs(questId, layer));
  // An unknown floor gives nullptr, just like a quest that is not running.
  DMap* dMap = FloorRecord(layer);
  return dMap != nullptr ? LastOf(dMap->questlst, questId) : nullptr;
}

DQuest* QuestMgr::CheckOverQuest(const std::string& questId, int layer) {
  // Same search as for running quests, but over the finished ones, which are kept in questOverlst.
  DMap* dMap = FloorRecord(layer);
  return dMap != nullptr ? LastOf(dMap->questOverlst, questId) : nullptr;
}

int QuestMgr::CheckOverQuest(int floor) {
  const DMap* dMap = FloorRecord(floor);
  // Counts records, so a quest finished twice and recorded twice adds 2.
  return dMap != nullptr ? static_cast<int>(dMap->questOverlst.size()) : 0;
}

DQuest* QuestMgr::CheckDoingQuestType(int questType, int layer) {
  DMap* dMap = FloorRecord(layer);
  if (dMap == nullptr) return nullptr;
  // From the end again: with two running quests of one type, the later one is returned.
  for (std::size_t i = dMap->questlst.size(); i-- > 0;)
    if (dMap->questlst[i].QuestType == questType) return &dMap->questlst[i];
  return nullptr;
}

bool QuestMgr::CheckInteractionQuest(const std::string& UIKey) {
  // Looks at the current floor only; quests parked on other floors do not match.
  for (const DQuest& record : Record().getCurMap().questlst)
    if (record.UIType == UIKey) return true;
  return false;
}

bool QuestMgr::CheckSelectItemName(const std::string& itemName) {
  for (const DQuest& record : Record().getCurMap().questlst)
    if (record.PointingItemID == itemName) return true;
  return false;
}

// --- steering indexes and the arrow ----------------------------------------------------------

int QuestMgr::GetQuestItemIndex(const std::string& key) {
  // Uses find rather than operator[], so asking for a key does not add it. A result of 0 can mean
  // an absent key or a stored 0.
  const auto found = QuestItemDic.find(key);
  return found != QuestItemDic.end() ? found->second : 0;
}

void QuestMgr::SetQuestItemIndex(const std::string& key, int index) {
  StandInCalls::Record("QuestMgr::SetQuestItemIndex", StandInArgs(key, index));
  QuestItemDic[key] = index;
}

void QuestMgr::RemoveQuestItem(const std::string& key) { QuestItemDic.erase(key); }

void QuestMgr::ShowQuestArrow(engine::Vector3 pos, float addVlaue) {
  engine::GameObject* arrow = QuestArrow.Get();
  // One arrow is created on first use and then reused; a new one is made only when the reference
  // comes back null.
  if (arrow == nullptr) {
    const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>(kArrowTemplate);
    if (!tmpl) {
      engine::Log::Warning(std::string("QuestMgr::ShowQuestArrow: no template ") + kArrowTemplate);
      return;
    }
    arrow = engine::Instantiate(*tmpl);
    if (arrow == nullptr) return;
    QuestArrow = arrow;
  }
  arrow->SetActive(true);
  // The offset raises the arrow along y only: y 1.5 with an offset of 2 puts it at 3.5.
  arrow->transform().SetPosition({pos.x, pos.y + addVlaue, pos.z});
}

void QuestMgr::HideQuestArrow() {
  // Hidden, not destroyed, so the next ShowQuestArrow can show the same object. Does nothing
  // before the first arrow exists.
  if (engine::GameObject* arrow = QuestArrow.Get()) arrow->SetActive(false);
}
