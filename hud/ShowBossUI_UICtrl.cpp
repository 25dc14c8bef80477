/*
 * Runs the boss event panel from the moment it is handed out until it closes. SetData works out
 * the base reward from the event's row and leaves it in RewardMgr. The buttons then lead to
 * OnFightClose, either directly or through SelectSecurity, which may go by way of a rewarded video
 * and OnVideoReward. The request id and the boss noted before the video tie its reward to one
 * opening, so OnInit, SetData and OnClosed each clear them.
 */
#include "hud/ShowBossUI_UICtrl.h"

#include "data/ConfigMgr.h"
#include "data/GoodsAddInfo.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "progress/QuestMgr.h"
#include "progress/RewardMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/PanelText.h"

REGISTER_COMPONENT(ShowBossUI_UICtrl)

using panel_text::WidgetOf;

namespace {
constexpr int kTipsKey = 101135;
constexpr int kFightKey = 100443;
constexpr float kFightCamera = 2;  ///< seconds the camera shows the boss the player fights
constexpr float kGuardCamera = 5;  ///< ... and the boss a guard comes for
const engine::Vector3 kPortraitTabletScale{0.7f, 0.7f, 1};

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* live = text.Get()) live->text = value;
}

// Looked up anew at each call for the current map layer, so the answer can change while a video
// runs; OnVideoReward relies on that.
engine::Ref<engine::GameObject> FloorBoss() {
  return QuestMgr::Instance().GetFloorEventTarget(ConfigMgr::Instance()._gdata.CurMapLayer);
}
}  // namespace

void ShowBossUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Btn_Fight = WidgetOf<engine::Button>(View("Btn_Fight"));
  Txt_Fight = WidgetOf<engine::Text>(View("Txt_Fight"));
  Btn_Security = WidgetOf<engine::Button>(View("Btn_Security"));
  Txt_Security = WidgetOf<engine::Text>(View("Txt_Security"));
  Img_SecurityAd = View("Img_SecurityAd");
  Btn_Close = WidgetOf<engine::Button>(View("Btn_Close"));
  Txt_EventName = WidgetOf<engine::Text>(View("Txt_EventName"));
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Img_Title = WidgetOf<engine::Image>(View("Img_Title"));
  Txt_Tips = WidgetOf<engine::Text>(View("Txt_Tips"));
  add_button_listener("Btn_Close", [this] { OnFightClose(true); });
  add_button_listener("Btn_Fight", [this] { OnFightClose(true); });
  add_button_listener("Btn_Security", [this] { SelectSecurity(); });
  if (const UI_manager* ui = panel_text::Existing<UI_manager>(); ui != nullptr && ui->IsIpadAndNoHor())
    if (engine::GameObject* group = View("Emp_Ver")) group->transform().SetLocalScale(kPortraitTabletScale);
}

void ShowBossUI_UICtrl::OnInit() {
  open_ = true;
  videoRequest_ = 0;  // a pooled panel: an old opening's video pays nothing
  videoBoss_ = {};
}

// Clearing the request makes a reward that arrives after closing fail the first test in
// OnVideoReward. The open_ flag, set in OnInit, keeps a second call from announcing the queue
// event again.
void ShowBossUI_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  videoRequest_ = 0;
  videoBoss_ = {};
  // also runs when the pooled panel is destroyed: the queue moves on once a closing
  if (!open_) return;
  open_ = false;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_SpecialLeaveQueue);
}

std::vector<std::string> ShowBossUI_UICtrl::RequiredViews() const {
  return {"Btn_Fight",     "Txt_Fight", "Btn_Security", "Txt_Security", "Img_SecurityAd", "Btn_Close",
          "Txt_EventName", "Txt_Gold",  "Img_Title",    "Txt_Tips",     "Emp_Ver"};
}

void ShowBossUI_UICtrl::SetData(const gameEvent& data) {
  videoRequest_ = 0;  // a new event: the running video is not for it
  videoBoss_ = {};
  currData = data;
  ConfigMgr& config = ConfigMgr::Instance();
  // Read once per event: it decides both the video mark and the path SelectSecurity takes, so the
  // two agree.
  haveSecurity = config.GetGoodsAddData(GoodsAddInfo::EventSecurity) != nullptr;
  const LanguageMgr& language = LanguageMgr::Instance();
  SetText(Txt_Security, language.GetString(data.btn2Text));
  panel_text::SetActive(Img_SecurityAd.Get(), !haveSecurity);
  SetText(Txt_Tips, language.GetString(kTipsKey));
  SetText(Txt_Fight, language.GetString(kFightKey));
  SetText(Txt_EventName, language.GetString(data.eventName));
  if (engine::Image* title = Img_Title.Get()) {
    const auto sprite = UI_manager::Instance().GetSprite("Special", data.eventImg);
    title->sprite = sprite ? sprite->path : std::string();
  }
  // With an income of 50 per second and a row count of 60, the base reward is 3000.
  CurrGold = config._gdata.CurrSecRevenue * data.eventRewCount;
  RewardMgr::instance().BossGold = CurrGold;
  SetText(Txt_Gold, "+" + NumChange::ToLargeNum(CurrGold));
}

// The event carries the opposite of isFight: true means a guard was chosen. The boss is fetched
// before the event goes out, so listeners cannot change which one the camera shows.
void ShowBossUI_UICtrl::OnFightClose(bool isFight) {
  const engine::Ref<engine::GameObject> boss = FloorBoss();
  EventMgr::Instance().Emit(GameEventConst::GameEvent_AttackBoss, !isFight);
  UI_manager& ui = UI_manager::Instance();
  if (engine::GameObject* live = boss.Get()) ui.CameraMove(&live->transform(), isFight ? kFightCamera : kGuardCamera);
  ui.RemoveUIView(this);
}

void ShowBossUI_UICtrl::SelectSecurity() {
  if (haveSecurity) {
    OnFightClose(false);  // the bonus's permanent guard is on the floor already
    return;
  }
  AdMgr& ads = AdMgr::Instance();
  // Taking the id from ShowAd's return value would be too late on the free path: the reward
  // callback would still find 0 here and pay nothing.
  videoRequest_ = ads.NextRequestId();  // before: a free video pays inside ShowAd
  videoBoss_ = FloorBoss();
  // The callback can outlive the panel, so it holds a Ref and does nothing once the panel is gone.
  const engine::Ref<ShowBossUI_UICtrl> self(this);
  ads.ShowAd(
      [self] {
        if (ShowBossUI_UICtrl* panel = self.Get()) panel->OnVideoReward();
      },
      nullptr, nullptr, "激励视频_聘请保镖", "RewardedVideo_Security");
}

// The test for 0 is needed because CallbackRequest is also 0 outside a callback, and the two would
// then match.
void ShowBossUI_UICtrl::OnVideoReward() {
  // only this opening's video, while the panel is open for the boss it was asked for
  if (videoRequest_ == 0 || AdMgr::Instance().CallbackRequest() != videoRequest_) return;
  if (FloorBoss() != videoBoss_) return;
  // Cleared before paying, so a repeated call for the same request stops at the first test.
  videoRequest_ = 0;
  // Replaces the base figure from SetData: 3000 with a multiplier of 3 becomes 9000. The free
  // guard leaves the base as it is.
  RewardMgr::instance().BossGold = CurrGold * currData.btn2RewX;
  QuestMgr::Instance().Createsecurity(true);
  OnFightClose(false);
}
