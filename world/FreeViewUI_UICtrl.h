#pragma once
// The free view ("FreeViewUI"), used while the player stands in for a
// classroom's teacher: the camera is parented to the floor's free-view box
// (whose faces lie at local +-0.5) and a drag pad pans it inside the box; the
// leave button ends the mode. The camera keeps its world position whenever it
// is parented to the box or taken out of it.

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "shell/UI_ctrl.h"

namespace engine {
class Button;
class Camera;
class GameObject;
class Text;
struct PointerEventData;
}  // namespace engine
class Lister;
class RoleCamera;

class FreeViewUI_UICtrl : public UI_ctrl {
 public:
  static constexpr float kDragAngle = 135;  ///< degrees the drag is turned in the screen plane
  static constexpr float kPanSpeed = 3;     ///< world units per screen unit and second

  engine::Ref<engine::GameObject> rockerRoot;  ///< the drag pad "Emp_RockerCtrl"
  engine::Ref<Lister> RockerLister;
  engine::Ref<engine::Button> Btn_LeaveClass;
  engine::Ref<engine::Text> Txt_Leave;
  engine::Ref<engine::Text> Txt_Tips;
  bool isTeacher = false;  ///< opened for teaching
  engine::Ref<RoleCamera> roleCamera;
  engine::Ref<engine::Camera> UICamera;
  engine::Vector2 m_RockerDir;     ///< camera direction of the current drag step
  engine::Vector2 OnClickDownPos;  ///< screen position of the previous drag event

  void OnCreated() override;
  std::vector<std::string> RequiredViews() const override;

  void Init(bool teacher);  ///< enters the free view; the opener calls it right after showing the panel
  void Leave();

  // the drag pad
  void OnTouchDown(const engine::PointerEventData& eventData);
  void OnDrag(const engine::PointerEventData& eventData);
  /// `dir` with the components that would push the camera further out of its box cleared.
  static engine::Vector2 CheckMove(engine::Vector2 dir, engine::Vector3 local);
  /// A screen drag turned by kDragAngle: the camera's x-z direction.
  static engine::Vector2 Turn(engine::Vector2 drag);
};
