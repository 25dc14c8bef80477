/*
 * Gives characters their shared animation, navigation and wandering, and passes state calls on to
 * their machine. RoleWander::Update, called once a frame, draws a point, sends the agent there,
 * waits on arrival and then starts over. Helpers do nothing while the animator, agent or machine
 * they need is missing, so a partly built role can still be stepped.
 */
#include "characters/RoleCtrl.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Transform.h"

REGISTER_COMPONENT(RoleCtrl)

// --- RoleCtrl ------------------------------------------------------------------------------

void RoleCtrl::BackToBirth() { transform().SetPosition(BirthPos); }

void RoleCtrl::PlayAnim(std::string_view name) {
  engine::Animator* anim = CurrAnim.Get();
  if (anim == nullptr) return;
  // Switching the others off in the same pass leaves one animation flag on at most; an unknown
  // name turns them all off.
  for (const engine::AnimatorParameter& parameter : anim->parameters())
    if (parameter.type == engine::AnimatorParameterType::Bool) anim->SetBool(parameter.name, parameter.name == name);
}

engine::Vector3 RoleCtrl::GetRandomPos() {
  const float x = engine::Random::Range(-10.0f, 10.0f);
  const float z = engine::Random::Range(-10.0f, 10.0f);
  // Height stays that of the birth point. From x = 4, the result lies between -6 and 14.
  return BirthPos + engine::Vector3{x, 0, z};
}

bool RoleCtrl::CheckNavTarget(engine::Vector3 target) {
  const engine::NavMeshAgent* agent = CurrMeshAgent.Get();
  if (agent == nullptr) return false;
  engine::NavMeshHit hit;
  return agent->Raycast(target, hit);
}

void RoleCtrl::SetNavEnable(bool enable) {
  if (engine::NavMeshAgent* agent = CurrMeshAgent.Get()) agent->SetEnabled(enable);
}

void RoleCtrl::SetNav(engine::Vector3 pos) {
  if (engine::NavMeshAgent* agent = CurrMeshAgent.Get(); agent != nullptr && agent->enabled())
    agent->SetDestination(pos);
}

// --- RoleWander ----------------------------------------------------------------------------

engine::Vector3 RoleWander::DrawPoint(RoleCtrl& role) {
  engine::Vector3 point = role.GetRandomPos();
  // The first draw counts, so at most nine more follow; the tenth point is taken without a trace.
  for (int draw = 1; draw < kMaxDraws && !role.CheckNavTarget(point); ++draw) point = role.GetRandomPos();
  return point;
}

RoleWander::Step RoleWander::Update(RoleCtrl& role, std::string_view moveAnim, float dt) {
  if (!isRun) {
    isRun = true;
    pos = DrawPoint(role);
    role.PlayAnim(moveAnim);
    role.SetNav(pos);
  }
  // The zero vector counts as no point: neither arrival nor the stuck check runs for it.
  if (pos == engine::Vector3::zero()) return Step::Moving;
  const engine::Vector3 at = role.transform().position();
  if (engine::Vector3::Distance(at, pos) <= kArriveDistance) {
    role.PlayAnim("idle");
    currStopTime += dt;
    if (currStopTime < kStopSeconds) return Step::Stopping;
    // The next call draws a new point; this one only reports the end of the stop.
    isRun = false;
    currStopTime = 0;
    return Step::StopEnded;
  }
  RunTime += dt;
  if (RunTime >= kStuckSeconds) {
    RunTime = 0;
    // Positions are compared one check apart. If the check at 0.5 seconds records a place and the
    // one at 1.0 finds the same, the point is given up.
    if (at == prePos)
      isRun = false;  // has not moved for half a second: a new point next frame
    else
      prePos = at;
  }
  return Step::Moving;
}

// --- BaseFSMManager ------------------------------------------------------------------------

std::int8_t BaseFSMManager::CurrRoleState() const { return currFSM ? currFSM->CurrStateType() : 0; }

std::shared_ptr<Zel::FSMState<BaseFSMManager>> BaseFSMManager::CurrState() const {
  // State ids are places in the machine's list, so the current id also finds the state object.
  return currFSM ? currFSM->GetState(currFSM->CurrStateType()) : nullptr;
}

void BaseFSMManager::ChangeState(std::int8_t state) {
  if (currFSM) currFSM->ChangeState(state);
}

void BaseFSMManager::OnUpdate() {
  // Our copy keeps the machine through a state that closes its role from inside.
  if (const std::shared_ptr<Machine> machine = currFSM) machine->OnUpdate();
}
