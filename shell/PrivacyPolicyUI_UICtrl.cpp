/*
 * Runs the consent panel's buttons and its refusal hint. A press of Btn_OK and an acceptance found
 * at start both end in HandOver, which calls the launcher and destroys the panel's object. A
 * refusal only shows the hint, which OnFrame times and hides.
 */
#include "shell/PrivacyPolicyUI_UICtrl.h"

#include "shell/GameLanch.h"

#include <functional>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"

REGISTER_COMPONENT(PrivacyPolicyUI_UICtrl)

namespace {

// An empty reference is skipped, so an unset widget leaves the other buttons working.
void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (engine::Button* live = button.Get()) live->onClick.AddListener(std::move(handler));
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* live = object.Get()) live->SetActive(shown);
}

/// The launcher's start of the SDKs and the version gate.
void InitSDKAndStartGame(bool firstAcceptance) {
  GameLanch::Instance().InitSDKAndStartGame(firstAcceptance ? "true" : "false");
}

}  // namespace

void PrivacyPolicyUI_UICtrl::OnStarted() {
  Listen(Btn_ToOne1, [this] { ShowTarget(1); });
  Listen(Btn_ToOne2, [this] { ShowTarget(1); });
  Listen(Btn_ToTwo, [this] { ShowTarget(2); });
  Listen(Btn_ToThree, [this] { ShowTarget(3); });
  Listen(Btn_No, [this] { Refuse(); });
  Listen(Btn_OK, [this] { Accept(); });
  // The default -1 differs from kAccepted, so a first start keeps the panel open.
  if (PrefsMgr::GetInt(PrefsConst::PPConst_IsCheckPrivacyPolicy, -1) == kAccepted) HandOver(false);
}

void PrivacyPolicyUI_UICtrl::OnFrame() {
  if (!isGo) return;
  currTime -= engine::Time::deltaTime();
  if (currTime > 0) return;
  Show(Img_Text, false);
  isGo = false;
}

void PrivacyPolicyUI_UICtrl::ShowTarget(int page) {
  if (page < 1 || page > 3) return;
  Show(Emp_one, page == 1);
  Show(Emp_two, page == 2);
  Show(Emp_three, page == 3);
}

void PrivacyPolicyUI_UICtrl::Refuse() {
  Show(Img_Text, true);
  // Refusing again while the hint shows restarts the full five seconds.
  currTime = kHintSeconds;
  isGo = true;
}

void PrivacyPolicyUI_UICtrl::Accept() {
  // Stored before the hand-over, so the next start goes straight to HandOver(false).
  PrefsMgr::SetInt(PrefsConst::PPConst_IsCheckPrivacyPolicy, kAccepted);
  HandOver(true);
}

void PrivacyPolicyUI_UICtrl::HandOver(bool firstAcceptance) {
  if (handedOver_) return;  // two presses in the frame before the destroy hand over once
  // Set before the launcher call, so even a nested call returns early.
  handedOver_ = true;
  InitSDKAndStartGame(firstAcceptance);
  engine::Scene::Get().Destroy(gameObject());
}
