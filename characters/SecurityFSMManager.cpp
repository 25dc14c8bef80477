#include "characters/SecurityFSMManager.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "characters/BossAi.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/GameLanch.h"

// --- the decision step ---------------------------------------------------------------------

void SecurityAI::DoAI() {
  SecurityCtrl* guard = CurrRoleCtrl.Get();
  if (guard == nullptr) return;
  SecurityFSMState wanted = SecurityFSMState::Patrol;
  if (guard->haveBoss) {
    // A boss gone without its defeat being told (taken away with its floor) is no boss:
    // charging nothing would hold the guard in its charge for good.
    if (guard->KnownBoss() == nullptr) {
      guard->ForgetBoss();
    } else {
      if (!guard->CanAttack) return;  // the player fights it himself: the guard keeps what it does
      wanted = SecurityFSMState::Attack;
    }
  }
  if (guard->GetCurrState() != wanted) guard->ChangeState(wanted);
}

// --- the manager ---------------------------------------------------------------------------

SecurityFSMManager::SecurityFSMManager(SecurityCtrl& ctrl) : CurrRoleCtrl(&ctrl) { Init(); }

void SecurityFSMManager::Init() {
  // In the order of SecurityFSMState: a state's place is its id.
  std::vector<std::shared_ptr<Zel::FSMState<SecurityFSMManager>>> states{std::make_shared<SecurityFSMIdle>(),
                                                                         std::make_shared<SecurityFSMAttack>(),
                                                                         std::make_shared<SecurityFSMRun>(),
                                                                         std::make_shared<SecurityFSMPatrol>()};
  m_CurrFSM = GameLanch::Instance().CreateFSM<SecurityFSMManager>(this, std::move(states));
  ChangeState(SecurityFSMState::Idle);
}

std::int8_t SecurityFSMManager::CurrRoleState() const { return m_CurrFSM ? m_CurrFSM->CurrStateType() : 0; }

std::shared_ptr<Zel::FSMState<SecurityFSMManager>> SecurityFSMManager::CurrState() const {
  return m_CurrFSM ? m_CurrFSM->GetState(m_CurrFSM->CurrStateType()) : nullptr;
}

void SecurityFSMManager::ChangeState(SecurityFSMState state) {
  if (m_CurrFSM) m_CurrFSM->ChangeState(static_cast<std::int8_t>(state));
}

void SecurityFSMManager::ChangeStateBySpecial(SecurityFSMState state) {
  if (m_CurrFSM) m_CurrFSM->ChangeStateBySpecial(static_cast<std::int8_t>(state));
}

void SecurityFSMManager::OnUpdate() {
  // Our copy keeps the machine through a state that closes the guard from inside.
  if (const std::shared_ptr<Machine> machine = m_CurrFSM) machine->OnUpdate();
}

// --- shared by the states ------------------------------------------------------------------

SecurityCtrl* SecurityFSMBase::Guard() const {
  const Zel::FSM<SecurityFSMManager>* machine = CurrFSM();
  const SecurityFSMManager* manager = machine != nullptr ? machine->Owner() : nullptr;
  return manager != nullptr ? manager->CurrRoleCtrl.Get() : nullptr;
}

void SecurityFSMBase::Change(SecurityFSMState state) {
  if (Zel::FSM<SecurityFSMManager>* machine = CurrFSM()) machine->ChangeState(static_cast<std::int8_t>(state));
}

float SecurityFSMBase::FrameTime() { return engine::Time::deltaTime(); }

// --- Idle and Run: a pose each -------------------------------------------------------------

void SecurityFSMIdle::OnEnter() {
  SecurityFSMBase::OnEnter();
  if (SecurityCtrl* guard = Guard()) guard->PlayAnim("Idle");
}

void SecurityFSMRun::OnEnter() {
  SecurityFSMBase::OnEnter();
  if (SecurityCtrl* guard = Guard()) guard->PlayAnim("run");
}

// --- Attack: the charge at the boss --------------------------------------------------------

void SecurityFSMAttack::OnEnter() {
  SecurityFSMBase::OnEnter();
  SecurityCtrl* guard = Guard();
  BossAi* boss = guard != nullptr ? guard->KnownBoss() : nullptr;
  if (boss == nullptr) return;
  target = boss;
  guard->SetNavEnable(false);
  const engine::Transform& at = boss->transform();
  guard->transform().SetPosition(at.position() + at.forward() * kStartDistance);
  guard->transform().LookAt(at.position());
  Go = true;
}

void SecurityFSMAttack::OnUpdate() {
  SecurityFSMBase::OnUpdate();
  SecurityCtrl* guard = Guard();
  if (guard == nullptr) return;
  const float dt = FrameTime();
  if (Go && !AttackOver) charge(*guard, dt);
  if (!AttackOver) return;
  AttackOverTime += dt;
  if (AttackOverTime < kOverSeconds) return;
  AttackOver = false;
  guard->BackToBirth();
  Change(SecurityFSMState::Patrol);
}

void SecurityFSMAttack::charge(SecurityCtrl& guard, float dt) {
  BossAi* boss = target.Get();
  if (boss == nullptr || boss->IsDestroying()) {
    // The boss went away under the charge: back to the post; the decision step patrols.
    Go = false;
    guard.ForgetBoss();
    guard.BackToBirth();
    return;
  }
  guard.PlayAnim("attack");
  AttackWait += dt;
  if (AttackWait < kWaitSeconds) return;
  engine::Transform& self = guard.transform();
  const engine::Vector3 bossAt = boss->transform().position();
  self.LookAt(bossAt);
  // Never past the boss: a long frame would otherwise carry the guard through it and back,
  // over and over, without ever landing within reach.
  const float step = std::min(kSpeed * dt, engine::Vector3::Distance(self.position(), bossAt));
  self.Translate(engine::Vector3::forward() * step, true);
  if (engine::Vector3::Distance(self.position(), bossAt) > kReach) return;
  AttackOver = true;
  Go = false;
  guard.CanAttack = false;
  boss->DeleteHp(true);  // its defeat may tell the guard at once that the boss is gone
}

void SecurityFSMAttack::OnLeave() {
  SecurityFSMBase::OnLeave();
  AttackOver = false;
  Go = false;
  target.Reset();
  AttackWait = 0;
  AttackOverTime = 0;
}

// --- Patrol: around the post ---------------------------------------------------------------

void SecurityFSMPatrol::OnEnter() {
  SecurityFSMBase::OnEnter();
  if (SecurityCtrl* guard = Guard()) guard->SetNavEnable(true);
}

void SecurityFSMPatrol::OnUpdate() {
  SecurityFSMBase::OnUpdate();
  SecurityCtrl* guard = Guard();
  if (guard == nullptr) return;
  if (Update(*guard, "run", FrameTime()) != Step::StopEnded || !guard->isOneTimes) return;
  // The one-time guard's work ends at its first stop.
  QuestMgr& quests = QuestMgr::Instance();
  if (quests.securityCtrl.Get() == guard)
    quests.RemoveSecurity();
  else
    guard->OnClose();
}
