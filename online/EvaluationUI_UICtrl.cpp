/*
 * Runs one rating from the star press to the gold. A press lights the stars and schedules
 * ShowReward, which fixes the amount in GetGold and swaps the star groups for the reward group.
 * OnGetReward then pays that amount and, after five stars, opens a store page chosen by language.
 * OnCreated gathers the widgets and wires the buttons; OnInit only resets what they show and the
 * state of the opening.
 */
#include "online/EvaluationUI_UICtrl.h"

#include <algorithm>
#include <charconv>

#include "data/ConfigMgr.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Platform.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "online/BuryingPoiMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(EvaluationUI_UICtrl)

namespace {

constexpr const char* kShowRewardCall = "ShowReward";

// A null object gives an empty reference, so a missing view leaves its field empty and the later
// Get() checks skip it.
template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

/// The star count a button's name gives; 0 for a name that is no number.
int StarCount(const std::string& name) {
  int n = 0;
  // The whole name must be the number: "5" gives 5, while "5a", "Btn_5" and a number too large for
  // int give 0.
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
  return ec == std::errc() && end == name.data() + name.size() ? n : 0;
}

void SetActive(engine::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

}  // namespace

void EvaluationUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Txt_EventName = WidgetOf<engine::Text>(View("Txt_EventName"));
  Txt_GetValue = WidgetOf<engine::Text>(View("Txt_GetValue"));
  Btn_GetReward = WidgetOf<engine::Button>(View("Btn_GetReward"));
  Emp_AddGold = View("Emp_AddGold");
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Img_Close = WidgetOf<engine::Button>(View("Img_Close"));
  if (engine::GameObject* group = View("Emp_StarBtns"))
    for (engine::Button* button : group->GetComponentsInChildren<engine::Button>(true)) btns.emplace_back(button);
  // The order collected here is the order in which OnStar lights the images.
  if (engine::GameObject* group = View("Emp_Star"))
    for (engine::Image* image : group->GetComponentsInChildren<engine::Image>(true)) stars.emplace_back(image);

  // The name is taken when the button is wired, so renaming the object later does not change the
  // star count it reports.
  for (const auto& ref : btns)
    if (engine::Button* button = ref.Get())
      button->onClick.AddListener([this, name = button->gameObject().name()] { OnStar(name); });
  add_button_listener("Btn_GetReward", [this] { OnGetReward(); });
  add_button_listener("Img_Close", [this] { UI_manager::Instance().RemoveUIView(this); });
}

void EvaluationUI_UICtrl::OnInit() {
  // a pooled panel comes back as it was closed, a pending reward included
  CancelInvoke(kShowRewardCall);
  // With GetGold at 0, OnGetReward does nothing until ShowReward has set an amount; clearing
  // starTaken_ lets the next star press count.
  isEvaluation = false;
  GetGold = 0;
  starTaken_ = false;
  SetText(Txt_EventName, kTitleKey);
  for (const auto& ref : stars)
    if (engine::Image* image = ref.Get()) image->gameObject().SetActive(false);
  SetActive(View("Emp_StarBtns"), true);
  SetActive(View("Emp_Star"), true);
  SetActive(Emp_AddGold.Get(), false);
  if (engine::Button* button = Btn_GetReward.Get()) button->gameObject().SetActive(false);
}

void EvaluationUI_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  // Closing within the half second after a star press would otherwise let ShowReward run on a
  // closed panel.
  CancelInvoke(kShowRewardCall);
  // a panel destroyed with its scene has no queue to hand back to
  if (gameObject().IsDestroying()) return;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_SpecialLeaveQueue);
}

std::vector<std::string> EvaluationUI_UICtrl::RequiredViews() const {
  return {"Txt_EventName", "Emp_StarBtns", "Emp_Star",     "Btn_GetReward",
          "Emp_AddGold",   "Txt_Gold",     "Txt_GetValue", "Img_Close"};
}

void EvaluationUI_UICtrl::OnStar(const std::string& name) {
  if (starTaken_) return;  // a second press would schedule a second reward
  starTaken_ = true;
  const int n = StarCount(name);
  if (n > 0) {
    // Limited to the images that exist: with five images, "3" lights indexes 0 to 2, and a name
    // such as "9" lights all five without counting as full stars.
    const int lit = std::min<int>(n, static_cast<int>(stars.size()));
    for (int i = 0; i < lit; ++i)
      if (engine::Image* image = stars[static_cast<std::size_t>(i)].Get()) image->gameObject().SetActive(true);
    if (n == kFullStars) isEvaluation = true;
  }
  // A name that is no number arrives here as 0: it lights nothing, but is still reported and still
  // leads to the reward for fewer stars.
  const std::string count = std::to_string(n);
  BuryingPoiMgr::SetBuryingPoiMgr("玩家评分_" + count + "星", "Player Ratings_" + count);
  Invoke(kShowRewardCall, kRewardDelay, [this] { ShowReward(); });
}

void EvaluationUI_UICtrl::ShowReward() {
  SetText(Txt_EventName, isEvaluation ? kTitleRatedKey : kTitleThanksKey);
  SetText(Txt_GetValue, isEvaluation ? kCaptionRatedKey : kCaptionKey);
  // Income of 100 a second offers 100 * 900 = 90000 gold; 10 a second would give 9000 and is
  // raised to 40000. The amount is fixed here, so income changes before the button press do not
  // alter it.
  GetGold = std::max(ConfigMgr::Instance()._gdata.CurrSecRevenue * kRewardSeconds, kRewardMin);
  if (engine::Text* gold = Txt_Gold.Get()) gold->text = NumChange::ToLargeNum(GetGold);
  SetActive(View("Emp_StarBtns"), false);
  SetActive(View("Emp_Star"), false);
  SetActive(Emp_AddGold.Get(), true);
  if (engine::Button* button = Btn_GetReward.Get()) button->gameObject().SetActive(true);
}

void EvaluationUI_UICtrl::OnGetReward() {
  // The offer is copied and zeroed before anything is paid, so a second press before the panel is
  // gone returns here.
  if (GetGold <= 0) return;  // nothing offered yet, or already paid
  const double gold = GetGold;
  GetGold = 0;
  SoundMgr::Instance().play_one_shot("Sounds/GoldDown.mp3", false);
  EffectMgr::Instance().ShowEffToUI("effects_Gold", engine::Vector3::zero(), 2.5f);
  ConfigMgr::Instance()._gdata.ChangeMoney(gold, "评分奖励");
  if (isEvaluation) {
    const StoreSettings& store = GameSettings::Get().store;
    const bool chinese = LanguageMgr::Instance().CurrLanguage() == ZelLanguage::Chinese;
    engine::UrlOpener::Open(chinese ? store.ratingPageUrlChinese : store.ratingPageUrl);
  }
  UI_manager::Instance().RemoveUIView(this);
}

void EvaluationUI_UICtrl::SetText(const engine::Ref<engine::Text>& text, int key) {
  if (engine::Text* shown = text.Get()) shown->text = LanguageMgr::Instance().GetString(key);
}
