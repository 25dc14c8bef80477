#include "characters/AIBase.h"

#include <any>
#include <vector>

#include "characters/AiMgr.h"
#include "characters/ExpressionMgr.h"
#include "data/talkNote.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Registry.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/ResMgr.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(AIBase)

namespace {

constexpr int kSeat = 1;             ///< npcExType of a classroom seat
constexpr int kToSlot = 2;           ///< the state code, the same for students and VIPs, of the walk to a place...
constexpr int kAtSlot = 3;           ///< ...and of the stay there
constexpr float kArrived = 0.5f;     ///< remaining path length that counts as arrived
constexpr float kWalkLimit = 60.0f;  ///< seconds of walking before the walk counts as ended
constexpr int kOffMeshTries = 60;    ///< failed tries off the mesh counted before the next puts it at the start
constexpr float kWalkAnim = 2.0f;    ///< "Speed" while walking, and while running crazy
constexpr const char* kCrazyFire = "Effect/effects_6";  ///< on the hat while crazy
constexpr const char* kCalmedPuff = "effects_1";        ///< where a crazy walker was calmed
constexpr float kCalmedPuffSeconds = 0.6f;
constexpr int kCrazyRun = 19;  ///< "Animation_int" of the crazy run

}  // namespace

void AIBase::retrun_start(bool /*isSpecial*/) {}

// --- places -------------------------------------------------------------------------

void AIBase::giveBack(Inflationary& held, Inflationary place) {
  if (held == place) held = {};
  MapCreator* item = place.Item.Get();
  if (item == nullptr || item->IsFire) return;
  AiMgr& mgr = AiMgr::Instance();
  if (item->npcExType == kSeat)
    mgr.AddLearnInflationary(Floor, place);
  else
    mgr.AddInflationary(Floor, place);
}

bool AIBase::SeatOf(const Inflationary& place, int classRoom) {
  const MapCreator* item = place.Item.Get();
  return item != nullptr && item->npcExType == kSeat && item->classRoom == classRoom;
}

bool AIBase::Burns(const Inflationary& place) {
  const MapCreator* item = place.Item.Get();
  return item != nullptr && item->IsFire;
}

void AIBase::leavePlace(float& cycles) {
  if (State == kAtSlot)
    cycles = 0;
  else if (State == kToSlot)
    HaveNext();
}

void AIBase::moveOn(const Inflationary* next) {
  const Inflationary held = inflationary;
  if (next != nullptr) {
    giveBack(inflationary, held);
    SetInflationary(*next);
  } else {
    Out();
    giveBack(inflationary, held);
  }
}

void AIBase::HaveNext() {}

void AIBase::SetInflationary(Inflationary /*place*/) {}

void AIBase::Out() {}

MapCreator* AIBase::takeUpPlace(float stillSpeed, int multiple, int sex) {
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(false);
  MapCreator* item = inflationary.Item.Get();
  if (item == nullptr) {
    HaveNext();
    return nullptr;
  }
  allTime = static_cast<float>(item->npcExtime);
  time = cycleTime(stillSpeed);
  if (item->npcExType == kSeat) {
    item->playSkillAnimator(this, mesh, materials, multiple, sex);
    if (gameObject().activeSelf()) gameObject().SetActive(false);
  } else {
    if (const engine::Transform* post = inflationary.Post.Get()) {
      transform().SetPosition(post->position());
      transform().SetLocalEulerAngles(post->eulerAngles());
    }
    if (engine::Animator* anim = animator.Get()) anim->SetInteger("Animation_int", item->npcExType);
  }
  return item;
}

float AIBase::cycleTime(float stillSpeed) const {
  const MapCreator* item = inflationary.Item.Get();
  const float gap = item == nullptr ? 0.0f : item->AddGoldTime;
  const engine::Animator* anim = animator.Get();
  const float animSpeed = anim == nullptr || anim->speed <= 0 ? stillSpeed : anim->speed;
  return gap / animSpeed;
}

void AIBase::showProgress() {
  const engine::Transform* anchor = expression.Get();
  const engine::Vector3 at = anchor == nullptr ? transform().position() : anchor->position();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowProgressUI,
                            std::vector<std::any>{at, 0.0f, time, true, engine::Ref<AIBase>(this)});
}

bool AIBase::CheckInView() const {
  const engine::Transform* anchor = expression.Get();
  const engine::Camera* camera = engine::Camera::main();
  if (anchor == nullptr || camera == nullptr) return false;
  const engine::Vector3 p = camera->WorldToViewportPoint(anchor->position());
  return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;  // depth is not tested
}

void AIBase::SetSpeed(float value) {
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = speed * value;
}

void AIBase::ShowRandomExpression(int cond, int obj, int state) {
  if (!CheckInView()) return;  // out of view: the shared slot stays open for others
  raiseBubble(ExpressionMgr::Instance().ShowRandomExpression(cond, obj, state, isTalk));
}

void AIBase::ShowMustExpression(int cond, int obj, int state) {
  if (!CheckInView()) return;
  raiseBubble(ExpressionMgr::Instance().ShowMustExpression(cond, obj, state));
}

void AIBase::raiseBubble(const talkNote* row) {
  if (row == nullptr) return;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowExpressions,
                            std::vector<std::any>{row, expression, engine::Ref<AIBase>(this)});
}

// --- walking ------------------------------------------------------------------------

void AIBase::SetTarget(engine::Vector3 target) {
  Target = target;
  SeekTime = 0;
  AutoWalk(true);
}

void AIBase::AutoWalk(bool first) { AutoWalk(walkAgent(), first); }

void AIBase::AutoWalk(engine::NavMeshAgent* agent, bool first) {
  IsTarget = false;
  if (agent == nullptr) return;  // walks end by the time limit
  if (agent->isActiveAndEnabled() && !onMesh(*agent)) {
    offMesh(false);
    return;
  }
  if (!agent->isActiveAndEnabled() || (is_seek && !first)) {
    // A new walk on an agent that was off is issued at the next step, once it is on: an
    // earlier walk's flag would take the path the agent dropped for an arrival.
    if (first) is_seek = false;
    agent->SetEnabled(true);
    return;
  }
  is_seek = true;
  agent->isStopped = false;
  agent->SetDestination(Target);
  walkAnimation(true);
}

void AIBase::Seek() {
  if (IsTarget) return;
  engine::NavMeshAgent* agent = walkAgent();
  bool timeOut = false;
  if (SeekTime > kWalkLimit) {
    timeOut = true;
    AiMgr::Instance().CountWalkTimeOut(Floor);
  } else if (!HaveArriveTarget(agent)) {
    SeekTime += engine::Time::deltaTime();
    AutoWalk(agent, false);
    return;
  }
  walkAnimation(false);
  is_seek = false;
  IsTarget = true;
  SeekTime = 0;
  FindOver(timeOut);
}

bool AIBase::HaveArriveTarget(engine::NavMeshAgent* agent) {
  if (agent == nullptr || !agent->isActiveAndEnabled() || !gameObject().activeInHierarchy()) return false;
  if (!onMesh(*agent)) {
    offMesh(true);
    return false;
  }
  return !agent->pathPending() && is_seek && agent->remainingDistance() < kArrived;
}

bool AIBase::onMesh(const engine::NavMeshAgent& agent) {
  // A step tests it when it checks the arrival and again as it walks on: nothing moves
  // the walker or changes the mesh in between, unless a recovery moves it.
  const engine::Vector3 p = transform().position();
  const int frame = engine::Time::frameCount();
  if (frame != onMeshFrame || p.x != onMeshAt.x || p.y != onMeshAt.y || p.z != onMeshAt.z) {
    onMeshFrame = frame;
    onMeshAt = p;
    onMeshWas = agent.isOnNavMesh();
  }
  return onMeshWas;
}

void AIBase::offMeshTry() {
  if (retrun_start_num <= kOffMeshTries) {
    ++retrun_start_num;
    return;
  }
  retrun_start_num = 0;
  AiMgr::Instance().CountOffMeshRecovery(Floor);
  putAtStart();
}

void AIBase::putAtStart() {
  const engine::Vector3 start = MapMgr::Instance().GetStartPostion(Floor);
  if (engine::NavMeshAgent* agent = walkAgent(); agent != nullptr && agent->isActiveAndEnabled())
    agent->Warp(start);
  else
    transform().SetPosition(start);
}

// --- the crazy run ------------------------------------------------------------------

void AIBase::lightCrazyFire() {
  if (engine::GameObject* old = fireEffect.Get()) engine::Destroy(*old);  // one fire however often
  fireEffect = {};
  if (const auto effect = ResMgr::Instance().GetAssetCache<engine::Template>(kCrazyFire)) {
    engine::Transform* hat = fire.Get();
    if (engine::GameObject* flame = engine::Instantiate(*effect, hat != nullptr ? hat : &transform())) {
      flame->transform().SetLocalPosition(engine::Vector3::zero());
      fireEffect = flame;
    }
  }
  if (engine::Animator* anim = animator.Get()) {
    anim->SetInteger("Animation_int", kCrazyRun);
    anim->SetFloat("Speed", kWalkAnim);
  }
}

void AIBase::putOutCrazyFire() {
  if (engine::GameObject* flame = fireEffect.Get()) engine::Destroy(*flame);
  fireEffect = {};
  EffectMgr::Instance().ShowEff(kCalmedPuff, transform().position(), kCalmedPuffSeconds);
}

// --- the kinds' hooks ---------------------------------------------------------------

engine::NavMeshAgent* AIBase::walkAgent() const { return Nav.Get(); }

void AIBase::walkAnimation(bool walking) {
  if (engine::Animator* anim = animator.Get()) anim->SetFloat("Speed", walking ? kWalkAnim : 0.0f);
}

void AIBase::FindOver(bool /*timeOut*/) {}

void AIBase::offMesh(bool /*inArrivalTest*/) {
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (engine::NavMeshAgent* agent = walkAgent()) agent->SetEnabled(true);
  offMeshTry();
}
