#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "characters/AIBase.h"

class TeacherAi : public AIBase {
 public:
  // frenzy
  void CrazyStop();
  void CrazyContinue();
  void CrazyEnd();

  // popup
  void ShowSelectOne();  ///< opens the popup of a berserk teacher (type 8)
};
