#pragma once
// Stand-in until the app shell is built: records its calls.
// A scene singleton on the loading screen's own object; the panel manager does not open it.

#include <string>

#include "engine/Object.h"
#include "engine/UiWidgets.h"
#include "shell/SceneSingleton.h"

class LoadingUI_UICtrl : public SceneSingleton<LoadingUI_UICtrl> {
 public:
  // loading
  void Go();                 ///< the slow fill starts
  void SetOver(bool value);  ///< true: the floor is ready, the bar finishes and the screen closes

  // opening film
  void StartOpenAnim();  ///< the start button of a first run
  void Anim();           ///< the film's skip button

  engine::Ref<engine::Button> Btn_Begin;
  engine::Ref<engine::Button> Btn_Anim;
  engine::Ref<engine::Text> Txt_Progress;
};
