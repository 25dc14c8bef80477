#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "shell/SceneSingleton.h"

struct talkNote;

class ExpressionMgr : public SceneSingleton<ExpressionMgr> {
 public:
  // pacing
  void Init();  ///< switches the talk-bubble pacing on; the launcher calls it once

  // lines
  /// A paced "talkNote" row for the code, or nullptr; `isTalk` is the asker's skip flag.
  const talkNote* ShowRandomExpression(int cond, int obj, int state, bool& isTalk);
  const talkNote* ShowMustExpression(int cond, int obj, int state);  ///< a row regardless of pacing, or nullptr
};
