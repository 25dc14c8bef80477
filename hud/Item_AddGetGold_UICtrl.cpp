/*
 * Shows one short text and gives the widget back: OnCreated finds the parts SetUI fills, and SetUI
 * arms a delayed BackPool, which emits an event carrying a reference to this widget.
 */
#include "hud/Item_AddGetGold_UICtrl.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/UiWidgets.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"

REGISTER_COMPONENT(Item_AddGetGold_UICtrl)

namespace {
constexpr const char* kBackPoolCall = "BackPool";
}  // namespace

void Item_AddGetGold_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  if (engine::GameObject* child = View("Text_Value")) Text_Value = child->GetComponent<engine::Text>();
  animation = gameObject().GetComponent<engine::Animation>();
}

void Item_AddGetGold_UICtrl::SetUI(const std::string& value) {
  gameObject().SetActive(true);
  if (engine::Text* text = Text_Value.Get()) text->text = value;
  if (engine::Animation* clip = animation.Get()) clip->Play();
  // a delayed call survives the deactivation it makes
  Invoke(kBackPoolCall, kShowSeconds, [this] { BackPool(); });
}

void Item_AddGetGold_UICtrl::BackPool() {
  // Switched off before the event, so a listener that shows the widget again during Emit does not
  // have it hidden afterwards.
  gameObject().SetActive(false);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_AddGetGoldBackPool, engine::Ref<Item_AddGetGold_UICtrl>(this));
}
