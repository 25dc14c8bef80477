#pragma once
// The boss event panel ("ShowBossUI"): names the floor event, shows the reward for
// beating the boss and offers the two ways to meet it: fight it with the avatar's laser
// (the close button too), or hire a guard, free with the guard's goods bonus, otherwise
// after a rewarded video that multiplies the reward. Either choice shows the boss for a
// moment and closes the panel; a failed or closed video leaves it open.
//
// The video's reward counts only for the ask of this opening, while the panel is still
// open and the floor's boss is the one it was asked for.

#include <string>
#include <vector>

#include "data/gameEvent.h"
#include "engine/Object.h"
#include "online/AdMgr.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ShowBossUI_UICtrl : public UI_ctrl {
 public:
  // widgets
  engine::Ref<engine::Text> Txt_EventName;
  engine::Ref<engine::Text> Txt_Gold;
  engine::Ref<engine::Image> Img_Title;
  engine::Ref<engine::Button> Btn_Fight;
  engine::Ref<engine::Text> Txt_Fight;
  engine::Ref<engine::Text> Txt_Tips;
  engine::Ref<engine::Button> Btn_Security;
  engine::Ref<engine::Button> Btn_Close;
  engine::Ref<engine::Text> Txt_Security;
  engine::Ref<engine::GameObject> Img_SecurityAd;  ///< the video mark on the guard button

  // the event
  bool haveSecurity = false;  ///< the guard's goods bonus is owned: hiring is free
  gameEvent currData;         ///< the event's row
  double CurrGold = 0;        ///< the base reward: income per second x the row's seconds

  void OnCreated() override;
  void OnInit() override;
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  // set-up
  void SetData(const gameEvent& data);  ///< fills the panel for the event's row

  // choices
  void OnFightClose(bool isFight);  ///< announces the choice, shows the boss, closes
  void SelectSecurity();            ///< the guard: at once with the bonus, else after a video

 private:
  void OnVideoReward();

  AdRequestId videoRequest_ = 0;               ///< the video whose reward is still due; 0 for none
  engine::Ref<engine::GameObject> videoBoss_;  ///< the boss the video was asked for
  bool open_ = false;                          ///< handed out and not yet closed
};
