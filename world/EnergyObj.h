#pragma once
// One energy orb, among the inactive copies of "Charactors/energy" under the
// floor's group "EnergyObjs". Put out, it hops from where it appeared and
// lands; while the energy bar is not full it flies to the avatar once within
// kFlyReach and feeds the level manager on arrival. With the bar full it stays
// and shows a tip once per approach within kTipReach.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Animator;
}

class EnergyObj : public engine::Component {
 public:
  static constexpr float kFlySpeed = 20;     ///< units a second towards the avatar
  static constexpr float kCollectReach = 1;  ///< arrived this close
  static constexpr float kFlyReach = 10;     ///< the avatar draws it within this
  static constexpr float kTipReach = 3;      ///< the full-bar tip shows within this
  static constexpr float kAnimReach = 20;    ///< its animation runs within this
  static constexpr int kFullTipText = 100460;

  bool mIsShowing = false;
  float mGravaty = -20;          ///< vertical acceleration of the hop
  float mGoundY = 0;             ///< height of the ground it landed on (its spawn height)
  engine::Vector3 mMovingVec;    ///< its position while hopping
  float upSpeed = 0;             ///< vertical speed of the hop
  float mMoveX = 0, mMoveZ = 0;  ///< horizontal velocity of the hop
  float mHorizonSpeed = 6;
  bool mIsFlying = false;  ///< flying to the avatar
  int floor = 0;
  int PowerIndex = 0;  ///< its index in the floor's orb records
  engine::Ref<engine::Animator> mTor;
  bool isShowTip = false;  ///< the full-bar tip was shown in this approach

  void OnCreated() override;
  void Show(engine::Vector3 position, int floor, int index);
  void OnFrame() override;

 private:
  void fly(engine::Vector3 avatar, float dt);
  void hop(float dt);
  bool animOn_ = true;
};
