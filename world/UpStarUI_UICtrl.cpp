/*
 * Runs one paid star-up from opening to payment. OnInit collects the slots and their price,
 * OnClickUpStar checks the money and requests the video, and UpStar, called by the reward, checks
 * again, pays and hands the slots to MapMgr. The fields videoRequest_ and floor_ tie a reward to
 * the opening that asked for it, and both OnInit and OnClosed reset the request.
 */
#include "world/UpStarUI_UICtrl.h"

#include "data/ConfigMgr.h"
#include "data/GData.h"
#include "engine/GameObject.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "shell/EventMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/NumChange.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapMgr.h"
#include "world/PanelText.h"

REGISTER_COMPONENT(UpStarUI_UICtrl)

using panel_text::WidgetOf;

namespace {
constexpr const char* kReason = "升星消耗";
constexpr int kEventNameKey = 101131;
constexpr int kTenGetKey = 101132;
constexpr int kTooPoorKey = 10008;

GData& Record() { return ConfigMgr::Instance()._gdata; }
}  // namespace

void UpStarUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Txt_EventName = WidgetOf<engine::Text>(View("Txt_EventName"));
  Txt_GoldValue = WidgetOf<engine::Text>(View("Txt_GoldValue"));
  Txt_TenGetValue = WidgetOf<engine::Text>(View("Txt_TenGetValue"));
  Btn_Close = WidgetOf<engine::Button>(View("Btn_Close"));
  Btn_TenGetReward = WidgetOf<engine::Button>(View("Btn_TenGetReward"));
  if (engine::Text* text = Txt_TenGetValue.Get()) text->text = LanguageMgr::Instance().GetString(kTenGetKey);
  add_button_listener("Btn_Close", [this] { Close(); });
  add_button_listener("Btn_TenGetReward", [this] { OnClickUpStar(); });
}

void UpStarUI_UICtrl::OnInit() {
  videoRequest_ = 0;
  floor_ = Record().CurMapLayer;
  if (engine::Text* text = Txt_EventName.Get())
    text->text =
        panel_text::Format(LanguageMgr::Instance().GetString(kEventNameKey), {engine::NumberText::Int(floor_)});
  TargetGold = 0;
  mapCreators = MapMgr::Instance().UpCurrFloorStarGold(TargetGold);
  // Closes only when price and slots are both missing. Slots without a price keep the panel open,
  // and OnClickUpStar then closes it without a video.
  if (TargetGold <= 0 && mapCreators.empty()) {
    Close();
    return;
  }
  if (engine::Text* text = Txt_GoldValue.Get()) text->text = "-" + NumChange::ToLargeNum(TargetGold);
}

void UpStarUI_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  videoRequest_ = 0;  // a video still running raises nothing now
  // An object under destruction skips the queue event, which is meant for a panel that closes
  // while the game goes on.
  if (gameObject().IsDestroying()) return;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_SpecialLeaveQueue);
}

std::vector<std::string> UpStarUI_UICtrl::RequiredViews() const {
  return {"Txt_EventName", "Txt_GoldValue", "Txt_TenGetValue", "Btn_Close", "Btn_TenGetReward"};
}

// The exact price is enough: 500 against 500 passes, 499 does not.
bool UpStarUI_UICtrl::Affordable() const { return Record().GetCurrMoney() >= TargetGold; }

void UpStarUI_UICtrl::OnClickUpStar() {
  if (TargetGold <= 0) {
    Close();
    return;
  }
  if (!Affordable()) {
    TooPoor();
    return;
  }
  AdMgr& ads = AdMgr::Instance();
  videoRequest_ = ads.NextRequestId();  // before: a free video pays inside ShowAd
  // The callback holds a Ref because the panel may be gone when the reward comes; Get then gives
  // null and nothing is paid.
  const engine::Ref<UpStarUI_UICtrl> self(this);
  ads.ShowAd(
      [self] {
        if (UpStarUI_UICtrl* panel = self.Get()) panel->UpStar();
      },
      nullptr, nullptr, "激励视频_一键升星", "RewardedVideo_UpStar");
}

void UpStarUI_UICtrl::UpStar() {
  // only the reward of this opening's video, on the floor it was collected on
  if (videoRequest_ == 0 || AdMgr::Instance().CallbackRequest() != videoRequest_) return;
  // Cleared before paying, so a second callback for the same video stops at the test above and
  // cannot charge twice.
  videoRequest_ = 0;
  if (Record().CurMapLayer != floor_) {
    Close();
    return;
  }
  if (!Affordable()) {  // spent during the video
    TooPoor();
    return;
  }
  Record().ChangeMoney(-TargetGold, kReason);
  MapMgr::Instance().UpCurrFloorStar(std::move(mapCreators));
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  mapCreators.clear();
  Close();
}

void UpStarUI_UICtrl::TooPoor() {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, LanguageMgr::Instance().GetString(kTooPoorKey));
  Close();
}

void UpStarUI_UICtrl::Close() { UI_manager::Instance().RemoveUIView(this); }
