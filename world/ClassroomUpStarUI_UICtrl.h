#pragma once
// The classroom star reward ("ClassroomUpStarUI"): a classroom's star rose;
// the player takes the gold once, or five times after a rewarded video.
//
// A video's reward pays only while the panel is still open for the opening it
// was asked in and nothing has been paid for it: a reward that comes after
// the panel closed, or was opened again for another classroom, pays nothing.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "online/AdMgr.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class ClassroomUpStarUI_UICtrl : public UI_ctrl {
 public:
  static constexpr int kVideoTimes = 5;
  static constexpr float kEffectSeconds = 2.5f;

  // widgets
  engine::Ref<engine::Text> Txt_EventName;
  engine::Ref<engine::Text> Txt_Value;
  engine::Ref<engine::Text> Txt_Gold;
  engine::Ref<engine::Text> Txt_NorValue;
  engine::Ref<engine::Text> Txt_GetTenValue;
  engine::Ref<engine::Button> Btn_NorGet;
  engine::Ref<engine::Button> Btn_GetRewardTen;
  engine::Ref<engine::Button> Btn_Close;
  engine::Ref<engine::Button> Img_Black;  ///< the dark backdrop

  // the reward of this opening
  double AddGold = 0;
  int times = 1;  ///< multiplier of the claim

  void OnCreated() override;
  void OnInit() override;
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  /// Fills the panel: `value` the star bonus in percent, `gold` the reward.
  void InitData(float value, double gold);

  // claims
  void OnNorGet();      ///< once, at once
  void OnGetTenGold();  ///< five times, after a video

 private:
  void Pay();
  void Feedback();
  void Close();
  bool VideoStillDue() const;

  bool paid_ = false;             ///< this opening's reward was paid
  AdRequestId videoRequest_ = 0;  ///< the video whose reward is still due; 0 for none
  AdRequestId lastVideo_ = 0;     ///< the last video asked, for its closing feedback
};
