#pragma once
// The floating gold label over the world point of a payout ("Item_AddGold"):
// it follows that point while the camera moves and hands itself back to the
// main screen's pool 1.2 s (scaled) after it was shown.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Animation;
class Camera;
class RectTransform;
class Text;
}  // namespace engine

class Item_AddGold_UICtrl : public UI_ctrl {
 public:
  static constexpr double kShowSeconds = 1.2;  ///< scaled seconds on screen

  engine::Ref<engine::Text> Txt_Gold;        ///< the coloured label
  engine::Ref<engine::Text> Txt_GoldBase;    ///< the same numbers without colour (outline layer)
  engine::Ref<engine::Animation> animation;  ///< of the child "Emp_AddGold"
  engine::Vector3 ScenePos;                  ///< the world point followed; zero: stays where it was placed
  engine::Vector2 OldPos;                    ///< the last local position set
  engine::Vector2 _pos;                      ///< scratch result of the conversion
  engine::Ref<engine::RectTransform> Root;   ///< the root canvas
  engine::Ref<engine::Camera> UICamera;
  engine::Ref<engine::Camera> MainCamera;  ///< the world camera that projects ScenePos

  void OnCreated() override;
  void OnFrame() override;
  std::vector<std::string> RequiredViews() const override { return {"Txt_Gold", "Txt_GoldBase", "Emp_AddGold"}; }

  /// Shows the main and the extra gold (after the goods bonuses) over `pos`.
  void SetUIData(double goldCount, double otherGold, engine::Vector3 pos);
  /// ScenePos in the root canvas's local coordinates.
  engine::Vector2 GetNewPos();

 private:
  void BackPool();
};
