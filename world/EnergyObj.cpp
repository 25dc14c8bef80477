/*
 * Moves one energy orb through its hop, its wait on the ground and its flight to the avatar. Show
 * resets the state and activates the object; OnFrame then hops it and checks the avatar's distance
 * until flight begins, after which only fly moves it. Arrival hides the orb and reports its floor
 * and index to LevelMgr.
 */
#include "world/EnergyObj.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "progress/LevelMgr.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/UIEventConst.h"
#include "world/Role.h"

REGISTER_COMPONENT(EnergyObj)

namespace {

constexpr float kRise = 0.2f;  ///< the hop starts this far above the spawn point
constexpr float kUpSpeed = 10;
constexpr float kEffectSeconds = 0.6f;
constexpr const char* kCollectEffect = "effects_9";
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace

void EnergyObj::OnCreated() {
  mTor = gameObject().GetComponent<engine::Animator>();
  // Starting from the animator's real state lets OnFrame call SetEnabled only on a change.
  if (engine::Animator* anim = mTor.Get()) animOn_ = anim->enabled();
}

void EnergyObj::Show(engine::Vector3 position, int floor_, int index) {
  isShowTip = false;
  floor = floor_;
  PowerIndex = index;
  mIsShowing = true;
  gameObject().SetActive(true);
  transform().SetPosition(position);
  mGoundY = position.y;
  // The 0.2 lift puts the orb above mGoundY; starting level with it, hop() would treat it as
  // already landed.
  mMovingVec = position + engine::Vector3{0, kRise, 0};
  upSpeed = kUpSpeed;
  const float angle = engine::Random::Range(0.0f, 360.0f) * kDegToRad;
  // Cosine and sine of one angle give a random direction at a constant horizontal speed of
  // mHorizonSpeed.
  mMoveX = std::cos(angle) * mHorizonSpeed;
  mMoveZ = std::sin(angle) * mHorizonSpeed;
  mIsFlying = false;
}

void EnergyObj::OnFrame() {
  if (!mIsShowing) return;
  const float dt = engine::Time::deltaTime();
  const Role* avatar = Role::Instance.Get();
  // Once begun, the flight does not check the energy bar again. Without an avatar the orb stays
  // where it is.
  if (mIsFlying) {
    if (avatar != nullptr) fly(avatar->transform().position(), dt);
    return;
  }
  hop(dt);
  if (avatar == nullptr) return;
  const float d = engine::Vector3::Distance(transform().position(), avatar->transform().position());
  // At distance 25 the animation is off, at 12 it is on; both return before the energy check.
  if (d >= kFlyReach) {
    const bool on = d < kAnimReach;
    if (engine::Animator* anim = mTor.Get(); anim != nullptr && on != animOn_) anim->SetEnabled(on);
    animOn_ = on;
    return;
  }
  const bool full = LevelMgr::Instance().IsPowerEnough();
  if (!full) {
    mIsFlying = true;
  } else if (d <= kTipReach) {
    if (!isShowTip) {
      EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowTips, LanguageMgr::Instance().GetString(kFullTipText));
      isShowTip = true;
    }
  } else {
    isShowTip = false;  // beyond the tip's reach: it shows again at the next approach
  }
}

void EnergyObj::fly(engine::Vector3 avatar, float dt) {
  engine::Transform& self = transform();
  // At 0.02 seconds a frame the step is 0.4 units, less than the collect reach of 1, so the orb
  // does not jump past the avatar.
  self.SetPosition(self.position() + (avatar - self.position()).normalized() * dt * kFlySpeed);
  if (engine::Vector3::Distance(self.position(), avatar) >= kCollectReach) return;
  mIsShowing = false;
  gameObject().SetActive(false);
  EffectMgr::Instance().ShowEff(kCollectEffect, avatar, kEffectSeconds);
  LevelMgr::Instance().GetEnergy(floor, PowerIndex);
}

void EnergyObj::hop(float dt) {
  if (mMovingVec.y > mGoundY) {
    mMovingVec.x += dt * mMoveX;
    // The speed is advanced before it moves the orb. From 10 upwards at -20 the hop rises about 10
    // * 10 / 40 = 2.5 units and lasts about a second.
    mMovingVec.y += dt * (upSpeed + dt * mGravaty);
    mMovingVec.z += dt * mMoveZ;
    upSpeed += dt * mGravaty;
    transform().SetPosition(mMovingVec);
  } else if (mMovingVec.y != mGoundY) {
    // The last falling step may end below the ground, so the next frame sets the exact height.
    // After that the comparison is equal and the orb rests.
    mMovingVec.y = mGoundY;
    transform().SetPosition(mMovingVec);
  }
}
