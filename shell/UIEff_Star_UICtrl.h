#pragma once
// The flying star ("UIEff_Star", pooled, on ThreeCanvas): carries a star from
// a building's interaction popup or from teacher advancement to its target.
// SetMove waits kWaitSeconds, then flies the star in world space to the
// target over kFlightSeconds; on arrival the callback runs with the count,
// the popup shows the stars, and the panel closes back to its pool.
//
// "UIEvent_CloseStarEff" (the player left the popup) ends the star at once:
// the callback runs once, "UIEvent_ShowFloorProgress" is raised and the panel
// closes without flying. Closing, by either path or by the panel manager,
// cancels the pending wait and flight and drops the callback, so a star
// reused from the pool never runs an earlier user's callback.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class UIEff_Star_UICtrl : public UI_ctrl {
 public:
  static constexpr float kWaitSeconds = 1.25f;   ///< game time before the star leaves
  static constexpr float kFlightSeconds = 0.6f;  ///< game time of the flight

  engine::Ref<engine::RectTransform> Img_Star;  ///< the star that flies (child "Img_Star")
  engine::Ref<engine::Image> Img_Star2;         ///< its image
  engine::Vector2 pos;                          ///< world position the star flies to (at z 0)
  int count = 0;                                ///< handed to `action`
  std::function<void(int)> action;              ///< on arrival or on a forced close; then dropped

  // hooks
  void OnCreated() override;
  /// Listens for "UIEvent_CloseStarEff" while handed out.
  void OnInit() override;
  /// Stops listening, cancels the flight and drops the callback.
  void OnClosed() override;
  std::vector<std::string> RequiredViews() const override;

  // flight
  /// The big star for a count above 0, else the advancement star; back at the panel's
  /// centre; then the wait and the flight to `target` (x and y; z 0).
  void SetMove(engine::Vector3 target, int starCount, std::function<void(int)> onArrival);
  /// Listener of "UIEvent_CloseStarEff".
  void CloseStarEff(const std::string& name, const std::any& data);

 private:
  void Arrive();
  void StopFlight();

  engine::Tween flight_;  ///< the pending wait and flight; inactive when none
};
