#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.

#include "characters/RoleCtrl.h"

class NPCCtrl : public RoleCtrl {
 public:
  // popup
  void ShowOne();  ///< the balloon girl's interaction popup (type 18)
};
