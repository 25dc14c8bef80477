#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "shell/SceneSingleton.h"

class ExpressionMgr : public SceneSingleton<ExpressionMgr> {
 public:
  // pacing
  void Init();  ///< switches the talk-bubble pacing on; the launcher calls it once
};
