#pragma once
// The short money-change text under the money counter ("Item_AddGetGold"):
// shown for 0.45 s (scaled), then it deactivates itself and hands itself back
// to the main screen's pool.

#include <string>
#include <vector>

#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Animation;
class Text;
}  // namespace engine

class Item_AddGetGold_UICtrl : public UI_ctrl {
 public:
  static constexpr double kShowSeconds = 0.45;  ///< scaled seconds on screen

  engine::Ref<engine::Text> Text_Value;
  engine::Ref<engine::Animation> animation;  ///< the widget's own clip

  void OnCreated() override;
  std::vector<std::string> RequiredViews() const override { return {"Text_Value"}; }

  void SetUI(const std::string& value);

 private:
  void BackPool();
};
