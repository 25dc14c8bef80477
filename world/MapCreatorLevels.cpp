// The item slot's levels, star targets, its lectern's teacher and fire.
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "characters/Teacher.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Template.h"
#include "online/AnalyticsSDKInit.h"
#include "progress/QuestMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/Role.h"

namespace {

using engine::NumberText::Int;

constexpr int kClassroomKind = 1;  ///< itemType reported as a room
constexpr int kLecternSec = 6;     ///< itemTypeSec
// The same research type that CheckGold() applies to study seats, here used for the income
// estimates.
constexpr int kStudyResearch = 2;
constexpr int kStarAchievement = 1301;
constexpr float kEffectSeconds = 0.6f;
constexpr const char* kFireQuest = "10003";
constexpr const char* kFireEvent = "9";

ConfigMgr& Config() { return ConfigMgr::Instance(); }
EventMgr& Bus() { return EventMgr::Instance(); }

}  // namespace

// --- levels and stars -------------------------------------------------------------

void MapCreator::UpdateBuild(bool normal, int level) {
  // Raises the level in one of two ways: normal adds one level from the open offer, otherwise the
  // slot jumps to the given level. It takes no gold and does not compare with MaxLevel, so the
  // caller settles both first.
  if (inert_ || dMap == nullptr) return;
  // State 4 accepts both ways. State 3, built with no offer open, accepts only the jump, which is
  // what lets MapMgr raise many slots in a row.
  if (!(state == 4 || (state == 3 && !normal))) return;
  // Kept because the income estimate below is the difference between the old and the new level's
  // row.
  const int oldLevel = Level;
  if (normal) {
    Level = Level + 1;
  } else {
    // A jump never lowers a level: at 7 with target 5 it returns before anything is changed or
    // saved.
    if (Level >= level) return;
    Level = level;
    QuestMgr::Instance().UpdateInteractionQuest(GameEventConst::GameEvent_UpdateBuild, CurrItemPro, Level);
  }
  // The level lives in three places, the slot, its classroom record and the saved value, and all
  // of them have to move together.
  if (DItem* item = dMap->getBuild(classRoom, CurrItemPro->id)) item->lv = Level;
  GameData::Instance().saveData(CurrItemPro->id, GameData::Text(Level));
  if (auto* anim = animator.Get()) anim->Play("display2");
  // Must follow the change of Level, as it looks the row up by it. Otherwise CheckGold() would go
  // on paying at the old level.
  calcGold();
  ClassRoom = dMap->getRoom(classRoom);
  const double study = static_cast<double>(1.0f + research(kStudyResearch));
  const double studyRevenue = static_cast<double>(Config().ConfigData.StudyRevenue);
  double estimate = 0;
  bool haveEstimate = true;
  if (CurrItemPro->itemTypeSec == kLecternSec) {
    const ConfigMgr::Rows<::teacher>* list = Config().GetTeacher(ConfigMgr::ClassroomKey(floor, classRoom));
    // Levels count from 1 and the list from 0, so level 3 is entry 2. A missing list or a level
    // outside it gives nullptr.
    const auto rowAt = [list](int lv) -> const ::teacher* {
      if (list == nullptr || lv < 1 || static_cast<std::size_t>(lv) > list->size()) return nullptr;
      return (*list)[static_cast<std::size_t>(lv - 1)];
    };
    // The row of the level before this change, whatever the step.
    const ::teacher* now = rowAt(Level);
    const ::teacher* before = rowAt(oldLevel);
    // CheckGold() adds teacherAddGold to the payouts of the slots that share this classroom
    // record, so a lectern's level raises the others' income too.
    if (now != nullptr && ClassRoom != nullptr) {
      ClassRoom->teacherLv = Level;
      ClassRoom->teacherAddGold = now->MakeGoldBonus;
    }
    if (now != nullptr && before != nullptr) {
      // Example: a bonus going from 40 to 50 with research 0.5 and study revenue 2 gives 10 * 1.5
      // * 2 * 9 = 270.
      estimate = (now->MakeGoldBonus - before->MakeGoldBonus) * study * studyRevenue * 9;
    } else {
      // Only the estimate is given up. The new level is already set and saved, and the rest of the
      // step still runs.
      haveEstimate = false;
      engine::Log::Warning("MapCreator: " + CurrItemPro->id + " has no teacher row for level " +
                           Int(now == nullptr ? Level : oldLevel) + "; no income estimate");
    }
  } else {
    const itemPay* now = ConfigMgr::GetItemPay(Level, CurrItemPro->itemGoldType);
    const itemPay* before = ConfigMgr::GetItemPay(oldLevel, CurrItemPro->itemGoldType);
    if (now != nullptr) {
      if (DItem* item = dMap->getBuild(classRoom, CurrItemPro->id)) {
        // The record takes its new star count before the achievement and the classroom's stars are
        // checked. Those checks run only when the star level really differs from CurrStar.
        item->starCount = now->starLevel;
        if (now->starLevel != CurrStar) {
          Config().CheckCurrAchievement(kStarAchievement, Config()._gdata.CheckAllMapStar());
          CurrStar = now->starLevel;
          if (ClassRoom != nullptr) ClassRoom->CheckClassroomStar();
        }
      }
    }
    if (now != nullptr && before != nullptr) {
      // Example: 120 gold going to 150 with research 0.5 and study revenue 2 gives 30 * 1.5 * 2 =
      // 90. A jump over several levels counts the whole difference at once.
      estimate = (now->npcMakeGold - before->npcMakeGold) * study * studyRevenue;
    } else {
      haveEstimate = false;
      engine::Log::Warning("MapCreator: " + CurrItemPro->id + " has no itemPay row for level " +
                           Int(now == nullptr ? Level : oldLevel) + "; no income estimate");
    }
  }
  if (itemType == kClassroomKind)
    AnalyticsSDKInit::TrackUpgradeRoom(CurrItemPro->itemName, Level);
  else
    AnalyticsSDKInit::TrackUpgradeItem(CurrItemPro->itemName, Level);
  // The flag, not the amount, decides: a difference of 0 is still reported, a missing row is not.
  if (haveEstimate) Bus().Emit(UIEventConst::UIEvent_AddRevenueData, estimate);
  if (!CurrItemPro->effectsName.empty())
    EffectMgr::Instance().ShowEff(CurrItemPro->effectsName, transform().position(), kEffectSeconds);
  Bus().Emit(UIEventConst::UIEvent_CheckTaskItem);
}

void MapCreator::UpToTargetStar(int star) {
  // Looks up the level at which the star begins and lets UpdateBuild() jump there. Unlike
  // CheckCanUpStar() it also takes a slot in state 4, whose offer may be open.
  if (inert_ || MaxLevel == 0 || (state != 3 && state != 4)) return;
  const itemPay* band = Config().GetStarPro(CurrItemPro->itemGoldType, star);
  if (band == nullptr) return;
  // Sent before the jump, so an open popup does not go on showing the old level. It closes even if
  // the slot already stands at or above the target.
  Bus().Emit(UIEventConst::UIEvent_CloseUI);
  UpdateBuild(false, band->itemLevel);
}

// Sums the prices of the levels from the next one up to the one where the next star begins. The
// result 0 also means that no star can be bought now.
double MapCreator::CheckCanUpStar() {
  UpStarTargetGold = 0;
  if (inert_ || MaxLevel == 0 || Level >= MaxLevel || state != 3) return 0;
  const itemPay* band = Config().GetStarPro(CurrItemPro->itemGoldType, CurrStar + 1);
  if (band == nullptr) return 0;
  double gold = band->updateGold;
  // At level 3 with the star at level 6 the loop adds rows 4 and 5; row 6 is the band itself and
  // was counted above. Missing rows add nothing.
  for (int lv = Level + 1; lv < band->itemLevel; ++lv) {
    if (const itemPay* row = ConfigMgr::GetItemPay(lv, CurrItemPro->itemGoldType)) gold += row->updateGold;
  }
  UpStarTargetGold = gold;
  return gold;
}

void MapCreator::ShowGreenEff() {
  if (inert_ || MaxLevel == 0) return;
  EffectMgr::Instance().ShowEff("effects_13", transform().position(), kEffectSeconds);
}

// --- teacher ----------------------------------------------------------------------

void MapCreator::RecuitTeacher() {
  // The flag makes this a one-time step. A slot without a figure still records its teacher, since
  // the gold depends on the record and not on the figure.
  if (inert_ || is_have_teacher) return;
  if (auto* figure = teacher.Get()) figure->InitTeacher();
  is_have_teacher = true;
  if (dMap == nullptr) return;
  if (DItem* item = dMap->getBuild(classRoom, CurrItemPro->id)) item->is_have_teacher = true;
  DClassRoom* room = classRecord();
  const ConfigMgr::Rows<::teacher>* list = Config().GetTeacher(ConfigMgr::ClassroomKey(floor, classRoom));
  // From here on CheckGold() includes the bonus for this classroom.
  if (room != nullptr && list != nullptr && !list->empty()) {
    room->teacherLv = Level;
    room->teacherAddGold = list->front()->MakeGoldBonus;
  }
}

void MapCreator::PlayTeacher() {
  auto* figure = teacher.Get();
  // The figure is asked last, because its call has an effect. If it refuses, neither the avatar
  // nor the coordinator hears of the lesson.
  if (inert_ || figure == nullptr || !figure->PlayTeacher()) return;
  if (Role* avatar = Role::Instance.Get()) avatar->ItemScript = this;
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor)) coordinator->PlayTeacher(classRoom);
}

void MapCreator::PlayTeacherEnd() {
  auto* figure = teacher.Get();
  if (inert_ || figure == nullptr || !figure->PlayTeacherEnd()) return;
  if (FloorAi* coordinator = AiMgr::Instance().GetFloor(floor)) coordinator->PlayTeacherEnd(classRoom);
}

// --- fire -------------------------------------------------------------------------

void MapCreator::BuildFire(bool isEvent) {
  // One fire at a time: a second call would add another effect and lose the reference to the
  // first.
  if (inert_ || IsFire) return;
  if (isEvent) {
    engine::Transform* finding = FindingPoint.Get();
    QuestMgr::Instance().SetSpecialEventTarget(floor, finding == nullptr ? nullptr : &finding->gameObject());
  }
  MapMgr::Instance().AddFireBuild(this);
  IsFire = true;
  if (engine::GameObject* model = child.Get()) {
    // The effect hangs on the model and moves with it. Without a model or template the slot still
    // burns, only with nothing to see.
    if (const auto tmpl = ResMgr::Instance().GetAssetCache<engine::Template>("Effect/effects_8"))
      fireEffect = engine::Instantiate(*tmpl, &model->transform());
  }
  if (dMap != nullptr) {
    if (DItem* item = dMap->getBuild(classRoom, CurrItemPro->id)) item->is_fire = true;
  }
}

void MapCreator::BuildFireEnd(bool isSub) {
  if (inert_ || !IsFire) return;
  QuestMgr::Instance().UpdateQuest(kFireQuest, floor, 1);
  // Clears the floor's event target only if its current event is the fire one, so that another
  // event keeps its target.
  if (dMap != nullptr && dMap->CurrSpecialEvent == kFireEvent) QuestMgr::Instance().SetSpecialEventTarget(floor, {});
  IsFire = false;
  if (auto* fire = fireEffect.Get()) engine::Destroy(*fire);
  fireEffect = {};
  // A slot without a model falls back to its own position.
  const engine::Vector3 at = child.Get() != nullptr ? child.Get()->transform().position() : transform().position();
  EffectMgr::Instance().ShowEff("effects_1", at, kEffectSeconds);
  SoundMgr::Instance().play_one_shot("Sounds/LevelUp.mp3", false);
  CompleteItem(false);
  if (dMap != nullptr) {
    if (DItem* item = dMap->getBuild(classRoom, CurrItemPro->id)) item->is_fire = false;
  }
  // False comes from MapMgr::OnClearAllFire(), which walks a copy of the list and empties the
  // original itself. A single fire put out passes true to leave the list here.
  if (isSub) MapMgr::Instance().SubFireBuild(this);
}

void MapCreator::SetAnimator() { setModelBool("buildInteractive", false); }
