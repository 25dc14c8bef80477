/*
 * Drives a floor boss through a state machine that OnFrame steps: pick a target, walk to it,
 * strike with pauses between, then burn or freeze what stands in reach, and start again. Trigger
 * contacts fill buildList and AiList, which Burn and Freeze read at the end of a round. The laser
 * and the guards come in from outside through underAttack and DeleteHp, which take the boss out of
 * that loop; a timed call then leads from falling to sinking and destruction. Init sets the floor,
 * the kind and the starting state that the frames after it rely on.
 */
#include "characters/BossAi.h"

#include <algorithm>

#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/StudentAi.h"
#include "data/ConfigMgr.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/QuestMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameDataConst.h"
#include "shell/GameEventConst.h"
#include "shell/LanguageMgr.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/SoundMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"

REGISTER_COMPONENT(BossAi)

namespace {

constexpr float kAttackSeconds = 3;
constexpr float kPauseSeconds = 1;
// The pause follows the first four attacks only, so a round at one target lasts about 5 x 3 s + 4
// x 1 s = 19 s.
constexpr int kAttacksPerTarget = 5;
constexpr float kSaveSeconds = 5;
constexpr float kFallSeconds = 2;  ///< from the defeat to the sinking
constexpr float kSinkSeconds = 2;
constexpr float kFade = 0.2f;  ///< cross-fade, normalised time
constexpr int kAnimLayer = 1;
constexpr int kBuilt = 3;  ///< build state from which a facility can burn or freeze
constexpr int kSeat = 1;   ///< npcExType of a classroom seat
// A fire boss reaches the classroom seats and the types above this: 13 burns, 12 does not.
constexpr int kLastNonActivity = 12;
constexpr int kTalkAttack = 20;
constexpr int kTalkHit = 21;
constexpr int kFirstBossDone = 100;
constexpr int kBuffTextKey = 10038;
constexpr int kSecuritySlot = 0;
constexpr const char* kFireQuest = "10004";
constexpr const char* kIceQuest = "10005";
constexpr const char* kBoom = "Sounds/boom.mp3";

EventMgr& Bus() { return EventMgr::Instance(); }

template <class T>
void EraseRef(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
  // Entries whose object is gone go out as well, so a contact that ends also clears the list of
  // dead references.
  std::erase_if(list, [&](const engine::Ref<T>& item) { return item == entry || item.Get() == nullptr; });
}

template <class T>
void AddRef(std::vector<engine::Ref<T>>& list, const engine::Ref<T>& entry) {
  // a student touches with its body and, while frozen, its tap box: one entry each
  if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
}

}  // namespace

// --- set-up -------------------------------------------------------------------------

void BossAi::OnCreated() {
  Nav = gameObject().GetComponent<engine::NavMeshAgent>();
  animator = gameObject().GetComponent<engine::Animator>();
  HitPost = transform().Find("Hips_jnt");
  expression = transform().Find("Expression");
}

// A newly created boss restored in state Attack plays the clip and goes on from the default 3 s
// with AttackNum 0, because saveData stores no attack count: it strikes five times again.
void BossAi::Init(int floor, DBoss Data, bool isFirst) {
  StandInCalls::Record("BossAi::Init", StandInArgs(floor, Data.Type, isFirst));
  data = Data;
  data.floor = floor;
  // A saved walk has no destination: it starts over by finding a target. A record written
  // while defeated carries floor 0 and is never restored; one that is anyway is a live boss.
  if (data.State == 0 || data.State == BossState::Seek || data.State >= BossState::Defeated)
    data.State = BossState::FindTarget;
  Floor = floor;
  CurrAIType = AIType::Boss;
  HitNum = 0;
  State = data.State;
  dis = {0, 0.02f, 0};
  if (State == BossState::Attack) play(isIce() ? "boss2Attack" : "bossAttack");
  if (State == BossState::Cooldown) play("bossIdle1");
  if (State == BossState::Injured) play("bossInjured2");
  QuestMgr::Instance().SetFloorEventTarget(floor, &gameObject());
  // A new boss stays in FindTarget until OnAttackChoice sets CanMove; a restored one may look for
  // a target from its next frame.
  CanMove = !isFirst;
  if (!listening) {
    Bus().AddListener(GameEventConst::GameEvent_AttackBoss, this, &BossAi::OnAttackChoice);
    listening = true;
  }
  saveData();
}

void BossAi::OnAttackChoice(const std::string& /*key*/, const std::any& udata) {
  // false: the player fights it and the boss moves; true: a guard comes and it stays
  if (const bool* guard = PayloadAs<bool>(udata)) CanMove = !*guard;
}

// --- save ---------------------------------------------------------------------------

void BossAi::saveData() {
  const engine::Vector3 at = transform().position();
  data.PostX = at.x;
  data.PostY = at.y;
  data.PostZ = at.z;
  data.State = State;
  data.floor = Floor;
  ConfigMgr::Instance()._gdata.boss = data;
  GameData::Instance().saveData(GameDataConst::GameData_Boss, GameData::Text(data));
}

// --- frame --------------------------------------------------------------------------

void BossAi::OnFrame() {
  const float dt = engine::Time::deltaTime();
  saveTime -= dt;
  if (saveTime < 0) {
    saveData();
    saveTime = kSaveSeconds;
  }
  if (State == BossState::FindTarget && CanMove) findTarget();
  if (State == BossState::Attack) {
    SkillTime -= dt;
    if (SkillTime < 0) {
      ++AttackNum;
      if (AttackNum >= kAttacksPerTarget) {
        State = BossState::FindTarget;
        if (isIce())
          Freeze();
        else
          Burn();
        return;
      }
      State = BossState::Cooldown;
      SkillCdTime = kPauseSeconds;
      play("bossIdle1");
      SkillTime = kAttackSeconds;
    }
  } else if (State == BossState::Seek) {
    Seek();
    return;
  }
  if (State == BossState::Cooldown) {
    SkillCdTime -= dt;
    if (SkillCdTime < 0) StartAttack();
  }
  if (State == BossState::Sinking) {
    hideTime -= dt;
    // IsDestroying keeps the frames between Destroy and the real removal from closing the bubble
    // and destroying again.
    if (hideTime < 0 && !gameObject().IsDestroying()) {
      Bus().Emit(UIEventConst::UIEvent_CloseExpressions, expression);
      engine::Destroy(gameObject());
    }
    // The step is per frame, not per second: at 60 frames a second, 2 s sink it by 120 x 0.02 =
    // 2.4 units.
    transform().SetPosition(transform().position() - dis);
  }
}

void BossAi::play(const std::string& state) {
  if (engine::Animator* anim = animator.Get()) anim->CrossFade(state, kFade, kAnimLayer);
}

// --- targets and walking ------------------------------------------------------------

void BossAi::findTarget() {
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  if (coordinator == nullptr) return;
  const engine::Ref<engine::GameObject> found =
      isIce() ? coordinator->GetIceBossTarget() : coordinator->GetBossTarget();
  engine::GameObject* object = found.Get();
  if (object == nullptr) return;  // tries again next frame
  engine::Transform* destination = &object->transform();
  // A target with children under "Seek" offers several standing points and one is drawn; with
  // three children Range gives 0 to 2, as its upper end is exclusive. Otherwise the boss walks to
  // the object's own position.
  if (engine::Transform* seek = object->transform().Find("Seek"); seek != nullptr && !seek->children().empty()) {
    const int count = static_cast<int>(seek->children().size());
    destination = seek->children()[static_cast<std::size_t>(engine::Random::Range(0, count))];
  }
  SetTarget(destination->position());
  State = BossState::Seek;
}

void BossAi::walkAnimation(bool walking) {
  if (walking) play(isIce() ? "boss2Walk2" : "bossWalk2");
}

void BossAi::FindOver(bool /*timeOut*/) {
  // Only a walk still under way may turn into an attack; if the laser has set Injured meanwhile,
  // the end of the walk must not overwrite it.
  if (State != BossState::Seek) return;
  engine::NavMeshAgent* agent = Nav.Get();
  // The walk may have ended short of the target, so the boss is put on it: by Warp while the agent
  // is active, which keeps agent and transform together, and by the transform when there is no
  // usable agent or Warp refuses.
  if (agent == nullptr || !agent->isActiveAndEnabled() || !agent->Warp(Target)) transform().SetPosition(Target);
  AttackNum = 0;
  StartAttack();
}

// --- attacks ------------------------------------------------------------------------

void BossAi::StartAttack() {
  play(isIce() ? "boss2Attack" : "bossAttack");
  State = BossState::Attack;
  SkillTime = kAttackSeconds;
  ShowMustExpression(2, data.Type, kTalkAttack);
  SoundMgr::Instance().Play_3D_Sound(kBoom, 0, transform().position());
}

bool BossAi::reaches(const MapCreator& item) const {
  // A facility under construction is left out: build state 2 fails whatever the type, 3 passes on
  // to the type test.
  if (item.GetBuildState() < kBuilt) return false;
  if (isIce()) return item.npcExType == kSeat;
  return item.npcExType == kSeat || item.npcExType > kLastNonActivity;
}

void BossAi::OnContactBegin(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (isIce())
    if (auto* student = object.GetComponent<StudentAi>()) AddRef(AiList, engine::Ref<StudentAi>(student));
  if (auto* item = object.GetComponent<MapCreator>(); item != nullptr && reaches(*item))
    AddRef(buildList, engine::Ref<MapCreator>(item));
}

void BossAi::OnContactEnd(engine::Collider& other) {
  engine::GameObject& object = other.gameObject();
  if (auto* student = object.GetComponent<StudentAi>()) EraseRef(AiList, engine::Ref<StudentAi>(student));
  if (auto* item = object.GetComponent<MapCreator>()) EraseRef(buildList, engine::Ref<MapCreator>(item));
}

void BossAi::Burn() {
  AttackNum = 0;
  FloorAi* coordinator = AiMgr::Instance().GetFloor(Floor);
  if (coordinator == nullptr) return;
  // a fire tells every walker of the floor: walk a copy of the list
  const std::vector<engine::Ref<MapCreator>> reached = buildList;
  for (const engine::Ref<MapCreator>& item : reached)
    if (item.Get() != nullptr) coordinator->Fire(item, false);
}

void BossAi::Freeze() {
  AttackNum = 0;
  const std::vector<engine::Ref<StudentAi>> students = AiList;  // a freeze may move what it touches
  for (const engine::Ref<StudentAi>& student : students)
    if (StudentAi* live = student.Get()) live->StartIce();
  // Students sitting at a reached facility may not be touching the trigger themselves, so the
  // facility's occupant is frozen too; the cast leaves out walkers of other kinds.
  const std::vector<engine::Ref<MapCreator>> reached = buildList;
  for (const engine::Ref<MapCreator>& item : reached)
    if (MapCreator* live = item.Get())
      if (AIBase* at = live->aIBase.Get())
        if (auto* student = dynamic_cast<StudentAi*>(at)) student->StartIce();
}

// --- hits and defeat ----------------------------------------------------------------

void BossAi::underAttack() {
  StandInCalls::Record("BossAi::underAttack");
  if (State >= BossState::Defeated) return;  // a defeated boss keeps falling and sinking
  // No branch of OnFrame leaves Injured, so the boss stands still until a blow comes through
  // DeleteHp.
  State = BossState::Injured;
  if (engine::NavMeshAgent* agent = Nav.Get();
      agent != nullptr && agent->isActiveAndEnabled() && agent->velocity().sqrMagnitude() > 0)
    agent->isStopped = true;
  play("bossInjured2");
}

void BossAi::underAttackEnd() {
  StandInCalls::Record("BossAi::underAttackEnd");
  DeleteHp(false);
}

// One blow is enough; HitNum only tells the first from later ones. After a laser hit, a guard's
// blow makes it 2 and just replays the fall, so the quest, the first-boss button and the sinking
// timer run once.
void BossAi::DeleteHp(bool isSecurity) {
  StandInCalls::Record("BossAi::DeleteHp", StandInArgs(isSecurity));  // the guards' tests count the blows
  ++HitNum;
  const char* fall = isSecurity ? "bossDie_2" : "bossDie";
  if (HitNum > 1) {
    play(fall);  // already defeated: only the fall again
    return;
  }
  const int floor = Floor;
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor)) coordinator->have_boss = false;
  Bus().Emit(UIEventConst::UIEvent_HideAttack);
  QuestMgr& quests = QuestMgr::Instance();
  quests.UpdateQuest(isIce() ? kIceQuest : kFireQuest, floor, 1);
  quests.SetFloorEventTarget(floor, {});
  // The security button is offered at the first defeat only: the stored value then goes from 0 to
  // 100, and later defeats skip this.
  if (PrefsMgr::GetInt(PrefsConst::PPConst_isFirstBoss, 0) == 0) {
    Bus().Emit(UIEventConst::UIEvent_ShowBuffBtn,
               std::vector<std::any>{kSecuritySlot, LanguageMgr::Instance().GetString(kBuffTextKey),
                                     std::string(UIEventConst::UIInsert_Security), true});
    PrefsMgr::SetInt(PrefsConst::PPConst_isFirstBoss, kFirstBossDone);
  }
  // Must precede saveData: floor 0 in the record is what marks the boss as not to be restored.
  Floor = 0;
  State = BossState::Defeated;
  play(fall);
  Invoke("DownFloor", kFallSeconds, [this] { DownFloor(); });
  saveData();
  Bus().Emit(GameEventConst::GameEvent_HideBoss);
  stopListening();
  ShowMustExpression(2, data.Type, kTalkHit);
}

// The agent is switched off here because OnFrame now moves the transform straight down, away from
// the mesh the agent walks on.
void BossAi::DownFloor() {
  hideTime = kSinkSeconds;
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->SetEnabled(false);
  State = BossState::Sinking;
}

void BossAi::stopListening() {
  if (!listening) return;
  Bus().RemoveListener(GameEventConst::GameEvent_AttackBoss, this, &BossAi::OnAttackChoice);
  listening = false;
}

void BossAi::OnDestroyed() {
  // destroyed with its floor while alive: nothing of it may answer a later panel choice
  stopListening();
  // The pending call captures this, so it must not outlive the boss.
  CancelInvoke("DownFloor");
  Bus().Emit(UIEventConst::UIEvent_HideAttack);
}
