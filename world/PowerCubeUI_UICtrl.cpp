/*
 * Runs a panel that trades a rewarded video for a cube on one bound slot. SetInit binds the slot,
 * the reward button requests the video, and the video's callback creates the item and closes the
 * panel. The stored request id links these steps: it is nonzero only while a reward is due, and
 * reopening, closing or binding another slot zeroes it. SetInit has to follow OnInit, which clears
 * the binding.
 */
#include "world/PowerCubeUI_UICtrl.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "shell/LanguageMgr.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/PanelText.h"

REGISTER_COMPONENT(PowerCubeUI_UICtrl)

using panel_text::WidgetOf;

namespace {
constexpr int kGoldKey = 100434;
constexpr int kEventNameKey = 100433;
constexpr int kGetValueKey = 100435;
const engine::Vector3 kPortraitTabletScale{0.7f, 0.7f, 1};

void SetText(const engine::Ref<engine::Text>& text, int key) {
  if (engine::Text* live = text.Get()) live->text = LanguageMgr::Instance().GetString(key);
}
}  // namespace

void PowerCubeUI_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Btn_Close = WidgetOf<engine::Button>(View("Btn_Close"));
  Btn_GetReward = WidgetOf<engine::Button>(View("Btn_GetReward"));
  Img_Black = WidgetOf<engine::Button>(View("Img_Black"));
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Txt_GetValue = WidgetOf<engine::Text>(View("Txt_GetValue"));
  Txt_EventName = WidgetOf<engine::Text>(View("Txt_EventName"));
  SetText(Txt_Gold, kGoldKey);
  SetText(Txt_EventName, kEventNameKey);
  SetText(Txt_GetValue, kGetValueKey);
  if (const UI_manager* ui = panel_text::Existing<UI_manager>(); ui != nullptr && ui->IsIpadAndNoHor())
    if (engine::GameObject* group = View("Emp_Ver")) group->transform().SetLocalScale(kPortraitTabletScale);
  add_button_listener("Btn_Close", [this] { Close(); });
  add_button_listener("Img_Black", [this] { Close(); });
  add_button_listener("Btn_GetReward", [this] { BuildCube(); });
}

void PowerCubeUI_UICtrl::OnInit() {
  // a pooled panel comes back bound to its last slot
  mapCreator = {};
  videoRequest_ = 0;
}

void PowerCubeUI_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  // With the id at zero, a reward that arrives after closing builds nothing.
  videoRequest_ = 0;
}

std::vector<std::string> PowerCubeUI_UICtrl::RequiredViews() const {
  return {"Btn_Close", "Btn_GetReward", "Img_Black", "Txt_Gold", "Txt_GetValue", "Txt_EventName", "Emp_Ver"};
}

void PowerCubeUI_UICtrl::SetInit(engine::Ref<MapCreator> slot) {
  if (slot != mapCreator) videoRequest_ = 0;  // another subject: the running video is not for it
  mapCreator = slot;
  if (MapCreator* live = slot.Get()) live->GetBuildTemplate();
}

void PowerCubeUI_UICtrl::BuildCube() {
  MapCreator* live = mapCreator.Get();
  if (live == nullptr) return;
  const std::string id = live->GetId();
  AdMgr& ads = AdMgr::Instance();
  videoRequest_ = ads.NextRequestId();  // before: a free video pays inside ShowAd
  // The callback may run after the panel or slot is gone, so it holds Refs and looks the panel up
  // again instead of capturing this.
  const engine::Ref<PowerCubeUI_UICtrl> self(this);
  const engine::Ref<MapCreator> slot = mapCreator;
  ads.ShowAd(
      [self, slot] {
        if (PowerCubeUI_UICtrl* panel = self.Get()) panel->Build(slot);
      },
      nullptr, nullptr, "激励视频_召唤能量立方_" + id, "RewardedVideo_BuildCube_" + id);
}

// With videoRequest_ at 7, a callback reporting request 6 returns early. So does one for 7 once
// SetInit has bound another slot, because that zeroed the id.
void PowerCubeUI_UICtrl::Build(engine::Ref<MapCreator> slot) {
  // only this opening's video, for the slot the panel is still bound to
  if (videoRequest_ == 0 || AdMgr::Instance().CallbackRequest() != videoRequest_ || slot != mapCreator) return;
  // Cleared before the item is created, so a repeated callback for the same video fails the check
  // above and cannot build twice.
  videoRequest_ = 0;
  if (MapCreator* live = slot.Get()) live->CreateItem();
  Close();
}

void PowerCubeUI_UICtrl::Close() { UI_manager::Instance().RemoveUIView(this); }
