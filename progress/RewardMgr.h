#pragma once
// Stand-in until quests, tutorial, research and growth are built: nothing is asked of it yet.

#include "shell/Singleton.h"

class RewardMgr : public Singleton<RewardMgr> {};
