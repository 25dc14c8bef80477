#pragma once
// A reward VIP: starts at the floor's start (placed there by its spawner), queues in the
// reward-VIP queue (served first), at most 1 lesson and 3 activities, out by the floor start.

#include "characters/VipAiBase.h"

class VipAi_1 : public VipAiBase {
 protected:
  const Kind& kind() const override;
  void placeAtStart(FloorAi& floor) override;  ///< already there
  void joinQueue(FloorAi& floor) override;
  engine::Vector3 exitPoint(FloorAi* floor) override;  ///< the floor's start
  void leaveFloor(FloorAi& floor) override;
  void greet() override;
};
