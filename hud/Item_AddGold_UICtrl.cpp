#include "hud/Item_AddGold_UICtrl.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Registry.h"
#include "engine/UiWidgets.h"
#include "shell/EventMgr.h"
#include "shell/NumChange.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(Item_AddGold_UICtrl)

namespace {

constexpr const char* kBackPoolCall = "BackPool";

template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void Item_AddGold_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  Txt_Gold = WidgetOf<engine::Text>(View("Txt_Gold"));
  Txt_GoldBase = WidgetOf<engine::Text>(View("Txt_GoldBase"));
  animation = WidgetOf<engine::Animation>(View("Emp_AddGold"));
}

void Item_AddGold_UICtrl::SetUIData(double goldCount, double otherGold, engine::Vector3 pos) {
  const std::string gold = NumChange::ToLargeNum(goldCount);
  std::string coloured = "<color=#FFBA17>+" + gold + "</color>";
  std::string plain = "+" + gold;
  if (otherGold != 0) {
    // any extra at all shows as at least 1
    const std::string extra = NumChange::ToLargeNum(std::max(otherGold, 1.0));
    coloured += " <color=#0EC800>+" + extra + "</color>";
    plain += " +" + extra;
  }
  if (engine::Text* text = Txt_Gold.Get()) text->text = std::move(coloured);
  if (engine::Text* text = Txt_GoldBase.Get()) text->text = std::move(plain);

  ScenePos = pos;
  const engine::Vector2 p = GetNewPos();
  transform().SetLocalPosition({p.x, p.y, 0.0f});
  gameObject().SetActive(true);
  if (engine::Animation* clip = animation.Get()) clip->Play();
  // a delayed call survives the label's deactivation, so it always comes back
  Invoke(kBackPoolCall, kShowSeconds, [this] { BackPool(); });
}

engine::Vector2 Item_AddGold_UICtrl::GetNewPos() {
  engine::Camera* world = MainCamera.Get();
  if (world == nullptr) {
    world = engine::Camera::main();
    MainCamera = world;
  }
  if (world == nullptr) return OldPos;
  const engine::Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(world, ScenePos);
  const engine::RectTransform* root = Root.Get();
  if (root == nullptr) return screen;
  engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screen, UICamera.Get(), _pos);
  return _pos;
}

void Item_AddGold_UICtrl::OnFrame() {
  const engine::Vector2 p = GetNewPos();
  if (ScenePos != engine::Vector3::zero() && p != OldPos) {
    transform().SetLocalPosition({p.x, p.y, 0.0f});
    OldPos = p;
  }
}

void Item_AddGold_UICtrl::BackPool() {
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddGoldBackPool, engine::Ref<Item_AddGold_UICtrl>(this));
  gameObject().SetActive(false);
}
