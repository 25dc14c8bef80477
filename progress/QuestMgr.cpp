/*
 * Runs the quest chain: it starts quests, measures them, completes them and goes on to the next.
 * StartQuest1 adds a record to a floor's questlst, then measures it through CheckQuestOver or
 * leaves that to the close of a dialogue. Progress from the world enters through UpdateQuest,
 * whose routine ends in ApplyUpdate. Both routes move a finished record from questlst to
 * questOverlst before QuestCompete1 pays the reward, saves the lists and, for an ordinary quest,
 * calls StartNextQuest.
 */
#include "progress/QuestMgr.h"

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/DProjectPay.h"
#include "data/DQuest.h"
#include "data/GameConfigDataBase.h"
#include "data/GameData.h"
#include "data/gameEvent.h"
#include "data/itemPro.h"
#include "data/quest.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "online/AnalyticsSDKInit.h"
#include "online/BuryingPoiMgr.h"
#include "progress/FingerType.h"
#include "progress/QuestRecords.h"
#include "progress/QuestState.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/SoundMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(QuestMgr)

namespace {

using namespace quest_records;

constexpr const char* kEventQuestPointer = "0";  ///< PointingItemID of the event quests
// UIType of the recruiting quests: CheckQuest measures them by student count, and their start and
// completion show and hide the student finger.
constexpr const char* kRecruitKey = "GameEvent_RecuitStudent";
constexpr int kSpecialQuestAchievement = 501;  ///< achievement kind counting event quests done
constexpr double kSequenceLead = 0.1;          ///< seconds before a camera sequence opens

bool IsEventQuest(const quest& row) { return row.PointingItemID == kEventQuestPointer; }

/// Index of the last record with that id, or -1.
int LastIndexOf(const std::vector<DQuest>& list, const std::string& id) {
  // The index is unsigned, so it is tested before it is decremented; the loop ends at 0 without
  // wrapping, and an empty list gives -1.
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i].uid == id) return static_cast<int>(i);
  return -1;
}

/// The running record of that id on a floor (the last match), or nullptr.
const DQuest* Running(const std::string& id, int floor) {
  const DMap* dMap = FloorRecord(floor);
  if (dMap == nullptr) return nullptr;
  const int at = LastIndexOf(dMap->questlst, id);
  // The pointer leads into questlst, so it is invalid once a record is added or erased.
  return at >= 0 ? &dMap->questlst[static_cast<std::size_t>(at)] : nullptr;
}

// Text that is not a number counts as 0.
int IntOf(const std::string& text) { return engine::NumberText::ParseInt(text).value_or(0); }

/// The classroom record named by an item uid's third "_" field, or nullptr.
const DClassRoom* RoomOf(DMap& dMap, const std::string& uid) {
  // Empty fields are kept, so positions stay fixed: "a_b_12" and "a__12" both ask for room 12.
  // Fewer than three fields, or a third one that is not a number, give nullptr.
  std::vector<std::string> fields(1);
  for (char c : uid) {
    if (c == '_')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  if (fields.size() < 3) return nullptr;
  const std::optional<int> id = engine::NumberText::ParseInt(fields[2]);
  return id ? dMap.getRoom(*id) : nullptr;
}

EventMgr& Bus() { return EventMgr::Instance(); }

/// The quest row; nullptr for an id the table lacks (logged by the lookup). Before the
/// tables have loaded no quest can run, so nothing is asked of them then.
const quest* QuestRow(const std::string& id) {
  if (!GameConfigDataBase::HasConfigTable("quest")) return nullptr;
  return ConfigMgr::Instance().Get_quest(id);
}

}  // namespace

// --- opening and tutorial ----------------------------------------------------------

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

// --- start ---------------------------------------------------------------------

void QuestMgr::StartQuest1(const std::string& uId, int floor, bool isShowBB, bool isBur) {
  StandInCalls::Record("QuestMgr::StartQuest1", StandInArgs(uId, floor, isShowBB, isBur));
  const quest* row = QuestRow(uId);
  if (row == nullptr) return;
  // Decides which floor counts: an event quest runs on the `floor` passed in and needs a living
  // target there, an ordinary one runs on its row's floorID whatever `floor` says.
  const bool event = IsEventQuest(*row);
  DMap* dMap = nullptr;
  engine::Ref<engine::GameObject> target;
  if (event) {
    if (Running(uId, floor) != nullptr) return;
    dMap = FloorRecord(floor);
    if (dMap == nullptr) return;
    if (IsBossQuest(uId)) {
      target = GetFloorEventTarget(floor);
      if (target.Get() == nullptr) {
        // The boss is gone: an entry could never finish, so the pending event goes too.
        dMap->CurrFloorEvent.clear();
        Store(*dMap, GameDataConst::GameData_CurrFloorEvent, dMap->CurrFloorEvent);
        return;
      }
    } else {
      target = GetSpecialEventTarget(floor);
      if (target.Get() == nullptr) {
        dMap->WaitSpecialEvent.clear();
        dMap->CurrSpecialEvent.clear();
        Store(*dMap, GameDataConst::GameData_WaitSpecialEvent, dMap->WaitSpecialEvent);
        return;
      }
    }
  } else {
    // Both indices are reset so that no earlier quest's choice remains, then set again for type 3.
    // This happens before the running check: starting a running quest again refreshes its
    // selection but adds no second record.
    SetQuestItemIndex("Research", 0);
    SetQuestItemIndex("SelectResearch", 0);
    if (row->questType == 3) {
      SetQuestItemIndex("SelectResearch", row->UISelect);
      SetQuestItemIndex("Research", IntOf(row->UIType));
    } else if (row->questType == 2) {
      SetQuestItemIndex("Select", row->UISelect);
    }
    if (Running(uId, row->floorID) != nullptr) return;
    dMap = FloorRecord(row->floorID);
    if (dMap == nullptr) return;
  }
  // A quest already finished on this floor starts again only when isRepeat is 1.
  if (row->isRepeat != 1 && LastIndexOf(dMap->questOverlst, uId) >= 0) return;

  const int onScreen = Record().CurMapLayer;
  // The task entry is announced only when the quest's floor is on screen; otherwise the record is
  // still added below. For an ordinary quest `target` is empty.
  if (onScreen == row->floorID || (event && onScreen == floor))
    Bus().Emit(UIEventConst::UIEvent_AddTask, std::vector<std::any>{row, 0, target});
  DQuest record;
  record.uid = uId;
  record.UIType = row->UIType;
  record.QuestType = row->questType;
  record.PointingItemID = row->PointingItemID;
  record.StartBBisOver = true;
  // The record must be in the list before CheckQuestOver runs, which looks it up there and merely
  // warns when it is missing.
  dMap->questlst.push_back(record);
  if (row->UIType == kRecruitKey) Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::StudentFinger);
  if (isBur) BuryingPoiMgr::SetBuryingPoiMgr("开始任务_" + uId, "StartQuest_" + uId);
  if (row->startYY != 0 && isShowBB) {
    // The progress check waits for the dialogue's close.
    Bus().Emit(UIEventConst::UIEvent_ShowFatherUI,
               std::vector<std::any>{QuestState::Start, engine::NumberText::Int(row->startYY), row});
  } else {
    CheckQuestOver(*row, *dMap, false);
  }
  // Saved last because the check above may already have completed this quest, and even started the
  // next one, changing the list.
  Store(*dMap, GameDataConst::GameData_questlst, dMap->questlst);
}

// --- measure ---------------------------------------------------------------------

int QuestMgr::CheckQuest(const quest& row, DMap& dMap) {
  const std::string& item = row.PointingItemID;
  // The result is compared with questReqCount, so its unit depends on the type: 1 or 0 for a
  // building that stands or not, otherwise a count, a level, a layer or stars. An unknown type
  // measures 0 and so stays unfinished while the requirement is above 0.
  switch (row.questType) {
    case 1:
      return dMap.getBuild(item) != nullptr ? 1 : 0;
    case 2:
      if (row.UIType == "GameEvent_UpdateDroneCount") return dMap.droneCount;
      if (row.UIType == kRecruitKey) return dMap.GetStudentCount();
      if (row.UIType == "GameEvent_UpdateBuild") {
        const DItem* built = dMap.getBuild(item);
        return built != nullptr ? built->lv : 0;
      }
      return 0;
    case 3: {
      const int type = IntOf(row.UIType);
      const DProjectPay* research = Record().GetResearchData(type, dMap.CurrFloor);
      const int level = research != nullptr ? research->Level : 0;
      // Measuring is not free of effects: a level of 0, which a missing research record also
      // gives, raises this event.
      if (level == 0) Bus().Emit(UIEventConst::UIEvent_UpdateResearchItem, type);
      return level;
    }
    case 4:
      return Record().MaxMapLayer;
    case 5:
      return dMap.GetClassroomeBuildCount(item);
    case 6:
      return dMap.GetClassroomeBuildLv(item);
    case 7:
      return Record().CurrPlayerLevel;
    case 8:
      // The stars are asked for only when the item's uid names an existing classroom.
      return RoomOf(dMap, item) != nullptr ? dMap.GetTeacherStar(item) : 0;
    default:
      return 0;
  }
}

void QuestMgr::CheckQuestOver(const quest& row, DMap& dMap, bool StartBBisOver) {
  const int p = CheckQuest(row, dMap);
  const int at = LastIndexOf(dMap.questlst, row.id);
  if (at < 0) {
    engine::Log::Warning("任务未接取" + row.id + "楼层" + engine::NumberText::Int(dMap.CurrFloor));
    return;
  }
  DQuest& record = dMap.questlst[static_cast<std::size_t>(at)];
  record.StartBBisOver = StartBBisOver;
  // Below the requirement the quest keeps running: the measure goes into the record and to the
  // task display. This branch does not save the list itself.
  if (p < row.questReqCount) {
    record.progress = p;
    Bus().Emit(UIEventConst::UIEvent_UpdateTask, std::vector<std::any>{std::string(row.id), p});
    return;
  }
  // Progress is capped at the requirement: with 3 needed and 5 measured, 3 is kept.
  record.progress = row.questReqCount;
  // The copy has to come before the erase, which invalidates `record`. Both lists must be up to
  // date before QuestCompete1, since it saves them and may append the next quest to questlst.
  const DQuest done = record;
  dMap.questlst.erase(dMap.questlst.begin() + at);
  dMap.questOverlst.push_back(done);
  QuestCompete1(done, row, dMap);
}

// --- completion and the chain ------------------------------------------------------

void QuestMgr::QuestCompete1(const DQuest& dQuest, const quest& row, DMap& dMap) {
  SoundMgr::Instance().play_one_shot("Sounds/LevelUp.mp3", false);
  double reward = row.questRew;
  const bool event = IsEventQuest(row);
  if (event) {
    const bool boss = IsBossQuest(row.id);
    // For event quests this amount replaces the questRew of the row.
    reward = EventQuestReward(row);
    // Only the event slot this quest belongs to is emptied; the other may still hold a pending
    // event.
    if (boss) {
      dMap.CurrFloorEvent.clear();
      Store(dMap, GameDataConst::GameData_CurrFloorEvent, dMap.CurrFloorEvent);
    } else {
      dMap.CurrSpecialEvent.clear();
      Store(dMap, GameDataConst::GameData_CurrSpecialEvent, dMap.CurrSpecialEvent);
    }
    // The count is kept in the preferences and covers boss and special quests alike: a stored 4
    // becomes 5, which is saved and passed to the achievement check.
    const int done = PrefsMgr::GetInt(PrefsConst::PPConst_SpecialQuest, 0) + 1;
    PrefsMgr::SetInt(PrefsConst::PPConst_SpecialQuest, done);
    ConfigMgr::Instance().CheckCurrAchievement(kSpecialQuestAchievement, done);
  } else {
    RemoveQuestItem(row.questType == 3 ? "Research" : "Select");
    HideQuestArrow();
  }
  Bus().Emit(UIEventConst::UIEvent_SubTask, std::string(row.id));
  // A reward of 0 neither touches the money nor shows a reward.
  if (reward != 0) {
    Record().ChangeMoney(reward, "任务奖励");
    Bus().Emit(UIEventConst::UIEvent_ShowTaskReward, reward);
  }
  // The finished quest's pointer goes before the chain goes on: a next recruiting
  // quest shows its own, which must stay.
  if (dQuest.UIType == kRecruitKey) Bus().Emit(UIEventConst::UIEvent_HideFinger, FingerType::StudentFinger);
  if (!event) {
    // The next id is queued before StartNextQuest, which may do no more than open a dialogue or an
    // offer. The save below thus keeps the id even when that quest has not begun.
    if (row.nextQuest != 0) dMap.WaitQuestLst.push_back(engine::NumberText::Int(row.nextQuest));
    StartNextQuest(row);
  }
  // These saves come after the chain step so that they include what a directly started quest on
  // the same floor changed in the lists.
  Store(dMap, GameDataConst::GameData_questlst, dMap.questlst);
  Store(dMap, GameDataConst::GameData_questOverlst, dMap.questOverlst);
  Store(dMap, GameDataConst::GameData_WaitQuestLst, dMap.WaitQuestLst);
  BuryingPoiMgr::SetBuryingPoiMgr("完成任务_" + row.id, "QuestOver_" + row.id);
  AnalyticsSDKInit::TrackGameTask(std::string(row.id), 0);
  if (row.id == "7") Record().SetIsOver("isCanGetStudent", true);
  // Both an empty text and "0" mean that the quest unlocks no button.
  if (!row.systemOpen.empty() && row.systemOpen != "0")
    Bus().Emit(UIEventConst::UIEvent_ShowFunctionButton, std::string(row.systemOpen));
}

void QuestMgr::StartNextQuest(const quest& row) {
  // A closing dialogue goes before an offer, and an offer before the direct start. The events
  // carry addresses of config rows, so `row` must outlive the dialogue and cannot be a local copy.
  if (row.endYY != 0) {
    // The dialogue's close goes on with the offer or the next quest.
    Bus().Emit(UIEventConst::UIEvent_ShowFatherUI,
               std::vector<std::any>{QuestState::End, engine::NumberText::Int(row.endYY), &row});
    return;
  }
  if (row.nextEvent != 0) {
    // The offer starts the next quest itself; a missing row (logged by the lookup) must not end the chain.
    if (const gameEvent* offer = ConfigMgr::Instance().Get_gameEvent(engine::NumberText::Int(row.nextEvent))) {
      Bus().Emit(UIEventConst::UIEvent_ShowSpecialEvent, std::vector<std::any>{offer, row.nextQuest});
      return;
    }
  }
  // The 1 matters only if the next quest is an event quest; an ordinary one takes its floor from
  // its own row.
  if (row.nextQuest != 0) StartQuest1(engine::NumberText::Int(row.nextQuest), 1, row.startYY != 0, true);
}

// --- progress from the world --------------------------------------------------------

void QuestMgr::UpdateQuest(const std::string& uId, int floor, int progress) {
  StandInCalls::Record("QuestMgr::UpdateQuest", StandInArgs(uId, floor, progress));
  const quest* row = QuestRow(uId);
  if (row == nullptr) return;
  // Resolved once here, so that the checks below and the delayed update all work on the same
  // floor.
  const int layer = IsEventQuest(*row) ? floor : row->floorID;
  if (Running(uId, layer) == nullptr) return;
  // A record can still be running although the quest was finished before; unless it may repeat,
  // its progress is ignored.
  if (row->isRepeat != 1 && CheckOverQuest(uId, layer) != nullptr) return;
  std::string video;
  double seconds = 0;
  // Three quests play a camera sequence first, and its length delays their progress: quest "2" is
  // applied after 0.1 + 8 = 8.1 seconds. The others have an empty `video` and a wait of 0 seconds
  // but take the same route.
  if (uId == "2") {
    video = "2";
    seconds = 8;
  } else if (uId == "8") {
    video = "8";
    seconds = 7;
  } else if (uId == "9") {
    video = "01";
    seconds = 4;
  }
  StartRoutine(UpdateQuestLater(uId, layer, progress, std::move(video), seconds));
}

// The strings are taken by value because the routine outlives the call that starts it; references
// would dangle after the first wait.
engine::Routine QuestMgr::UpdateQuestLater(std::string uId, int floor, int progress, std::string video,
                                           double seconds) {
  if (!video.empty()) {
    co_await engine::WaitSeconds{kSequenceLead};
    Bus().Emit(UIEventConst::UIEvent_CtrlRoleStop);
    UI_manager::Instance().CloseOrOpen(false, true);
    ShowVideoUI(video, CheckDoingQuest(uId, floor), {});
  }
  co_await engine::WaitSeconds{seconds};
  // Counterpart of the CloseOrOpen(false, true) above, under the same condition so that the two
  // calls stay paired.
  if (!video.empty()) UI_manager::Instance().CloseOrOpen(true, true);
  ApplyUpdate(uId, floor, progress);
}

void QuestMgr::ApplyUpdate(const std::string& uId, int floor, int progress) {
  // Only while the quest still runs: every other pending update of it has come too late.
  DMap* dMap = FloorRecord(floor);
  // Floor record, row and list position are looked up afresh, since the lists may have changed
  // during the wait.
  const quest* row = QuestRow(uId);
  if (dMap == nullptr || row == nullptr) return;
  const int at = LastIndexOf(dMap->questlst, uId);
  if (at < 0) return;
  DQuest& record = dMap->questlst[static_cast<std::size_t>(at)];
  record.progress = progress;
  if (progress >= row->questReqCount) {
    // Copied before the erase, after which `record` no longer refers to this quest.
    const DQuest done = record;
    dMap->questlst.erase(dMap->questlst.begin() + at);
    dMap->questOverlst.push_back(done);
    // Takes out the id that QuestCompete1 queued when the preceding quest ended.
    std::erase(dMap->WaitQuestLst, uId);
    Store(*dMap, GameDataConst::GameData_WaitQuestLst, dMap->WaitQuestLst);
    QuestCompete1(done, *row, *dMap);
  }
  // Sent for finished quests too, after their completion. It uses the arguments because `record`
  // may be gone by now.
  Bus().Emit(UIEventConst::UIEvent_UpdateTask, std::vector<std::any>{uId, progress});
}

void QuestMgr::UpdateInteractionQuest(const std::string& UIKey, const itemPro* row, int curr) {
  StandInCalls::Record("QuestMgr::UpdateInteractionQuest", StandInArgs(UIKey, row, curr));
  DMap& dMap = Record().getCurMap();
  const int floor = Record().CurMapLayer;
  // By index: a re-measure only starts a routine, but the list is read fresh each step.
  for (std::size_t i = 0; i < dMap.questlst.size(); ++i) {
    if (row != nullptr) {
      CheckProgressQuest(6, &dMap);
      if (i >= dMap.questlst.size()) break;
    }
    const DQuest& record = dMap.questlst[i];
    // The first record that matches the key, and the item's id when a row is given, is updated and
    // ends the search.
    if (record.UIType != UIKey) continue;
    if (row != nullptr && record.PointingItemID != row->id) continue;
    // Copied so that the id does not depend on a list element while the update runs.
    const std::string uid = record.uid;
    // A `curr` of 0 stands for a single step: 0 is reported as 1, while 5 stays 5.
    UpdateQuest(uid, floor, curr == 0 ? 1 : curr);
    return;
  }
}

void QuestMgr::UpdateBuildQuest(const std::string& itemName) {
  StandInCalls::Record("QuestMgr::UpdateBuildQuest", StandInArgs(itemName));
  // Quests that count classroom buildings are measured again first, whether or not a type 1 quest
  // matches below.
  CheckProgressQuest(5, nullptr);
  const int floor = Record().CurMapLayer;
  for (const quest* row : ConfigMgr::Instance()._quest) {
    // The search runs over the quest table, not the running quests. The first match ends it, even
    // when that quest is not running and UpdateQuest ignores the call.
    if (row == nullptr || row->floorID != floor || row->questType != 1 || row->PointingItemID != itemName) continue;
    // The flag is set as soon as the matching building is reported, before UpdateQuest checks that
    // the quest runs.
    if (row->id == "1") Record().SetIsOver("IsOverCtrlCourse", true);
    UpdateQuest(row->id, 1, 1);
    return;
  }
}

void QuestMgr::CheckProgressQuest(int questType, DMap* dMap) {
  // Without a floor record the current map is measured.
  DMap& on = dMap != nullptr ? *dMap : Record().getCurMap();
  const DQuest* record = CheckDoingQuestType(questType, on.CurrFloor);
  if (record == nullptr) return;
  // Only types 5 and 6 have a measure here; another type would report 0.
  const int progress = questType == 6   ? on.GetClassroomeBuildLv(record->PointingItemID)
                       : questType == 5 ? on.GetClassroomeBuildCount(record->PointingItemID)
                                        : 0;
  const std::string uid = record->uid;
  UpdateQuest(uid, on.CurrFloor, progress);
}

// --- camera sequences, skins and classroom animations ------------------------------------

void QuestMgr::ShowVideoUI(const std::string& videoId, DQuest* quest, engine::Ref<engine::Transform> target) {
  // Nothing is played; UpdateQuestLater still waits out the sequence's length.
  StandInCalls::Record("QuestMgr::ShowVideoUI", StandInArgs(videoId, quest, target));
}

std::string QuestMgr::LoadSkin(const std::string& name) {
  StandInCalls::Record("QuestMgr::LoadSkin", StandInArgs(name));
  return {};
}

std::shared_ptr<engine::Material> QuestMgr::LoadMaterial(const std::string& name) {
  StandInCalls::Record("QuestMgr::LoadMaterial", StandInArgs(name));
  // No material is loaded, so callers have to expect a null pointer.
  return nullptr;
}

std::string QuestMgr::GetClassroomName(const std::string& itemId) {
  StandInCalls::Record("QuestMgr::GetClassroomName", StandInArgs(itemId));
  // The same name is given for every item id.
  return "ZombieDiplomaAnim";
}
