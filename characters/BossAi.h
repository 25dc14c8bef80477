#pragma once
// An invading boss: walks to a facility of its floor, attacks it five times, then burns
// (fire boss) or freezes (ice boss) what its trigger reaches, and starts over. The first
// hit, the avatar's laser or a guard's charge, defeats it; it falls, sinks and is gone.
// It steps itself (not its floor's coordinator) and saves itself every 5 s as the one
// boss record of the game, so that a reload brings it back where it stood.

#include <any>
#include <string>
#include <vector>

#include "characters/AIBase.h"
#include "data/DBoss.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class MapCreator;
class StudentAi;

class BossAi : public AIBase {
 public:
  /// The boss's state codes, saved as DBoss.State.
  struct BossState {
    enum Code : int {
      FindTarget = 1,  ///< waits for CanMove, then picks a target
      Seek = 2,        ///< walks to the target
      Attack = 3,
      Cooldown = 4,  ///< the pause between two attacks
      Injured = 5,   ///< held by the laser
      Defeated = 6,  ///< falls
      Sinking = 7,   ///< sinks into the floor, then is destroyed
    };
  };

  // set-up
  void OnCreated() override;  ///< finds the agent, the animator, the laser's aim point and the bubble anchor
  /// The boss of the floor; `isFirst`: a new floor event, which waits for the boss panel's choice.
  void Init(int floor, DBoss Data, bool isFirst);

  // laser and guard
  engine::Ref<engine::Transform> HitPost;  ///< the point the avatar's laser aims at ("Hips_jnt")
  void underAttack();                      ///< the laser holds it: stands injured
  void underAttackEnd();                   ///< the laser ends: a hit
  void DeleteHp(bool isSecurity);          ///< a hit; the first one defeats the boss

  // walking (the base's step, each frame of state Seek)
  using AIBase::Seek;
  void FindOver(bool timeOut) override;  ///< the walk has ended
  void StartAttack();                    ///< one attack of 3 s at the target

  // save
  void saveData();  ///< stores the boss as the player record's boss

  // read by tests and the status line
  int GetFloor() const { return Floor; }
  bool GetCanMove() const { return CanMove; }
  int GetAttackNum() const { return AttackNum; }
  engine::Vector3 GetTarget() const { return Target; }
  const DBoss& record() const { return data; }

  // frame and contacts
  void OnFrame() override;
  void OnContactBegin(engine::Collider& other) override;
  void OnContactEnd(engine::Collider& other) override;
  void OnDestroyed() override;

 private:
  DBoss data;
  float SkillTime = 3;                             ///< seconds left of the current attack
  float SkillCdTime = 1;                           ///< seconds left of the pause between attacks
  std::vector<engine::Ref<MapCreator>> buildList;  ///< facilities in reach that it burns or freezes
  std::vector<engine::Ref<StudentAi>> AiList;      ///< students in reach (ice boss)
  int AttackNum = 0;                               ///< attacks done at the current target
  int HitNum = 0;
  float hideTime = 2;                ///< seconds of sinking left
  float saveTime = 5;                ///< seconds to the next save
  engine::Vector3 dis{0, 0.02f, 0};  ///< sinking step per frame
  bool CanMove = false;              ///< may look for targets
  bool listening = false;            ///< the handler of "GameEvent_Attack" is registered

  bool isIce() const { return data.Type != 0; }
  void findTarget();
  void walkAnimation(bool walking) override;  ///< the kind's walk, cross-faded; nothing when it ends
  void Burn();
  void Freeze();
  void DownFloor();  ///< the fall is over: sinks
  void play(const std::string& state);
  void stopListening();
  void OnAttackChoice(const std::string& key, const std::any& udata);  ///< "GameEvent_Attack"
  bool reaches(const MapCreator& item) const;                          ///< burns or freezes it
};
