/*
 * Fills in the hooks VipAiBase leaves open, handing queueing and departure to the floor and taking
 * the exit from the map manager.
 */
#include "characters/VipAi_1.h"

#include "characters/FloorAi.h"
#include "engine/Registry.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(VipAi_1)

namespace {
// One lesson, then no more seats; three activities, then no more places.
constexpr VipAiBase::Kind kRewardVip{"VipAi_1", 1, 3};
}  // namespace

const VipAiBase::Kind& VipAi_1::kind() const { return kRewardVip; }

void VipAi_1::placeAtStart(FloorAi& /*floor*/) {}

void VipAi_1::joinQueue(FloorAi& floor) { floor.AddVipQueue_1(this); }

engine::Vector3 VipAi_1::exitPoint(FloorAi* /*floor*/) { return MapMgr::Instance().GetStartPostion(Floor); }

void VipAi_1::leaveFloor(FloorAi& floor) { floor.DeleteAction(engine::Ref<VipAi_1>(this)); }

void VipAi_1::greet() { ShowMustExpression(2, 2, 8); }
