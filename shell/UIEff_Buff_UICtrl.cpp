/*
 * Fills the buff pop-up and runs its closing flight. OnCreated fetches the widgets and binds the
 * confirm button, InitData then supplies texts, icon and destination, and a press on the button
 * runs ToPos, whose finished tween removes the view. InitData has to run before the press, since
 * the flight uses the position stored there.
 */
#include "shell/UIEff_Buff_UICtrl.h"

#include <memory>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/Tween.h"
#include "engine/UiWidgets.h"
#include "shell/LanguageMgr.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(UIEff_Buff_UICtrl)

namespace {

template <class T>
engine::Ref<T> WidgetOf(engine::GameObject* object) {
  // A missing child gives an empty handle, which the later Get() checks skip over.
  return object != nullptr ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void UIEff_Buff_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  InitComponent();
}

void UIEff_Buff_UICtrl::InitComponent() {
  animator = GetComponent<engine::Animator>();
  Img_Star = WidgetOf<engine::Image>(View("Img_Star"));
  Txt_Title = WidgetOf<engine::Text>(View("Txt_Title"));
  Btn_Goon = WidgetOf<engine::Button>(View("Btn_Goon"));
  Txt_OK = WidgetOf<engine::Text>(View("Txt_OK"));
  if (engine::GameObject* group = View("Emp_Star")) Emp_Star = &group->transform();
  add_button_listener("Btn_Goon", [this] { ToPos(); });
}

// Keep in step with the names InitComponent looks up.
std::vector<std::string> UIEff_Buff_UICtrl::RequiredViews() const {
  return {"Img_Star", "Txt_Title", "Btn_Goon", "Txt_OK", "Emp_Star"};
}

void UIEff_Buff_UICtrl::InitData(const std::string& name, const std::string& icon,
                                 engine::Ref<engine::Transform> button) {
  if (engine::Text* title = Txt_Title.Get()) title->text = name;
  if (engine::Image* image = Img_Star.Get()) {
    const std::shared_ptr<const engine::Sprite> sprite = UI_manager::Instance().GetSprite("InsertEvent", icon);
    image->sprite = sprite ? sprite->path : std::string();
  }
  if (engine::Text* caption = Txt_OK.Get()) caption->text = LanguageMgr::Instance().GetString(kConfirmText);
  target = button;
  // The position is copied once, so a button that moves afterwards is not followed; an empty
  // handle leaves `pos` as it was.
  if (engine::Transform* shown = button.Get()) pos = shown->position();
}

void UIEff_Buff_UICtrl::ToPos() {
  if (engine::Text* title = Txt_Title.Get()) title->gameObject().SetActive(false);
  if (engine::Button* confirm = Btn_Goon.Get()) confirm->gameObject().SetActive(false);
  if (engine::Animator* anim = animator.Get()) anim->SetBool("isHide", true);
  engine::Transform* group = Emp_Star.Get();
  if (group == nullptr) return;  // the template check names the missing child
  // The tween dies with the group, so the pop-up is alive whenever it completes.
  engine::DOMove(*group, pos, kFlightSeconds).OnComplete([this] {
    // The button may be gone by now; the pop-up closes all the same.
    if (engine::Transform* button = target.Get()) button->SetLocalScale(engine::Vector3::one());
    UI_manager::Instance().RemoveUIView(this);
  });
}
