#include "characters/AIBase.h"

#include <any>
#include <vector>

#include "characters/AiMgr.h"
#include "characters/ExpressionMgr.h"
#include "data/talkNote.h"
#include "engine/Camera.h"
#include "engine/Nav.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"

REGISTER_COMPONENT(AIBase)

void AIBase::retrun_start(bool /*isSpecial*/) {}

void AIBase::ReturnPlace(int floor, const Inflationary& place) {
  constexpr int kSeat = 1;  // npcExType of a classroom seat
  MapCreator* item = place.Item.Get();
  if (item == nullptr || item->IsFire) return;
  AiMgr& mgr = AiMgr::Instance();
  if (item->npcExType == kSeat)
    mgr.AddLearnInflationary(floor, place);
  else
    mgr.AddInflationary(floor, place);
}

bool AIBase::CheckInView() const {
  const engine::Transform* anchor = expression.Get();
  const engine::Camera* camera = engine::Camera::main();
  if (anchor == nullptr || camera == nullptr) return false;
  const engine::Vector3 p = camera->WorldToViewportPoint(anchor->position());
  return p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1;  // depth is not tested
}

void AIBase::SetSpeed(float value) {
  if (engine::NavMeshAgent* agent = Nav.Get()) agent->speed = speed * value;
}

void AIBase::ShowRandomExpression(int cond, int obj, int state) {
  if (!CheckInView()) return;  // out of view: the shared slot stays open for others
  raiseBubble(ExpressionMgr::Instance().ShowRandomExpression(cond, obj, state, isTalk));
}

void AIBase::ShowMustExpression(int cond, int obj, int state) {
  if (!CheckInView()) return;
  raiseBubble(ExpressionMgr::Instance().ShowMustExpression(cond, obj, state));
}

void AIBase::raiseBubble(const talkNote* row) {
  if (row == nullptr) return;
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ShowExpressions,
                            std::vector<std::any>{row, expression, engine::Ref<AIBase>(this)});
}
