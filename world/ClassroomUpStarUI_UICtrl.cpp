/*
 * Pays a classroom's star gold through one of two claims, plain or after a video, at most once per
 * InitData. Both claims end in Pay, which marks the reward as paid and adds the gold. Video
 * callbacks arrive later, perhaps when the panel is closed or reused, so they compare the running
 * callback's request with the one stored here. InitData must follow OnInit, which sets the gold to
 * 0.
 */
#include "world/ClassroomUpStarUI_UICtrl.h"

#include "data/ConfigMgr.h"
#include "data/GData.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/PanelText.h"

REGISTER_COMPONENT(ClassroomUpStarUI_UICtrl)

using panel_text::WidgetOf;

namespace {
constexpr const char* kReason = "教室星级奖励";
constexpr int kEventNameKey = 100891;
constexpr int kNorValueKey = 10085;
constexpr int kTenValueKey = 100256;
constexpr int kValueKey = 100914;
const engine::Vector3 kPortraitTabletScale{0.7f, 0.7f, 1};

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* live = text.Get()) live->text = value;
}
}  // namespace

void ClassroomUpStarUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Txt_EventName = WidgetOf<engine::Text>(View("Txt_EventName"));
  Txt_Value = WidgetOf<engine::Text>(View("Txt_Value"));
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Txt_NorValue = WidgetOf<engine::Text>(View("Txt_NorValue"));
  Txt_GetTenValue = WidgetOf<engine::Text>(View("Txt_GetTenValue"));
  Btn_NorGet = WidgetOf<engine::Button>(View("Btn_NorGet"));
  Btn_GetRewardTen = WidgetOf<engine::Button>(View("Btn_GetRewardTen"));
  Btn_Close = WidgetOf<engine::Button>(View("Btn_Close"));
  Img_Black = WidgetOf<engine::Button>(View("Img_Black"));
  LanguageMgr& language = LanguageMgr::Instance();
  SetText(Txt_GetTenValue, language.GetString(kTenValueKey));
  SetText(Txt_NorValue, language.GetString(kNorValueKey));
  SetText(Txt_EventName, language.GetString(kEventNameKey));
  // On a tablet held upright the group shrinks to 70 percent in width and height.
  if (const UI_manager* ui = panel_text::Existing<UI_manager>(); ui != nullptr && ui->IsIpadAndNoHor())
    if (engine::GameObject* group = View("Emp_Ver")) group->transform().SetLocalScale(kPortraitTabletScale);
  add_button_listener("Btn_Close", [this] { Close(); });
  add_button_listener("Img_Black", [this] { Close(); });
  add_button_listener("Btn_NorGet", [this] { OnNorGet(); });
  add_button_listener("Btn_GetRewardTen", [this] { OnGetTenGold(); });
}

void ClassroomUpStarUI_UICtrl::OnInit() {
  // a pooled panel comes back with the last opening's state
  AddGold = 0;
  times = 1;
  paid_ = false;
  videoRequest_ = 0;
}

void ClassroomUpStarUI_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  videoRequest_ = 0;  // a video still running pays nothing now
  // The queue event goes out on an ordinary close, not while the object is being destroyed.
  if (gameObject().IsDestroying()) return;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_SpecialLeaveQueue);
}

std::vector<std::string> ClassroomUpStarUI_UICtrl::RequiredViews() const {
  return {"Txt_EventName", "Txt_Value",        "Txt_Gold",  "Txt_NorValue", "Txt_GetTenValue",
          "Btn_NorGet",    "Btn_GetRewardTen", "Btn_Close", "Img_Black",    "Emp_Ver"};
}

void ClassroomUpStarUI_UICtrl::InitData(float value, double gold) {
  AddGold = gold;
  // Opens a fresh claim; a video asked for earlier no longer matches and cannot pay this new
  // amount.
  paid_ = false;
  videoRequest_ = 0;
  if (engine::Text* text = Txt_Value.Get()) {
    // off and on again, so its show animation plays anew
    text->gameObject().SetActive(false);
    text->gameObject().SetActive(true);
    text->text = panel_text::Format(LanguageMgr::Instance().GetString(kValueKey), {engine::NumberText::Float(value)});
  }
  SetText(Txt_Gold, "+" + NumChange::ToLargeNum(gold));
}

void ClassroomUpStarUI_UICtrl::OnNorGet() {
  // A second press after a claim does nothing.
  if (paid_) return;
  times = 1;
  Pay();
  Close();
  Feedback();
}

void ClassroomUpStarUI_UICtrl::OnGetTenGold() {
  if (paid_) return;
  times = kVideoTimes;
  // The callbacks hold this reference and not a bare pointer, because the panel may be gone when
  // they run; Get then gives null and they do nothing.
  const engine::Ref<ClassroomUpStarUI_UICtrl> self(this);
  AdMgr& ads = AdMgr::Instance();
  // Asking again before a video ends replaces the stored request, so the earlier video's reward is
  // no longer due.
  videoRequest_ = ads.NextRequestId();  // before: a free video pays inside ShowAd
  lastVideo_ = videoRequest_;
  ads.ShowAd(
      [self] {
        ClassroomUpStarUI_UICtrl* panel = self.Get();
        if (panel == nullptr || !panel->VideoStillDue()) return;
        panel->times = kVideoTimes;
        panel->Pay();
        panel->Close();
      },
      [self] {
        // Closes without paying when this video is still due; after a paid reward the request is
        // 0, so this does nothing.
        if (ClassroomUpStarUI_UICtrl* panel = self.Get(); panel != nullptr && panel->VideoStillDue()) panel->Close();
      },
      [self] {
        // the panel has closed by now; the request tells whether this video was its last one
        if (ClassroomUpStarUI_UICtrl* panel = self.Get();
            panel != nullptr && AdMgr::Instance().CallbackRequest() == panel->lastVideo_)
          panel->Feedback();
      },
      "激励视频_5倍领取教室星级金币", "RewardedVideo_5TimesClassroomStarGold");
}

bool ClassroomUpStarUI_UICtrl::VideoStillDue() const {
  // Three ways to lose the reward: the panel closed (request 0), another video was asked for since
  // (ids differ), or the gold was already taken.
  return videoRequest_ != 0 && AdMgr::Instance().CallbackRequest() == videoRequest_ && !paid_;
}

void ClassroomUpStarUI_UICtrl::Pay() {
  // Both marks are set before the money changes, so a claim made during ChangeMoney finds the
  // reward taken. A reward of 200 pays 200 plainly and 1000 after a video.
  paid_ = true;
  videoRequest_ = 0;
  ConfigMgr::Instance()._gdata.ChangeMoney(AddGold * times, kReason);
}

void ClassroomUpStarUI_UICtrl::Feedback() {
  SoundMgr::Instance().play_one_shot("Sounds/GoldDown.mp3", false);
  EffectMgr::Instance().ShowEffToUI("effects_3", engine::Vector3::zero(), kEffectSeconds);
}

void ClassroomUpStarUI_UICtrl::Close() { UI_manager::Instance().RemoveUIView(this); }
