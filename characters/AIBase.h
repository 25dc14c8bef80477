#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "engine/Component.h"

class AIBase : public engine::Component {
 public:
  // floor start
  virtual void retrun_start(bool isSpecial);  ///< back to the floor start (the fall catcher)

  // talk
  void ShowRandomExpression(int condition, int talkGroup, int state);  ///< a talk bubble when one is granted

  // state
  int GetState() const;  ///< the state code
};
