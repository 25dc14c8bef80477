// FloorAi's happenings: the helicopter's landing and take-off, the VIPs leaving, the crazy
// students and teachers, fire, boss targets, teaching broadcasts and the energy orbs.

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "progress/LevelMgr.h"
#include "progress/QuestState.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/LanguageMgr.h"
#include "shell/ResMgr.h"
#include "shell/UIEventConst.h"
#include "world/EnergyObj.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr const char* kLanding = "helicopter1";
constexpr const char* kTakeOff = "helicopter2";
constexpr const char* kParkingLights = "paomadeng";
constexpr int kTakenOffTip = 100271;
constexpr int kTakenOffTalk = 59;
constexpr int kAtPlace = 3;          ///< a student's state at a place
constexpr int kTeacherTeaching = 1;  ///< a walking teacher's states that may turn crazy
constexpr int kTeacherAtSlot = 3;
constexpr const char* kOrbGroup = "EnergyObjs";
constexpr const char* kOrbTemplate = "Charactors/energy";

DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

/// The state is playing on layer 0 and has run through once. No animator: nothing to wait for.
bool Played(const engine::Ref<engine::Animator>& animator, const char* state) {
  const engine::Animator* live = animator.Get();
  if (live == nullptr) return true;
  const engine::AnimatorStateInfo info = live->GetCurrentAnimatorStateInfo(0);
  return info.IsName(state) && info.normalizedTime > 1;
}

void SetLights(const engine::Ref<engine::Animator>& parking, bool on) {
  // Without a parking animator the pad has no lights to switch.
  if (engine::Animator* live = parking.Get()) live->SetBool(kParkingLights, on);
}

void RaiseRevenueChanged() { EventMgr::Instance().Emit(UIEventConst::UIEvent_AddRevenueData, 0.0); }

template <class T>
const T& Draw(const std::vector<T>& list) {
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

/// The facilities of the list still alive: a facility removed since it was built is no target.
std::vector<MapCreator*> LiveFacilities(std::vector<engine::Ref<MapCreator>>& list) {
  std::erase_if(list, [](const engine::Ref<MapCreator>& item) { return item.Get() == nullptr; });
  std::vector<MapCreator*> live;
  live.reserve(list.size());
  for (const engine::Ref<MapCreator>& item : list) live.push_back(item.Get());
  return live;
}

bool Burns(const Inflationary& place) {
  const MapCreator* item = place.Item.Get();
  return item != nullptr && item->IsFire;
}

/// Drops every burning place, from the end of the list to its start.
void DropBurning(std::vector<Inflationary>& places) {
  for (std::size_t i = places.size(); i-- > 0;)
    if (Burns(places[i])) places.erase(places.begin() + static_cast<std::ptrdiff_t>(i));
}

/// Calls `tell` on every live walker of a copy of the list: a walker may change lists meanwhile.
template <class T, class F>
void TellAll(const std::vector<engine::Ref<T>>& list, F tell) {
  const std::vector<engine::Ref<T>> walkers = list;
  for (const engine::Ref<T>& walker : walkers)
    if (T* live = walker.Get()) tell(*live);
}

std::vector<StudentAi*> StudentsAtPlaces(const std::vector<engine::Ref<StudentAi>>& list) {
  std::vector<StudentAi*> found;
  for (const engine::Ref<StudentAi>& walker : list)
    if (StudentAi* live = walker.Get(); live != nullptr && live->GetState() == kAtPlace) found.push_back(live);
  return found;
}

}  // namespace

// --- helicopter -----------------------------------------------------------------------

void FloorAi::AddPlane(engine::Ref<engine::Transform> planPoint, engine::Ref<engine::Transform> npcStartPoint,
                       engine::Vector3 npcfirstPoint, engine::Vector3 npcLastPoint, engine::Vector3 npcEndPoint) {
  PlanPoint = planPoint;
  VipStartPoint = npcStartPoint;
  VipEndPoint = npcEndPoint;
  VipQueueStart = npcfirstPoint;
  VipQueueForward = (npcfirstPoint - npcLastPoint).normalized();
}

void FloorAi::AddPlaneParing(engine::Ref<engine::Animator> ani) { planeParkingAnimator = ani; }

void FloorAi::CreatePlane(engine::Ref<engine::GameObject> plane, int num) {
  engine::GameObject* object = plane.Get();
  if (is_have_plane || object == nullptr) return;
  Plane = plane;
  is_have_plane = true;
  if (DMap* record = FloorRecord(Floor)) {
    record->VipNum = num;
    GameData::Instance().saveMapData(Floor, GameDataConst::GameData_VipNum, GameData::Text(num));
  }
  planeAnimator = object->GetComponent<engine::Animator>();
  if (const engine::Transform* spot = PlanPoint.Get()) {
    object->transform().SetPosition(spot->position());
    object->transform().SetRotation(spot->rotation());
  }
  object->SetActive(true);
  StartRoutine(landing());
}

engine::Routine FloorAi::landing() {
  if (engine::Animator* animator = planeAnimator.Get()) animator->Play(kLanding);
  RaiseRevenueChanged();
  do {
    co_await engine::WaitNextFrame{};
  } while (!Played(planeAnimator, kLanding));
  SetLights(planeParkingAnimator, true);
  AiMgr& ai = AiMgr::Instance();
  ai.StartRoutine(ai.CreateVipAi(Floor));  // on the spawner: it tests the floor before each VIP
}

engine::Routine FloorAi::takeOff() {
  if (engine::Animator* animator = planeAnimator.Get()) animator->Play(kTakeOff);
  do {
    co_await engine::WaitNextFrame{};
  } while (!Played(planeAnimator, kTakeOff));
  SetLights(planeParkingAnimator, false);
  is_have_plane = false;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, LanguageMgr::Instance().GetString(kTakenOffTip));
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowFatherUI,
                            std::vector<std::any>{QuestState::None, kTakenOffTalk, std::any()});
  if (engine::GameObject* object = Plane.Get()) engine::Destroy(*object);
  Plane = {};
  planeAnimator = {};
}

void FloorAi::DeleteAction(engine::Ref<VipAi> ai) {
  const auto it = std::find(VipStudentActList.begin(), VipStudentActList.end(), ai);
  if (it != VipStudentActList.end()) VipStudentActList.erase(it);
  bool last = true;
  if (DMap* record = FloorRecord(Floor)) {
    record->VipNum -= 1;
    GameData::Instance().saveMapData(Floor, GameDataConst::GameData_VipNum, GameData::Text(record->VipNum));
    // The helicopter's VIPs arrive one a second: empty lists alone may only mean the next
    // has not stepped out yet.
    last = record->VipNum <= 0;
  }
  if (VipStudentActList.empty() && VipStudentList.empty() && last && is_have_plane) StartRoutine(takeOff());
  RaiseRevenueChanged();
}

void FloorAi::DeleteAction(engine::Ref<VipAi_1> ai) {
  const auto it = std::find(VipStudentActList_1.begin(), VipStudentActList_1.end(), ai);
  if (it != VipStudentActList_1.end()) VipStudentActList_1.erase(it);
  if (DMap* record = FloorRecord(Floor)) {
    record->VipNum_1 -= 1;
    GameData::Instance().saveMapData(Floor, GameDataConst::GameData_VipNum_1, GameData::Text(record->VipNum_1));
  }
  RaiseRevenueChanged();
}

// --- crazy students and teachers ------------------------------------------------------

engine::Vector3 FloorAi::GetCrazyPost() {
  // A floor without posts keeps its crazy walkers on the floor: they run to its start.
  if (CrazyPostList.empty()) return MapMgr::Instance().GetStartPostion(Floor);
  return Draw(CrazyPostList);
}

engine::Ref<engine::GameObject> FloorAi::CheckCrazyStudent() {
  const std::vector<StudentAi*> found = StudentsAtPlaces(StudentActList);
  if (found.empty()) return {};
  return &found.front()->gameObject();
}

engine::Ref<engine::GameObject> FloorAi::CrazyStudent() {
  const std::vector<StudentAi*> found = StudentsAtPlaces(StudentActList);
  if (found.empty()) return {};
  StudentAi* chosen = Draw(found);
  chosen->CrazyStudent(false);
  return &chosen->gameObject();
}

engine::Ref<engine::GameObject> FloorAi::CrazyTeacher() {
  // While floor 1 has a single classroom its teacher never turns crazy.
  if (Floor == 1 && RoomList.size() <= 1) return {};
  std::vector<TeacherAi*> found;
  for (const engine::Ref<TeacherAi>& walker : TeacherActList) {
    TeacherAi* live = walker.Get();
    if (live != nullptr && (live->State == kTeacherTeaching || live->State == kTeacherAtSlot)) found.push_back(live);
  }
  if (found.empty()) return {};
  TeacherAi* chosen = Draw(found);
  chosen->StartCrazy();
  return &chosen->gameObject();
}

void FloorAi::CrazyTeacher(int ClassRoom) {
  TellAll(TeacherActList, [ClassRoom](TeacherAi& teacher) {
    const MapCreator* lectern = teacher.TeachInflationary.Item.Get();
    if (lectern != nullptr && lectern->classRoom == ClassRoom) teacher.StartCrazy();
  });
}

// --- fire -------------------------------------------------------------------------------

engine::Ref<engine::GameObject> FloorAi::BuildFire() {
  const std::vector<MapCreator*> live = LiveFacilities(BuildList);
  if (live.empty()) return {};
  MapCreator* chosen = Draw(live);  // a burning one may be drawn again
  Fire(chosen, true);
  return &chosen->gameObject();
}

void FloorAi::Fire(engine::Ref<MapCreator> creator, bool isEvent) {
  if (MapCreator* live = creator.Get()) live->BuildFire(isEvent);
  DropBurning(TargetList);
  for (auto& [roomId, seats] : RoomList) DropBurning(seats);
  // Walkers at or on their way to a burning place move on and keep it off the lists.
  TellAll(StudentActList, [](StudentAi& walker) { walker.BuildFire(); });
  TellAll(VipStudentActList, [](VipAi& walker) { walker.BuildFire(); });
  TellAll(VipStudentActList_1, [](VipAi_1& walker) { walker.BuildFire(); });
  TellAll(TeacherActList, [](TeacherAi& walker) { walker.BuildFire(); });
}

// --- boss targets -----------------------------------------------------------------------

engine::Ref<engine::GameObject> FloorAi::GetBossTarget() {
  const std::vector<MapCreator*> live = LiveFacilities(BuildList);
  if (live.empty()) return {};
  return Draw(live)->child;
}

engine::Ref<engine::GameObject> FloorAi::GetIceBossTarget() {
  std::vector<MapCreator*> found;  // once per student: a busy facility draws the boss more often
  for (StudentAi* student : StudentsAtPlaces(StudentActList))
    if (MapCreator* item = student->inflationary.Item.Get()) found.push_back(item);
  if (found.empty()) return {};
  return Draw(found)->child;
}

// --- teaching broadcasts ------------------------------------------------------------------

void FloorAi::StartTeach(int classRoom) {
  TellAll(TeacherActList, [classRoom](TeacherAi& teacher) { teacher.StartTeach(classRoom); });
}

void FloorAi::PlayTeacher(int classRoom) {
  classroom = classRoom;
  TellAll(TeacherActList, [classRoom](TeacherAi& teacher) { teacher.PlayTeacher(classRoom); });
}

void FloorAi::PlayTeacherEnd(int classRoom) {
  classroom = -1;
  TellAll(TeacherActList, [classRoom](TeacherAi& teacher) { teacher.PlayTeacherEnd(classRoom); });
}

void FloorAi::OverTeach(int classRoom) {
  TellAll(StudentActList, [classRoom](StudentAi& walker) { walker.OverLearn(classRoom); });
  TellAll(VipStudentActList, [classRoom](VipAi& walker) { walker.OverLearn(classRoom); });
  TellAll(VipStudentActList_1, [classRoom](VipAi_1& walker) { walker.OverLearn(classRoom); });
}

void FloorAi::SetTeacherSpeed() {
  TellAll(TeacherActList, [](TeacherAi& teacher) { teacher.SetAnimatorSpeed(); });
}

// --- energy orbs --------------------------------------------------------------------------

void FloorAi::buildEnergyPool() {
  engine::GameObject& group = engine::CreateObject(kOrbGroup, &transform());
  energyObjs_ = &group.transform();
  const auto orb = ResMgr::Instance().GetAssetCache<engine::Template>(kOrbTemplate);
  if (!orb) return;  // without the template the floor shows no orbs
  for (int i = 0; i < kEnergyPool; ++i) {
    if (engine::GameObject* copy = engine::Instantiate(*orb, &group.transform())) copy->SetActive(false);
  }
}

void FloorAi::ShowEnergy(engine::Vector3 _xueWei, int index) {
  const engine::Transform* group = energyObjs_.Get();
  if (group == nullptr) return;
  EnergyObj* idle = nullptr;
  for (const engine::Transform* child : group->children()) {
    if (child->gameObject().activeSelf()) continue;
    idle = child->gameObject().GetComponent<EnergyObj>();
    if (idle != nullptr) break;
  }
  if (idle == nullptr) return;  // all out: neither shown nor saved
  if (index == -1) index = LevelMgr::Instance().ShowEnergy(Floor, _xueWei);
  idle->Show(_xueWei, Floor, index);
}
