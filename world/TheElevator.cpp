/*
 * Carries the avatar between two heights by parenting it to the moving platform. A contact or Move
 * goes through startRide, which fixes Speed from state and calls close; OnFrame then steps the
 * platform until it meets the stop for that direction, flips state and calls open. During a ride
 * is_move turns contacts away, and is_role makes the avatar leave the trigger before a contact can
 * start another.
 */
#include "world/TheElevator.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "shell/SoundMgr.h"
#include "world/MapMgr.h"
#include "world/Role.h"

REGISTER_COMPONENT(TheElevator)

namespace {

constexpr const char* kPlayerTag = "Player";

engine::BoxCollider* BoxOf(const engine::Ref<engine::GameObject>& child) {
  const engine::GameObject* object = child.Get();
  return object == nullptr ? nullptr : object->GetComponent<engine::BoxCollider>();
}

void SetAgent(Role& avatar, bool on) {
  if (auto* agent = avatar.gameObject().GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(on);
}

}  // namespace

void TheElevator::OnStarted() {
  round1 = BoxOf(child1);
  round2 = BoxOf(child2);
  round3 = BoxOf(child3);
  round4 = BoxOf(child4);
  MapMgr::Instance().SetCurrFloorElevator(this);
}

void TheElevator::OnContactBegin(engine::Collider& other) {
  if (is_move || !other.gameObject().CompareTag(kPlayerTag) || is_role) return;
  is_role = true;
  startRide();
}

void TheElevator::OnContactEnd(engine::Collider& other) {
  if (other.gameObject().CompareTag(kPlayerTag)) is_role = false;
}

void TheElevator::Move() {
  is_role = false;
  startRide();
}

void TheElevator::startRide() {
  is_move = true;
  SoundMgr::Instance().play_one_shot(kSound, false);
  Speed = SpeedNormal * static_cast<float>(state);
  close();
}

void TheElevator::OnFrame() {
  if (is_move) {
    const float y = transform().position().y;
    // Direction and height are tested together because a stop leaves the platform a step past its
    // mark: after an up ride it stands above 7.54, but state is already -1, so the next ride runs
    // on until y is at most 1.28.
    if ((state == 1 && y >= kTop) || (state == -1 && y <= kBottom)) {
      is_move = false;
      state = -state;
      open();
    }
    // the stop's frame still takes its step, as the ride's speed stands
    transform().SetPosition(transform().position() + Speed);
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::U)) UpFloor();
  if (engine::Input::GetKeyDown(engine::KeyCode::O)) DownFloor();
}

// The snap sets state to match the height, so the ride test of the next OnFrame passes at once,
// flips state to -1 and opens the barriers.
void TheElevator::UpFloor() {
  state = 1;
  is_move = true;
  const engine::Vector3 at = transform().position();
  transform().SetPosition({at.x, kTop, at.z});
}

void TheElevator::DownFloor() {
  state = -1;
  is_move = true;
  const engine::Vector3 at = transform().position();
  transform().SetPosition({at.x, kBottom, at.z});
}

void TheElevator::ReleaseRole() {
  if (rides()) open();
}

bool TheElevator::rides() const {
  const Role* avatar = Role::Instance.Get();
  return avatar != nullptr && avatar->transform().parent() == &transform();
}

void TheElevator::close() {
  if (Role* avatar = Role::Instance.Get()) {
    avatar->transform().SetParent(&transform());
    SetAgent(*avatar, false);
  }
  setBarriers(true);
}

void TheElevator::open() {
  // A stop after a snap (the reset button's DownFloor) finds the avatar elsewhere: leave it as it is.
  if (Role* avatar = Role::Instance.Get(); avatar != nullptr && rides()) {
    avatar->transform().SetParent(nullptr);
    SetAgent(*avatar, true);
  }
  setBarriers(false);
}

// A trigger collider lets bodies through, a plain one blocks them. Barriers without a box collider
// are skipped.
void TheElevator::setBarriers(bool solid) {
  for (const engine::Ref<engine::BoxCollider>& round : {round1, round2, round3, round4})
    if (engine::BoxCollider* live = round.Get()) live->isTrigger = !solid;
}
