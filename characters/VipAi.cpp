/*
 * Fills in the steps VipAiBase leaves open for a VIP that comes by helicopter: start, queue, exit,
 * sign-off and greeting. The base calls placeAtStart before joinQueue in Init, and leaveFloor just
 * before it destroys the object.
 */
#include "characters/VipAi.h"

#include "characters/FloorAi.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "world/MapMgr.h"

REGISTER_COMPONENT(VipAi)

namespace {
constexpr VipAiBase::Kind kHelicopterVip{"VipAi", 2, 6};
}  // namespace

const VipAiBase::Kind& VipAi::kind() const { return kHelicopterVip; }

void VipAi::placeAtStart(FloorAi& floor) {
  if (const engine::Transform* start = floor.VipStartPoint.Get()) {
    transform().SetPosition(start->position());
    transform().SetRotation(start->rotation());
  } else {
    // A floor without a pad: the floor's own start keeps it on the ground.
    transform().SetPosition(MapMgr::Instance().GetStartPostion(Floor));
  }
}

void VipAi::joinQueue(FloorAi& floor) { floor.AddVipQueue(this); }

engine::Vector3 VipAi::exitPoint(FloorAi* floor) {
  // Tests the start point, not the end point, so a floor without a pad uses its own start for both
  // arrival and exit.
  if (floor == nullptr || floor->VipStartPoint.Get() == nullptr) return MapMgr::Instance().GetStartPostion(Floor);
  return floor->VipEndPoint;
}

void VipAi::leaveFloor(FloorAi& floor) { floor.DeleteAction(engine::Ref<VipAi>(this)); }

void VipAi::greet() { ShowRandomExpression(1, 2, 12); }
