// FloorAi: the helicopter's landing and take-off, the VIPs leaving, and the happenings
// recorded until they are built (crazy characters, fire, teaching broadcasts, orbs).

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "progress/QuestState.h"
#include "shell/EventMgr.h"
#include "shell/GameDataConst.h"
#include "shell/LanguageMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"

namespace {

constexpr const char* kLanding = "helicopter1";
constexpr const char* kTakeOff = "helicopter2";
constexpr const char* kParkingLights = "paomadeng";
constexpr int kTakenOffTip = 100271;
constexpr int kTakenOffTalk = 59;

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
  if (DMap* record = FloorRecord(Floor)) {
    record->VipNum -= 1;
    GameData::Instance().saveMapData(Floor, GameDataConst::GameData_VipNum, GameData::Text(record->VipNum));
  }
  if (VipStudentActList.empty() && VipStudentList.empty() && is_have_plane) StartRoutine(takeOff());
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

// --- recorded until built ---------------------------------------------------------------

void FloorAi::StartTeach(int classRoom) { StandInCalls::Record("FloorAi::StartTeach", StandInArgs(classRoom)); }

void FloorAi::PlayTeacher(int classRoom) { StandInCalls::Record("FloorAi::PlayTeacher", StandInArgs(classRoom)); }

void FloorAi::PlayTeacherEnd(int classRoom) { StandInCalls::Record("FloorAi::PlayTeacherEnd", StandInArgs(classRoom)); }

void FloorAi::ShowEnergy(engine::Vector3 position, int index) {
  StandInCalls::Record("FloorAi::ShowEnergy", StandInArgs(position, index));
}

engine::Vector3 FloorAi::GetCrazyPost() {
  StandInCalls::Record("FloorAi::GetCrazyPost");
  return {};
}

engine::Ref<engine::GameObject> FloorAi::CrazyStudent() {
  StandInCalls::Record("FloorAi::CrazyStudent");
  return {};
}

engine::Ref<engine::GameObject> FloorAi::CheckCrazyStudent() {
  StandInCalls::Record("FloorAi::CheckCrazyStudent");
  return {};
}

engine::Ref<engine::GameObject> FloorAi::CrazyTeacher(int classRoom) {
  StandInCalls::Record("FloorAi::CrazyTeacher", StandInArgs(classRoom));
  return {};
}

engine::Ref<engine::GameObject> FloorAi::BuildFire() {
  StandInCalls::Record("FloorAi::BuildFire");
  return {};
}

// Silent: the walking teachers carry their own speed; the call is recorded by AiMgr.
void FloorAi::SetTeacherSpeed() {}
