/*
 * Runs a visiting character from set-up to removal. OnInit gives her a figure, then a state
 * machine, which OnFrame steps each frame. Trigger contacts switch her between talking and
 * walking, and the Talk state calls back into ShowSome and HideSome for the popup. She ends either
 * through OnClose or by plain destruction, and closed_ keeps the two clean-ups from both running.
 */
#include "characters/NPCCtrl.h"

#include "characters/NPCFSMManager.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "rewards/TimeItemMgr.h"
#include "shell/GameLanch.h"
#include "shell/ResMgr.h"
#include "shell/UI_manager.h"
#include "world/SelectData.h"

REGISTER_COMPONENT(NPCCtrl)

NPCCtrl::NPCCtrl() = default;
NPCCtrl::~NPCCtrl() = default;

// --- lifecycle -----------------------------------------------------------------------------

void NPCCtrl::OnInit() {
  RoleCtrl::OnInit();
  // Read after she has been placed, since GetRandomPos draws its points around it.
  BirthPos = transform().position();
  const ResHandle<engine::Template> model = ResMgr::Instance().GetAssetCache<engine::Template>(kModel);
  if (!model) return;  // inert: no machine, nothing to do until she is closed
  engine::GameObject* figure = engine::Instantiate(*model, &transform());
  if (figure == nullptr) return;
  figure->transform().SetLocalPosition(engine::Vector3::zero());
  CurrAnim = figure->GetComponent<engine::Animator>();
  CurrMeshAgent = GetComponent<engine::NavMeshAgent>();
  // Comes after the animator and agent are found: the manager's constructor already asks for Idle,
  // and the states play animations and steer through those two references.
  CurrNPCFSMManager = std::make_unique<NPCFSMManager>(*this);
  roleAI = std::make_unique<NPCAI>(*this);
}

void NPCCtrl::OnClose() {
  // The Leave state and the timed-items manager may both close her in one frame.
  if (closed_) return;
  // Set before Destroy, so that OnDestroyed sees a closed visitor and leaves the machine and popup
  // alone.
  closed_ = true;
  RoleCtrl::OnClose();
  if (CurrNPCFSMManager != nullptr)
    if (const auto& machine = CurrNPCFSMManager->CurrFSM()) GameLanch::Instance().RemoveFSM(machine->FSMId());
  TimeItemMgr& timeItems = TimeItemMgr::Instance();
  // Clears the slot when it is hers or its object is gone; another live visitor stored there
  // stays.
  if (timeItems.CurrNPC.Get() == nullptr || timeItems.CurrNPC == engine::Ref<NPCCtrl>(this))
    timeItems.CurrNPC = nullptr;
  engine::Destroy(gameObject());
}

void NPCCtrl::OnDestroyed() {
  if (CurrNPCFSMManager == nullptr) return;
  const auto& machine = CurrNPCFSMManager->CurrFSM();
  if (!machine || closed_) return;
  // Gone without closing (her floor or the scene went): the states must not reach back into
  // her, and the registry must not keep a machine whose owner dies now.
  const bool talking = GetCurrState() == NPCFSMState::Talk;
  // Without an owner, Npc() returns null in every state, so a hook that still runs finds nobody to
  // act on. The talking flag is read before this, while the machine is intact.
  machine->SetOwner(nullptr);
  engine::Scene& scene = engine::Scene::Get();
  if (GameLanch* launcher = scene.FindObjectOfType<GameLanch>(true); launcher != nullptr && launcher->fSMManager)
    launcher->RemoveFSM(machine->FSMId());
  // The popup stands on the interface, not on her floor: torn down mid-talk, she lets it go.
  if (UI_manager* ui = scene.FindObjectOfType<UI_manager>(true); ui != nullptr && talking)
    ui->OneLeave(gameObject().GetInstanceID());
}

// --- states --------------------------------------------------------------------------------

NPCFSMState NPCCtrl::GetCurrState() const {
  // An inert visitor reports 0, which is Idle.
  return static_cast<NPCFSMState>(CurrNPCFSMManager != nullptr ? CurrNPCFSMManager->CurrRoleState() : 0);
}

void NPCCtrl::ChangeState(NPCFSMState state) {
  if (CurrNPCFSMManager != nullptr) CurrNPCFSMManager->ChangeState(static_cast<std::int8_t>(state));
}

// Moves her first, then asks for Walk, which also calls off a Talk or Leave in progress.
void NPCCtrl::BackToBirth() {
  RoleCtrl::BackToBirth();
  ChangeState(NPCFSMState::Walk);
}

// --- the interaction popup -----------------------------------------------------------------

void NPCCtrl::ShowSome() {
  RoleCtrl::ShowSome();
  ShowOne();
}

void NPCCtrl::HideSome() {
  RoleCtrl::HideSome();
  HideOne();
}

void NPCCtrl::ShowOne() {
  SelectData data;
  data.SetData(SelectTwoType::NpcTalk, nullptr, false, -1, nullptr, nullptr);
  // Her instance id marks the popup as hers; HideOne passes the same id to release it.
  UI_manager::Instance().ShowOne(transform().position(), data, gameObject().GetInstanceID());
}

void NPCCtrl::HideOne() { UI_manager::Instance().OneLeave(gameObject().GetInstanceID()); }

// --- engine hooks --------------------------------------------------------------------------

void NPCCtrl::OnFrame() {
  if (CurrNPCFSMManager != nullptr) CurrNPCFSMManager->OnUpdate();
  if (roleAI != nullptr) roleAI->DoAI();
}

void NPCCtrl::OnContactBegin(engine::Collider& other) {
  if (CurrNPCFSMManager == nullptr || !other.gameObject().CompareTag(kTalkTag)) return;
  // Leave is final for contacts: touching her on the way to the lift must not pull her back into a
  // talk.
  if (GetCurrState() != NPCFSMState::Leave) ChangeState(NPCFSMState::Talk);
}

void NPCCtrl::OnContactEnd(engine::Collider& other) {
  if (CurrNPCFSMManager == nullptr || !other.gameObject().CompareTag(kTalkTag)) return;
  // The same guard matters here: once the dialogue has sent her to Leave, the avatar stepping away
  // would otherwise set her strolling again.
  if (GetCurrState() != NPCFSMState::Leave) ChangeState(NPCFSMState::Walk);
}
