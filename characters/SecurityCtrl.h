#pragma once
// Stand-in until the characters and floor simulation are built: records its calls.
// The security guard the quest manager places at the floor's guard spot.

#include "characters/RoleCtrl.h"

class SecurityCtrl : public RoleCtrl {
 public:
  bool isOneTimes = false;  ///< a one-time guard leaves after its first patrol stop

  void OnInit();                     ///< after the guard is placed
  void SetSecurityData(bool isOne);  ///< isOneTimes = isOne
  void OnClose();                    ///< the guard goes: its object is destroyed
};
