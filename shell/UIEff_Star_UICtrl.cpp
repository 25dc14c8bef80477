/*
 * Shows a star, waits, flies it to a point and reports the count to a callback. SetMove stores the
 * target, count and callback and starts the tween; the run ends in Arrive, or early in
 * CloseStarEff when the event comes first, and both finish by removing the view. OnClosed clears
 * the tween and the callback for the next use.
 */
#include "shell/UIEff_Star_UICtrl.h"

#include <memory>
#include <utility>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/UiWidgets.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(UIEff_Star_UICtrl)

void UIEff_Star_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  if (engine::GameObject* star = View("Img_Star")) {
    // Stays empty if the child has a plain Transform; SetMove then sets the picture but starts no
    // flight.
    Img_Star = dynamic_cast<engine::RectTransform*>(&star->transform());
    Img_Star2 = star->GetComponent<engine::Image>();
  }
}

void UIEff_Star_UICtrl::OnInit() {
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_CloseStarEff, this, &UIEff_Star_UICtrl::CloseStarEff);
}

void UIEff_Star_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  StopFlight();
  action = nullptr;
  // A destroyed panel's handler is dropped by the bus itself.
  if (!gameObject().IsDestroying())
    EventMgr::Instance().RemoveListener(UIEventConst::UIEvent_CloseStarEff, this, &UIEff_Star_UICtrl::CloseStarEff);
}

std::vector<std::string> UIEff_Star_UICtrl::RequiredViews() const { return {"Img_Star"}; }

void UIEff_Star_UICtrl::SetMove(engine::Vector3 target, int starCount, std::function<void(int)> onArrival) {
  const std::shared_ptr<const engine::Sprite> sprite =
      starCount > 0 ? UI_manager::Instance().GetSprite("UIEff", "bigstart")
                    : UI_manager::Instance().GetSprite("TeacherAdvanced", "ngxing");
  if (engine::Image* image = Img_Star2.Get()) image->sprite = sprite ? sprite->path : std::string();
  StopFlight();  // a second flight replaces the first
  engine::RectTransform* star = Img_Star.Get();
  // A reused star may still sit where its last flight ended.
  if (star != nullptr) star->SetLocalPosition(engine::Vector3::zero());
  pos = {target.x, target.y};
  count = starCount;
  action = std::move(onArrival);
  if (star == nullptr) return;  // the template check names the missing child
  // Wait and flight take 1.25 + 0.6 = 1.85 s together; killing the handle cancels both.
  flight_ = engine::DOMove(*star, {pos.x, pos.y, 0.0f}, kFlightSeconds).SetDelay(kWaitSeconds).OnComplete([this] {
    Arrive();
  });
}

void UIEff_Star_UICtrl::Arrive() {
  flight_ = {};
  // Closing drops the callback; it runs from a copy.
  const std::function<void(int)> arrived = action;
  // The stars are shown only when a callback was given; without one the panel just closes.
  if (arrived) {
    arrived(count);
    UI_manager::Instance().ShowStar(count);
  }
  UI_manager::Instance().RemoveUIView(this);
}

void UIEff_Star_UICtrl::CloseStarEff(const std::string& /*name*/, const std::any& /*data*/) {
  StopFlight();
  // Emptied before the call, so neither the closing below nor a repeated event during the callback
  // can run it again.
  const std::function<void(int)> forced = std::exchange(action, nullptr);
  if (forced) forced(count);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowFloorProgress);
  UI_manager::Instance().RemoveUIView(this);
}

void UIEff_Star_UICtrl::StopFlight() {
  flight_.Kill();
  flight_ = {};
}
