#pragma once
// Stand-in until rewards, shop and timed events are built: records its calls.

#include "shell/SceneSingleton.h"

class TreasureBoxMgr : public SceneSingleton<TreasureBoxMgr> {
 public:
  // gift box
  void PickUpBox();  ///< restarts the box countdown and removes a box that is out
};
