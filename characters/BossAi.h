#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "characters/AIBase.h"
#include "data/DBoss.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

class BossAi : public AIBase {
 public:
  // set-up
  void Init(int floor, DBoss record, bool isFirst);  ///< the boss of the floor; `isFirst` its first visit

  // laser
  engine::Ref<engine::Transform> HitPost;  ///< the point the avatar's laser aims at
  void underAttack();                      ///< starts taking the laser damage
  void underAttackEnd();                   ///< stops taking it
  void DeleteHp(bool isSecurity);          ///< a hit: by the laser's end, or a guard's blow (true)

  // save
  void saveData();  ///< stores the boss as the player record's boss
};
