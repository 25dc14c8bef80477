#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "engine/Component.h"

class RoleCtrl : public engine::Component {
 public:
  // placement
  virtual void BackToBirth();  ///< back to the stored birth position (the fall catcher)
};
