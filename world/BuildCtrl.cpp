#include "world/BuildCtrl.h"

#include "engine/Animator.h"
#include "engine/Registry.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"

REGISTER_COMPONENT(BuildCtrl)

void BuildCtrl::OnStarted() {
  if (CurrAnim.Get() == nullptr) return;
  EventMgr::Instance().Emit(GameEventConst::GameEvent_SetResearchAnim, CurrAnim);
}
