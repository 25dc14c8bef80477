/*
 * Spawns a floor's characters from shared templates and passes floor-wide requests on to that
 * floor's coordinator. InitFloor puts a FloorAi on the floor's root object and registers it; later
 * calls look it up through GetFloor and do nothing, or return an empty result, when the floor is
 * unknown or being destroyed, so registration has to come first. Restored students and groups of
 * VIPs are created by routines spread over many frames, which look the floor up again before each
 * spawn because it can go away between two of them. Recruits and reward VIPs are also written to
 * the player's map record and saved, so that they can be brought back later.
 */
#include "characters/AiMgr.h"

#include <algorithm>
#include <utility>

#include "characters/BossAi.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/GameEventConst.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(AiMgr)

namespace {

constexpr int kSetUpFrames = 10;  ///< end-of-frame waits before the first restored student
constexpr int kStudentType = 1;   ///< CreateAi's type for a plain student
constexpr int kBoy = 2;           ///< DStudent::sex of a boy
constexpr int kGirl = 3;
constexpr int kVipFrames = 60;        ///< frames between two VIPs of one arrival
constexpr float kRollPeriod = 60.0f;  ///< seconds between two reward-VIP rolls
constexpr int kRollWinsBelow = 21;    ///< a roll of 0..20 of 0..99 brings a reward VIP
constexpr int kRecruits = 5;          ///< students of RecuitStudent
constexpr float kRecruitGap = 0.5f;   ///< seconds before each of them

/// Activity clips of the boy's controller by activity type (19 is the crazy run, not here).
constexpr std::pair<const char*, int> kActivityClips[] = {
    {"Idle_1", 11},    {"Idle_2_2", 12},  {"Idle_3_2", 13},  {"Idle_4_2", 14},  {"Idle_5_1", 15},
    {"Idle_16_2", 16}, {"Idle_17_2", 17}, {"Idle_18_2", 18}, {"Idle_20_2", 20}, {"Idle_21_2", 21},
};

ConfigMgr& Config() { return ConfigMgr::Instance(); }

// The floor number is the index itself, so entry 0 is never handed out: with four entries, floors
// 1 to 3 are valid while 0 and 4 give null. The pointer reaches into the vector and must not be
// kept across anything that could resize it.
DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = Config()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

/// A place whose facility burns: walkers giving it back and facilities offering it list nothing.
bool Burning(const Inflationary& place) {
  // A place whose facility reference is empty does not count as burning, so the callers still list
  // it.
  const MapCreator* item = place.Item.Get();
  return item != nullptr && item->IsFire;
}

/// The animator's states of the first object of the tree (pre-order) that carries one.
const nlohmann::json* FindControllerStates(const engine::TemplateObject& object) {
  // An object's own components are tried before its children, so an animator on the root wins over
  // one on a nested model. An Animator without a controller object or a states array is passed
  // over and the search goes on.
  for (const engine::TemplateComponent& component : object.components) {
    if (component.type != "Animator" || !component.fields.is_object()) continue;
    const auto controller = component.fields.find("controller");
    if (controller == component.fields.end() || !controller->is_object()) continue;
    const auto states = controller->find("states");
    // Points into the template's own data, so the result may be used only while the template is
    // held.
    if (states != controller->end() && states->is_array()) return &*states;
  }
  for (const engine::TemplateObject& child : object.children)
    if (const nlohmann::json* states = FindControllerStates(child)) return states;
  return nullptr;
}

}  // namespace

// --- life cycle -------------------------------------------------------------------------

void AiMgr::OnCreated() {
  SceneSingleton<AiMgr>::OnCreated();
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_RecuitStudent, this, &AiMgr::AddStudent);
}

// Loaded at first use rather than at creation: the player record's goods reach the
// spawner (the reward-VIP roll) before the launcher has added the resource manager.
void AiMgr::loadTemplates() {
  if (loaded_) return;
  // Raised before the loads and not lowered here, so a template that came back empty is not asked
  // for again; this is why the spawning methods test their handle each time.
  loaded_ = true;
  ResMgr& res = ResMgr::Instance();
  studentBoy = res.GetAssetCache<engine::Template>("Charactors/Character");
  studentGirl = res.GetAssetCache<engine::Template>("Charactors/Character_14");
  helicopter = res.GetAssetCache<engine::Template>("Charactors/helicopter");
  vipStudent = res.GetAssetCache<engine::Template>("Charactors/Character_2");
  teacher = res.GetAssetCache<engine::Template>("Charactors/Character_3");
  fireBoss = res.GetAssetCache<engine::Template>("Charactors/CharacterBoss");
  iceBoss = res.GetAssetCache<engine::Template>("Charactors/CharacterBoss2");
  IceObj = res.GetAssetCache<engine::Template>("Charactors/ice_Special effects");
  loadClipLengths();
}

void AiMgr::loadClipLengths() {
  if (!studentBoy) return;
  const nlohmann::json* states = FindControllerStates(studentBoy->root);
  if (states == nullptr) return;
  for (const nlohmann::json& state : *states) {
    if (!state.is_object() || !state.contains("name") || !state["name"].is_string()) continue;
    const std::string name = state["name"].get<std::string>();
    // A state without a numeric length counts as 1, so its activity still gets a usable duration.
    const float length = state.contains("length") && state["length"].is_number() ? state["length"].get<float>() : 1.0f;
    // Only clips named in the table are stored, under their activity type: a state "Idle_3_2" of
    // length 2.5 gives AnimatorTimeDic[13] = 2.5. If two states share a name, the later one wins.
    for (const auto& [clip, key] : kActivityClips)
      if (name == clip) AnimatorTimeDic[key] = length;
  }
}

void AiMgr::OnFrame() {
  if (!IsRandomCreateVIP) return;
  // Time gathers only while the rolls are switched on; switching them off pauses the count and
  // does not reset it.
  CurrTime += engine::Time::deltaTime();
  if (CurrTime < kRollPeriod) return;
  // The overshoot is dropped, so the next roll is at least a full 60 seconds away. With 21 winning
  // values in 100, a reward VIP comes about every 286 seconds on average.
  CurrTime = 0;
  randomNum = engine::Random::Range(0, 100);
  // Tested only in the frame of the roll: the last roll must not bring a VIP every frame after.
  if (randomNum < kRollWinsBelow) CreateVipAi_1(Config()._gdata.getCurMap().CurrFloor, 1);
}

// --- floor registry -----------------------------------------------------------------------

void AiMgr::InitFloor(int floor, engine::GameObject& root) {
  // Recorded ahead of the checks, so a refused registration shows up in the record too.
  StandInCalls::Record("AiMgr::InitFloor", StandInArgs(floor, root.name()));
  if (GetFloor(floor) != nullptr) {
    engine::Log::Error("AiMgr: floor " + std::to_string(floor) + " is registered already");
    return;
  }
  FloorAi& coordinator = root.AddComponent<FloorAi>();
  coordinator.Init(floor);
  // Entered only after Init, so GetFloor does not find the floor while its coordinator is still
  // being set up. The assignment also replaces a leftover entry whose coordinator is dead or being
  // destroyed, which the check above lets through.
  FloorDic[floor] = &coordinator;
}

void AiMgr::DeleteFloor(int floor) {
  StandInCalls::Record("AiMgr::DeleteFloor", StandInArgs(floor));
  // Only the registration goes; the FloorAi component stays on its object. Routines still creating
  // characters for the floor stop at their next lookup.
  FloorDic.erase(floor);
}

FloorAi* AiMgr::GetFloor(int floor) {
  const auto it = FloorDic.find(floor);
  if (it == FloorDic.end()) return nullptr;
  FloorAi* live = it->second.Get();
  // A coordinator whose floor object is on its way out counts as gone.
  if (live == nullptr || live->gameObject().IsDestroying()) return nullptr;
  return live;
}

AiMgr::WalkFaults AiMgr::GetWalkFaults(int floor) const {
  // Looked up with find, so asking about a floor without faults adds no entry and gives a default
  // WalkFaults.
  const auto it = walkFaults.find(floor);
  return it == walkFaults.end() ? WalkFaults{} : it->second;
}

float AiMgr::GetAnimationTime(int Type) {
  // The lengths are read from the boy's template, so the templates must be loaded before the
  // lookup. A type with no entry gives 0.
  loadTemplates();
  const auto it = AnimatorTimeDic.find(Type);
  return it == AnimatorTimeDic.end() ? 0.0f : it->second;
}

// `tmpl` must stay a reference to the member handle: callers bind it before loadTemplates has run,
// and the load below fills that same handle. A copy would still be empty on the very first spawn.
engine::GameObject* AiMgr::spawn(int floor, const ResHandle<engine::Template>& tmpl) {
  loadTemplates();
  FloorAi* coordinator = GetFloor(floor);
  if (coordinator == nullptr || !tmpl) return nullptr;
  engine::GameObject* object = engine::Instantiate(*tmpl, &coordinator->transform());
  if (object == nullptr) return nullptr;
  MapMgr& map = MapMgr::Instance();
  // Placed before the caller adds the AI component, so its Init already finds the character at the
  // floor's start. The position is set in world space, the angles relative to the coordinator.
  object->transform().SetPosition(map.GetStartPostion(floor));
  object->transform().SetLocalEulerAngles(map.GetStartArg(floor));
  return object;
}

// --- students -----------------------------------------------------------------------------

void AiMgr::InitData(int floor, std::vector<DStudent> StudentList) {
  StandInCalls::Record("AiMgr::InitData", StandInArgs(floor, StudentList));
  // The stable sort keeps students with equal queueNum in their saved order, so the order of entry
  // is the same at each restore.
  std::stable_sort(StudentList.begin(), StudentList.end(),
                   [](const DStudent& a, const DStudent& b) { return a.queueNum < b.queueNum; });
  StartRoutine(aa(floor, std::move(StudentList)));
}

// The list is taken by value because the routine outlives its caller. The copy also keeps the loop
// valid while AddStudent appends to the floor's own list between two frames.
engine::Routine AiMgr::aa(int floor, std::vector<DStudent> StudentList) {
  for (int i = 0; i < kSetUpFrames; ++i) co_await engine::WaitEndOfFrame{};
  // One student per frame spreads the cost of instantiation: with 30 students the floor becomes
  // ready about 40 frames after the start, ten of them the initial waits.
  for (const DStudent& student : StudentList) {
    if (GetFloor(floor) == nullptr) co_return;  // the floor has gone: nothing more for it
    CreateAi(floor, kStudentType, student);
    co_await engine::WaitNextFrame{};
  }
  // Looked up again because the floor may have gone during the last wait; it then gets neither the
  // ready flag nor the event.
  FloorAi* coordinator = GetFloor(floor);
  if (coordinator == nullptr) co_return;
  // The coordinator's overload takes a classroom number, unlike AiMgr::CrazyTeacher, which takes a
  // floor. A record with ClassRoom 0 starts nothing.
  if (const DMap* record = FloorRecord(floor); record != nullptr && record->ClassRoom != 0)
    coordinator->CrazyTeacher(record->ClassRoom);
  // Set before the event goes out, so listeners already find the floor ready with its restored
  // students created.
  coordinator->is_ready = true;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloorOver);
  QuestMgr::Instance().ShowDoingQuest();
}

void AiMgr::CreateAi(int floor, int type, DStudent studentData) {
  StandInCalls::Record("AiMgr::CreateAi", StandInArgs(floor, type, studentData.sex));
  // Any sex other than kBoy gets the girl's template. Both branches are members of one type, so
  // the expression refers to the member itself and spawn sees it once loaded.
  engine::GameObject* object = spawn(floor, studentData.sex == kBoy ? studentBoy : studentGirl);
  if (object == nullptr) return;
  if (floor == 1) {
    const DMap* first = FloorRecord(1);
    RoleCamera* camera = engine::Scene::Get().FindObjectOfType<RoleCamera>();
    if (first != nullptr && first->GetStudentCount() > 0 && camera != nullptr) camera->FirstStu = &object->transform();
  }
  if (type == kStudentType) object->AddComponent<StudentAi>().Init(floor, studentData);
}

// Serves as the listener of the recruit event and is also called directly by RecuitStudent. The
// key and data are only recorded; the floor comes from the player's current map layer.
void AiMgr::AddStudent(const std::string& key, const std::any& udata) {
  StandInCalls::Record("AiMgr::AddStudent", StandInArgs(key, udata));
  const int floor = Config()._gdata.CurMapLayer;
  DMap* record = FloorRecord(floor);
  if (record == nullptr) return;
  DStudent student;
  student.sex = sex;
  // The member flips after each recruit, so boys and girls alternate across calls, whichever way
  // the recruit was requested.
  sex = sex == kBoy ? kGirl : kBoy;
  // The record grows whether or not the spawn below succeeds, so a recruit for a floor without a
  // live coordinator is still saved.
  record->StudentList.push_back(student);
  CreateAi(floor, kStudentType, student);
  GameData::Instance().saveMapData(record->CurrFloor, GameDataConst::GameData_StudentList,
                                   GameData::Text(record->StudentList));
}

engine::Routine AiMgr::RecuitStudent() {
  for (int i = 0; i < kRecruits; ++i) {
    // The wait comes before each student, so the first appears after 0.5 seconds and the fifth
    // after 2.5. AddStudent reads the current floor each time, so the rest go to the new floor if
    // the player changes floors midway.
    co_await engine::WaitSeconds{kRecruitGap};
    AddStudent(GameEventConst::GameEvent_RecuitStudent, std::any());
  }
}

// --- places ---------------------------------------------------------------------------------

void AiMgr::AddCreator(int floor, engine::Ref<MapCreator> creator) {
  StandInCalls::Record("AiMgr::AddCreator", StandInArgs(floor, creator));
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->BuildList.push_back(creator);
}

void AiMgr::AddInflationary(int floor, Inflationary Item) {
  StandInCalls::Record("AiMgr::AddInflationary", StandInArgs(floor, Item.SeekPost, Item.Post, Item.Item));
  if (Burning(Item)) return;  // a burning facility's places stay off the lists until it is put out
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->TargetList.push_back(Item);
}

void AiMgr::AddLearnInflationary(int floor, Inflationary Item) {
  StandInCalls::Record("AiMgr::AddLearnInflationary", StandInArgs(floor, Item.SeekPost, Item.Post, Item.Item));
  if (Burning(Item)) return;
  // Seats go through AddLearn and not onto TargetList, which holds the activity places.
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->AddLearn(Item);
}

void AiMgr::DeleteInflationary(int floor, Inflationary Item) {
  FloorAi* coordinator = GetFloor(floor);
  if (coordinator == nullptr) return;
  std::vector<Inflationary>& places = coordinator->TargetList;
  // Takes out the first equal entry only; a place that is not listed, for instance because a
  // walker holds it, changes nothing.
  if (const auto it = std::find(places.begin(), places.end(), Item); it != places.end()) places.erase(it);
}

void AiMgr::AddReception(int floor, engine::Vector3 post) {
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->SetReception(post);
}

void AiMgr::AddTeacher(int floor, engine::Ref<Teacher> model, Inflationary place) {
  StandInCalls::Record("AiMgr::AddTeacher", StandInArgs(floor, model, place.SeekPost, place.Post, place.Item));
  CreateTeacherAi(floor, model, place);
}

void AiMgr::CreateTeacherAi(int floor, engine::Ref<Teacher> model, const Inflationary& place) {
  loadTemplates();
  FloorAi* coordinator = GetFloor(floor);
  if (coordinator == nullptr || !teacher) return;
  // Not made through spawn, so the teacher is not put at the floor's start; Init receives the
  // place instead.
  engine::GameObject* object = engine::Instantiate(*teacher, &coordinator->transform());
  if (object == nullptr) return;
  TeacherAi& ai = object->AddComponent<TeacherAi>();
  ai.Init(floor, model, place);
  // Listed after Init, so whatever goes through TeacherActList finds a teacher that knows its
  // floor, model and place.
  coordinator->TeacherActList.push_back(&ai);
}

// --- helicopter and VIPs ----------------------------------------------------------------------

void AiMgr::AddPlane(int floor, engine::Ref<engine::Transform> PlanPoint, engine::Ref<engine::Transform> npcStartPoint,
                     engine::Vector3 npcfirstPoint, engine::Vector3 npcLastPoint, engine::Vector3 npcEndPoint) {
  StandInCalls::Record("AiMgr::AddPlane",
                       StandInArgs(floor, PlanPoint, npcStartPoint, npcfirstPoint, npcLastPoint, npcEndPoint));
  if (FloorAi* coordinator = GetFloor(floor))
    coordinator->AddPlane(PlanPoint, npcStartPoint, npcfirstPoint, npcLastPoint, npcEndPoint);
}

void AiMgr::AddPlaneAnimator(int floor, engine::Ref<engine::Animator> ani) {
  StandInCalls::Record("AiMgr::AddPlaneAnimator", StandInArgs(floor, ani));
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->AddPlaneParing(ani);
}

void AiMgr::CreatePlane(int floor, int num) {
  StandInCalls::Record("AiMgr::CreatePlane", StandInArgs(floor, num));
  loadTemplates();
  FloorAi* coordinator = GetFloor(floor);
  // While the coordinator's flag is up, a further request is dropped and its `num` is not added to
  // the helicopter already there.
  if (coordinator == nullptr || coordinator->is_have_plane || !helicopter) return;
  engine::GameObject* plane = engine::Instantiate(*helicopter, &coordinator->transform());
  if (plane != nullptr) coordinator->CreatePlane(plane, num);
}

engine::Routine AiMgr::CreateVipAi(int floor) {
  const DMap* record = FloorRecord(floor);
  // Read once at the start, so a later change of VipNum does not affect an arrival in progress.
  // Three VIPs appear at frames 0, 60 and 120 from the start.
  const int count = record == nullptr ? 0 : record->VipNum;
  for (int i = 0; i < count; ++i) {
    if (GetFloor(floor) == nullptr) co_return;
    CreatVipStudent(floor);
    co_await engine::WaitFrames{kVipFrames};
  }
}

void AiMgr::CreatVipStudent(int floor) {
  loadTemplates();
  FloorAi* coordinator = GetFloor(floor);
  if (coordinator == nullptr || !vipStudent) return;
  // Instantiated directly, so this VIP is not moved to the floor's start. CreatVipStudent_1 uses
  // the same template but goes through spawn and does start there.
  engine::GameObject* object = engine::Instantiate(*vipStudent, &coordinator->transform());
  if (object != nullptr) object->AddComponent<VipAi>().Init(floor);
}

void AiMgr::CreateVipAi_1(int floor, int num) {
  StandInCalls::Record("AiMgr::CreateVipAi_1", StandInArgs(floor, num));
  // The count belongs to the current map's record, whatever `floor` says, so callers should pass
  // that map's floor, as the roll in OnFrame does.
  DMap& record = Config()._gdata.getCurMap();
  // Raised before the revenue event, so listeners already read the new count, and saved before the
  // routine starts, so a VIP still waiting to appear is not lost. With 2 recorded and `num` 1, 3
  // is saved and one VIP walks in.
  record.VipNum_1 += num;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 0.0);
  GameData::Instance().saveMapData(record.CurrFloor, GameDataConst::GameData_VipNum_1, GameData::Text(record.VipNum_1));
  StartRoutine(CreatVip_1(floor, num));
}

// Brings back the VIPs already recorded: a count of 3 spawns three and is neither raised nor saved
// again. Using the two-argument overload for this would count them twice.
void AiMgr::CreateVipAi_1(int floor) {
  StandInCalls::Record("AiMgr::CreateVipAi_1", StandInArgs(floor));
  StartRoutine(CreatVip_1(floor, Config()._gdata.getCurMap().VipNum_1));
}

engine::Routine AiMgr::CreatVip_1(int floor, int num) {
  for (int i = 0; i < num; ++i) {
    if (GetFloor(floor) == nullptr) co_return;
    CreatVipStudent_1(floor);
    co_await engine::WaitFrames{kVipFrames};
  }
}

void AiMgr::CreatVipStudent_1(int floor) {
  if (engine::GameObject* object = spawn(floor, vipStudent)) object->AddComponent<VipAi_1>().Init(floor);
}

// --- bosses -----------------------------------------------------------------------------------

engine::Ref<engine::GameObject> AiMgr::CreateBossAi(int floor, DBoss Data, bool isFirst) {
  StandInCalls::Record("AiMgr::CreateBossAi", StandInArgs(floor, Data, isFirst));
  loadTemplates();
  FloorAi* coordinator = GetFloor(floor);
  if (coordinator == nullptr || coordinator->have_boss) return {};
  // Type 0 is the fire boss, any other value the ice boss. The reference is bound after
  // loadTemplates, so the emptiness test below sees the loaded handle.
  const ResHandle<engine::Template>& tmpl = Data.Type != 0 ? iceBoss : fireBoss;
  if (!tmpl) return {};
  // Claimed before the spawn, so a second request is refused while this boss is being made, and
  // given back if the spawn fails; otherwise the floor could not get a boss again.
  coordinator->have_boss = true;
  engine::GameObject* object = spawn(floor, tmpl);
  if (object == nullptr) {
    coordinator->have_boss = false;
    return {};
  }
  // A record with floor 0 leaves the boss at the floor's start, where spawn put it; any other
  // value moves it to the recorded position. This happens before Init, which therefore sees the
  // final position.
  if (Data.floor != 0) object->transform().SetPosition({Data.PostX, Data.PostY, Data.PostZ});
  object->AddComponent<BossAi>().Init(floor, Data, isFirst);
  return object;
}

// --- floor events and floor-wide changes ------------------------------------------------------------

engine::Vector3 AiMgr::GetCrazyPost(int floor) {
  FloorAi* coordinator = GetFloor(floor);
  // Without a coordinator the result is a default vector, which a caller cannot tell apart from a
  // real position of the same value.
  return coordinator == nullptr ? engine::Vector3{} : coordinator->GetCrazyPost();
}

engine::Ref<engine::GameObject> AiMgr::CrazyStudent(int floor) {
  FloorAi* coordinator = GetFloor(floor);
  return coordinator == nullptr ? engine::Ref<engine::GameObject>{} : coordinator->CrazyStudent();
}

engine::Ref<engine::GameObject> AiMgr::CheckrazyStudent(int floor) {
  FloorAi* coordinator = GetFloor(floor);
  return coordinator == nullptr ? engine::Ref<engine::GameObject>{} : coordinator->CheckCrazyStudent();
}

engine::Ref<engine::GameObject> AiMgr::CrazyTeacher(int floor) {
  FloorAi* coordinator = GetFloor(floor);
  return coordinator == nullptr ? engine::Ref<engine::GameObject>{} : coordinator->CrazyTeacher();
}

engine::Ref<engine::GameObject> AiMgr::BuildFire(int floor) {
  FloorAi* coordinator = GetFloor(floor);
  return coordinator == nullptr ? engine::Ref<engine::GameObject>{} : coordinator->BuildFire();
}

void AiMgr::ItemUncontroll(int floor) {
  StandInCalls::Record("AiMgr::ItemUncontroll", StandInArgs(floor));
  if (FloorAi* coordinator = GetFloor(floor)) {
    coordinator->ItemUncontroll();
  } else {
    // The other forwarding calls pass over a missing floor silently; this one leaves a log line.
    engine::Log::Info("物品失控不存在");
  }
}

void AiMgr::SetCurrStudentMoveSpeed(int floor, float tempValue) {
  StandInCalls::Record("AiMgr::SetCurrStudentMoveSpeed", StandInArgs(floor, tempValue));
  // The value is not kept here, so a call made before the floor is registered has no effect on it
  // later.
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->CheckStudentSpeed(tempValue);
}

void AiMgr::SetTeacherSpeed(int floor) {
  StandInCalls::Record("AiMgr::SetTeacherSpeed", StandInArgs(floor));
  if (FloorAi* coordinator = GetFloor(floor)) coordinator->SetTeacherSpeed();
}
