/*
 * Runs a student as a state machine and keeps its save record in step with it. Init must come
 * before the first OnUpdate, since it finds the components, claims a record and resumes the saved
 * state. OnUpdate then works by State: walking states call Seek, a visit counts its cycles down,
 * and a rest counts its seconds. FindOver turns the end of a walk into a visit, a rest or the next
 * crazy run, and HaveNext picks what follows a visit. The floor's FloorAi holds the student in its
 * queue or its action list, and the methods here move it between them.
 */
#include "characters/StudentAi.h"

#include <any>
#include <set>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/EventMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(StudentAi)

namespace {

constexpr float kRest = 30.0f;        ///< seconds hidden at the floor start
constexpr int kMaxActivities = 3;     ///< activity places between two rests
constexpr int kSeat = 1;              ///< npcExType of a classroom seat
constexpr int kTalkPlayer = 12;       ///< bubble state when the avatar bumps into a student
constexpr int kPayGoldType = 2;       ///< a student's activity payout
constexpr int kPayMultiple = 1;       ///< a student pays once over
constexpr float kStillSpeed = 1.0f;   ///< the animation speed a cycle time divides by without an animator
constexpr float kCrazyStep = 2.0f;    ///< seconds between two steps of a crazy student
constexpr float kAngularSpeed = 300;  ///< the agent's turning speed

// Floor numbers index the list directly and entry 0 is never handed out: with four entries, floors
// 1 to 3 are valid and any other gives nullptr. The pointer leads into the live configuration
// data, so a write through it changes the stored record.
DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

// Floats are compared exactly, which suits a copy of a record that has not changed since. Two
// students with identical data cannot be told apart here, so claimRecord also tracks which indexes
// are taken.
bool SameRecord(const DStudent& a, const DStudent& b) {
  return a.State == b.State && a.PostX == b.PostX && a.PostY == b.PostY && a.PostZ == b.PostZ && a.sex == b.sex &&
         a.queueNum == b.queueNum && a.SeekPostX == b.SeekPostX && a.SeekPostY == b.SeekPostY &&
         a.SeekPostZ == b.SeekPostZ && a.actType == b.actType && a.roomId == b.roomId && a.time == b.time &&
         a.allTime == b.allTime && a.actTimes == b.actTimes && a.sleepTime == b.sleepTime && a.Islearn == b.Islearn;
}

}  // namespace

// --- set-up -------------------------------------------------------------------------

void StudentAi::Init(int floor, DStudent data) {
  StandInCalls::Record("StudentAi::Init", StandInArgs(floor, data.sex, data.State));
  Floor = floor;
  Data = data;
  CurrAIType = AIType::NorStudent;
  Selftransfrom = &transform();
  selfcollider = gameObject().GetComponent<engine::CapsuleCollider>();
  animator = gameObject().GetComponent<engine::Animator>();
  Nav = gameObject().GetComponent<engine::NavMeshAgent>();
  if (engine::NavMeshAgent* agent = Nav.Get()) {
    agent->SetEnabled(false);
    agent->angularSpeed = kAngularSpeed;
  }
  fire = transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Hat_jnt");
  expression = transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Expression");
  if (const engine::Transform* look = transform().Find("Character_01")) {
    if (const auto* skin = look->gameObject().GetComponent<engine::SkinnedMeshRenderer>()) {
      mesh = skin->sharedMesh();
      materials = skin->sharedMaterials();
    }
  }
  CurrBox = gameObject().GetComponent<engine::BoxCollider>();
  if (engine::BoxCollider* box = CurrBox.Get()) box->SetEnabled(false);  // on only while crazy or frozen
  // Has to run while Data still equals its record. Once snapshot has put live values into Data,
  // the comparison could miss the record or hit another one.
  claimRecord();
  SetAnimatorSpeed();
  InitData();
  SetSpeed(ConfigMgr::Instance().CurrStudentSpeed);
}

void StudentAi::claimRecord() {
  // The save record this student mirrors into: the first one of the floor's list equal to
  // its data that no other student of the floor mirrors into already.
  DMap* record = FloorRecord(Floor);
  // Without a floor record recordIndex stays -1, and snapshot then updates only Data.
  if (record == nullptr) return;
  std::set<int> taken;
  if (const engine::Transform* parent = transform().parent()) {
    for (const StudentAi* other : parent->gameObject().GetComponentsInChildren<StudentAi>(true))
      if (other != this && other->Floor == Floor) taken.insert(other->recordIndex);
  }
  for (std::size_t i = 0; i < record->StudentList.size(); ++i) {
    // If records 4 and 5 are equal and a sibling mirrors into 4, this student gets 5. A sibling
    // without a claim put -1 in the set, which matches no index.
    if (taken.contains(static_cast<int>(i)) || !SameRecord(record->StudentList[i], Data)) continue;
    recordIndex = static_cast<int>(i);
    return;
  }
}

void StudentAi::InitData() {
  // 999 stands for having no queue slot; only a queueing student carries a real number.
  queueNum = 999;
  State = Data.State;
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  if (coordinator == nullptr) return;
  if (State == Waiting) {
    coordinator->AddQueue(this);
    return;
  }
  if (State == Queueing) {
    queueNum = Data.queueNum;
    transform().SetPosition({Data.PostX, Data.PostY, Data.PostZ});
    coordinator->AddQueue(this);
    return;
  }
  // The remaining states belong to the action list, which a student leaves in Restart when its
  // rest is over.
  coordinator->AddAction(this);
  time = Data.time;
  allTime = Data.allTime;
  actTimes = Data.actTimes;
  sleepTime = Data.sleepTime;
  Islearn = Data.Islearn;
  transform().SetPosition({Data.PostX, Data.PostY, Data.PostZ});
  const engine::Vector3 seek{Data.SeekPostX, Data.SeekPostY, Data.SeekPostZ};
  switch (State) {
    case ToSlot:
    case AtSlot:
      show(true);
      // Saved at its place, the student stands on the fitting, off the mesh: it walks to the
      // place again from the place's walk-to point, where a visit ends anyway.
      if (const engine::NavMeshAgent* agent = Nav.Get(); agent != nullptr && !agent->isOnNavMesh())
        transform().SetPosition(seek);
      if (Data.actType == kSeat)
        coordinator->DataLearn(this, seek, Data.roomId);
      else
        coordinator->DataTarget(this, seek);
      // A saved place that is no longer free: move on rather than walk to nowhere.
      if ((State == ToSlot || State == AtSlot) && inflationary.Item.Get() == nullptr) HaveNext();
      break;
    case Crazy:
      show(true);
      CrazyStudent(true);
      break;
    case Leaving:
      show(true);
      Out();
      break;
    // Only hidden: the restored sleepTime goes on counting down in OnUpdate, so a save with 12
    // seconds left rests 12 more.
    case Resting:
      show(false);
      break;
    case Frozen:
      show(true);
      // State is still Frozen at this point, so SetInflationary stores the place and returns
      // before it sets a walk target or changes the state.
      if (Data.actType == kSeat)
        coordinator->DataLearn(this, seek, Data.roomId);
      else if (Data.actType > kSeat)
        coordinator->DataTarget(this, seek);
      // StartIce refuses a student that is not in ToSlot, AtSlot or Leaving, so the state steps
      // back from Frozen just for this call, which sets Frozen again.
      SetState(Leaving);
      StartIce();
      break;
    default:
      break;
  }
}

// --- queue and places ---------------------------------------------------------------

void StudentAi::Enter(engine::Vector3 post, int num) {
  StandInCalls::Record("StudentAi::Enter", StandInArgs(gameObject().name(), post, num));
  queueNum = num;
  show(true);
  SetTarget(post);
  State = Queueing;
}

void StudentAi::SetInflationary(Inflationary place) {
  StandInCalls::Record("StudentAi::SetInflationary", StandInArgs(gameObject().name(), place.SeekPost));
  inflationary = place;
  const MapCreator* item = place.Item.Get();
  itemanme = item == nullptr ? std::string() : item->gameObject().name();
  if (State == Frozen) return;
  SetTarget(place.SeekPost);
  queueNum = 999;
  State = ToSlot;
}

void StudentAi::HaveNext() {
  StandInCalls::Record("StudentAi::HaveNext", StandInArgs(gameObject().name()));
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  // EndAction raises actTimes before it comes here, so after the third activity the test 3 < 3
  // fails and the student goes out. Lessons on a seat do not count.
  if (coordinator != nullptr && coordinator->HaveTarget() && actTimes < kMaxActivities) {
    const Inflationary next = coordinator->FindTarget();
    moveOn(&next);
  } else {
    moveOn(nullptr);
  }
}

void StudentAi::OverLearn(int classRoom) {
  if (SeatOf(inflationary, classRoom)) leavePlace(allTime);
}

void StudentAi::BuildFire() {
  // Every walker hears of a fire; only one whose own place burns moves on.
  if (Burns(inflationary)) leavePlace(allTime);
}

// --- walking ------------------------------------------------------------------------

void StudentAi::offMesh(bool inArrivalTest) {
  if (!inArrivalTest || State != Leaving) retrun_start(false);
}

void StudentAi::FindOver(bool timeOut) {
  // A walk that ran out of time is finished by placing the student on its target, so the visit or
  // rest starts where it should. A crazy student gets another post each time and so keeps running.
  switch (State) {
    case ToSlot:
      if (timeOut) transform().SetPosition(Target);
      StartAction();
      break;
    case Leaving:
      if (timeOut) transform().SetPosition(Target);
      Sleep();
      break;
    case Crazy:
      SetTarget(AiMgr::Instance().GetCrazyPost(Floor));
      break;
    default:
      break;  // a queueing student just stands at its slot
  }
}

// --- visits -------------------------------------------------------------------------

void StudentAi::StartAction() {
  const MapCreator* item = takeUpPlace(kStillSpeed, kPayMultiple, Data.sex);
  if (item == nullptr) return;
  if (item->npcExType == kSeat)
    Islearn = true;
  else
    showProgress();
  queueNum = 999;
  State = AtSlot;
}

void StudentAi::EndAction() {
  if (MapCreator* item = inflationary.Item.Get()) {
    transform().SetPosition(inflationary.SeekPost);
    if (item->npcExType == kSeat) {
      item->stopSkillAnimator();
      show(true);
    } else {
      actTimes += 1;
      if (engine::Animator* anim = animator.Get()) anim->SetInteger("Animation_int", 0);
    }
    // CrazyStudent sets the state before it calls this. The place is given back here and HaveNext
    // is skipped, because CrazyStudent picks the next target itself.
    if (State == Crazy) {
      giveBack(inflationary, inflationary);
      return;
    }
  }
  HaveNext();
}

// --- leaving and rest ---------------------------------------------------------------

void StudentAi::Out() {
  SetTarget(MapMgr::Instance().GetStartPostion(Floor));
  queueNum = 999;
  State = Leaving;
}

void StudentAi::Sleep() {
  show(false);
  State = Resting;
  sleepTime = kRest;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_CloseExpressions, expression);
}

void StudentAi::Restart() {
  // A Waiting student does nothing in OnUpdate and stays hidden until Enter shows it and sends it
  // to a slot. Clearing actTimes allows it three activities again.
  Islearn = false;
  State = Waiting;
  actTimes = 0;
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor)) coordinator->DeleteAction(this);
}

// --- step ---------------------------------------------------------------------------

void StudentAi::snapshot() {
  if (Selftransfrom.Get() == nullptr) {
    Selftransfrom = &transform();
    return;
  }
  const bool holds = inflationary.Item.Get() != nullptr;
  // A student whose place has vanished is saved as Leaving, so a restore walks it out instead of
  // looking for that place.
  Data.State = (State == ToSlot || State == AtSlot) && !holds ? static_cast<int>(Leaving) : State;
  const engine::Vector3 p = transform().position();
  Data.PostX = p.x;
  Data.PostY = p.y;
  Data.PostZ = p.z;
  Data.time = time;
  Data.allTime = allTime;
  Data.actTimes = actTimes;
  Data.sleepTime = sleepTime;
  Data.Islearn = Islearn;
  Data.queueNum = queueNum;
  // These fields change only while a place is held in these two states. Otherwise the earlier
  // values stay in Data, and the restore of a frozen student reads them.
  if ((State == ToSlot || State == AtSlot) && holds) {
    const MapCreator* item = inflationary.Item.Get();
    Data.SeekPostX = inflationary.SeekPost.x;
    Data.SeekPostY = inflationary.SeekPost.y;
    Data.SeekPostZ = inflationary.SeekPost.z;
    Data.actType = item->npcExType;
    Data.roomId = item->classRoom;
  }
  DMap* record = FloorRecord(Floor);
  if (record != nullptr && recordIndex >= 0 && static_cast<std::size_t>(recordIndex) < record->StudentList.size())
    record->StudentList[static_cast<std::size_t>(recordIndex)] = Data;
}

void StudentAi::OnUpdate() {
  ++updateCount;
  const float dt = engine::Time::deltaTime();
  // The snapshot comes before the state's step, so it holds the result of the previous step. The
  // timer is set back to 1 rather than increased by 1, so a long frame leads to one snapshot, not
  // several.
  saveTime -= dt;
  if (saveTime < 0) {
    snapshot();
    saveTime = 1;
  }
  switch (State) {
    case Queueing:
    case ToSlot:
    case Leaving:
      Seek();
      break;
    case AtSlot: {
      // time is the seconds left in the current cycle, while allTime counts cycles. With allTime
      // at 2, the next two expiries each pay and lower it to 1 and then 0, and the step after that
      // ends the visit without waiting for the newly set time. An allTime of 0.5 would pay
      // nothing, drop to -0.5 and end likewise.
      time -= dt;
      if (allTime <= 0) {
        EndAction();
      } else if (time <= 0) {
        MapCreator* item = inflationary.Item.Get();
        // The facility can disappear during a visit; there is then nothing to pay or stop, so the
        // student moves on.
        if (item == nullptr) {
          HaveNext();
          break;
        }
        time = cycleTime(kStillSpeed);
        if (allTime >= 1 && item->npcExType != kSeat) {
          item->StartLoopAddGold(this, transform().position(), kPayMultiple, Data.sex, kPayGoldType);
          showProgress();
        }
        allTime -= 1;
      }
      break;
    }
    case Resting:
      sleepTime -= dt;
      if (sleepTime <= 0) Restart();
      break;
    // Seek runs once in about two seconds here, not in each step as for the other walkers.
    // carzzy_time starts at 1, so the very first one comes after about a second.
    case Crazy:
      carzzy_time -= dt;
      if (carzzy_time < 0) {
        Seek();
        carzzy_time = kCrazyStep;
      }
      break;
    default:
      break;
  }
}

// --- small access -------------------------------------------------------------------

engine::Vector3 StudentAi::GetPost() const { return transform().position(); }

// Sets the code alone: no walk starts and no coordinator list changes. Waiting and Queueing keep
// the queue number, while codes 2 to 7 reset it.
void StudentAi::SetState(int state) {
  State = state;
  if (state > Queueing) queueNum = 999;
}

void StudentAi::SetAnimatorSpeed() {
  if (engine::Animator* anim = animator.Get()) anim->speed = 1;
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = speed * 1;
}

void StudentAi::show(bool visible) {
  if (gameObject().activeSelf() != visible) gameObject().SetActive(visible);
}

// --- floor start and contacts -------------------------------------------------------

void StudentAi::retrun_start(bool isSpecial) {
  StandInCalls::Record("StudentAi::retrun_start", StandInArgs(isSpecial));
  show(true);
  if (isSpecial)
    putAtStart();  // the safety volume's deliberate reset: no walk fault
  else
    offMeshTry();
}

// Says a line whatever the student's state; the popup of a crazy or frozen one is opened by
// ShowSelectOne, not here.
void StudentAi::OnContactBegin(engine::Collider& other) {
  if (other.gameObject().tag() == "Player") ShowRandomExpression(1, Data.sex, kTalkPlayer);
}
