/*
 * Wires the rating prompt's three buttons to two outcomes. Like ends further prompting, reports
 * the choice and opens the store page, while the other two only report a refusal. Both outcomes
 * close the panel through UI_manager, and closing emits the event that lets the queue of pop-ups
 * continue.
 */
#include "online/EvaluationUIGP_UICtrl.h"

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Registry.h"
#include "engine/Ui.h"
#include "online/AnalyticsSDKInit.h"
#include "online/BuryingPoiMgr.h"
#include "online/EvalutionGPMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/LanguageMgr.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(EvaluationUIGP_UICtrl)

void EvaluationUIGP_UICtrl::OnCreated() {
  UI_ctrl::OnCreated();
  // A missing title is skipped, so the buttons below are still wired.
  if (engine::GameObject* title = View("Txt_EventName"))
    if (auto* text = title->GetComponent<engine::Text>()) text->text = LanguageMgr::Instance().GetString(kTitleKey);
  add_button_listener("Btn_like", [this] { OnLike(); });
  add_button_listener("Btn_nexttime", [this] { OnLater(); });
  add_button_listener("Btn_Close", [this] { OnLater(); });
}

void EvaluationUIGP_UICtrl::OnClosed() {
  UI_ctrl::OnClosed();
  // a panel destroyed with its scene has no queue to hand back to
  if (gameObject().IsDestroying()) return;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_SpecialLeaveQueue);
}

std::vector<std::string> EvaluationUIGP_UICtrl::RequiredViews() const {
  return {"Btn_like", "Btn_nexttime", "Btn_Close", "Txt_EventName"};
}

// FinishEvalution also stops the manager's timer; the fallback can only write the preference,
// which is the same one ShowEvalutionGP checks before each prompt. Either way the flag is stored
// before the store page opens.
void EvaluationUIGP_UICtrl::OnLike() {
  AnalyticsSDKInit::TrackEvalution(true);
  // the prompting ends even on a run whose start scene lacks the manager
  if (EvalutionGPMgr* mgr = EvalutionGPMgr::Instance.Get())
    mgr->FinishEvalution();
  else
    PrefsMgr::SetInt(PrefsConst::PPConst_EvalutionFinish, 1);
  BuryingPoiMgr::SetBuryingPoiMgr("玩家评分_5星", "Player Ratings_5");
  engine::UrlOpener::Open(GameSettings::Get().store.ratingPageUrl);  // a refused address leaves the game as it was
  UI_manager::Instance().RemoveUIView(this);
}

void EvaluationUIGP_UICtrl::OnLater() {
  AnalyticsSDKInit::TrackEvalution(false);
  UI_manager::Instance().RemoveUIView(this);
}
