/*
 * Builds the visitor's four states and holds what each does. Idle times out into Walk, which
 * strolls until a contact from the controller switches to Talk. An event during Talk leads to
 * Leave, which walks her to the lift and closes her. The states keep no pointer to her: each hook
 * asks Npc() again and does nothing when she is gone.
 */
#include "characters/NPCFSMManager.h"

#include <memory>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/GameDataConst.h"
#include "shell/GameLanch.h"

// --- the manager ---------------------------------------------------------------------------

NPCFSMManager::NPCFSMManager(NPCCtrl& ctrl) : BaseFSMManager(ctrl) { Init(); }

void NPCFSMManager::Init() {
  // In the order of NPCFSMState: a state's place is its id.
  std::vector<std::shared_ptr<Zel::FSMState<BaseFSMManager>>> states{std::make_shared<NPCFSMIdle>(),
                                                                     std::make_shared<NPCFSMLeave>(),
                                                                     std::make_shared<NPCFSMTalk>(),
                                                                     std::make_shared<NPCFSMWalk>()};
  // The machine must be stored before ChangeState below, which does nothing without one.
  SetCurrFSM(GameLanch::Instance().CreateFSM<BaseFSMManager>(this, std::move(states)));
  if (RoleCtrl* role = CurrRoleCtrl.Get()) CurrNPCCtrl = role->As<NPCCtrl>();
  ChangeState(static_cast<std::int8_t>(NPCFSMState::Idle));
}

// --- shared by the states ------------------------------------------------------------------

NPCCtrl* NPCFSMBase::Npc() const {
  // Follows machine, owner, role and visitor in turn; a break at any link gives null, so callers
  // need only one check.
  const Zel::FSM<BaseFSMManager>* machine = CurrFSM();
  BaseFSMManager* manager = machine != nullptr ? machine->Owner() : nullptr;
  RoleCtrl* role = manager != nullptr ? manager->CurrRoleCtrl.Get() : nullptr;
  return role != nullptr ? role->As<NPCCtrl>() : nullptr;
}

void NPCFSMBase::Change(NPCFSMState state) {
  if (Zel::FSM<BaseFSMManager>* machine = CurrFSM()) machine->ChangeState(static_cast<std::int8_t>(state));
}

float NPCFSMBase::FrameTime() { return engine::Time::deltaTime(); }

// --- Idle: a moment before she strolls -----------------------------------------------------

void NPCFSMIdle::OnEnter() {
  if (NPCCtrl* npc = Npc()) npc->PlayAnim("idle");
}

void NPCFSMIdle::OnUpdate() {
  CurrTime += FrameTime();
  if (CurrTime < kIdleSeconds) return;
  // The state object is reused, so the count starts from zero for the next stay. With frames of
  // 0.5 seconds, the fourth reaches 2.0 and starts the walk.
  CurrTime = 0;
  Change(NPCFSMState::Walk);
}

// --- Walk: strolling around her birth point ------------------------------------------------

void NPCFSMWalk::OnEnter() {
  // SetNav ignores a disabled agent, so it has to be on before Update sends her to a point.
  if (NPCCtrl* npc = Npc()) npc->SetNavEnable(true);
}

void NPCFSMWalk::OnUpdate() {
  // The returned step is not needed: she has nothing to do at the end of a stop but walk on.
  if (NPCCtrl* npc = Npc()) Update(*npc, "walk", FrameTime());
}

void NPCFSMWalk::OnLeave() {
  NPCCtrl* npc = Npc();
  if (npc == nullptr) return;
  // Switches the agent off so that it does not carry her on while she talks; Leave turns it on
  // again for itself.
  npc->SetNavEnable(false);
  npc->PlayAnim("idle");
}

// --- Talk: the popup offers the talk until the dialogue sends her away ---------------------

void NPCFSMTalk::OnEnter() {
  NPCCtrl* npc = Npc();
  if (npc == nullptr) return;
  npc->PlayAnim("idle");
  npc->ShowSome();
  // Listens only while she talks, so the event cannot send her away from another state. The token
  // is kept because OnLeave needs it to unsubscribe.
  leaveToken = EventMgr::Instance().AddListener(
      GameDataConst::GameData_NPCToLeave, [this](const std::string&, const std::any&) { Change(NPCFSMState::Leave); },
      engine::Ref<engine::Object>(npc));
}

void NPCFSMTalk::OnLeave() {
  // A token of 0 means no listener was added, as when OnEnter found no visitor.
  if (leaveToken != 0) EventMgr::Instance().RemoveListener(leaveToken);
  leaveToken = 0;
  if (NPCCtrl* npc = Npc()) npc->HideSome();
}

// --- Leave: to the current floor's lift, then gone -----------------------------------------

void NPCFSMLeave::OnEnter() {
  NPCCtrl* npc = Npc();
  if (npc == nullptr) return;
  const std::string floor = std::to_string(ConfigMgr::Instance()._gdata.CurMapLayer);
  // For layer 3 the path is "Floor_3/_3_00_001/Lift/Finding".
  engine::GameObject* point = engine::Scene::Get().Find("Floor_" + floor + "/_" + floor + "_00_001/Lift/Finding");
  TargetPos = point != nullptr ? &point->transform() : nullptr;
  if (point == nullptr) return;  // no lift point: she stays until closed from outside
  npc->SetNavEnable(true);
  npc->PlayAnim("walk");
  npc->SetNav(point->transform().position());
}

void NPCFSMLeave::OnUpdate() {
  NPCCtrl* npc = Npc();
  const engine::Transform* target = TargetPos.Get();
  if (npc == nullptr || target == nullptr) return;
  // Waiting time adds up only within 1.5 units of the lift point.
  if (engine::Vector3::Distance(npc->transform().position(), target->position()) > kArriveDistance) return;
  npc->PlayAnim("idle");
  currStopTime += FrameTime();
  if (currStopTime < kStaySeconds) return;
  currStopTime = 0;
  // Stays the last step: it takes the machine out of the registry while this state is still
  // running.
  npc->OnClose();
}
