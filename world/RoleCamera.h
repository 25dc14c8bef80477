#pragma once
// The world camera: follows the avatar at a fixed offset; scripted moves show a
// target and come back; a teacher close-up narrows the view; free view leaves
// the camera to its panel. All of it runs in the late frame, after everything moved.
//
// Modes by their flags: following (no isFreeView, no isOther, state 0);
// close-up (state 1); scripted (isOther: gliding while isMove, resting on the
// target otherwise); free view (isFreeView). A scripted move's callback runs
// once, when the move ends; callers hand callbacks that check their own handles.

#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

class Role;

class RoleCamera : public SceneSingleton<RoleCamera> {
 public:
  static constexpr float kMaxView = 35;            ///< pinch zoom's widest field of view
  static constexpr float kMinView = 6;             ///< and narrowest
  static constexpr float kGlideRate = 10;          ///< a scripted move closes this share of the gap per second
  static constexpr float kArriveDistance = 1;      ///< a scripted move within this has arrived
  static constexpr float kTeacherViewRate = 30;    ///< degrees per second toward the close-up's view
  static constexpr float kTeacherViewDone = 0.1f;  ///< degrees from it that count as there

  // following
  engine::Ref<engine::Transform> role;        ///< the avatar
  engine::Vector3 dis{45.8f, -69.2f, 46.2f};  ///< the camera stands at its target − dis
  engine::Ref<engine::Transform> Tran;        ///< the camera's own transform
  int state = 0;                              ///< 0 follow, 1 teacher close-up
  engine::Ref<engine::Camera> camer;
  float baseValue = 15;     ///< the normal field of view: 12 landscape, 20 portrait once the avatar is set
  bool isFreeView = false;  ///< the free-view panel moves the camera; nothing here does

  // teacher close-up
  engine::Vector3 OldPositon;
  engine::Quaternion OldRotation;
  float teacherView = 0;     ///< the close-up's field of view
  bool isToTeacher = false;  ///< the field of view is moving to teacherView

  // scripted moves
  engine::Ref<engine::Transform> FirstStu;  ///< the student placed last on floor 1: the recruiting sequence's target
  bool isOther = false;                     ///< a scripted target drives the camera
  engine::Tween tween;                      ///< the last position tween
  std::function<void()> OnCompleteAction;   ///< called when a scripted move ends
  bool isMove = false;                      ///< gliding to MoveTarget
  engine::Ref<engine::Transform> MoveTarget;
  bool isAutoBack = false;  ///< the move ends as soon as it arrives
  float stayTime = 0;       ///< seconds at the target so far
  float stayTimeTotal = 2;  ///< seconds to stay there before the move ends

  // the avatar and the view
  void setRole(Role* avatar);
  void SetCameraView(float value);  ///< pinch zoom: narrows by `value`, within kMinView..kMaxView
  float GetBaseView() const { return baseValue; }
  float GetView() const;
  /// false switches the world view off (field of view 0) until true restores baseValue.
  void ChangeView(bool isShow);

  // teacher close-up
  void StartTeacher(engine::Ref<engine::Transform> teacher);
  void EndTeacher();

  // scripted moves
  /// Tweens to `position` − dis over `time` seconds, then calls `callback`; stays there after.
  void ChangeCameraPos(engine::Vector3 position, std::function<void()> callback, float time);
  /// Glides to `target`; rests `time` seconds unless `isAutoBack`
  void ChangeCameraPos(engine::Ref<engine::Transform> target, std::function<void()> callback, bool isAutoBack,
                       float time);
  void BackCameraPos(std::function<void()> callback, float time);  ///< back to the avatar; `time` has no effect
  void CloseVideoMode();                                           ///< plain following again
  void CtrlCamera(float x, float z);                               ///< the free-view panel's pan

  // hooks
  void OnCreated() override;
  void OnLateFrame() override;

 private:
  void MoveToPos();
  void MoveToOver();
  void ReturnToRole();
  engine::Transform& Own();
};
