#pragma once
// Stand-in until the main HUD is built: records its calls.
// A panel: its controller derives from the panel base UI_ctrl.

#include <any>
#include <string>

#include "shell/UI_ctrl.h"

class MainUI_UICtrl : public UI_ctrl {
 public:
  // set-up
  void InitEventLister();  ///< registers the listeners

  // bus handlers
  void OnCloseOrOpenAudio(const std::string& key, const std::any& udata);  ///< "UIEvent_CloseOrOpenAudio" (bool)
  void OnHideArrow(const std::string& key, const std::any& udata);         ///< "UIEvent_HideArrow"
  void OnHideSelectItem(const std::string& key, const std::any& udata);    ///< "UIEvent_HideSelectItem"
  void OnLeaveCurrFloor(const std::string& key, const std::any& udata);    ///< "UIEvent_LeaveCurrFloor"
  void OnSetStarPos(const std::string& key, const std::any& udata);        ///< "UIEvent_SetStarPos"
  void OnShowAddGold(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowAddGold" (Pooled<GoldData>)
  void OnShowArrow(const std::string& key, const std::any& udata);         ///< "UIEvent_ShowArrow"
  void OnShowSelectItem(const std::string& key, const std::any& udata);    ///< "UIEvent_ShowSelectItem"
  void OnShowStarEff(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowStarEff" (int)
  void OnShowTips(const std::string& key, const std::any& udata);          ///< "UIEvent_ShowTips" (text)
  void OnSpecialLeaveQueue(const std::string& key, const std::any& udata);    ///< "UIEvent_SpecialLeaveQueue"
  void OnStopToFire(const std::string& key, const std::any& udata);           ///< "UIEvent_StopToFire" (callback)
  void ShowClassroomUpStarUI(const std::string& key, const std::any& udata);  ///< "UIEvent_ShowClassroomUpStarUI"
  void ShowEvaluationUI(const std::string& key, const std::any& udata);       ///< "UIEvent_ShowEvaluationUI"
  void ShowPowerCubeUI(const std::string& key, const std::any& udata);        ///< "UIEvent_ShowPowerCubeUI"
};
