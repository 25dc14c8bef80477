#pragma once
// The consent panel of the start scene: a plain scene component (no singleton,
// not opened by the panel manager). Accepting stores it for good; a start that
// finds it stored skips the panel. Either way the launcher then asks for the
// version gate.

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

class PrivacyPolicyUI_UICtrl : public engine::Component {
 public:
  static constexpr int kAccepted = 100;        ///< stored under "IsCheckPrivacyPolicy" once accepted
  static constexpr float kHintSeconds = 5.0f;  ///< the refusal hint stays this long

  // widgets (set in the scene)
  engine::Ref<engine::Button> Btn_No;  ///< refuse
  engine::Ref<engine::Button> Btn_OK;  ///< accept
  engine::Ref<engine::Button> Btn_ToTwo;
  engine::Ref<engine::Button> Btn_ToThree;
  engine::Ref<engine::Button> Btn_ToOne1;
  engine::Ref<engine::Button> Btn_ToOne2;
  engine::Ref<engine::GameObject> Emp_one;  ///< the policy's pages; one visible at a time
  engine::Ref<engine::GameObject> Emp_two;
  engine::Ref<engine::GameObject> Emp_three;
  engine::Ref<engine::GameObject> Img_Text;  ///< the hint shown after a refusal
  // state
  float currTime = 0;  ///< seconds left for the hint
  bool isGo = false;   ///< the hint's count-down runs

  ENGINE_FIELDS(PrivacyPolicyUI_UICtrl, Btn_No, Btn_OK, Btn_ToTwo, Btn_ToThree, Btn_ToOne1, Btn_ToOne2, Emp_one,
                Emp_two, Emp_three, Img_Text)

  // hooks
  /// Attaches the buttons; a stored acceptance starts the game at once and destroys the panel.
  void OnStarted() override;
  void OnFrame() override;  ///< counts the hint down

  // pages
  /// Shows page 1, 2 or 3 and hides the other two; any other number changes nothing.
  void ShowTarget(int page);

 private:
  void Refuse();
  void Accept();
  /// Hands over to the launcher, which asks for the version gate, and removes the panel.
  void HandOver(bool firstAcceptance);

  bool handedOver_ = false;
};
