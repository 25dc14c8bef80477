#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "characters/AIBase.h"

class StudentAi : public AIBase {
 public:
  // frenzy
  void CrazyStop();
  void CrazyContinue();
  void CrazyEnd();

  // ice
  void OverIce(bool isSub);  ///< thaws a frozen student; `isSub` also leaves the frozen list

  // popup
  bool ShowSelectOne();  ///< opens the popup of a berserk or frozen student; false otherwise
};
