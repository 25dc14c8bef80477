#pragma once
// A helicopter VIP: starts at the VIP pad, queues in the VIP queue, up to 2 lessons and 6
// activities, back to the helicopter. The helicopter takes off after the last of them.

#include "characters/VipAiBase.h"

class VipAi : public VipAiBase {
 protected:
  const Kind& kind() const override;
  void placeAtStart(FloorAi& floor) override;  ///< at the pad's VIP start point
  void joinQueue(FloorAi& floor) override;
  engine::Vector3 exitPoint(FloorAi* floor) override;  ///< the helicopter
  void leaveFloor(FloorAi& floor) override;
  void greet() override;
};
