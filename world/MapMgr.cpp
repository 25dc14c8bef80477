/*
 * Builds the floor the player is on, tears it down on a change and keeps lists of its classrooms,
 * fires and frozen students. InitMap() first reads the saved records of all floors, then starts a
 * routine that builds one floor in steps: ground, open constructions, characters, and last buffs
 * and big gold. ChangeFloor() has DeleteMap() stop the old floor's routines and destroy its root
 * before it starts the new build. The star-up routine raises queued slots one after another and
 * holds CanChangeFloor false meanwhile. Events from the bus clear the fire and ice lists or hand
 * over the research animator.
 */
#include "world/MapMgr.h"

#include <algorithm>
#include <any>
#include <exception>
#include <optional>
#include <utility>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "data/ConfigMgr.h"
#include "data/GameConfigDataBase.h"
#include "data/GameData.h"
#include "data/IsOverData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/GameEventConst.h"
#include "shell/ResMgr.h"
#include "shell/UIEventConst.h"
#include "world/Assetsmgr.h"
#include "world/BigGoldMgr.h"
#include "world/CargoLiftMgr.h"
#include "world/DroneMgr.h"
#include "world/MapCreator.h"
#include "world/Role.h"

REGISTER_COMPONENT(MapMgr)

namespace {

using engine::NumberText::Int;

// These count from the start of the build, so the routine waits for the differences: 10 frames,
// then 30, then 10.
constexpr int kRestoreFrame = 10;    ///< frames after the start: constructions back
constexpr int kCharacterFrame = 40;  ///< characters
constexpr int kGoldFrame = 50;       ///< buffs and big gold
constexpr float kStarStepSeconds = 0.2f;
// Both indices rely on the order of GameData::FloorKeys(). A key inserted before them shifts them,
// and the research reset or the room repair would then run at the wrong key.
constexpr int kResearchKeyIndex = 12;  ///< "GameData_CurrResearchDic" in the floor keys (0-based)
constexpr int kRoomListKeyIndex = 21;  ///< "GameData_roomList"
constexpr const char* kPlayResearch = "PlayResearch";

GData& Record() { return ConfigMgr::Instance()._gdata; }

// Floors count from 1 and entry 0 is no floor, so six floors need a vector of seven. The pointer
// leads into that vector and should not be kept across a wait.
DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = Record().map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

/// The classroom field of an item id ("_1_03_301" -> 3); none when the id has no such field.
std::optional<int> ClassroomOfId(const std::string& uid) {
  // The search starts at 1 to pass the leading underscore. In "_1_03_301" the next ones are at 2
  // and 5, so the field is the two characters from 3, "03".
  const std::size_t second = uid.find('_', 1);
  if (uid.empty() || uid[0] != '_' || second == std::string::npos) return std::nullopt;
  const std::size_t third = uid.find('_', second + 1);
  if (third == std::string::npos) return std::nullopt;
  const auto value = engine::NumberText::ParseInt(uid.substr(second + 1, third - second - 1));
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

/// The row of an id, without the typed lookup's error: the caller reports what it does instead.
const itemPro* RowOf(const std::string& id) {
  try {
    return GameConfigDataBase::GetConfigData<itemPro>(id, "itemPro");
  } catch (const std::exception&) {
    return nullptr;
  }
}

/// The first object named `name` at or below `root`, depth first.
engine::GameObject* FindNamed(engine::GameObject& root, const std::string& name) {
  // The root itself counts, and the first match ends the search, so a name used twice gives the
  // one met first.
  if (root.name() == name) return &root;
  for (int i = 0; i < root.childObjectCount(); ++i)
    if (engine::GameObject* found = FindNamed(root.childObject(i), name)) return found;
  return nullptr;
}

template <class T>
void AddOnce(std::vector<engine::Ref<T>>& list, engine::Ref<T> item) {
  // Refuses objects that are already gone as well as duplicates, so repeated registration is
  // harmless.
  if (item.Get() == nullptr || std::find(list.begin(), list.end(), item) != list.end()) return;
  list.push_back(item);
}

template <class T>
void RemoveAll(std::vector<engine::Ref<T>>& list, engine::Ref<T> item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

void MapMgr::OnCreated() {
  SceneSingleton<MapMgr>::OnCreated();
  // Both lists are read at floor - 1 for floors up to kFloors, so each needs one entry per floor,
  // in floor order.
  PostList = {{-24.4f, 1.45f, -0.1f}, {582.0987f, 1.335169f, -21.14f}, {1162, 1.9f, 0},
              {1800, 1.73f, -29},     {2357.99f, 1.73f, 9.25f},        {2958, 2, 9}};
  ArgList = {{0, 92.35f, 0}, {0, -6.340149f, 0}, {0, 90, 0}, {0, 0, 0}, {0, 90, 0}, {0, 0, 0}};
  EventMgr& bus = EventMgr::Instance();
  bus.AddListener(GameEventConst::GameEvent_SetResearchAnim, this, &MapMgr::OnSetResearchAnim);
  bus.AddListener(GameEventConst::GameEvent_ClearAllFire, this, &MapMgr::OnClearAllFire);
  bus.AddListener(GameEventConst::GameEvent_ClearAllIce, this, &MapMgr::OnClearAllIce);
}

// --- floor records ----------------------------------------------------------------

void MapMgr::checke_map(int floor) {
  // Fills one floor's record key by key from the saved data. Two keys need work right after they
  // are read, which is why the loop watches the index.
  DMap* record = FloorRecord(floor);
  if (record == nullptr) return;
  record->CurrFloor = floor;
  const auto keys = GameData::FloorKeys();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i].Read(floor, *record);
    if (i == kResearchKeyIndex && !Record().GetIsOver(IsOverData::isDelResearch)) {
      // The one-time research reset: floors are read from 1 up, so only floor 1's is emptied.
      record->CurrResearchDic.clear();
      // The emptied list is saved before the flag is set. If the game ended between the two, the
      // reset would simply run again.
      keys[i].Save(floor, *record);
      Record().SetIsOver(IsOverData::isDelResearch, true);
    }
    if (i == kRoomListKeyIndex) {
      // Each room takes its id from the key it is stored under and its floor from the record, so
      // both agree with where the room really is.
      for (auto& [id, room] : record->roomList) {
        room.id = id;
        room.floor = floor;
      }
    }
  }
  // The data counts as ready once the last floor is read, so the floors have to be read in order
  // up to kFloors.
  if (floor == kFloors) ConfigMgr::Instance().mIsDataInited = true;
}

// --- floors -----------------------------------------------------------------------

void MapMgr::InitMap() {
  // All floors are read before the offline gold is worked out, and the current one is built only
  // after that. The handle is kept so that DeleteMap() can stop a build halfway.
  for (int floor = 1; floor <= kFloors; ++floor) checke_map(floor);
  Assetsmgr::Instance().CalcOffLineGold();
  build_ = StartRoutine(InitMap(Record().CurMapLayer));
}

engine::Routine MapMgr::InitMap(int floor) {
  DMap* record = FloorRecord(floor);
  if (record == nullptr) {
    engine::Log::Error("MapMgr: no floor " + Int(floor) + " to build");
    co_return;
  }
  // frame 0: root, coordinator, ground
  const std::string rootName = "Floor_" + Int(floor);
  engine::GameObject& root = engine::CreateObject(rootName);
  // Floors stand side by side along x: floor 1 at 0, floor 3 at twice kFloorSpacing.
  root.transform().SetPosition({kFloorSpacing * static_cast<float>(floor - 1), 0, 0});
  // GetMapRoot() and DeleteMap() find the floor by this name, so it has to be entered before the
  // later steps look for slots below it.
  mapList[rootName] = &root;
  AiMgr::Instance().InitFloor(floor, root);
  const std::string groundName = "_" + Int(floor) + "_00_001";
  const std::string groundPath = "Maps/Level" + Int(floor) + "/" + groundName;
  if (const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>(groundPath)) {
    if (engine::GameObject* ground = engine::Instantiate(*tmpl, &root.transform())) {
      ground->SetName(groundName);
      if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor)) coordinator->AddCrazyPost(ground);
    }
  } else {
    engine::Log::Error("MapMgr: no ground template at " + groundPath);
  }
  // A floor with no rooms yet gets the common room 0, so its record holds at least one.
  if (record->roomList.empty()) {
    DClassRoom common;
    common.id = 0;
    common.floor = record->CurrFloor;
    record->setRoom(common);
  }
  co_await engine::WaitFrames{kRestoreFrame};
  // Each listed site once, as the list stood now: a site dropped on the way does not shift the rest.
  const std::vector<std::string> sites = FloorRecord(floor)->buildingNameList;
  restoreConstructions(floor, sites);

  co_await engine::WaitFrames{kCharacterFrame - kRestoreFrame};
  // Fetched again after each wait: other code ran in between, and an old pointer into the vector
  // of floors might no longer hold.
  record = FloorRecord(floor);
  AiMgr& ai = AiMgr::Instance();
  EventMgr::Instance().Emit(GameEventConst::GameEvent_UpdateDroneCount, floor);
  if (record->VipNum > 0) ai.CreatePlane(floor, record->VipNum);
  const int expected = record->studentCount + record->studentSpecialMaxCount;
  // A floor that never stored its students (a new game) spawns them, none included.
  const bool stored = engine::Prefs::HasKey(GameData::MapKey(floor, GameDataConst::GameData_StudentList));
  // The stored students are used only if their number fits. With 4 plus 1 expected, a list of 5 is
  // restored, while a list of 3 is cleared and 5 are spawned. The key is tested too because a new
  // floor that expects 0 would match its empty list and skip createStudent().
  if (stored && static_cast<int>(record->StudentList.size()) == expected) {
    ai.InitData(floor, record->StudentList);
  } else {
    record->StudentList.clear();
    // Kept under its own handle, since it runs on beside this routine and DeleteMap() must be able
    // to stop it as well.
    spawn_ = StartRoutine(createStudent(floor, expected));
  }
  if (record->VipNum_1 > 0) ai.CreateVipAi_1(floor);
  if (Record().boss.floor == floor) ai.CreateBossAi(floor, Record().boss, false);

  co_await engine::WaitFrames{kGoldFrame - kCharacterFrame};
  record = FloorRecord(floor);
  Record().SetBuff();
  const FDdrones* drones = ConfigMgr::Instance().GetDronesItem(record->droneCount);
  // Ends only the big gold: the buffs are already set, and nothing else follows.
  if (drones == nullptr) co_return;
  // A copy, so the loop holds even if ResertAddGold() changes the floor's list.
  const std::vector<PowerData> pickups = record->CurrNoPickBigGold;
  for (const PowerData& pickup : pickups)
    BigGoldMgr::Instance().ResertAddGold(pickup.GetVector3(), pickup.PowerIndex, floor, drones->restExgold);
}

void MapMgr::restoreConstructions(int floor, const std::vector<std::string>& uids) {
  // Goes through the listed sites and either hands each one back to its slot or drops it from the
  // record. The root may be missing, in which case no slot can be found and the sites end up
  // dropped.
  DMap* record = FloorRecord(floor);
  engine::GameObject* root = GetMapRoot(floor);
  for (const std::string& uid : uids) {
    // A value other than 0 saved under the id drops the site before its slot is even looked for.
    if (GameData::Instance().getMapIntData(floor, uid, 0) != 0) {
      dropConstruction(floor, uid);
      continue;
    }
    const DBuild* site = record->getBuilding(uid);
    // A name without a construction record is passed over and stays in the list.
    if (site == nullptr) continue;
    engine::GameObject* slotObject = root == nullptr ? nullptr : FindNamed(*root, uid);
    MapCreator* slot = slotObject == nullptr ? nullptr : slotObject->GetComponent<MapCreator>();
    // A slot without its row can never finish the site, which would count as open for good.
    if (slotObject == nullptr || (slot != nullptr && slot->GetItemPro() == nullptr)) {
      dropConstruction(floor, uid);
      continue;
    }
    // An object that has no MapCreator at all gets here with a null slot: its site is neither
    // restored nor dropped.
    if (slot != nullptr) slot->BuildingItem(*site);
  }
}

void MapMgr::dropConstruction(int floor, const std::string& uid) {
  // Removes a site in two steps: from its classroom if that can be told, then from the floor's
  // name list if the name is still there.
  DMap* record = FloorRecord(floor);
  std::optional<int> classroom;
  // The row's classID comes first. Only an id without a row has its classroom read from the text,
  // so "_1_03_301" still leads to classroom 3.
  if (const itemPro* row = RowOf(uid)) {
    classroom = row->classID;
  } else {
    classroom = ClassroomOfId(uid);
    engine::Log::Warning("MapMgr: construction \"" + uid + "\" of floor " + Int(floor) +
                         " has no itemPro row; dropped");
  }
  if (classroom) record->delteBuilding(*classroom, uid);
  // A site whose classroom cannot be found still leaves the list, so the floor stops asking for it.
  std::vector<std::string>& names = record->getBuildingNameList();
  if (std::find(names.begin(), names.end(), uid) != names.end()) {
    names.erase(std::remove(names.begin(), names.end(), uid), names.end());
    // Saved at once, so that the dropped name does not come back with the next start.
    GameData::Instance().saveMapData(floor, GameDataConst::GameData_buildingNameList, GameData::Text(names));
    engine::Log::Warning("MapMgr: construction \"" + uid + "\" of floor " + Int(floor) + " has no classroom; dropped");
  }
}

engine::Routine MapMgr::createStudent(int floor, int count) {
  // Two frame ends pass after each student, which spreads the cost of creating them: 5 students
  // take ten.
  for (int i = 1; i <= count; ++i) {
    AiMgr::Instance().AddStudent(GameEventConst::GameEvent_RecuitStudent, std::any());
    co_await engine::WaitEndOfFrame{};
    co_await engine::WaitEndOfFrame{};
  }
  // Reached with a count of 0 too, so an empty floor is also marked ready and announced.
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor)) coordinator->is_ready = true;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloorOver);
  QuestMgr::Instance().ShowDoingQuest();
}

void MapMgr::clearRegistries() {
  // Only empties the lists. It puts out no fire and thaws nobody, which suits a floor that is
  // about to go.
  ClassroomCtrlList.clear();
  FireBuild.clear();
  IceStudentQueue.clear();
}

void MapMgr::ChangeFloor(int floor) {
  clearRegistries();
  GData& record = Record();
  // Choosing the current floor again rebuilds nothing, but the steps below still run, so the
  // avatar returns to the start position.
  if (floor != record.CurMapLayer) {
    // Must come before the new build: DeleteMap() stops whatever build_ holds, and would otherwise
    // end the routine just started.
    DeleteMap(record.CurMapLayer);
    build_ = StartRoutine(InitMap(floor));
  }
  Assetsmgr::Instance().ChangeFloor(floor);
  record.CurMapLayer = floor;
  GameData::Instance().saveData(GameDataConst::GameData_CurMapLayer, GameData::Text(floor));
  if (Role* avatar = Role::Instance.Get()) avatar->ChangeTransfrom(GetStartPostion(floor), GetStartArg(floor));
}

void MapMgr::DeleteMap(int floor) {
  const auto it = mapList.find("Floor_" + Int(floor));
  if (it == mapList.end()) return;
  // The reference is taken before the entry is erased, because the root is destroyed only at the
  // very end, after its lift, drones and characters are gone.
  engine::Ref<engine::GameObject> root = it->second;
  mapList.erase(it);
  // Routines of the manager that still point into the old floor end with it.
  StopRoutine(build_);
  StopRoutine(spawn_);
  StopRoutine(starUp_);
  build_ = spawn_ = starUp_ = {};
  // A star-up stopped halfway would have left this false, and no line of that routine would run to
  // set it back.
  CanChangeFloor = true;
  ResearchAnim = {};
  // The avatar riding the floor's elevator is put down first, so it never goes with the floor.
  if (TheElevator* elevator = CurrElevator.Get()) elevator->ReleaseRole();
  CurrElevator = {};
  clearRegistries();
  CargoLiftMgr::Instance().DeleteCargoLift(floor);
  DroneMgr::Instance().DeleteDronesController(floor);
  AiMgr::Instance().DeleteFloor(floor);
  if (engine::GameObject* live = root.Get()) engine::Destroy(*live);
}

void MapMgr::UnlockFloor() {
  // Raises only the highest floor reached. The player stays where he is until ChangeFloor().
  GData& record = Record();
  record.MaxMapLayer += 1;
  GameData::Instance().saveData(GameDataConst::GameData_MaxMapLayer, GameData::Text(record.MaxMapLayer));
}

// Gives nullptr for a floor that is not built and also for a root that has been destroyed
// meanwhile.
engine::GameObject* MapMgr::GetMapRoot(int floor) {
  const auto it = mapList.find("Floor_" + Int(floor));
  return it == mapList.end() ? nullptr : it->second.Get();
}

engine::Vector3 MapMgr::GetStartPostion(int floor) {
  // A floor outside 1 to kFloors gives zero instead of reading past the list.
  if (floor < 1 || floor > kFloors) return engine::Vector3::zero();
  return PostList[static_cast<std::size_t>(floor - 1)];
}

engine::Vector3 MapMgr::GetStartArg(int floor) {
  if (floor < 1 || floor > kFloors) return engine::Vector3::zero();
  return ArgList[static_cast<std::size_t>(floor - 1)];
}

// --- floor star-up ----------------------------------------------------------------

std::vector<MapMgr::SlotQueue> MapMgr::UpCurrFloorStarGold(double& targetGold) {
  // Quotes the price of the next stars without raising or charging anything; the queues it returns
  // are what UpCurrFloorStar() takes. If two classrooms ask 300 and 450 and a third has nothing to
  // raise, the result is two queues and 750.
  targetGold = 0;
  std::vector<SlotQueue> result;
  for (const auto& [key, ctrl] : ClassroomCtrlList) {
    ClassroomCtrl* live = ctrl.Get();
    if (live == nullptr) continue;
    SlotQueue queue = live->GetClassroomUpStarBuild();
    if (queue.empty()) continue;
    result.push_back(std::move(queue));
    // Read only after GetClassroomUpStarBuild() has been called on the same classroom.
    targetGold += live->UpStarTargetGold;
  }
  return result;
}

// The queues are moved into the routine, which outlives this call and so needs its own.
void MapMgr::UpCurrFloorStar(std::vector<SlotQueue> queues) { starUp_ = StartRoutine(UpStar(std::move(queues))); }

engine::Routine MapMgr::UpStar(std::vector<SlotQueue> queues) {
  CanChangeFloor = true;
  for (SlotQueue& queue : queues) {
    while (!queue.empty()) {
      engine::Ref<MapCreator> slot = queue.front();
      queue.pop_front();
      // Set only once there is a slot to raise, so empty queues never block a change of floor.
      CanChangeFloor = false;
      co_await engine::WaitSeconds{kStarStepSeconds};
      // The slot may be gone after the wait, hence the new check. Its star is read now and not
      // when it was queued, so it rises by one from what it has at this moment.
      if (MapCreator* live = slot.Get()) live->UpToTargetStar(live->CurrStar + 1);
      EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowFloorProgress);
    }
  }
  // At 0.2 seconds a slot, ten slots keep the floor locked for about two seconds.
  CanChangeFloor = true;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, std::string("UpStarOver"));
}

// --- registries -------------------------------------------------------------------

void MapMgr::SetClassroomCtrl(engine::Ref<ClassroomCtrl> ctrl) {
  // A later classroom with the same id takes the place of the earlier one. ReturnClassId() has to
  // give the same text as DClassRoom::Key(), which GetClassroomCtrl() searches by.
  if (ClassroomCtrl* live = ctrl.Get()) ClassroomCtrlList[live->ReturnClassId()] = ctrl;
}

ClassroomCtrl* MapMgr::GetClassroomCtrl(int floor, int classId) {
  const auto it = ClassroomCtrlList.find(DClassRoom::Key(floor, classId));
  return it == ClassroomCtrlList.end() ? nullptr : it->second.Get();
}

void MapMgr::UpClassroomStar(const std::string& key) {
  const auto it = ClassroomCtrlList.find(key);
  if (it == ClassroomCtrlList.end()) return;
  if (ClassroomCtrl* live = it->second.Get()) live->ShowStar(true);
}

void MapMgr::AddFireBuild(engine::Ref<MapCreator> slot) { AddOnce(FireBuild, slot); }
void MapMgr::SubFireBuild(engine::Ref<MapCreator> slot) { RemoveAll(FireBuild, slot); }
void MapMgr::AddIceStudent(engine::Ref<StudentAi> student) { AddOnce(IceStudentQueue, student); }
void MapMgr::SubIceStudent(engine::Ref<StudentAi> student) { RemoveAll(IceStudentQueue, student); }

// --- research animation and bus handlers ------------------------------------------

void MapMgr::SetResearchAnimPlay(const std::string& clip) {
  // State 1 means the research clip is on. Asking for it again is ignored, so it does not jump
  // back to its start; any other clip sets the state to 0. Without an animator the state stays as
  // it was.
  engine::Animator* anim = ResearchAnim.Get();
  if (anim == nullptr) return;
  if (clip == kPlayResearch) {
    if (ResearchAnimState != 0) return;
    ResearchAnimState = 1;
  } else {
    ResearchAnimState = 0;
  }
  anim->Play(clip, 0, 0);
}

void MapMgr::OnSetResearchAnim(const std::string& /*key*/, const std::any& udata) {
  // The pointer form of any_cast gives nullptr for data of another type instead of throwing, and
  // the animator is then cleared.
  const auto* anim = std::any_cast<engine::Ref<engine::Animator>>(&udata);
  ResearchAnim = anim == nullptr ? engine::Ref<engine::Animator>{} : *anim;
  // The state outlives the animator, so one handed over while research is on starts the clip right
  // away.
  if (ResearchAnimState == 1) {
    if (engine::Animator* live = ResearchAnim.Get()) live->Play(kPlayResearch, 0, 0);
  }
}

void MapMgr::OnClearAllFire(const std::string& /*key*/, const std::any& /*udata*/) {
  const std::vector<engine::Ref<MapCreator>> burning = FireBuild;  // the callee may not edit it, but a copy is safe
  for (const engine::Ref<MapCreator>& slot : burning)
    if (MapCreator* live = slot.Get()) live->BuildFireEnd(false);
  // The slots were told not to remove themselves, so the list is emptied here in one go.
  FireBuild.clear();
}

void MapMgr::OnClearAllIce(const std::string& /*key*/, const std::any& /*udata*/) {
  // Same scheme as for the fires: walk a copy, skip students that are gone, then empty the list.
  const std::vector<engine::Ref<StudentAi>> frozen = IceStudentQueue;
  for (const engine::Ref<StudentAi>& student : frozen)
    if (StudentAi* live = student.Get()) live->OverIce(false);
  IceStudentQueue.clear();
}
