#pragma once
// The star-rating panel ("EvaluationUI"), opened only from a developer button:
// one to five stars, then a gold reward; five stars also open the store page.
//
// The panel is pooled: OnInit puts every field and group back to the first
// look, so a second opening never shows the last reward or pays it again.
// Only the first star press of an opening counts.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class EvaluationUI_UICtrl : public UI_ctrl {
 public:
  static constexpr int kTitleKey = 100246;
  static constexpr int kTitleRatedKey = 100274;    ///< title after five stars
  static constexpr int kTitleThanksKey = 100248;   ///< title after fewer stars
  static constexpr int kCaptionRatedKey = 100244;  ///< reward caption after five stars
  static constexpr int kCaptionKey = 10085;        ///< reward caption after fewer stars
  static constexpr double kRewardDelay = 0.5;      ///< seconds of game time from the star to the reward
  static constexpr double kRewardSeconds = 900;    ///< seconds of income paid
  static constexpr double kRewardMin = 40000;      ///< least gold paid
  static constexpr int kFullStars = 5;

  // widgets
  engine::Ref<engine::Text> Txt_EventName;        ///< title
  engine::Ref<engine::Text> Txt_GetValue;         ///< reward caption
  std::vector<engine::Ref<engine::Button>> btns;  ///< star buttons, named with their star count
  std::vector<engine::Ref<engine::Image>> stars;  ///< star images, in order
  engine::Ref<engine::Button> Btn_GetReward;
  engine::Ref<engine::GameObject> Emp_AddGold;  ///< the reward group
  engine::Ref<engine::Text> Txt_Gold;           ///< reward amount
  engine::Ref<engine::Button> Img_Close;
  // state of one opening
  bool isEvaluation = false;  ///< five stars given
  double GetGold = 0;         ///< gold offered; 0 while none is offered

  // hooks
  void OnCreated() override;
  /// Back to the first look: no stars, no reward, nothing pending.
  void OnInit() override;
  /// Lets the main HUD go on with its queue of pop-ups (not when destroyed).
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  // actions
  /// A star button: `name` is its object's name, the star count.
  void OnStar(const std::string& name);
  /// Pays the offered gold once and closes.
  void OnGetReward();

 private:
  void ShowReward();
  void SetText(const engine::Ref<engine::Text>& text, int key);

  bool starTaken_ = false;  ///< a star press of this opening counted
};
