#pragma once
// Stand-in until quests, tutorial, research and growth are built: holds the boss panel's reward.

#include "shell/Singleton.h"

class RewardMgr : public Singleton<RewardMgr> {
 public:
  double BossGold = 0;  ///< the reward of the floor's boss quest, stored by the boss panel
};
