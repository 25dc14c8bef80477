#include "characters/VipAiBase.h"

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/BigGoldMgr.h"
#include "world/MapCreator.h"

namespace {

constexpr float kAnimSpeed = 1.5f;   ///< VIPs play every clip this much faster
constexpr int kSeat = 1;             ///< npcExType of a classroom seat
constexpr int kPayMultiple = 2;      ///< VIPs pay double
constexpr int kTalkSex = 2;          ///< the VIPs' bubble and talk group
constexpr int kPayGoldType = 4;      ///< a VIP's activity payout
constexpr float kBurstTurn = 90.0f;  ///< the gold burst flies within this many degrees of the facing
constexpr int kBurstMultiple = 1;    ///< the manager's VIP amount, once
constexpr int kBurstReach = 15;      ///< pick-up distance of the burst's coin

}  // namespace

// --- set-up -------------------------------------------------------------------------

void VipAiBase::Init(int floor) {
  StandInCalls::Record(std::string(kind().name) + "::Init", StandInArgs(floor));
  CurrAIType = AIType::VIP;
  Floor = floor;
  animator = gameObject().GetComponent<engine::Animator>();
  if (engine::Animator* anim = animator.Get()) anim->speed = kAnimSpeed;
  Nav = gameObject().GetComponent<engine::NavMeshAgent>();
  // Not walking until the queue sends it: the start is placed with the agent off.
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(false);
  if (const engine::Transform* look = transform().Find("Character_01")) {
    if (const auto* skin = look->gameObject().GetComponent<engine::SkinnedMeshRenderer>()) {
      mesh = skin->sharedMesh();
      materials = skin->sharedMaterials();
    }
  }
  expression = transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Expression");
  Selftransfrom = &transform();
  State = New;
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  if (coordinator != nullptr) {
    placeAtStart(*coordinator);
    joinQueue(*coordinator);
  }
  SetSpeed(ConfigMgr::Instance().CurrStudentSpeed);
}

// --- queue and places ---------------------------------------------------------------

void VipAiBase::Enter(engine::Vector3 post, int queueNum) {
  StandInCalls::Record(std::string(kind().name) + "::Enter", StandInArgs(gameObject().name(), post, queueNum));
  show(true);
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(true);
  SetTarget(post);
  State = Queueing;
}

void VipAiBase::SetInflationary(Inflationary place) {
  StandInCalls::Record(std::string(kind().name) + "::SetInflationary",
                       StandInArgs(gameObject().name(), place.SeekPost));
  inflationary = place;
  if (place.Item.Get() == nullptr) {
    // A place whose facility is gone lends nothing: on to the next, or out.
    HaveNext();
    return;
  }
  SetTarget(place.SeekPost);
  State = ToSlot;
}

void VipAiBase::HaveNext() {
  const Kind& limits = kind();
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  Inflationary next;
  bool found = false;
  if (coordinator != nullptr) {
    const bool free = coordinator->HaveTarget();
    if (free && actTimes < limits.activities) {
      next = coordinator->FindTarget();
      found = true;
    } else if (LearnTimes < limits.lessons) {
      const int room = coordinator->HaveLearnTarget();
      if (room > 0) {
        next = coordinator->FindLearnTarget(room);
        found = true;
      }
    }
  }
  moveOn(found ? &next : nullptr);  // a VIP never draws the place it is leaving
}

void VipAiBase::OverLearn(int classRoom) {
  StandInCalls::Record(std::string(kind().name) + "::OverLearn", StandInArgs(gameObject().name(), classRoom));
  if (SeatOf(inflationary, classRoom)) leavePlace(allTime);
}

void VipAiBase::BuildFire() {
  StandInCalls::Record(std::string(kind().name) + "::BuildFire", StandInArgs(gameObject().name()));
  // Every walker hears of a fire; only one whose own place burns moves on.
  if (Burns(inflationary)) leavePlace(allTime);
}

// --- walking ------------------------------------------------------------------------

void VipAiBase::FindOver(bool /*timeOut*/) {
  if (State == ToSlot) {
    transform().SetPosition(Target);
    StartAction();
  } else if (State == Leaving) {
    transform().SetPosition(Target);
    gone = true;
    if (FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor)) leaveFloor(*coordinator);
    engine::Destroy(gameObject());
  }
}

// --- stays --------------------------------------------------------------------------

void VipAiBase::payActivity(MapCreator& item) {
  showProgress();
  item.StartLoopAddGold(this, transform().position(), kPayMultiple, kTalkSex, kPayGoldType);
}

void VipAiBase::StartAction() {
  // At a seat the classroom's seated model takes the VIP's look and pays the doubled lesson.
  MapCreator* item = takeUpPlace(kAnimSpeed, kPayMultiple, kTalkSex);
  if (item == nullptr) return;
  if (item->npcExType == kSeat)
    ++LearnTimes;
  else
    payActivity(*item);
  State = AtSlot;
}

void VipAiBase::stay(float dt) {
  time -= dt;
  if (allTime <= 0) {
    EndAction();
    return;
  }
  if (time > 0) return;
  MapCreator* item = inflationary.Item.Get();
  if (item == nullptr) {
    EndAction();  // its facility is gone
    return;
  }
  time = cycleTime(kAnimSpeed);
  if (allTime >= 1 && item->npcExType != kSeat) payActivity(*item);
  allTime -= 1;
}

void VipAiBase::EndAction() {
  if (MapCreator* item = inflationary.Item.Get()) {
    if (item->npcExType == kSeat) {
      item->stopSkillAnimator();
    } else {
      ++actTimes;
      if (engine::Animator* anim = animator.Get()) anim->SetInteger("Animation_int", 0);
    }
    transform().SetPosition(inflationary.SeekPost);
  }
  show(true);
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(true);
  HaveNext();
  burstGold();
}

void VipAiBase::burstGold() {
  BigGoldMgr& gold = BigGoldMgr::Instance();
  engine::Transform* from = expression.Get();
  if (from == nullptr) from = &transform();
  const engine::Vector3 dir = BigGoldMgr::GetRandomPos(transform().forward(), -kBurstTurn, kBurstTurn);
  gold.CreateAddGold(from, dir, Floor, 0.0, kBurstMultiple, kBurstReach);
}

void VipAiBase::Out() {
  State = Leaving;
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  SetTarget(exitPoint(coordinator));
}

// --- step ---------------------------------------------------------------------------

void VipAiBase::OnUpdate() {
  ++updateCount;
  if (gone) return;  // left the floor this frame: only its destroy is pending
  if (State == AtSlot)
    stay(engine::Time::deltaTime());
  else if (State == Queueing || State == ToSlot || State == Leaving)
    Seek();
}

// --- small access -------------------------------------------------------------------

engine::Vector3 VipAiBase::GetPost() const { return transform().position(); }

void VipAiBase::SetState(int state) { State = state; }

void VipAiBase::show(bool visible) {
  if (gameObject().activeSelf() != visible) gameObject().SetActive(visible);
}

void VipAiBase::OnContactBegin(engine::Collider& other) {
  if (other.gameObject().tag() == "Player") greet();
}
