#pragma once
// The player's avatar: walks by the joystick or navigates to a target, takes
// cubes from the floor's cargo lift and drops them at their site, opens the
// popup of the slot it walks into, fires its laser eye at a boss, hides while
// the player teaches, and wears its skin. Made once from "Charactors/Players".
//   Role.cpp          creation, walking, navigation, relocation, teaching, skins
//   RoleContacts.cpp  contacts, the gift box, cubes, the laser eye, fire and ice
//
// state: 0 idle, 1 walking by joystick, 2 navigating. Every scene object it
// keeps is a handle, checked at each use: a boss, slot or target destroyed
// under it (a destroyed object sends no contact end) reads as gone.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "shell/SceneSingletonNoAutoCreate.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Collider;
class GameObject;
class Material;
class NavMeshAgent;
class Rigidbody;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

class MapCreator;

class Role : public SceneSingletonNoAutoCreate<Role> {
 public:
  static constexpr float kNavSpeed = 8.0f;     ///< agent speed before the speed goods
  static constexpr float kWalkSpeed = 10.0f;   ///< joystick speed at full strength, before the speed goods
  static constexpr float kArriveDistance = 1;  ///< a navigation target closer than this is reached
  static constexpr float kDetourHeight = 3;    ///< floor 1: a target farther above or below goes by the stair
  static constexpr float kDetourPause = 0.5f;  ///< seconds at the stair point before going on
  static constexpr float kCubeSpacing = 0.7f;  ///< carried cubes side by side along the carry point's x

  // set in the template
  engine::Ref<engine::GameObject> handle_item;            ///< carry point: carried cubes are its children
  engine::Ref<engine::NavMeshAgent> nav;                  ///< the avatar's agent
  engine::Ref<engine::SkinnedMeshRenderer> meshRenderer;  ///< the body that skins replace
  engine::Ref<MapCreator> ItemScript;                     ///< the lectern where the player teaches, or none

  // walking
  engine::Vector2 zero_V{0, 1};  ///< joystick "up"
  int state = 0;                 ///< 0 idle, 1 joystick, 2 navigating
  float speed = 0;               ///< 1 while the joystick is held (the animator's "Speed")
  engine::Vector3 StopV;         ///< the body's velocity when it stops
  float CurrAddSpeed = 1;        ///< speed factor of the owned speed goods
  float mMoveArg = 0;            ///< joystick strength of the last move (2 from the keys)

  // navigation
  engine::Ref<engine::Transform> NavTarget;   ///< where the agent goes now
  engine::Ref<engine::Transform> NextTarget;  ///< the final target of a detour
  engine::RoutineHandle enumerator;           ///< the pending continuation after a detour
  bool isDownUp = false;                      ///< the current navigation is a detour

  // cubes and contacts
  bool is_take = false;                                  ///< carrying cubes
  bool isOnClick = false;                                ///< cubes were just taken (the next arrival asks quest 7)
  engine::Ref<engine::GameObject> TouchItem;             ///< the lift or slot whose trigger was entered last
  engine::Ref<engine::GameObject> TakeItemBuilding;      ///< the site the carried cubes are for
  std::vector<engine::Ref<engine::GameObject>> BoxList;  ///< carried cubes, in the order taken
  std::vector<engine::Ref<engine::Collider>> touchList;  ///< slot triggers stood in, in entry order
  engine::Ref<engine::GameObject> boss;                  ///< the boss whose trigger the avatar stands in

  // laser eye and skins
  engine::Ref<engine::GameObject> Effect;   ///< the laser's current hit effect
  engine::Ref<engine::GameObject> SkinEff;  ///< the shown skin effect

  // for other parts
  void CheckSpeed();  ///< applies the speed goods to the agent
  bool IsTake() const { return is_take; }
  bool RoleIsTake() const { return is_take; }
  void SetNav(engine::Ref<engine::Transform> target);
  void StopNav(bool isStopAnim);
  void BackToReset();  ///< back beside the current floor's lift
  void TransmissionToTarget(engine::Ref<engine::Transform> target);
  void ChangeTransfrom(engine::Vector3 position, engine::Vector3 rotation);  ///< onto a floor's start pose
  void startTeacher();
  void HideRole();
  void ShowRole();
  /// Dresses the avatar: the body's mesh (by name) and material, only when both are given.
  void ChangeSkin(const std::string& mesh, std::shared_ptr<engine::Material> material);
  void ShowSkinEff(const std::string& name);                 ///< the child "Effect/<name>", alone
  void playFireEnd(engine::Ref<MapCreator> slot);            ///< puts out the slot's fire
  void playFireFire(engine::Ref<engine::Transform> target);  ///< thaws the target
  void GetBox(engine::Vector3 position);                     ///< the gift box popup there

  // bus handlers
  void Move(const std::string& key, const std::any& udata);
  void StopMove(const std::string& key, const std::any& udata);
  void DownCube(const std::string& key, const std::any& udata);
  void TakeCube(const std::string& key, const std::any& udata);
  void PlayTeacherEnd(const std::string& key, const std::any& udata);
  void StartSkill(const std::string& key, const std::any& udata);
  void OverSkill(const std::string& key, const std::any& udata);
  void Skill(const std::string& key, const std::any& udata);

  // hooks
  void OnCreated() override;
  void OnStarted() override;
  void OnFrame() override;
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;

  ENGINE_FIELDS(Role, handle_item, nav, meshRenderer)

 private:
  void SetAnimator();
  void CheckNav();
  engine::Routine DownUpContinue();
  void CancelContinuation();
  void ChangeNav();
  engine::Routine Transmission(engine::Ref<engine::Transform> target);
  void ShowTransmissionEff(const std::string& name);
  void HideUIEvent();
  void showUIEvent();
  void HideSkill();
  void SkillComplete();
  void SkillEnd();
  void LookAtHitPoint();
  void DropCarried();
  engine::Transform* HitPoint() const;

  engine::Ref<engine::Rigidbody> rig;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::CapsuleCollider> collider;
  engine::Ref<engine::Transform> leisheyan;    ///< the laser beam
  engine::Ref<engine::Transform> EffectPoint;  ///< where the hit effect starts
};
