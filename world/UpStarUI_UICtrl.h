#pragma once
// The floor star-up ("UpStarUI"): every item of the current floor that can
// gain a star goes up one, for the summed gold, after a rewarded video.
//
// The money is tested before the video and again when its reward comes: a
// player who spent it meanwhile gets the toast and no star-up. The reward
// counts only for the opening and floor it was asked for.

#include <deque>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "online/AdMgr.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class MapCreator;

class UpStarUI_UICtrl : public UI_ctrl {
 public:
  using SlotQueue = std::deque<engine::Ref<MapCreator>>;

  // widgets
  engine::Ref<engine::Text> Txt_EventName;
  engine::Ref<engine::Text> Txt_GoldValue;
  engine::Ref<engine::Text> Txt_TenGetValue;
  engine::Ref<engine::Button> Btn_Close;
  engine::Ref<engine::Button> Btn_TenGetReward;

  // the star-up of this opening
  double TargetGold = 0;               ///< summed gold of the star-up
  std::vector<SlotQueue> mapCreators;  ///< per classroom the slots that go up one star

  void OnCreated() override;
  void OnInit() override;  ///< collects the star-up; closes at once when there is none
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  void OnClickUpStar();  ///< tests the money, then asks for the video
  void UpStar();         ///< the video's reward: tests the money again, pays and raises the slots

 private:
  bool Affordable() const;
  void TooPoor();
  void Close();

  AdRequestId videoRequest_ = 0;  ///< the video whose reward is still due; 0 for none
  int floor_ = 0;                 ///< the floor the star-up was collected on
};
