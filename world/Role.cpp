#include "world/Role.h"

#include <cmath>
#include <string>

#include "data/ConfigMgr.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(Role)

namespace {

constexpr const char* kBeamPath = "Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Hat_jnt/leisheyan";
constexpr const char* kStairPoint = "1_00_005";            ///< floor 1's detour point on the stair
constexpr const char* kLowerPoint = "1_00_006";            ///< counts as height 1 for the detour rule
constexpr const char* kBossName = "CharacterBoss(Clone)";  ///< arriving there opens no popup
constexpr float kLowerPointHeight = 1;
constexpr float kResetHeight = 5;            ///< above the lift when put back
constexpr float kTeleportEffSeconds = 0.6f;  ///< each teleport effect shows this long
constexpr float kTeleportDelay = 0.5f;       ///< seconds between the two effects, when the avatar moves
constexpr double kNavBackDelay = 1.0;        ///< the agent comes back this long after a floor change

EventMgr& Bus() { return EventMgr::Instance(); }

}  // namespace

void Role::OnCreated() {
  SceneSingletonNoAutoCreate<Role>::OnCreated();
  if (Instance.Get() != this) return;  // a second copy: it goes at the end of the frame
  engine::GameObject& self = gameObject();
  if (auto* agent = self.GetComponent<engine::NavMeshAgent>()) nav = agent;
  transform().SetLocalEulerAngles({0, 90, 0});
  rig = self.GetComponent<engine::Rigidbody>();
  animator = self.GetComponent<engine::Animator>();
  collider = self.GetComponent<engine::CapsuleCollider>();
  leisheyan = transform().Find(kBeamPath);
  if (engine::Transform* beam = leisheyan.Get()) EffectPoint = beam->Find("LasereyeSpot");
  state = 0;
}

void Role::OnStarted() {
  EventMgr& bus = Bus();
  bus.AddListener(UIEventConst::UIEvent_CtrlRoleMove, this, &Role::Move);
  bus.AddListener(UIEventConst::UIEvent_CtrlRoleStop, this, &Role::StopMove);
  bus.AddListener(GameEventConst::GameEvent_DownCube, this, &Role::DownCube);
  bus.AddListener(GameEventConst::GameEvent_TakeCube, this, &Role::TakeCube);
  bus.AddListener(GameEventConst::GameEvent_PlayTeacherEnd, this, &Role::PlayTeacherEnd);
  bus.AddListener(UIEventConst::UIEvent_StartSkill, this, &Role::StartSkill);
  bus.AddListener(UIEventConst::UIEvent_OverSkill, this, &Role::OverSkill);
  bus.AddListener(UIEventConst::UIEvent_StartAttack, this, &Role::Skill);
  RoleCamera::Instance().setRole(this);
}

void Role::OnFrame() {
  if (engine::Input::GetMouseButtonDown(0)) CancelContinuation();
  if (state == 1) {
    SetAnimator();
  } else if (state == 2) {
    CheckNav();
  }
}

void Role::CheckSpeed() {
  CurrAddSpeed = 1 + ConfigMgr::Instance().CheckGoodsDataAddPro(GoodsAddInfo::RoleMoveSpeed);
  if (auto* agent = nav.Get()) agent->speed = CurrAddSpeed * kNavSpeed;
}

// ---------------------------------------------------------------- joystick

void Role::Move(const std::string& /*key*/, const std::any& udata) {
  const auto* direction = PayloadAt<engine::Vector2>(udata, 0);
  const auto* strength = PayloadAt<float>(udata, 1);
  if (direction == nullptr || strength == nullptr) return;
  mMoveArg = *strength;
  float angle = engine::Vector2::Angle(zero_V, *direction);
  if (direction->x < 0) angle = -angle;
  if (state == 0) {
    state = 1;
    speed = 1;
    SetAnimator();
  }
  transform().SetEulerAngles({0, angle + 90, 0});
}

void Role::StopMove(const std::string& /*key*/, const std::any& /*udata*/) {
  state = 0;
  speed = 0;
  SetAnimator();
  StopNav(false);
}

void Role::SetAnimator() {
  if (auto* anim = animator.Get()) anim->SetFloat("Speed", speed);
  auto* body = rig.Get();
  if (body == nullptr) return;
  body->velocity = speed >= 1 ? transform().forward() * kWalkSpeed * mMoveArg * CurrAddSpeed : StopV;
}

// ---------------------------------------------------------------- navigation

void Role::SetNav(engine::Ref<engine::Transform> target) {
  engine::Transform* goal = target.Get();
  if (state == 1 || goal == nullptr) return;
  NavTarget = target;
  NextTarget = target;
  isDownUp = false;
  if (ConfigMgr::Instance()._gdata.CurMapLayer == 1) {
    const float height = goal->gameObject().name() == kLowerPoint ? kLowerPointHeight : goal->position().y;
    if (std::fabs(height - transform().position().y) > kDetourHeight) {
      if (engine::GameObject* stair = engine::Scene::Get().Find(kStairPoint)) {
        NavTarget = &stair->transform();
        CancelContinuation();
        isDownUp = true;
      }
    }
  }
  if (auto* agent = nav.Get()) {
    agent->SetEnabled(true);
    agent->isStopped = false;
  }
  if (auto* anim = animator.Get()) anim->SetFloat("Speed", 1);
  state = 2;
}

void Role::CheckNav() {
  engine::NavMeshAgent* agent = nav.Get();
  const engine::Transform* goal = NavTarget.Get();
  if (goal == nullptr) {
    // a target destroyed under the walk (or cleared by a floor change) ends it, opening nothing
    StopNav(true);
    state = 0;
    return;
  }
  if (agent == nullptr || !agent->enabled()) {
    StopNav(true);
    return;
  }
  const engine::Vector3 at = goal->position();
  // Asked again only when the target moved: a new path each frame would cost a plan a frame.
  if (agent->destination() != at || !agent->hasPath())
    if (agent->isOnNavMesh()) agent->SetDestination(at);
  if (engine::Vector3::Distance(at, transform().position()) >= kArriveDistance) return;
  StopNav(true);
  if (isDownUp) {
    enumerator = StartRoutine(DownUpContinue());
    return;
  }
  if (UI_manager::Instance().isHorizontal && goal->gameObject().name() != kBossName) {
    if (!isOnClick || QuestMgr::Instance().CheckDoingQuest("7", 1) != nullptr)
      Bus().Emit(UIEventConst::UIEvent_Confirm);
  }
  isOnClick = false;
  NavTarget = {};
}

engine::Routine Role::DownUpContinue() {
  isDownUp = false;
  co_await engine::WaitSeconds{kDetourPause};
  enumerator = {};
  SetNav(NextTarget);
}

void Role::CancelContinuation() {
  if (enumerator.IsRunning()) StopRoutine(enumerator);
  enumerator = {};
}

void Role::StopNav(bool isStopAnim) {
  engine::NavMeshAgent* agent = nav.Get();
  if (agent == nullptr || !agent->enabled() || !agent->isOnNavMesh()) return;
  if (isStopAnim)
    if (auto* anim = animator.Get()) anim->SetFloat("Speed", 0);
  state = 0;
  agent->isStopped = true;
}

// ---------------------------------------------------------------- relocation

void Role::BackToReset() {
  const std::string floor = std::to_string(ConfigMgr::Instance()._gdata.CurMapLayer);
  const std::string path = "Floor_" + floor + "/_" + floor + "_00_001/Lift";
  engine::GameObject* lift = engine::Scene::Get().Find(path);
  if (lift == nullptr) {
    engine::Log::Warning("Role: no lift at " + path + " to put the avatar back beside");
    return;
  }
  StopNav(false);
  engine::NavMeshAgent* agent = nav.Get();
  if (agent != nullptr) agent->SetEnabled(false);
  transform().SetPosition(lift->transform().position() + engine::Vector3(0, kResetHeight, 0));
  if (agent != nullptr) agent->SetEnabled(true);
}

void Role::TransmissionToTarget(engine::Ref<engine::Transform> target) {
  ShowTransmissionEff("effects_10");
  StartRoutine(Transmission(target));
}

engine::Routine Role::Transmission(engine::Ref<engine::Transform> target) {
  co_await engine::WaitSeconds{kTeleportDelay};
  ShowTransmissionEff("effects_11");
  if (const engine::Transform* to = target.Get()) transform().SetPosition(to->position());
}

void Role::ShowTransmissionEff(const std::string& name) {
  engine::Ref<engine::GameObject> shown =
      EffectMgr::Instance().ShowEff(name, transform().position(), kTeleportEffSeconds);
  engine::GameObject* eff = shown.Get();
  engine::Transform* holder = transform().Find("Effect");
  if (eff == nullptr || holder == nullptr) return;
  eff->transform().SetParent(holder, true);
  eff->transform().SetLocalPosition(engine::Vector3::zero());
}

void Role::ChangeTransfrom(engine::Vector3 position, engine::Vector3 rotation) {
  if (auto* agent = nav.Get()) agent->SetEnabled(false);
  transform().SetPosition(position);
  transform().SetLocalEulerAngles(rotation);
  touchList.clear();
  // The old floor's objects go with it: nothing it held may steer the avatar on the new one.
  TouchItem = {};
  boss = {};
  NavTarget = {};
  NextTarget = {};
  CancelContinuation();
  isDownUp = false;
  DropCarried();
  CancelInvoke("ChangeNav");
  Invoke("ChangeNav", kNavBackDelay, [this] { ChangeNav(); });
}

void Role::ChangeNav() {
  if (auto* agent = nav.Get()) agent->SetEnabled(true);
}

// ---------------------------------------------------------------- teaching

void Role::startTeacher() { HideRole(); }

void Role::HideRole() {
  gameObject().SetActive(false);
  touchList.clear();
}

void Role::ShowRole() { gameObject().SetActive(true); }

void Role::PlayTeacherEnd(const std::string& /*key*/, const std::any& /*udata*/) {
  ShowRole();
  if (MapCreator* lectern = ItemScript.Get()) lectern->PlayTeacherEnd();
}

// ---------------------------------------------------------------- skins

void Role::ChangeSkin(const std::string& mesh, std::shared_ptr<engine::Material> material) {
  engine::SkinnedMeshRenderer* body = meshRenderer.Get();
  if (body == nullptr || mesh.empty() || material == nullptr) return;
  body->SetSharedMesh(mesh);
  body->SetSharedMaterial(std::move(material));
}

void Role::ShowSkinEff(const std::string& name) {
  if (engine::GameObject* previous = SkinEff.Get()) previous->SetActive(false);
  engine::Transform* shown = transform().Find("Effect/" + name);
  if (shown == nullptr) return;
  shown->gameObject().SetActive(true);
  SkinEff = &shown->gameObject();
}
