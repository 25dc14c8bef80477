#pragma once
// Stand-in until quests, tutorial, research and growth are built: the two rewards the
// event quests pay, as the boss and special-event panels leave them.

#include "shell/Singleton.h"

class RewardMgr : public Singleton<RewardMgr> {
 public:
  double BossGold = 0;     ///< gold of the last boss won
  double SpecialGold = 0;  ///< gold of the last special event claimed
};
