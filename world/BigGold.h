#pragma once
// One gold pickup (on the template "Effect/Effect_GetGold", with a trigger and
// a kinematic body so that it meets the floor's "GoldPoint" areas). A launched
// pickup flies by a fixed step per frame, lands on the first "GoldPoint"
// trigger it enters and is recorded there; the avatar draws it within
// adsorbentDis and collects it within 1 unit, or at once beyond 1500. Its
// trigger and body are on only while it flies.

#include <any>
#include <string>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

class BigGold : public engine::Component {
 public:
  static constexpr float kStep = 0.02f;          ///< flight seconds a frame, whatever the frame lasts
  static constexpr float kPullRate = 5;          ///< drawn: share of the way per second of frame time
  static constexpr float kCollectReach = 1;      ///< drawn this close, it is collected
  static constexpr float kStrayDistance = 1500;  ///< farther from the avatar, it is collected at once
  static constexpr const char* kLandingTag = "GoldPoint";

  // flight
  float Power = 10;            ///< launch speed
  float Angle = 45;            ///< launch tilt, degrees about the world's z axis
  float Gravity = -10;         ///< vertical acceleration; a launch draws its own
  engine::Vector3 MoveSpeed;   ///< launch velocity
  engine::Vector3 GritySpeed;  ///< velocity from gravity (vertical only)
  float dTime = 0;             ///< flight seconds so far (kStep a frame)
  bool isGo = false;           ///< in flight
  // the avatar
  engine::Ref<engine::Transform> RoleTrans;
  bool RunToRole = false;  ///< being drawn to the avatar
  // what it is
  int index = 0;  ///< its index in the floor's records
  int floor = 1;
  bool isNew = false;     ///< launched now (true) or restored from the record (false)
  double addGold = 0;     ///< gold it pays
  int adsorbentDis = 15;  ///< distance within which the avatar draws it
  bool isOver = false;    ///< landed and recorded

  ENGINE_FIELDS(BigGold, Power, Angle, Gravity)

  /// A new pickup flies along `direction` turned up by Angle; a restored one
  /// (isNew false) lies still at `direction`, which is then its position.
  void Init(engine::Vector3 direction, int index, int floor, bool isNew, double gold, int distance);
  void GetGold();  ///< pays it, back to the pool, its record removed

  void OnFrame() override;
  void OnContactBegin(engine::Collider& other) override;

  /// "UIEvent_ChangeToFloor": a pickup of another floor goes back to the pool, its record kept.
  void BackToPool(const std::string& key, const std::any& udata);

 private:
  void stopListening();
  void setPhysics(bool on);   ///< its trigger and body take part only in flight
  engine::Transform* role();  ///< the avatar's transform, taken again when missing
};
