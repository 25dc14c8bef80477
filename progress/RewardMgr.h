#pragma once
// The last reward the boss panel and the special-event panel worked out: the
// completion of an event quest pays it (QuestMgr::EventQuestReward). Both start
// at 0 and are never reset, so a later event quest of the same kind pays the
// last stored value again.

#include "shell/Singleton.h"

class RewardMgr : public Singleton<RewardMgr> {
 public:
  double BossGold = 0;     ///< gold of the last boss fight, stored by the boss panel
  double SpecialGold = 0;  ///< gold of the last special event, stored by its panel
};
