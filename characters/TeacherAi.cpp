/*
 * Moves a classroom's walking teacher between hidden teaching, standing by for the player, a crazy
 * run and the walk back. Init must come first, since it links the walker with its lectern figure
 * and finds the agent and collider. Lessons pass between the two bodies: StartTeach hides this one
 * and starts the figure, while StartCrazy stops a teaching figure and shows this one. CrazyEnd
 * sends the walker back, and on arrival FindOver picks teaching or standing by from
 * is_play_teacher, which the player's turns set in whatever state the walker is.
 */
#include "characters/TeacherAi.h"

#include <vector>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/Teacher.h"
#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/GameDataConst.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/SelectData.h"

REGISTER_COMPONENT(TeacherAi)

namespace {

constexpr int kNoLessonEnd = 9999999;
constexpr int kLessonSpread = 60;  ///< a drawn lesson lasts 1 to 60 s less than the lectern's time
constexpr float kCrazySpeed = 6;
constexpr float kCrazyTurn = 300;  ///< the agent's turning speed while crazy
constexpr float kCrazyRadius = 1;
constexpr float kRadius = 0.5f;
constexpr float kCrazyStep = 1;  ///< seconds between two crazy destinations
constexpr const char* kCalmQuest = "10001";
constexpr int kTalkPlayer = 1;  ///< bubble condition when the avatar bumps into the teacher...
constexpr int kTalkMust = 2;    ///< ...and of the episode's fixed lines
constexpr int kTeacherTalk = 4;
constexpr int kTalkBump = 12;
constexpr int kTalkCrazy = 16;
constexpr int kTalkCalmed = 17;
const engine::Vector3 kStandAside{0, -90, 0};  ///< local rotation while standing by

DMap* FloorRecord(int floor) {
  std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return nullptr;
  return &floors[static_cast<std::size_t>(floor)];
}

// Keeps the floor's record and the saved value equal; classroom 0 stands for no crazy teacher, as
// CrazyEnd writes it.
void SaveCrazyClassroom(int floor, int classRoom) {
  DMap* record = FloorRecord(floor);
  if (record == nullptr) return;
  record->ClassRoom = classRoom;
  GameData::Instance().saveMapData(floor, GameDataConst::GameData_crazyTeacher, GameData::Text(classRoom));
}

}  // namespace

// --- set-up -------------------------------------------------------------------------

void TeacherAi::Init(int floor, engine::Ref<Teacher> model, Inflationary place) {
  Floor = floor;
  teacher = model;
  TeachInflationary = place;
  // The link back lets the figure show its speech bubbles on this walker at each teaching cycle.
  if (Teacher* figure = teacher.Get()) figure->SetTeacherAI(this);
  CurrAIType = AIType::Teacher;
  selfcollider = gameObject().GetComponent<engine::CapsuleCollider>();
  fire = transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Hat_jnt");
  expression = transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Expression");
  animator = gameObject().GetComponent<engine::Animator>();
  Nav = gameObject().GetComponent<engine::NavMeshAgent>();
  // Comes after the agent is found, because without one the call does nothing.
  SetAnimatorSpeed();
}

void TeacherAi::SetAnimatorSpeed() {
  // Sets the agent's walking speed; the animator is not touched.
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = speed;
}

int TeacherAi::classRoom() const {
  const MapCreator* lectern = TeachInflationary.Item.Get();
  return lectern == nullptr ? 0 : lectern->classRoom;
}

void TeacherAi::setHaveTeacher(bool value) {
  if (DMap* record = FloorRecord(Floor))
    if (DClassRoom* room = record->getRoom(classRoom())) room->isHaveTeacher = value;
}

// --- lessons ------------------------------------------------------------------------

void TeacherAi::StartTeach(int room) {
  if (room == classRoom()) StartTeach();
}

void TeacherAi::StartTeach() {
  State = Teaching;
  // Hiding also switches the agent off, so the move to the figure's place that follows is made on
  // the transform alone.
  show(false);
  placeAtFigure();
  drawTeachTime();
  setHaveTeacher(true);
  if (Teacher* figure = teacher.Get()) figure->StartTeach();
}

void TeacherAi::drawTeachTime() {
  const MapCreator* lectern = TeachInflationary.Item.Get();
  const int limit = lectern == nullptr ? 0 : lectern->npcExtime;
  // A lectern time of 180 draws from 120 up to 179; a time of 0, or no lectern, gives the fixed
  // long value instead.
  teachTime = static_cast<float>(limit != 0 ? engine::Random::Range(limit - kLessonSpread, limit - 1) : kNoLessonEnd);
}

void TeacherAi::PlayTeacher(int room) {
  if (room != classRoom()) return;
  setHaveTeacher(true);
  // Set in every state: a crazy or returning teacher can't stand by yet, but CrazyEnd and FindOver
  // read the flag later and send it to the stand point.
  is_play_teacher = true;
  if (State == Teaching) standBy();
}

void TeacherAi::PlayTeacherEnd(int room) {
  if (room != classRoom()) return;
  is_play_teacher = false;
  // Resumes the interrupted lesson without StartTeach, so teachTime keeps its rest instead of
  // being drawn again; the figure's StartTeach marks the room as taught.
  if (State == StandingBy) {
    State = Teaching;
    show(false);
    placeAtFigure();
    if (Teacher* figure = teacher.Get()) figure->StartTeach();
  } else {
    lessonOver();  // crazy, on its way back or never recruited: nobody teaches now
  }
}

void TeacherAi::lessonOver() {
  // Cleared first, so the coordinator ends the lesson with the room already marked as untaught.
  setHaveTeacher(false);
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor)) coordinator->OverTeach(classRoom());
}

void TeacherAi::standBy() {
  State = StandingBy;
  show(true);
  if (const Teacher* figure = teacher.Get())
    if (const engine::Transform* post = figure->StandPost.Get()) transform().SetPosition(post->position());
  transform().SetLocalEulerAngles(kStandAside);
}

void TeacherAi::placeAtFigure() {
  if (const Teacher* figure = teacher.Get())
    if (const engine::GameObject* body = figure->teacher.Get()) transform().SetPosition(body->transform().position());
}

void TeacherAi::show(bool visible) {
  engine::NavMeshAgent* agent = Nav.Get();
  // The agent goes off before its object is deactivated and comes on only after the object is
  // active again, so it is never enabled on an inactive object here.
  if (!visible && agent != nullptr) agent->SetEnabled(false);
  if (gameObject().activeSelf() != visible) gameObject().SetActive(visible);
  if (visible && agent != nullptr) agent->SetEnabled(true);
}

// The side-activity cycle that would take the teacher to an activity slot is not built (no
// path enters it), so a fire has nothing of a teacher's to end.
void TeacherAi::BuildFire() {}

// --- crazy episode ------------------------------------------------------------------

void TeacherAi::StartCrazy() {
  SaveCrazyClassroom(Floor, classRoom());
  // The old state is kept because only a teacher taken out of its own lesson has a figure to stop
  // and a lesson to end; from StandingBy the player's lesson goes on.
  const int old = State;
  State = Crazy;
  if (old == Teaching) {
    if (Teacher* figure = teacher.Get()) {
      figure->EndTeach();
      // Classroom 1 of floor 3 starts the run from the stand point; elsewhere the walker starts
      // where placeAtFigure left it.
      if (Floor == 3 && classRoom() == 1)
        if (const engine::Transform* post = figure->StandPost.Get()) transform().SetPosition(post->position());
    }
    // The object and its agent must be active before the speed and the first destination are set
    // below.
    show(true);
    lessonOver();
  }
  QuestMgr::Instance().SetSpecialEventTarget(Floor, &gameObject());
  lightCrazyFire();
  if (engine::NavMeshAgent* agent = Nav.Get()) {
    agent->speed = kCrazySpeed;
    agent->angularSpeed = kCrazyTurn;
  }
  if (engine::CapsuleCollider* body = selfcollider.Get()) body->radius = kCrazyRadius;
  // Gives the first destination at once; later ones come from the countdown in OnUpdate.
  crazyTarget();
  ShowMustExpression(kTalkMust, kTeacherTalk, kTalkCrazy);
}

void TeacherAi::crazyTarget() { SetTarget(AiMgr::Instance().GetCrazyPost(Floor)); }

// The popup stops and releases only a crazy teacher: its close comes after the calming, and a
// calmed teacher keeps walking back at its own speed.
void TeacherAi::CrazyStop() {
  if (State != Crazy) return;
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = 0;
}

void TeacherAi::CrazyContinue() {
  if (State != Crazy) return;
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = kCrazySpeed;
}

void TeacherAi::CrazyEnd() {
  if (State != Crazy) return;  // calmed once: a second calming neither counts nor sends it back again
  QuestMgr& quests = QuestMgr::Instance();
  quests.UpdateQuest(kCalmQuest, Floor, 1);
  quests.SetSpecialEventTarget(Floor, {});
  // Classroom 0 clears the entry StartCrazy saved.
  SaveCrazyClassroom(Floor, 0);
  if (engine::Animator* anim = animator.Get()) anim->SetInteger("Animation_int", 0);
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = speed;
  if (engine::CapsuleCollider* body = selfcollider.Get()) body->radius = kRadius;
  putOutCrazyFire();
  const Teacher* figure = teacher.Get();
  // Without a figure the target is its own position, so the walk back has no distance to cover.
  if (figure == nullptr) {
    SetTarget(transform().position());
  } else if (const engine::Transform* post = figure->StandPost.Get(); is_play_teacher && post != nullptr) {
    SetTarget(post->position());
  } else {
    SetTarget(figure->transform().position());
  }
  // From here OnUpdate seeks the target instead of drawing crazy posts, and CrazyStop,
  // CrazyContinue and a second CrazyEnd return at once.
  State = Returning;
  ShowMustExpression(kTalkMust, kTeacherTalk, kTalkCalmed);
}

// --- walking ------------------------------------------------------------------------

void TeacherAi::offMesh(bool /*inArrivalTest*/) { retrun_start(false); }

void TeacherAi::FindOver(bool /*timeOut*/) {
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->isStopped = true;
  if (State != Returning) return;
  // The walker is set exactly on the target, so a walk that timed out ends in the same place as
  // one that arrived.
  transform().SetPosition(Target);
  // Read again on arrival, because the player may have begun or ended a turn during the walk back.
  if (is_play_teacher) {
    // StartTeach would draw the time itself; standing by skips it, and PlayTeacherEnd later
    // resumes with the time drawn here.
    drawTeachTime();
    standBy();
  } else {
    StartTeach();
  }
}

void TeacherAi::retrun_start(bool isSpecial) {
  AIBase::retrun_start(isSpecial);
  // Shows the body and enables its agent before either branch puts it back.
  show(true);
  if (isSpecial)
    putAtStart();
  else
    offMeshTry();
}

// --- step ---------------------------------------------------------------------------

void TeacherAi::OnUpdate() {
  ++updateCount;
  const float dt = engine::Time::deltaTime();
  // Idle, AtSlot and StandingBy have no work per step and fall to the default.
  switch (State) {
    case Teaching:
      teachTime -= dt;  // its end has no effect: a teacher teaches until the player or an event intervenes
      break;
    case ToSlot:
    case Returning:
      Seek();
      break;
    case Crazy:
      carzzy_time -= dt;
      // With steps of 0.4 s the countdown runs 0.6, 0.2, -0.2, so the third step draws a new post
      // and sets the full second again.
      if (carzzy_time < 0) {
        crazyTarget();  // no arrival test: a new destination every second
        carzzy_time = kCrazyStep;
      }
      break;
    default:
      break;
  }
}

// --- popup and contacts -------------------------------------------------------------

bool TeacherAi::ShowSelectOne() {
  if (State != Crazy) return false;
  SelectData request;
  request.SetData(SelectTwoType::CrazyTeacher, nullptr, false, -1, {}, this);
  // The popup is opened under this object's instance ID, the same one OnContactEnd passes when the
  // player leaves.
  UI_manager::Instance().ShowOne(transform().position(), request, gameObject().GetInstanceID());
  return true;
}

void TeacherAi::OnContactBegin(engine::Collider& other) {
  if (other.gameObject().tag() != "Player") return;
  // A crazy teacher answers the player with its popup, in any other state with a bubble.
  if (!ShowSelectOne()) ShowRandomExpression(kTalkPlayer, kTeacherTalk, kTalkBump);
}

void TeacherAi::OnContactEnd(engine::Collider& other) {
  // A teacher calmed during the contact is no longer Crazy, so the player's leaving sends no
  // OneLeave for it.
  if (other.gameObject().tag() != "Player" || State != Crazy) return;
  UI_manager::Instance().OneLeave(gameObject().GetInstanceID());
}
