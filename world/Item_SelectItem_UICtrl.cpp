/*
 * Drives one option row of a selection list: it shows an offer with its price, takes the payment
 * and starts the action behind it. SetUIData fills the row, hooks up its listeners and calls
 * OnUpdateShow, which works out the price, the maximum and whether the row can be used. A click or
 * the confirm event runs OnClickButton: refused may stop it, then pay and countedPurchase change
 * money and counts, the row refreshes or closes, and dispatch passes the event key on. Options
 * behind a rewarded video finish later in videoReward. Del removes the listeners and gives the row
 * back.
 */
#include "world/Item_SelectItem_UICtrl.h"

#include "characters/StudentAi.h"
#include "characters/TeacherAi.h"
#include "data/ConfigMgr.h"
#include "data/DMap.h"
#include "data/DProjectPay.h"
#include "data/GameData.h"
#include "data/GoodsAddInfo.h"
#include "data/itemPay.h"
#include "data/itemPro.h"
#include "data/recruitTeacher.h"
#include "data/teacher.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TweenComponent.h"
#include "engine/Ui.h"
#include "online/BuryingPoiMgr.h"
#include "progress/FingerType.h"
#include "progress/QuestMgr.h"
#include "progress/QuestState.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameDataConst.h"
#include "shell/GameEventConst.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/PrefsMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/Role.h"
#include "world/SelectUIOne_UICtrl.h"

REGISTER_COMPONENT(Item_SelectItem_UICtrl)

namespace {

constexpr int kLectern = 6;  ///< itemTypeSec of a teacher's lectern
constexpr int kStudy = 1;    ///< itemTypeSec of a study fitting
constexpr int kDecoration = 2;
constexpr int kUnresearchedText = 100877;
constexpr int kBlockedText = 100234;
constexpr int kFloorEventText = 100200;
constexpr int kUntouchedClassroom = 101;  ///< builds without research
// The states tell OnUpdateShow why it runs. Only kStatePurchase is tested further on, in
// CheckBuildStar, so a fill and a money change give the same display.
constexpr int kStateFilled = 1;
constexpr int kStatePurchase = 0;
constexpr int kStateMoney = 2;
// This id and the next go to CheckCurrAchievement with the total drone or student count; ShowEff
// gets its effect by name instead.
constexpr int kEffectDrone = 901;
constexpr int kEffectStudent = 801;
constexpr float kEffectSeconds = 0.6f;
constexpr int kTutorialQuests = 3;  ///< floor 1 points at the confirm button up to this many finished quests
constexpr const char* kBlockedItem = "_6_00_003";
constexpr const char* kFirstBuild = "_1_00_301";
constexpr const char* kFreeStudentPref = "FreeStudent";

// A view that was not found gives an empty reference, so a caller has to test the result before
// using it.
template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

EventMgr& Bus() { return EventMgr::Instance(); }
GData& Record() { return ConfigMgr::Instance()._gdata; }
std::string Text(int key) { return LanguageMgr::Instance().GetString(key); }

/// `format` with "{0}" and "{1}" replaced.
std::string Format(std::string format, const std::string& a, const std::string& b = {}) {
  // Every "{0}" is replaced first, then every "{1}". The search resumes behind the inserted value,
  // so a value containing its own mark cannot loop forever; a "{1}" inside the first value would
  // still be replaced in the second round.
  for (const auto& [mark, value] : {std::pair<std::string, const std::string&>{"{0}", a}, {"{1}", b}}) {
    for (std::size_t at = format.find(mark); at != std::string::npos; at = format.find(mark, at + value.size()))
      format.replace(at, mark.size(), value);
  }
  return format;
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}

void Show(engine::GameObject* object, bool on) {
  if (object != nullptr) object->SetActive(on);
}

// Callers multiply a price by this factor, so 1 leaves the price as it is and 0.8 takes a fifth
// off.
float Sub(GoodsAddInfo kind) { return ConfigMgr::Instance().CheckGoodsDataSubPro(kind); }

// Floor number followed by a class number of at least two digits, the key of the teacher table:
// floor 1 with class 5 gives "105", with class 12 "112".
std::string ClassKey(const itemPro& item) {
  return std::to_string(item.floorID) + (item.classID < 10 ? "0" : "") + std::to_string(item.classID);
}

}  // namespace

// --- creation ---------------------------------------------------------------------

void Item_SelectItem_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  // The references gathered here may stay empty; the methods below test them before use, so a
  // missing widget drops its part of the display and nothing else.
  Item_SelectItem = gameObject().GetComponent<engine::Toggle>();
  Txt_SelectName = WidgetOf<engine::Text>(View("Txt_SelectName"));
  Txt_SelectTips = WidgetOf<engine::Text>(View("Txt_SelectTips"));
  Txt_SelectGold = WidgetOf<engine::Text>(View("Txt_SelectGold"));
  Img_SelectIco = WidgetOf<engine::Image>(View("Img_SelectIco"));
  Img_SelectTypeLine = View("Img_SelectTypeLine");
  Img_StarBase = View("Img_StarBase");
  Txt_No = WidgetOf<engine::Text>(View("Txt_No"));
  Img_StarProgress = WidgetOf<engine::Image>(View("Img_StarProgress"));
  Txt_Star = WidgetOf<engine::Text>(View("Txt_Star"));
  Btn_SelectItem = WidgetOf<engine::Button>(View("Btn_SelectItem"));
  animator = gameObject().GetComponent<engine::Animator>();
  BtnAnim = WidgetOf<engine::Animation>(View("Img_SelectBtn"));
  tweenAnimation = gameObject().GetComponent<engine::TweenComponent>();
  // Looked up, not created: the template check builds panels without the launcher's managers.
  const UI_manager* ui = engine::Scene::Get().FindObjectOfType<UI_manager>(true);
  // Without a UI_manager in the scene the row takes the horizontal layout.
  isHor = ui == nullptr || ui->isHorizontal;
}

// These names must match the strings passed to View(), both in OnCreated and where Img_IsAudio and
// Img_SelectGoldIcon are looked up on demand. Renaming a view means changing both places.
std::vector<std::string> Item_SelectItem_UICtrl::RequiredViews() const {
  return {"Txt_SelectName", "Txt_SelectTips", "Txt_SelectGold",     "Img_SelectIco",  "Img_SelectTypeLine",
          "Img_StarBase",   "Txt_No",         "Img_StarProgress",   "Txt_Star",       "Btn_SelectItem",
          "Img_SelectBtn",  "Img_IsAudio",    "Img_SelectGoldIcon", "Emp_ToggleLine", "Img_ToggleLine"};
}

// --- filling ----------------------------------------------------------------------

void Item_SelectItem_UICtrl::SetUIData(std::shared_ptr<SelectItemData> data) {
  if (engine::Animation* press = BtnAnim.Get()) press->Stop();
  if (QuestMgr::Instance().CheckOverQuest(1) <= kTutorialQuests && isHor)
    Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::ConfirmFinger);
  // A reused row may come back with another scale, so each fill starts from full size.
  transform().SetLocalScale(engine::Vector3::one());
  CurrData = std::move(data);
  // Only a purchase through this fill sets the count it reports to the quests.
  CurrCountOrLv = 0;
  CurrFloorIndex = Record().CurMapLayer;
  SetText(Txt_SelectName, CurrData->TypeName);
  if (engine::Image* icon = Img_SelectIco.Get()) {
    const auto sprite = UI_manager::Instance().GetSprite("SelectTwo", CurrData->IcoName);
    icon->sprite = sprite ? sprite->path : std::string();
  }
  // Called directly, so only this row is priced and drawn; an event would make every listening row
  // refresh. The int travels inside a std::any, as it would on the bus.
  OnUpdateShow(UIEventConst::UIEvent_UpdateSelectItem, kStateFilled);
  // A row can be filled again without passing through Del. The flag keeps a second fill from
  // registering twice, which would run every refresh twice.
  if (!updateListening_) {
    Bus().AddListener(UIEventConst::UIEvent_UpdateSelectItem, this, &Item_SelectItem_UICtrl::OnUpdateShow);
    updateListening_ = true;
  }
  InitButtonClick();
  // The horizontal layout reports where its star badge is; the other layout uses the tween
  // instead, and only on the teaching option, running it while quest "11" is in progress and
  // pausing it otherwise.
  if (isHor) {
    StartRoutine(SetStarPos());
  } else if (CurrData->EventKey == GameEventConst::GameEvent_PlayTeacher) {
    if (engine::TweenComponent* pulse = tweenAnimation.Get()) {
      if (QuestMgr::Instance().CheckDoingQuest("11", 1) != nullptr) {
        pulse->DORestart();
      } else {
        pulse->DOPause();
      }
    }
  }
}

// A token of 0 means not registered, so repeated fills keep a single handler on each widget and
// one click buys once. Both lambdas hold a plain this; Del takes them off through the tokens.
void Item_SelectItem_UICtrl::InitButtonClick() {
  if (engine::Button* button = Btn_SelectItem.Get(); button != nullptr && buttonToken_ == 0)
    buttonToken_ = button->onClick.AddListener([this] { OnClickButton(); });
  if (engine::Toggle* toggle = Item_SelectItem.Get(); toggle != nullptr && toggleToken_ == 0)
    toggleToken_ = toggle->onValueChanged.AddListener([this](bool on) { ToggleChange(on); });
}

engine::Routine Item_SelectItem_UICtrl::SetStarPos() {
  const SelectItemData& data = *CurrData;
  const SelectData* request = data.selectData.get();
  // Decided before the wait, so a refill of the row during the delay does not change the answer.
  // The badge is looked up after the wait, when its position is wanted. The badge is asked for
  // only on a paid option whose item is already built.
  const bool show = data.itemPro != nullptr && request != nullptr && request->IsBuild &&
                    data.itemPro->playerExType != 0 && data.IsCost;
  co_await engine::WaitSeconds{kStarPosDelay};
  engine::Ref<engine::Transform> badge;
  if (engine::GameObject* base = Img_StarBase.Get()) badge = &base->transform();
  Bus().Emit(UIEventConst::UIEvent_SetStarPos, std::vector<std::any>{badge, show});
}

// Selecting a row makes it the one that answers the confirm event, and deselecting takes that away
// again. Without the second half, one confirm would also buy from rows selected earlier.
void Item_SelectItem_UICtrl::ToggleChange(bool on) {
  listenConfirm(on);
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isGet", on);
}

void Item_SelectItem_UICtrl::listenConfirm(bool on) {
  if (on == confirmListening_) return;  // the bus holds at most one of ours
  confirmListening_ = on;
  if (on) {
    Bus().AddListener(UIEventConst::UIEvent_Confirm, this, &Item_SelectItem_UICtrl::OnClickSelect);
  } else {
    Bus().RemoveListener(UIEventConst::UIEvent_Confirm, this, &Item_SelectItem_UICtrl::OnClickSelect);
  }
}

void Item_SelectItem_UICtrl::OnClickSelect(const std::string&, const std::any&) { OnClickButton(); }

// Changes the animation only. Unlike ToggleChange it leaves the confirm listener alone, so the row
// does not start answering the confirm button.
void Item_SelectItem_UICtrl::GetOrNoSelect(bool isGet) {
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isGet", isGet);
}

// Starts the tween when a quest asks for this row's item. It does not pause one that is running;
// SetUIData and Del do that.
void Item_SelectItem_UICtrl::CheckIsPlay() {
  if (!CurrData || CurrData->itemPro == nullptr) return;
  if (QuestMgr::Instance().CheckSelectItemName(CurrData->itemPro->id))
    if (engine::TweenComponent* pulse = tweenAnimation.Get()) pulse->DORestart();
}

// --- price and display ------------------------------------------------------------

void Item_SelectItem_UICtrl::OnUpdateShow(const std::string&, const std::any& udata) {
  if (!CurrData) return;
  // A payload that is not an int, or none at all, counts as a money change, so such an event
  // refreshes the price without playing purchase effects.
  const int* given = PayloadAs<int>(udata);
  const int state = given != nullptr ? *given : kStateMoney;
  const SelectItemData& data = *CurrData;
  // Fetched anew on each refresh, because the current floor may have changed since the last one
  // and priceCounted reads its counts through this pointer.
  CurrMap = &Record().getCurMap();
  CurrGold = Record().GetCurrMoney();
  Show(View("Img_IsAudio"), data.isAudio);
  std::string tip = data.Tips;
  // A free option ends here with canDo set and no price worked out. The old CostGold does no harm,
  // since refused and OnClickButton look at IsCost before they compare or take money.
  if (!data.IsCost) {
    Show(Img_StarBase.Get(), false);
    UpdateTwoItemShow(false, false, false, tip, {});
    return;
  }
  if (data.isOne) {
    isMax = false;
    priceSingle();
  } else {
    // Starts from the maximum. priceCounted clears the flag only when one more step can be bought,
    // so an option it has no rule for is shown as maxed and cannot be bought.
    isMax = true;
    tip = priceCounted(tip, state);
  }
  if (isMax) {
    // A maxed row has nothing to pay: a stale price must not turn its refusal into "not enough money".
    CostGold = 0;
    UpdateTwoItemShow(true, true, true, tip, {});
    return;
  }
  // Having exactly the price is enough: with a cost of 500, 500 in hand makes the row usable and
  // 499 does not.
  UpdateTwoItemShow(false, true, CostGold <= CurrGold, tip, CheckCost());
}

void Item_SelectItem_UICtrl::priceSingle() {
  const SelectItemData& data = *CurrData;
  const itemPro* item = data.itemPro;
  if (data.EventKey == GameEventConst::GameEvent_BuildItem && item != nullptr) {
    // Discount factors are single precision; the products stay in double, left to right.
    CostGold = item->buildPay * Sub(GoodsAddInfo::BuildGoldSub);
    // Lecterns and study fittings take a second factor on top of the building one: a buildPay of
    // 1000 with factors 0.9 and 0.8 costs about 720.
    if (item->itemTypeSec == kLectern) {
      CostGold *= Sub(GoodsAddInfo::TeacherBuildUpLevelOff);
    } else if (item->itemTypeSec == kStudy) {
      CostGold *= Sub(GoodsAddInfo::StudentBuildUpLevelOff);
    }
  } else if (data.EventKey == GameEventConst::GameEvent_RecuitTeacher && item != nullptr) {
    const recruitTeacher* row = ConfigMgr::Instance().Get_recruitTeacher(item->id);
    CostGold = row != nullptr ? row->payGold : 0;
  } else if (data.EventKey == UIEventConst::UIEvent_StuCrazy || data.EventKey == UIEventConst::UIEvent_TeaCrazy) {
    // Calming a character costs kCalmSeconds times the current revenue, so the price grows with
    // the income.
    CostGold = Record().CurrSecRevenue * kCalmSeconds;
  }
  // "UIEvent_TheKingOfFire" has no rule: the price stays as it was.
}

// Sets price, count and maximum for an option that can be bought repeatedly and returns its
// finished tip text. It relies on OnUpdateShow having set CurrMap and isMax beforehand, and leaves
// isMax alone when the limit is reached.
std::string Item_SelectItem_UICtrl::priceCounted(const std::string& tips, int state) {
  const SelectItemData& data = *CurrData;
  const std::string& key = data.EventKey;
  ConfigMgr& config = ConfigMgr::Instance();
  if (key == GameEventConst::GameEvent_RecuitStudent) {
    CurrCountOrLv = CurrMap->studentCount;
    MaxCountOrLv = CurrMap->studentMaxCount;
    // The price is that of the next student: with 4 of 10 hired, row 5 is read and the tip gets
    // "4" and "10". At 10 of 10 the flag stays set and OnUpdateShow clears the price.
    if (CurrMap->studentCount < CurrMap->studentMaxCount) {
      isMax = false;
      // A missing preference reads as -1, which is not a free place. Both the bonus entry and at
      // least one remaining place are needed; isFreeStudent then tells countedPurchase to use one
      // up.
      const int free = PrefsMgr::GetInt(kFreeStudentPref, -1);
      if (config.GetGoodsAddData(GoodsAddInfo::PreStudentGoldFree) != nullptr && free >= 1) {
        CostGold = 0;
        isFreeStudent = true;
        FreeStudentCount = free;
      } else {
        isFreeStudent = false;
        CostGold = config.GetStudentsItem(CurrMap->studentCount + 1) * Sub(GoodsAddInfo::StudentGold);
      }
    }
    return Format(tips, std::to_string(CurrMap->studentCount), std::to_string(CurrMap->studentMaxCount));
  }
  if (key == GameEventConst::GameEvent_UpdateDroneCount) {
    if (QuestMgr::Instance().CheckDoingQuest("7", 1) != nullptr && isHor)
      Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::ConfirmFinger);
    CurrCountOrLv = CurrMap->droneCount;
    MaxCountOrLv = CurrMap->droneMaxCount;
    if (CurrMap->droneCount < CurrMap->droneMaxCount) {
      isMax = false;
      // Unlike free students, free drones have no counter: while the bonus entry exists, each one
      // below the limit costs 0.
      CostGold = config.GetGoodsAddData(GoodsAddInfo::DronesFree) != nullptr
                     ? 0
                     : config.GetDronesUpGold(CurrMap->droneCount + 1);
    }
    return Format(tips, std::to_string(CurrMap->droneCount), std::to_string(CurrMap->droneMaxCount));
  }
  const SelectData* request = data.selectData.get();
  const itemPro* item = data.itemPro;
  if (key != GameEventConst::GameEvent_UpdateBuild || request == nullptr || !request->mapCreator || item == nullptr)
    return tips;  // any other counted option stays at its maximum
  const int current = request->CurrBuildLevel;
  CurrCountOrLv = current;
  if (item->itemTypeSec == kLectern) {
    MaxCountOrLv = config.GetTeacherMaxLevel(item->floorID, item->classID);
  } else {
    MaxCountOrLv = item->maxLevel;
    if (QuestMgr::Instance().CheckDoingQuest("7", 1) != nullptr && isHor)
      Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::ConfirmFinger);
  }
  // At the top level the target stays the current level, so both lookups below find the same row
  // and the tip shows the same value twice. Below it, level 3 is compared with level 4.
  int target = current;
  if (current < MaxCountOrLv) {
    target = current + 1;
    isMax = false;
  }
  if (item->itemTypeSec == kLectern) {
    const teacher* next = GetTeacherUpGold(target);
    const teacher* now = GetTeacherUpGold(current);
    CostGold = next != nullptr ? next->payGold * Sub(GoodsAddInfo::TeacherBuildUpLevelOff) : 0;
    NextAddValue = next != nullptr ? next->MakeGoldBonus : 0;
    CurrAddValue = now != nullptr ? now->MakeGoldBonus : 0;
  } else {
    const itemPay* next = ConfigMgr::GetItemPay(target, item->itemGoldType);
    const itemPay* now = ConfigMgr::GetItemPay(current, item->itemGoldType);
    if (next != nullptr) {
      // updateGoldX and npcMakeGoldX are percentages of the shared price row: an updateGold of 200
      // at 150 percent costs 300 before discounts, and an npcMakeGold of 40 yields 60.
      CostGold = next->updateGold * Sub(GoodsAddInfo::BuildGoldSub) * item->updateGoldX / 100;
      if (item->itemTypeSec == kStudy) CostGold *= Sub(GoodsAddInfo::StudentBuildUpLevelOff);
      NextAddValue = next->npcMakeGold * item->npcMakeGoldX / 100;
    } else {
      CostGold = 0;
      NextAddValue = 0;
    }
    CurrAddValue = now != nullptr ? now->npcMakeGold * item->npcMakeGoldX / 100 : 0;
  }
  // Must come after MaxCountOrLv is set, because the star display compares the level with it to
  // choose between "MAX" and a fraction.
  CheckBuildStar(state);
  // Picks the text that shows the current and the next value. A combination without a text of its
  // own keeps format at 0 and falls back to the option's unchanged tips.
  int format = 0;
  if (item->itemType == 1 && (item->itemTypeSec == 1 || item->itemTypeSec == 6)) {
    format = 100878;
  } else if (item->itemType == 1 && item->itemTypeSec >= 2 && item->itemTypeSec <= 5) {
    format = 100879;
  } else if (item->itemType == 2) {
    format = 100880;
  }
  if (format == 0) return tips;
  return Format(Text(format), NumChange::ToLargeNum(CurrAddValue), NumChange::ToLargeNum(NextAddValue));
}

// Finds the row by its teacherLevel, not by its place in the list. Null means that there is no
// item, no list for the classroom or no such level, and priceCounted turns it into a value of 0.
const teacher* Item_SelectItem_UICtrl::GetTeacherUpGold(int level) const {
  const itemPro* item = CurrData ? CurrData->itemPro : nullptr;
  if (item == nullptr) return nullptr;
  const auto* rows = ConfigMgr::Instance().GetTeacher(ClassKey(*item));
  if (rows == nullptr) return nullptr;
  for (const teacher* row : *rows)
    if (row != nullptr && row->teacherLevel == level) return row;
  return nullptr;
}

// Works out the star level and the progress towards the next one, then draws both. It also
// compares the stars before and after a purchase, using the row that pay remembered. It needs an
// item; priceCounted has checked that before calling.
void Item_SelectItem_UICtrl::CheckBuildStar(int state) {
  const SelectItemData& data = *CurrData;
  const itemPro* item = data.itemPro;
  const int current = data.selectData ? data.selectData->CurrBuildLevel : 0;
  ConfigMgr& config = ConfigMgr::Instance();
  std::pair<int, int> progress{0, 0};
  bool remembered = false;
  if (item->itemTypeSec == kLectern) {
    const auto* rows = config.GetTeacher(ClassKey(*item));
    // Levels count from 1 and the list from 0, so level 3 reads entry 2. Outside the list
    // starCount keeps its previous value.
    if (rows != nullptr && current >= 1 && current <= static_cast<int>(rows->size()))
      if (const teacher* row = (*rows)[static_cast<std::size_t>(current - 1)]) starCount = row->starLevel;
    if (preTeacher != nullptr) {
      preStarCount = preTeacher->starLevel;
      remembered = true;
    }
    progress = config.GetTeacherStarPro(ClassKey(*item), starCount, current);
  } else {
    const itemPay* p = ConfigMgr::GetItemPay(current, item->itemGoldType);
    starCount = p != nullptr ? p->starLevel : 0;
    if (prePay != nullptr) {
      preStarCount = prePay->starLevel;
      remembered = true;
    }
    progress = config.GetStarPro(item->itemGoldType, starCount, current);
  }
  // The remembered rows are not cleared after a purchase, so the state test is what stops a later
  // fill or money change from playing the effect again. Going from 2 stars to 3 plays it; a level
  // gained within the same star does not.
  if (state == kStatePurchase && remembered && preStarCount < starCount) {
    Bus().Emit(UIEventConst::UIEvent_ShowStarEff, starCount);
    PlayAudio("updataStart");
    if (item->itemType == kDecoration)
      if (MapCreator* slot = data.selectData->mapCreator.Get()) config.StartGreenEff(slot->GetClassPath());
  }
  const bool atMax = current >= MaxCountOrLv;
  SetText(Txt_Star,
          atMax ? std::string("MAX") : std::to_string(progress.first) + "/" + std::to_string(progress.second));
  // The bar is full at the maximum and otherwise shows the share reached, 3 of 10 as 0.3. An empty
  // range would divide by zero and is drawn as 0.
  if (engine::Image* fill = Img_StarProgress.Get())
    fill->SetFillAmount(
        atMax
            ? 1.0f
            : (progress.second != 0 ? static_cast<float>(progress.first) / static_cast<float>(progress.second) : 0.0f));
  if (!isHor) Show(Img_StarBase.Get(), true);
}

std::string Item_SelectItem_UICtrl::CheckCost() const {
  // A price of 0 is written as the free text, so "-0" does not appear.
  return CostGold != 0 ? "-" + NumChange::ToLargeNum(CostGold) : Text(kFreeText);
}

// Sets both the look of the row and canDo, which refused reads first. There are four cases: at the
// maximum, for sale, free with a text of its own, and free with only the tips.
void Item_SelectItem_UICtrl::UpdateTwoItemShow(bool max, bool isCost, bool isEnough, const std::string& tips,
                                               const std::string& costValue) {
  const SelectItemData& data = *CurrData;
  engine::GameObject* description = Txt_SelectTips ? &Txt_SelectTips->gameObject() : nullptr;
  if (isCost && max) {
    canDo = false;
    Show(description, true);
    SetTwoItemUI(false);
    // Drones and students have a head count that is full; other options have a level that is at
    // its highest, hence two texts.
    const bool counted = data.EventKey == GameEventConst::GameEvent_UpdateDroneCount ||
                         data.EventKey == GameEventConst::GameEvent_RecuitStudent;
    SetText(Txt_No, Text(counted ? kFullCountText : kMaxLevelText));
    SetText(Txt_SelectTips, tips);
  } else if (isCost) {
    canDo = isEnough;
    Show(description, true);
    SetTwoItemUI(true);
    SetText(Txt_SelectGold, costValue);
    SetText(Txt_SelectTips, tips);
  } else if (data.NoCloseTips) {
    canDo = true;
    // Comes before the description is shown, because in the horizontal layout this call hides it.
    SetTwoItemUI(false);
    Show(description, true);
    SetText(Txt_SelectTips, *data.NoCloseTips);
    SetText(Txt_No, tips);
  } else {
    canDo = true;
    SetTwoItemUI(false);
    SetText(Txt_No, tips);
    Show(description, false);
  }
}

// Switches between the price and the plain text: Txt_No is visible exactly when the price is not.
void Item_SelectItem_UICtrl::SetTwoItemUI(bool isShow) {
  Show(Img_SelectTypeLine.Get(), isHor && isShow);
  if (engine::Text* no = Txt_No.Get()) no->gameObject().SetActive(!isShow);
  if (engine::Text* gold = Txt_SelectGold.Get()) gold->gameObject().SetActive(isShow);
  Show(View("Img_SelectGoldIcon"), isShow);
  // Horizontal layout only: the description follows the price here. A caller that wants it visible
  // without a price has to show it after this call.
  if (isHor)
    if (engine::Text* tips = Txt_SelectTips.Get()) tips->gameObject().SetActive(isShow);
}

// --- confirming -------------------------------------------------------------------

void Item_SelectItem_UICtrl::OnClickButton() {
  if (!CurrData) return;
  PlayAudio("UIOnClick");
  // Everything that changes money, counts or listeners comes after this test, so a refused click
  // leaves them as they were.
  if (refused()) return;
  const SelectItemData& data = *CurrData;
  if (engine::Animation* press = BtnAnim.Get()) press->Play();
  // Comes before the confirm listener is taken off. Switching the toggle on can run ToggleChange,
  // which registers that listener; in the reverse order a closing row would go on answering the
  // confirm button.
  if (engine::Toggle* toggle = Item_SelectItem.Get()) toggle->SetIsOn(true);
  // Only now that the purchase goes ahead: a refused row stays answerable to the confirm button.
  if (data.IsClose) listenConfirm(false);
  bool act = true;
  if (data.IsCost) {
    // Payment comes first because countedPurchase changes the counts from which the next price is
    // worked out. Its result says whether dispatch still has to run.
    pay();
    act = countedPurchase();
  }
  // Refresh or close; the row may be given back here, its option stays until the next fill.
  const std::shared_ptr<SelectItemData> keep = CurrData;
  // The horizontal layout refreshes the row and then closes if asked to. The other layout does one
  // or the other: a closing row is not refreshed, except an upgrade, which stays open and shows
  // its next level.
  if (isHor) {
    OnUpdateShow(UIEventConst::UIEvent_UpdateSelectItem, kStatePurchase);
    if (keep->IsClose) Bus().Emit(UIEventConst::UIEvent_CloseUI);
  } else if (!keep->IsClose || keep->EventKey == GameEventConst::GameEvent_UpdateBuild) {
    OnUpdateShow(UIEventConst::UIEvent_UpdateSelectItem, kStatePurchase);
  } else {
    Bus().Emit(UIEventConst::UIEvent_CloseUI);
  }
  // Opening the research panel is the whole action, so this path skips both dispatch and the quest
  // step. An option without a request passes an empty slot.
  if (keep->EventKey == UIEventConst::UIEvent_ShowResearchUI) {
    Bus().Emit(UIEventConst::UIEvent_ShowResearchUI,
               keep->selectData ? keep->selectData->mapCreator : engine::Ref<MapCreator>());
    return;
  }
  if (act) {
    dispatch();
  } else {
    // The tutorial's first drone or student skips only the action: its quest still counts it.
    questSteps(*keep);
  }
}

// Returns true when the click must not go on, after showing a message where there is one. The
// tests run from the state of the row to the item, the research and last the money.
bool Item_SelectItem_UICtrl::refused() {
  const SelectItemData& data = *CurrData;
  if (!canDo) {
    if (engine::Animation* press = BtnAnim.Get()) press->Play();
    // The maximum is tested before the money: a full row says so, whatever its last price was.
    if (data.IsCost && !data.isOne && isMax) {
      // A full student count also emits UIEvent_OnClickAddMan; another maxed option only plays the
      // button animation.
      if (data.EventKey == GameEventConst::GameEvent_RecuitStudent) {
        Bus().Emit(UIEventConst::UIEvent_ShowTips, Text(kFullCountText));
        Bus().Emit(UIEventConst::UIEvent_OnClickAddMan);
      }
    } else if (CostGold > Record().GetCurrMoney()) {
      Bus().Emit(UIEventConst::UIEvent_ShowTips, Text(kNotEnoughMoneyText));
    }
    return true;
  }
  if (data.itemPro != nullptr && data.itemPro->id == kBlockedItem) {
    Bus().Emit(UIEventConst::UIEvent_ShowTips, Text(kBlockedText));
    return true;
  }
  if (!data.IsCost) return false;
  const SelectData* request = data.selectData.get();
  // Only a request that carries an item is a build; calming a character has none.
  if (request != nullptr && request->CurrItemPro != nullptr && !request->IsBuild) {
    const itemPro& item = *request->CurrItemPro;
    // The same number that ClassKey writes as text: floor 2 with class 12 gives 212. The classroom
    // with key 101 skips the research test, and one without a research record is let through as
    // well.
    const int key = item.floorID * 100 + item.classID;
    if (key != kUntouchedClassroom) {
      const DProjectPay* research = Record().GetResearchData(key, 0);
      if (research != nullptr && research->Level < 1) {
        Bus().Emit(UIEventConst::UIEvent_ShowTips, Text(kUnresearchedText));
        return true;
      }
    }
  }
  return Record().GetCurrMoney() < CostGold;  // the money fell since the refresh: nothing said
}

// Remembers the pay row of the present level, raises the level for an upgrade and takes the money.
// It expects refused to have let the purchase through, since it does not check the balance itself.
void Item_SelectItem_UICtrl::pay() {
  const SelectItemData& data = *CurrData;
  SelectData* request = data.selectData.get();
  const bool builtItem = request != nullptr && request->CurrItemPro != nullptr && request->IsBuild;
  // The old row must be stored before the level goes up: an upgrade from 3 to 4 keeps row 3 here,
  // and CheckBuildStar then compares its stars with those of row 4.
  if (builtItem) {
    const itemPro& item = *request->CurrItemPro;
    if (item.itemTypeSec == kLectern) {
      const auto* rows = ConfigMgr::Instance().GetTeacher(ClassKey(item));
      const int at = request->CurrBuildLevel - 1;
      if (rows != nullptr && at >= 0 && at < static_cast<int>(rows->size()))
        preTeacher = (*rows)[static_cast<std::size_t>(at)];
    } else {
      prePay = ConfigMgr::GetItemPay(request->CurrBuildLevel, item.itemGoldType);
    }
    // Only an upgrade raises the level: a hire on the same lectern leaves the next upgrade's price alone.
    if (data.EventKey == GameEventConst::GameEvent_UpdateBuild) {
      PlayAudio("LevelUp");
      // The request is shared with the option, so the refresh after the purchase sees the new
      // level and prices the one after it.
      ++request->CurrBuildLevel;
      CurrCountOrLv = request->CurrBuildLevel;
    }
  }
  // The general reason names the event key; the options tested below replace it with a wording of
  // their own.
  std::string reason = "交互UI：" + data.EventKey;
  if (data.EventKey == GameEventConst::GameEvent_BuildItem) reason = "建造";
  if (data.EventKey == GameEventConst::GameEvent_UpdateBuild) reason = "升级建筑";
  if (data.EventKey == GameEventConst::GameEvent_UpdateDroneCount) reason = "购买无人机";
  if (data.EventKey == GameEventConst::GameEvent_RecuitStudent) reason = "招聘学员";
  // The price is passed as a negative change. CostGold still holds the value that refused compared
  // with the balance, since no refresh has run in between.
  Record().ChangeMoney(-CostGold, reason);
}

// Carries out what a purchase changes besides money: arrows and panels for buildings, counts for
// drones and students. It returns false when the caller must skip dispatch, which happens for the
// first drone or student on floor 1.
bool Item_SelectItem_UICtrl::countedPurchase() {
  const SelectItemData& data = *CurrData;
  const std::string& key = data.EventKey;
  GData& record = Record();
  if (key == GameEventConst::GameEvent_BuildItem) {
    Bus().Emit(UIEventConst::UIEvent_ArrowToFloor, std::vector<std::any>{CurrFloorIndex, 5});
    Bus().Emit(UIEventConst::UIEvent_HideBuildLevel);
    if (data.itemPro != nullptr && data.itemPro->id == kFirstBuild) {
      Bus().Emit(UIEventConst::UIEvent_ShowFatherUI,
                 std::vector<std::any>{QuestState::None, std::string("3"), std::any()});
      Bus().Emit(UIEventConst::UIEvent_ShowFinger, FingerType::MoveDownFinger);
    }
    return true;
  }
  if (key == GameEventConst::GameEvent_UpdateBuild) {
    // A request without a slot passes an empty reference, and the event is still sent.
    const engine::Ref<MapCreator> slot = data.selectData ? data.selectData->mapCreator : engine::Ref<MapCreator>();
    Bus().Emit(UIEventConst::UIEvent_ShowBuildLevel, std::vector<std::any>{slot, true, false});
    return true;
  }
  // The effect plays where the selection panel is, or at the origin when there is no such panel.
  const engine::Vector3 at =
      UI_manager::Instance().SelectUIOne ? UI_manager::Instance().SelectUIOne->GetPos() : engine::Vector3::zero();
  const int floor = record.CurMapLayer;
  DMap& map = record.getCurMap();
  if (key == GameEventConst::GameEvent_UpdateDroneCount) {
    Bus().Emit(UIEventConst::UIEvent_HideFinger, FingerType::ConfirmFinger);
    EffectMgr::Instance().ShowEff("effects_1", at, kEffectSeconds);
    // map refers to the live record, so the count is raised in place first and the new number is
    // then saved, logged and reported.
    ++map.droneCount;
    GameData::Instance().saveMapData(floor, GameDataConst::GameData_droneCount, GameData::Text(map.droneCount));
    // A row that closes without a refresh does not run priceCounted again, so the new count has to
    // be stored here for questSteps to report it.
    CurrCountOrLv = map.droneCount;
    BuryingPoiMgr::SetBuryingPoiMgr("购买无人机_数量" + std::to_string(map.droneCount) + "_" + std::to_string(floor) +
                                        "楼",
                                    "BuyDrones_Num" + std::to_string(map.droneCount) + "_F" + std::to_string(floor));
    // Tested after the count went up, so 1 means the drone just bought is the first. On other
    // floors the first drone takes the normal way.
    const bool tutorial = map.droneCount == 1 && floor == 1;
    if (tutorial) Bus().Emit(UIEventConst::UIEvent_CloseUI);
    ConfigMgr::Instance().CheckCurrAchievement(kEffectDrone, record.GetAllDroneCount());
    return !tutorial;
  }
  if (key == GameEventConst::GameEvent_RecuitStudent) {
    // isFreeStudent dates from the last pricing, the same one that set the cost to 0. The lower
    // number is written at once, so the refresh that follows reads it and charges again when no
    // place is left.
    if (isFreeStudent) {
      --FreeStudentCount;
      PrefsMgr::SetInt(kFreeStudentPref, FreeStudentCount);
    }
    EffectMgr::Instance().ShowEff("effects_1", at, kEffectSeconds);
    ++map.studentCount;
    GameData::Instance().saveMapData(floor, GameDataConst::GameData_studentCount, GameData::Text(map.studentCount));
    CurrCountOrLv = map.studentCount;
    BuryingPoiMgr::SetBuryingPoiMgr("招聘学员_数量" + std::to_string(map.studentCount) + "_" + std::to_string(floor) +
                                        "楼",
                                    "BuyStudents_Num" + std::to_string(map.studentCount) + "_F" +
                                        std::to_string(floor));
    Bus().Emit(UIEventConst::UIEvent_AddMan);
    const bool tutorial = map.studentCount == 1 && floor == 1;
    if (tutorial) {
      // Returning false below skips dispatch, which would have sent this event, so it is sent from
      // here. In the normal case dispatch sends it, and sending it here too would hire twice.
      Bus().Emit(GameEventConst::GameEvent_RecuitStudent);
      Bus().Emit(UIEventConst::UIEvent_CloseUI);
    }
    ConfigMgr::Instance().CheckCurrAchievement(kEffectStudent, record.GetAllStudentCount());
    return !tutorial;
  }
  return true;
}

// Passes the option's event key to whoever carries it out: the slot that asked, a rewarded video,
// a character or the bus. A branch that returns early or clears quests leaves out the quest step
// at the end.
void Item_SelectItem_UICtrl::dispatch() {
  const std::shared_ptr<SelectItemData> keep = CurrData;  // the handlers below may refill this row
  const SelectItemData& data = *keep;
  const std::string& key = data.EventKey;
  SelectData* request = data.selectData.get();
  const engine::Ref<MapCreator> slotRef = request != nullptr ? request->mapCreator : engine::Ref<MapCreator>();
  MapCreator* slot = slotRef.Get();
  bool quests = true;
  if (slot != nullptr) {
    if (key == GameEventConst::GameEvent_BuildItem || key == GameEventConst::GameEvent_UpdateBuild ||
        key == GameEventConst::GameEvent_RecuitTeacher) {
      slot->UICallBack(key);
    } else if (key == GameEventConst::GameEvent_PlayTeacher) {
      Bus().Emit(UIEventConst::UIEvent_ShowLeaveClass, true);
      slot->UICallBack(key);
    } else if (key == GameEventConst::GameEvent_ClearAllFire) {
      watchThen();
    } else if (key == GameEventConst::GameEvent_VipStudent) {
      // The first one is given without a video and the flag is then stored; from the second on the
      // player has to watch first.
      if (!Record().GetIsOver("isShowVIP")) {
        slot->UICallBack(key);
        Record().SetIsOver("isShowVIP", true);
      } else {
        watchThen();
      }
    } else if (key == GameEventConst::GameEvent_CreateCubeBuild) {
      Bus().Emit(UIEventConst::UIEvent_ShowPowerCubeUI, slotRef);
      quests = false;
    } else if (key == UIEventConst::UIEvent_ShowTeacherAdvancedUI) {
      Bus().Emit(UIEventConst::UIEvent_ShowTeacherAdvancedUI, slotRef);
      quests = false;
    } else if (key == UIEventConst::UIEvent_Fire) {
      if (Role* role = Role::Instance.Get()) role->playFireEnd(slotRef);
      // The callback runs later, so it keeps the reference and looks the slot up again. A slot
      // that was destroyed in the meantime is simply skipped.
      Bus().Emit(UIEventConst::UIEvent_StopToFire, std::function<void()>([slotRef] {
                   if (MapCreator* burning = slotRef.Get()) burning->BuildFireEnd(true);
                 }));
      quests = false;
    }
  } else if (request != nullptr && request->mapCreator.id() != 0) {
    return;  // the slot that asked is gone: nothing to act on
  } else if (key == UIEventConst::UIEvent_ChangeFloor) {
    // Both refusals below return before questSteps, so a floor change that did not happen is not
    // reported to the quests.
    const DMap& map = Record().getCurMap();
    if (map.CurrFloorEvent == "10" || map.CurrFloorEvent == "14") {
      Bus().Emit(UIEventConst::UIEvent_ShowTips, Text(kFloorEventText));
      return;
    }
    if (!MapMgr::Instance().CanChangeFloor) {
      Bus().Emit(UIEventConst::UIEvent_ShowTips, std::string("Wait"));
      return;
    }
    Bus().Emit(key);
  } else if (key == UIEventConst::UIEvent_TeaCrazy || key == UIEventConst::UIEvent_StuCrazy) {
    // A dynamic_cast of a null or different component gives null, so at most the matching
    // character is calmed. The event is sent either way.
    engine::Component* who = request != nullptr ? request->Data.Get() : nullptr;
    if (auto* t = dynamic_cast<TeacherAi*>(who)) t->CrazyEnd();
    if (auto* s = dynamic_cast<StudentAi*>(who)) s->CrazyEnd();
    Bus().Emit(key);
  } else if (key == UIEventConst::UIEvent_Ice) {
    // The reference is kept by the callback and resolved again when it runs, because the student
    // may be gone by then. Without an avatar or a target the shooting is left out, but both events
    // still go out.
    const engine::Ref<engine::Component> who = request != nullptr ? request->Data : engine::Ref<engine::Component>();
    if (Role* role = Role::Instance.Get(); role != nullptr && who)
      role->playFireFire(engine::Ref<engine::Transform>(&who->transform()));
    Bus().Emit(UIEventConst::UIEvent_StopToFire, std::function<void()>([who] {
                 if (auto* student = dynamic_cast<StudentAi*>(who.Get())) student->OverIce(true);
               }));
    Bus().Emit(key);
  } else if (key == GameEventConst::GameEvent_ClearAllIce) {
    watchThen();
  } else {
    Bus().Emit(key);  // students, drones, cubes, the gift box, the balloon game and its girl
  }
  if (quests) questSteps(data);
}

// Reports the finished action to the quests and hides the confirm finger while quest "17" or "7"
// is in progress. It takes the option as a parameter because a handler may already have refilled
// the row.
void Item_SelectItem_UICtrl::questSteps(const SelectItemData& data) {
  const std::string& key = data.EventKey;
  QuestMgr& questMgr = QuestMgr::Instance();
  if (questMgr.CheckDoingQuest("17", 1) != nullptr || questMgr.CheckDoingQuest("7", 1) != nullptr)
    Bus().Emit(UIEventConst::UIEvent_HideFinger, FingerType::ConfirmFinger);
  // Students are counted from the floor's record. Other options report CurrCountOrLv: the new
  // level or count after a counted purchase, or the 0 set at the fill for one that has no count.
  const int n = key == GameEventConst::GameEvent_RecuitStudent ? Record().getCurMap().GetStudentCount() : CurrCountOrLv;
  questMgr.UpdateInteractionQuest(key, data.itemPro, n);
}

// --- rewarded videos --------------------------------------------------------------

void Item_SelectItem_UICtrl::watchThen() {
  const SelectItemData& data = *CurrData;
  AdMgr& ads = AdMgr::Instance();
  // One row holds one note, so a newer ask replaces an older one. A callback for the older request
  // then carries another id and gives nothing.
  video_ = Video{ads.NextRequestId(), data.EventKey,
                 data.selectData ? data.selectData->mapCreator : engine::Ref<MapCreator>(), Record().CurMapLayer};
  // The row may be destroyed while the video plays, so the callback holds a reference and tests
  // it, where a plain this could dangle.
  const engine::Ref<Item_SelectItem_UICtrl> self(this);
  ads.ShowAd(
      [self] {
        if (Item_SelectItem_UICtrl* row = self.Get()) row->videoReward();
      },
      nullptr, nullptr, "激励视频_" + data.EventKey, "RewardedVideo_" + data.EventKey);
}

// Decides whether a finished video may still be rewarded. The request, the option, the slot and
// the floor must all be the ones noted in watchThen, and there must be something left to act on.
bool Item_SelectItem_UICtrl::videoStillDue() const {
  if (video_.request == 0 || AdMgr::Instance().CallbackRequest() != video_.request) return false;
  // The row may have been filled again since: only for the same option of the same slot is it still this ask.
  if (!CurrData || CurrData->EventKey != video_.key) return false;
  // Ids are compared, not objects, so an option without a slot has 0 on both sides and still
  // matches.
  const engine::InstanceId slot = CurrData->selectData ? CurrData->selectData->mapCreator.id() : 0;
  if (slot != video_.slot.id() || Record().CurMapLayer != video_.floor) return false;
  const MapMgr& map = MapMgr::Instance();
  // A fire may have gone out while the video played: with no fires left, or with the slot gone,
  // the reward lapses. Ice needs only its count, as it is cleared through the bus.
  if (video_.key == GameEventConst::GameEvent_ClearAllFire) return video_.slot && map.CurrFireCount() > 0;
  if (video_.key == GameEventConst::GameEvent_ClearAllIce) return map.CurrIceCount() > 0;
  if (video_.key == GameEventConst::GameEvent_VipStudent) return static_cast<bool>(video_.slot);
  return true;
}

void Item_SelectItem_UICtrl::videoReward() {
  if (!videoStillDue()) return;
  // The note is emptied before the reward runs, so a repeated callback, or one raised from inside
  // the reward, finds request 0 and stops.
  const Video granted = std::exchange(video_, Video{});  // granted once
  // Clearing ice belongs to no slot and goes out on the bus; the other rewards go back to the slot
  // that asked.
  if (granted.key == GameEventConst::GameEvent_ClearAllIce) {
    Bus().Emit(granted.key);
  } else if (MapCreator* slot = granted.slot.Get()) {
    slot->UICallBack(granted.key);
  }
}

// --- giving back ------------------------------------------------------------------

void Item_SelectItem_UICtrl::Del() {
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isCancel", true);
  FreeStudentCount = 0;
  isFreeStudent = false;
  Show(Img_StarBase.Get(), false);
  if (engine::Toggle* toggle = Item_SelectItem.Get()) {
    toggle->SetGroup(nullptr);  // first: a group keeps its one member on
    // Switched off without notice, so ToggleChange does not run. That is why the confirm listener
    // and the "isGet" flag are reset by hand below.
    toggle->SetIsOnWithoutNotify(false);
  }
  listenConfirm(false);
  // A row that kept this listener would go on pricing and drawing its old option at each refresh
  // event.
  if (updateListening_) {
    Bus().RemoveListener(UIEventConst::UIEvent_UpdateSelectItem, this, &Item_SelectItem_UICtrl::OnUpdateShow);
    updateListening_ = false;
  }
  if (engine::Button* button = Btn_SelectItem.Get(); button != nullptr && buttonToken_ != 0)
    button->onClick.RemoveListener(buttonToken_);
  if (engine::Toggle* toggle = Item_SelectItem.Get(); toggle != nullptr && toggleToken_ != 0)
    toggle->onValueChanged.RemoveListener(toggleToken_);
  // Back to 0, so InitButtonClick registers both handlers again at the next fill; with the old
  // tokens left in place the reused row would not react to clicks.
  buttonToken_ = 0;
  toggleToken_ = 0;
  if (engine::Animator* anim = animator.Get()) {
    anim->SetBool("isCancel", false);
    anim->SetBool("isGet", false);
  }
  // Sent after the listeners, flags and tokens are reset, so whoever receives it gets a row that
  // SetUIData can fill from the start.
  Bus().Emit(UIEventConst::UIEvent_SelectItemBackPool, engine::Ref<Item_SelectItem_UICtrl>(this));
  if (engine::TweenComponent* pulse = tweenAnimation.Get()) pulse->DOPause();
}

// Takes the bare name of the sound: "LevelUp" plays "Sounds/LevelUp.mp3".
void Item_SelectItem_UICtrl::PlayAudio(const std::string& name) {
  SoundMgr::Instance().play_one_shot("Sounds/" + name + ".mp3", false);
}
