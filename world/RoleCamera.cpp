#include "world/RoleCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "shell/UI_manager.h"
#include "world/Role.h"

REGISTER_COMPONENT(RoleCamera)

namespace {

constexpr float kLandscapeView = 12;
constexpr float kPortraitView = 20;
constexpr float kLandscapeTeacherView = 20;
constexpr float kPortraitTeacherView = 35;
constexpr float kBackStay = 2;  ///< the return to the avatar ends on arrival; this is its nominal stay

}  // namespace

void RoleCamera::OnCreated() {
  SceneSingleton<RoleCamera>::OnCreated();
  camer = gameObject().GetComponent<engine::Camera>();
  dis = {45.8f, -69.2f, 46.2f};
}

engine::Transform& RoleCamera::Own() {
  if (Tran.Get() == nullptr) Tran = &transform();
  return *Tran.Get();
}

// ---------------------------------------------------------------- the avatar and the view

void RoleCamera::setRole(Role* avatar) {
  if (avatar != nullptr) role = &avatar->transform();
  Tran = &transform();
  baseValue = UI_manager::Instance().isHorizontal ? kLandscapeView : kPortraitView;
  if (auto* lens = camer.Get()) lens->fieldOfView = baseValue;
}

void RoleCamera::SetCameraView(float value) {
  engine::Camera* lens = camer.Get();
  if (lens == nullptr) return;
  float view = lens->fieldOfView - value;
  if (view >= kMaxView) view = kMaxView;
  if (view <= kMinView) view = kMinView;
  lens->fieldOfView = view;
}

float RoleCamera::GetView() const {
  const engine::Camera* lens = camer.Get();
  return lens != nullptr ? lens->fieldOfView : 0;
}

void RoleCamera::ChangeView(bool isShow) {
  // A field of view of 0 draws nothing of the world while a full-screen mode is open.
  if (auto* lens = camer.Get()) lens->fieldOfView = isShow ? baseValue : 0;
}

// ---------------------------------------------------------------- teacher close-up

void RoleCamera::StartTeacher(engine::Ref<engine::Transform> teacher) {
  engine::Transform& own = Own();
  OldPositon = own.position();
  OldRotation = own.rotation();
  if (const engine::Transform* figure = teacher.Get()) own.LookAt(figure->position());
  isToTeacher = true;
  state = 1;
  teacherView = UI_manager::Instance().isHorizontal ? kLandscapeTeacherView : kPortraitTeacherView;
}

void RoleCamera::EndTeacher() {
  engine::Transform& own = Own();
  own.SetPosition(OldPositon);
  own.SetRotation(OldRotation);
  state = 0;
  // A turn ended while the view still narrows must not go on narrowing after the close-up.
  isToTeacher = false;
  if (auto* lens = camer.Get()) lens->fieldOfView = baseValue;
}

// ---------------------------------------------------------------- scripted moves

void RoleCamera::ChangeCameraPos(engine::Vector3 position, std::function<void()> callback, float time) {
  isOther = true;
  // the tween alone moves the camera: an old glide or resting target would pull it back
  MoveTarget = {};
  isMove = false;
  tween.Kill();
  tween = engine::DOMove(Own(), position - dis, time).OnComplete(std::move(callback));
}

void RoleCamera::ChangeCameraPos(engine::Ref<engine::Transform> target, std::function<void()> callback, bool isAutoBack,
                                 float time) {
  tween.Kill();
  isMove = true;
  isOther = true;
  this->isAutoBack = isAutoBack;
  MoveTarget = target;
  OnCompleteAction = std::move(callback);
  stayTimeTotal = time;
  stayTime = 0;
}

void RoleCamera::BackCameraPos(std::function<void()> callback, float /*time*/) {
  tween.Kill();
  isOther = true;
  isMove = true;
  isAutoBack = true;
  OnCompleteAction = std::move(callback);
  stayTimeTotal = kBackStay;
  stayTime = 0;
  MoveTarget = role;
}

void RoleCamera::ReturnToRole() {
  OnCompleteAction = [this] { CloseVideoMode(); };
  isOther = true;
  isMove = true;
  isAutoBack = true;
  stayTimeTotal = kBackStay;
  stayTime = 0;
  MoveTarget = role;
}

void RoleCamera::CloseVideoMode() {
  MoveTarget = {};
  isOther = false;
  OnCompleteAction = nullptr;
}

void RoleCamera::CtrlCamera(float x, float z) {
  engine::Transform& own = Own();
  own.SetPosition(own.position() + engine::Vector3(x, 0, z));
}

void RoleCamera::OnLateFrame() {
  if (!isFreeView) {
    engine::Transform& own = Own();
    if (!isOther) {
      if (const engine::Transform* avatar = role.Get(); avatar != nullptr && state == 0)
        own.SetPosition(avatar->position() - dis);
    } else {
      if (const engine::Transform* target = MoveTarget.Get(); target != nullptr && !isMove)
        own.SetPosition(target->position() - dis);
      MoveToPos();
    }
  }
  if (isToTeacher) {
    if (engine::Camera* lens = camer.Get()) {
      const float gap = std::fabs(lens->fieldOfView - teacherView);
      if (gap <= kTeacherViewDone) {
        isToTeacher = false;
      } else {
        // Mathf::Lerp clamps the factor: a long frame lands on teacherView, never past it
        lens->fieldOfView =
            engine::Mathf::Lerp(lens->fieldOfView, teacherView, engine::Time::deltaTime() * kTeacherViewRate / gap);
      }
    }
  }
}

void RoleCamera::MoveToPos() {
  if (!isOther || !isMove) return;
  const engine::Transform* target = MoveTarget.Get();
  if (target == nullptr) {
    // the target went away under the move: end it as if arrived, so its callback (or the return) still comes
    MoveToOver();
    return;
  }
  engine::Transform& own = Own();
  const engine::Vector3 goal = target->position() - dis;
  const float distance = engine::Vector3::Distance(own.position(), goal);
  const float dt = engine::Time::deltaTime();
  // capped at the whole way: a long frame lands on the goal instead of overshooting it
  own.SetPosition(engine::Vector3::LerpUnclamped(own.position(), goal, std::min(dt * kGlideRate, 1.0f)));
  if (distance > kArriveDistance) return;
  if (isAutoBack) {
    MoveToOver();
    return;
  }
  stayTime += dt;
  if (stayTime >= stayTimeTotal) {
    stayTime = 0;
    MoveToOver();
  }
}

void RoleCamera::MoveToOver() {
  isMove = false;
  isAutoBack = false;
  if (OnCompleteAction) {
    // a copy: the callback may start the next move, which replaces OnCompleteAction
    const std::function<void()> action = OnCompleteAction;
    action();
  } else {
    ReturnToRole();
  }
}
