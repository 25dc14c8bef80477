#include "characters/SecurityCtrl.h"

#include "characters/BossAi.h"
#include "characters/SecurityFSMManager.h"
#include "data/ConfigMgr.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameEventConst.h"
#include "shell/GameLanch.h"

REGISTER_COMPONENT(SecurityCtrl)

SecurityCtrl::SecurityCtrl() = default;
SecurityCtrl::~SecurityCtrl() = default;

namespace {

/// The boss component of a live boss object, or nullptr.
BossAi* BossOf(engine::GameObject* object) {
  return object != nullptr && !object->IsDestroying() ? object->GetComponent<BossAi>() : nullptr;
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------

void SecurityCtrl::OnInit() {
  RoleCtrl::OnInit();
  // A guard hired while the boss is there charges it at once.
  const int floor = ConfigMgr::Instance()._gdata.CurMapLayer;
  if (BossAi* boss = BossOf(QuestMgr::Instance().GetFloorEventTarget(floor).Get())) {
    CurrBoss = boss;
    haveBoss = true;
    CanAttack = true;
  } else {
    haveBoss = false;
  }
  BirthPos = transform().position();
  if (CurrMeshAgent.Get() == nullptr) CurrMeshAgent = GetComponent<engine::NavMeshAgent>();
  if (CurrAnim.Get() == nullptr) CurrAnim = gameObject().GetComponentInChildren<engine::Animator>(true);
  securityFSMManager = std::make_unique<SecurityFSMManager>(*this);
  roleAI = std::make_unique<SecurityAI>(*this);
  EventMgr& bus = EventMgr::Instance();
  bus.AddListener(GameEventConst::GameEvent_ShowBoss, this, &SecurityCtrl::onShowBoss);
  bus.AddListener(GameEventConst::GameEvent_HideBoss, this, &SecurityCtrl::onHideBoss);
  bus.AddListener(GameEventConst::GameEvent_AttackBoss, this, &SecurityCtrl::onAttack);
}

void SecurityCtrl::SetSecurityData(bool isOne) { isOneTimes = isOne; }

void SecurityCtrl::OnClose() {
  // Its own patrol and the quest manager may both close it in one frame.
  if (closed_) return;
  closed_ = true;
  RoleCtrl::OnClose();
  EventMgr& bus = EventMgr::Instance();
  bus.RemoveListener(GameEventConst::GameEvent_ShowBoss, this, &SecurityCtrl::onShowBoss);
  bus.RemoveListener(GameEventConst::GameEvent_HideBoss, this, &SecurityCtrl::onHideBoss);
  bus.RemoveListener(GameEventConst::GameEvent_AttackBoss, this, &SecurityCtrl::onAttack);
  if (securityFSMManager != nullptr)
    if (const auto& machine = securityFSMManager->CurrFSM()) GameLanch::Instance().RemoveFSM(machine->FSMId());
  engine::Destroy(gameObject());
}

void SecurityCtrl::OnDestroyed() {
  if (closed_ || securityFSMManager == nullptr) return;
  const auto& machine = securityFSMManager->CurrFSM();
  if (!machine) return;
  // Gone with its floor, unclosed: the registry must not keep a machine whose owner, the
  // manager, dies with this guard, and the states must not reach back into it.
  machine->SetOwner(nullptr);
  engine::Scene& scene = engine::Scene::Get();
  if (GameLanch* launcher = scene.FindObjectOfType<GameLanch>(true); launcher != nullptr && launcher->fSMManager)
    launcher->RemoveFSM(machine->FSMId());
}

// --- states --------------------------------------------------------------------------------

void SecurityCtrl::ChangeState(SecurityFSMState state) {
  if (securityFSMManager != nullptr) securityFSMManager->ChangeState(state);
}

SecurityFSMState SecurityCtrl::GetCurrState() const {
  return static_cast<SecurityFSMState>(securityFSMManager != nullptr ? securityFSMManager->CurrRoleState() : 0);
}

BossAi* SecurityCtrl::KnownBoss() const {
  if (!haveBoss) return nullptr;
  BossAi* boss = CurrBoss.Get();
  return boss != nullptr && !boss->IsDestroying() ? boss : nullptr;
}

void SecurityCtrl::ForgetBoss() {
  haveBoss = false;
  CurrBoss.Reset();
}

// --- the boss events -----------------------------------------------------------------------

void SecurityCtrl::onShowBoss(const std::string&, const std::any& payload) {
  BossAi* boss = BossOf(PayloadRef<engine::GameObject>(payload));
  if (boss == nullptr) return;  // not a boss there: nothing to go after
  CurrBoss = boss;
  haveBoss = true;
}

void SecurityCtrl::onHideBoss(const std::string&, const std::any&) { ForgetBoss(); }

void SecurityCtrl::onAttack(const std::string&, const std::any& payload) {
  if (const bool* allowed = PayloadAs<bool>(payload)) CanAttack = *allowed;
}

// --- engine hooks --------------------------------------------------------------------------

void SecurityCtrl::OnFrame() {
  if (closed_ || securityFSMManager == nullptr) return;
  securityFSMManager->OnUpdate();
  // A guard that closed itself in its step does nothing more.
  if (closed_) return;
  if (roleAI != nullptr) roleAI->DoAI();
}
