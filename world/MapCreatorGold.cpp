// The item slot's payouts: per-level gold, the base gold of one payout, the
// study visit, the walk-up payout and the single-payout estimate.
//
// Products are taken in double; single-precision inputs (research AddValue,
// the system factors, the classroom star factor) are widened first, except
// 1 + r(k), which is formed in single precision and then widened.
#include <cmath>
#include <utility>

#include "characters/AIBase.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "data/GoldData.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "shell/EventMgr.h"
#include "shell/GameLanch.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"

namespace {

constexpr int kDecoration = 2;        ///< itemType whose own payouts carry no extra gold
// The research types pair with itemTypeSec: CheckGold() looks up 2 for kind 1 and 3 for kinds 2 to
// 5, while 4 raises only the decorations' extra gold.
constexpr int kStudyResearch = 2;     ///< research of study seats (itemTypeSec 1)
constexpr int kRestResearch = 3;      ///< research of rest fittings (itemTypeSec 2..5)
constexpr int kDecorateResearch = 4;  ///< research of the decorations' extra gold
constexpr int kStudyPayout = 2;       ///< GoldType at multiplier 1
constexpr int kMultipliedPayout = 4;  ///< GoldType at another multiplier
constexpr int kTalkCondition = 1;
constexpr int kTalkSuccess = 101;
constexpr int kTalkFail = 102;
// The draw spans 9 units and 5 of them lie from 5 up, so an even draw fails about five times in
// nine.
constexpr float kFailFrom = 5;  ///< a loop draw of [1, 10] at or above this fails

ConfigMgr& Config() { return ConfigMgr::Instance(); }

bool BuffRuns(const char* name) { return Config()._gdata.GetBuffData(name) != nullptr; }

}  // namespace

// Callers use the result as an addition to 1, so a floor without this research gets 0 and its gold
// stays unchanged.
float MapCreator::research(int type) const {
  DProjectPay* project = Config()._gdata.GetResearchData(type, floor);
  return project == nullptr ? 0.0f : project->AddValue;
}

// Turns the level's table row into the slot's own figures, so it has to run again whenever Level
// changes, as UpdateBuild() does. With npcMakeGold 200 and npcMakeGoldX 150 the factor is 1.5 and
// the base gold 300. Without a row it returns nullptr and NpcMackGold keeps its former value.
const itemPay* MapCreator::calcGold() {
  if (CurrItemPro == nullptr) return nullptr;
  const itemPay* pay = Config().GetItemInfo(ItemKey{CurrItemPro->itemGoldType, Level});
  if (pay == nullptr) return nullptr;
  // The percent is a single-precision quotient, as the table's authors priced it.
  const double factor = static_cast<double>(static_cast<float>(CurrItemPro->npcMakeGoldX) / 100.0f);
  // The order of the tests matters: a decoration that has an npcExType keeps its gold as a payout
  // of its own and adds nothing to the classroom's extra gold.
  if (npcExType != 0) {
    NpcMackGold = pay->npcMakeGold * factor;
  } else if (itemType == kDecoration) {
    if (DClassRoom* room = classRecord()) room->SetOrAddExtraGold(CurrItemPro->id, pay->npcMakeGold * factor);
  }
  return pay;
}

// Example: NpcMackGold 105 and research 0.25 give 131.25, truncated to 131. Teacher gold 20 and
// star gold 10 make it 161, and the coordinator's classroom doubles that to 322. Truncation covers
// the slot's own part only, before the classroom's sums are added.
double MapCreator::CheckGold() {
  if (CurrItemPro == nullptr) return 0;
  const int kind = CurrItemPro->itemTypeSec;
  const float r = kind == 1 ? research(kStudyResearch) : (kind >= 2 && kind <= 5) ? research(kRestResearch) : 0.0f;
  // Truncated in double: late-game gold passes what a 32-bit integer holds.
  const double g = std::trunc(NpcMackGold + static_cast<double>(r) * NpcMackGold);
  double gold = g;
  if (DClassRoom* room = classRecord()) gold = room->teacherAddGold + g + room->GetAddStarGold();
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor);
      coordinator != nullptr && coordinator->classroom == classRoom)
    gold = 2 * gold;
  return gold;
}

// --- study visit ------------------------------------------------------------------

float MapCreator::visitSpeed() {
  // A multiplier other than 1 wins over the CrazyStudent buff, so such a visit runs at 1.5 even
  // while the buff would give 2. The speed is returned even without an animator, because
  // PlayerAnimator() still needs it to time its clips.
  const float speed = multiple != 1 ? 1.5f : BuffRuns(UIEventConst::UIInsert_CrazyStudent) ? 2.0f : 1.0f;
  if (auto* anim = animator.Get()) anim->speed = speed;
  return speed;
}

// Reads the speed the animator has now, so a caller that wants the visit's pace calls visitSpeed()
// first. At AddGoldTime 5, speed 2 gives 2.5 seconds and speed 1.5 about 3.33.
double MapCreator::scheduleDelay() const {
  const auto* anim = animator.Get();
  const float speed = anim == nullptr || anim->speed == 0 ? 1.0f : anim->speed;  // a stopped animator schedules as 1
  return static_cast<double>(AddGoldTime / speed);
}

void MapCreator::dress(const std::string& mesh, const std::vector<std::shared_ptr<engine::Material>>& materials) {
  for (engine::GameObject* figure : {student.Get(), student1.Get()}) {
    if (figure == nullptr) continue;
    if (auto* body = figure->GetComponentInChildren<engine::SkinnedMeshRenderer>(true)) {
      body->SetSharedMesh(mesh);
      body->SetSharedMaterials(materials);
    }
  }
}

// Starts two separate chains of delayed calls: AddGold() for the payouts and PlayerAnimator() for
// the clips. A call during a running visit is ignored, so stopSkillAnimator() must come before the
// next visitor. An empty mesh leaves the seated figure dressed as it is.
void MapCreator::playSkillAnimator(engine::Ref<AIBase> ai, const std::string& mesh,
                                   std::vector<std::shared_ptr<engine::Material>> materials, int multipleIn,
                                   int talkGroup) {
  if (inert_ || IsLearn) return;
  aIBase = ai;
  TalkSex = talkGroup;
  setModelBool("character", true);
  if (!mesh.empty()) dress(mesh, materials);
  IsLearn = true;
  multiple = multipleIn;
  // The token is raised before anything is scheduled, and both chains carry it. After a quick stop
  // and restart, IsLearn alone could not tell the old visit's pending calls from the new one's.
  const std::uint32_t visit = ++visit_;
  // The first payout waits at the animator's speed as it stands; the loop then sets the visit's.
  const double delay = scheduleDelay();
  Invoke("AddGold", delay, [this, visit] { AddGold(visit); });
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowProgressUI,
                            std::vector<std::any>{progress_positon, 0.0f, static_cast<float>(delay), true, aIBase});
  PlayerAnimator(visit);
  // With npcExtime 3, AddGold() pays at counts 3, 2 and 1. Reaching 0 ends the payouts but not the
  // visit: IsLearn stays true and the clips go on until stopSkillAnimator().
  tempTimes = npcExtime;
}

// Draws success or failure for one clip and schedules itself for when that clip is over. The
// outcome changes the expression and the clip only; AddGold() never reads it.
void MapCreator::PlayerAnimator(std::uint32_t visit) {
  if (!IsLearn || visit != visit_) return;
  const float speed = visitSpeed();
  const bool failed = engine::Random::Range(1.0f, 10.0f) >= kFailFrom;
  if (auto* visitor = aIBase.Get())
    visitor->ShowRandomExpression(kTalkCondition, TalkSex, failed ? kTalkFail : kTalkSuccess);
  setModelBool("fail", failed);
  // The wait shrinks with the playing speed: a clip of 2 seconds at speed 1.5 calls the next draw
  // after about 1.33 seconds.
  const float clip = failed ? failTime : successTime;
  Invoke("PlayerAnimator", static_cast<double>(clip / (speed == 0 ? 1.0f : speed)),
         [this, visit] { PlayerAnimator(visit); });
}

void MapCreator::AddGold(std::uint32_t visit) {
  if (!IsLearn || visit != visit_ || tempTimes <= 0) return;
  // Sets the speed afresh for each payout, so a buff that began or ended since the last one
  // counts, and scheduleDelay() below reads the new value.
  visitSpeed();
  const bool crazyTeacher = BuffRuns(UIEventConst::UIInsert_CrazyTeacher);
  const bool crazyStudent = BuffRuns(UIEventConst::UIInsert_CrazyStudent);
  // The buffs do not stack: both together still give 2. CrazyStudent counts only for a visitor at
  // multiplier 1, CrazyTeacher for any.
  const double f = crazyTeacher || (multiple == 1 && crazyStudent) ? 2.0 : 1.0;
  DClassRoom* room = classRecord();
  const double s = room == nullptr ? 1.0 : static_cast<double>(room->ReturnStarAdd());
  // Example: CheckGold() 161, multiplier 3, CrazyTeacher running and star factor 1.5 give 2 * 161
  // * 3 * 1.5 = 1449.
  const double main = f * CheckGold() * multiple * s;
  const double e = room == nullptr ? 0.0 : room->GetCurrClassRoomExtraGold();
  const double extra =
      itemType == kDecoration ? 0.0 : e * multiple * static_cast<double>(1.0f + research(kDecorateResearch));
  sendGold(tips_position, main, extra, multiple == 1 ? kStudyPayout : kMultipliedPayout);
  const double delay = scheduleDelay();
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowProgressUI,
                            std::vector<std::any>{progress_positon, 0.0f, static_cast<float>(delay), true, aIBase});
  // Drawn anew at each payout, so a probability of 0.25 drops energy at about one payout in four.
  if (engine::Random::Range(0.0f, 1.0f) <= Config().ConfigData.Energyprobability) {
    if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor)) coordinator->ShowEnergy(transform().position(), -1);
  }
  Invoke("AddGold", delay, [this, visit] { AddGold(visit); });
  // The next call is already scheduled here; after the last payout it finds 0 at the guard above
  // and the chain ends.
  --tempTimes;
}

// Does not need a running visit: the clothes and the flag are put back either way. The multiplier
// is left as it was, and GetOnceGold() goes on using it until the next visit sets another.
void MapCreator::stopSkillAnimator() {
  if (inert_) return;
  IsLearn = false;
  aIBase = {};
  dress(OldMesh, Oldmaterials);
  setModelBool("character", false);
  // Steps of this visit still pending carry its token and find it over.
  ++visit_;
}

// --- walk-up payout and estimate --------------------------------------------------

void MapCreator::StartLoopAddGold(engine::Ref<AIBase> ai, engine::Vector3 post, float multipleIn, int talkGroup,
                                  int goldType) {
  // Pays once and schedules nothing. It uses the multiplier passed in and leaves the study visit's
  // fields alone, so it can happen while a visit runs.
  if (inert_) return;
  if (auto* visitor = ai.Get()) visitor->ShowRandomExpression(kTalkCondition, talkGroup, CurrItemPro->itemTypeSec);
  DClassRoom* room = classRecord();
  const double s = room == nullptr ? 1.0 : static_cast<double>(room->ReturnStarAdd());
  const double m = static_cast<double>(multipleIn);
  const double main = CheckGold() * m * s;
  const double e = room == nullptr ? 0.0 : room->GetCurrClassRoomExtraGold();
  // Example: extra gold 40, star factor 2, multiplier 1.5 and research 0.25 give 40 * 2 * 1.5 *
  // 1.25 = 150.
  const double extra =
      itemType == kDecoration ? 0.0 : e * s * m * static_cast<double>(1.0f + research(kDecorateResearch));
  sendGold(post, main, extra, goldType);
}

// Computes a figure and sends no gold. The multiplier is that of the latest study visitor, or 1
// before the first one.
double MapCreator::GetOnceGold(bool isShow, bool isStudy) {
  if (inert_) return 0;
  const SystemConfigData& config = Config().ConfigData;
  double w = 1;
  double d = 1;
  if (isShow) {
    w = static_cast<double>(isStudy ? config.StudyRevenue : config.RestRevenue);
    d = static_cast<double>(config.DecorateRevenue);
  }
  DClassRoom* room = classRecord();
  const double s = room == nullptr ? 1.0 : static_cast<double>(room->ReturnStarAdd());
  const double e = room == nullptr ? 0.0 : room->GetCurrClassRoomExtraGold();
  const double main = CheckGold() * multiple * s;
  const double extra = e * static_cast<double>(config.DecorateRevenue) * s * multiple *
                       static_cast<double>(1.0f + research(kDecorateResearch));
  return w * main + d * extra;
}

// Adds nothing to a balance itself; whoever listens to the event does the rest. The object is
// moved into the event, so it must be filled completely before the Emit and not touched after it.
void MapCreator::sendGold(engine::Vector3 pos, double main, double extra, int goldType) {
  Pooled<GoldData> gold = GameLanch::Instance().DequeueClassObject<GoldData>();
  gold->Pos = pos;
  gold->MainAddGold = main;
  gold->ExtraAddGold = extra;
  gold->Floor = floor;
  gold->GoldType = goldType;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowAddGold, std::move(gold));
}
