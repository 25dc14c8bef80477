// StudentAi's two episodes: crazy (on fire, running between the floor's crazy posts until the
// player calms it in the world popup) and frozen (in an ice block until thawed), and the
// popup they open when the avatar touches the student.

#include "characters/AiMgr.h"
#include "characters/StudentAi.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/ResMgr.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/SelectData.h"

namespace {

constexpr const char* kIceBlock = "Charactors/ice_Special effects";
constexpr const char* kThaw = "Ablation";    ///< the ice block's melting state
constexpr double kThawSeconds = 1.0;         ///< from the thaw's start to the student moving on
constexpr const char* kCalmQuest = "10002";  ///< counts calmed students
constexpr float kCrazySpeed = 6;
constexpr float kCrazyRadius = 1;
constexpr float kRadius = 0.5f;
constexpr float kAngularSpeed = 300;
constexpr int kSeat = 1;
constexpr int kTalkMust = 2;  ///< bubble condition of the episodes' fixed lines
constexpr int kTalkCrazy = 16;
constexpr int kTalkCalmed = 17;

void SetAgentSpeed(const engine::Ref<engine::NavMeshAgent>& nav, float value) {
  if (engine::NavMeshAgent* agent = nav.Get()) agent->speed = value;
}

void SetBox(const engine::Ref<engine::BoxCollider>& box, bool on) {
  if (engine::BoxCollider* live = box.Get()) live->SetEnabled(on);
}

}  // namespace

// --- crazy episode --------------------------------------------------------------------

void StudentAi::CrazyStudent(bool crazyed) {
  queueNum = 999;
  const bool wasCrazy = State == Crazy;
  State = Crazy;
  // A new event ends the visit at once; being crazy, the student gives its place back.
  if (!crazyed && !wasCrazy && inflationary.Item.Get() != nullptr) EndAction();
  SetBox(CurrBox, true);
  QuestMgr::Instance().SetSpecialEventTarget(Floor, &gameObject());
  lightCrazyFire();
  SetAgentSpeed(Nav, kCrazySpeed);
  if (engine::CapsuleCollider* body = selfcollider.Get()) body->radius = kCrazyRadius;
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->angularSpeed = kAngularSpeed;
  SetTarget(AiMgr::Instance().GetCrazyPost(Floor));
  ShowMustExpression(kTalkMust, Data.sex, kTalkCrazy);
}

// The popup stops and releases only a crazy student: a student calmed before its popup's
// close is heard keeps the values of its calming.
void StudentAi::CrazyStop() {
  if (State != Crazy) return;
  SetAgentSpeed(Nav, 0);
  SetBox(CurrBox, false);
}

void StudentAi::CrazyContinue() {
  if (State != Crazy) return;
  SetAgentSpeed(Nav, kCrazySpeed);
  SetBox(CurrBox, true);
}

void StudentAi::CrazyEnd() {
  if (State != Crazy) return;  // calmed once: a second calming neither counts nor moves it again
  SetBox(CurrBox, false);
  QuestMgr& quests = QuestMgr::Instance();
  quests.UpdateQuest(kCalmQuest, Floor, 1);
  quests.SetSpecialEventTarget(Floor, {});
  if (engine::Animator* anim = animator.Get()) anim->SetInteger("Animation_int", 0);
  SetAgentSpeed(Nav, speed);
  if (engine::CapsuleCollider* body = selfcollider.Get()) body->radius = kRadius;
  putOutCrazyFire();
  HaveNext();
  ShowMustExpression(kTalkMust, Data.sex, kTalkCalmed);
}

// --- frozen episode -------------------------------------------------------------------

void StudentAi::StartIce() {
  if (State != ToSlot && State != AtSlot && State != Leaving) return;
  if (State == AtSlot) {
    if (MapCreator* item = inflationary.Item.Get(); item != nullptr && item->npcExType == kSeat) {
      item->stopSkillAnimator();
      show(true);
    } else if (engine::Animator* anim = animator.Get()) {
      anim->SetInteger("Animation_int", 0);
    }
  } else {
    SetTarget(transform().position());  // stops where it stands
    if (engine::Animator* anim = animator.Get()) anim->SetFloat("Speed", 0);
  }
  MapMgr::Instance().AddIceStudent(this);
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(false);
  if (engine::GameObject* old = Ice.Get()) engine::Destroy(*old);
  Ice = {};
  ResHandle<engine::Template> block = AiMgr::Instance().IceObj;
  if (!block) block = ResMgr::Instance().GetAssetCache<engine::Template>(kIceBlock);
  if (block) Ice = engine::Instantiate(*block, &transform());
  is_Ice = true;
  State = Frozen;
  SetBox(CurrBox, true);
}

void StudentAi::OverIce(bool isSub) {
  if (Ice.Get() == nullptr || !is_Ice) return;  // not frozen, or thawing already
  is_Ice = false;
  SetBox(CurrBox, false);
  if (engine::Animator* melt = Ice.Get()->GetComponentInChildren<engine::Animator>(true)) melt->Play(kThaw);
  // Hosted on the student: a floor change takes the pending thaw with the student.
  Invoke("EndIce", kThawSeconds, [this] { EndIce(); });
  if (isSub) MapMgr::Instance().SubIceStudent(this);
}

void StudentAi::EndIce() {
  if (engine::GameObject* block = Ice.Get()) engine::Destroy(*block);
  Ice = {};
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(false);
  is_seek = false;  // the walk stopped by the ice is over: the next one starts afresh
  State = Leaving;
  HaveNext();  // gives the kept place back; a new place or out
}

// --- popup and contacts ---------------------------------------------------------------

bool StudentAi::ShowSelectOne() {
  if (State != Crazy && State != Frozen) return false;
  SelectData request;
  request.SetData(State == Crazy ? SelectTwoType::CrazyStudent : SelectTwoType::Ice, nullptr, false, -1, {}, this);
  UI_manager::Instance().ShowOne(transform().position(), request, gameObject().GetInstanceID());
  return true;
}

void StudentAi::OnContactEnd(engine::Collider& other) {
  if (other.gameObject().tag() != "Player" || (State != Crazy && State != Frozen)) return;
  UI_manager::Instance().OneLeave(gameObject().GetInstanceID());
}
