#pragma once
// The buff pop-up ("UIEff_Buff", on ThreeCanvas, destroyed on close): the main
// screen opens it when a buff button is added. It shows the buff's name and
// icon; its confirm button (ToPos) hides the title and the button, sets the
// animation flag "isHide" and flies the icon group in world space to the new
// button over kFlightSeconds; on arrival the button is shown at full scale and
// the pop-up closes.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Animator;
class Button;
class Image;
class Text;
class Transform;
}  // namespace engine

class UIEff_Buff_UICtrl : public UI_ctrl {
 public:
  static constexpr float kFlightSeconds = 1.0f;  ///< game time of the icon's flight
  static constexpr int kConfirmText = 100419;    ///< language text of the confirm caption

  engine::Ref<engine::Animator> animator;   ///< the panel's own animator
  engine::Ref<engine::Image> Img_Star;      ///< the buff icon
  engine::Ref<engine::Text> Txt_Title;      ///< the buff's name
  engine::Ref<engine::Button> Btn_Goon;     ///< confirm
  engine::Ref<engine::Text> Txt_OK;         ///< its caption
  engine::Ref<engine::Transform> Emp_Star;  ///< the group that flies
  engine::Vector3 pos;                      ///< world position of the target button, taken by InitData
  engine::Ref<engine::Transform> target;    ///< the target button

  // hooks
  /// The base fill of `view`, then InitComponent.
  void OnCreated() override;
  std::vector<std::string> RequiredViews() const override;

  // set-up
  /// Title `name`, the icon "InsertEvent/<icon>", the confirm caption, and the button the icon flies to.
  void InitData(const std::string& name, const std::string& icon, engine::Ref<engine::Transform> button);
  /// Confirm: the icon flies to the button, which then shows at full scale; the pop-up closes.
  void ToPos();

 private:
  /// Takes the widgets and binds Btn_Goon to ToPos.
  void InitComponent();
};
