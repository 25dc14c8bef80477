#include "characters/SecurityCtrl.h"

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(SecurityCtrl)

void SecurityCtrl::OnInit() { StandInCalls::Record("SecurityCtrl::OnInit"); }

void SecurityCtrl::SetSecurityData(bool isOne) {
  StandInCalls::Record("SecurityCtrl::SetSecurityData", StandInArgs(isOne));
  isOneTimes = isOne;
}

void SecurityCtrl::OnClose() {
  StandInCalls::Record("SecurityCtrl::OnClose");
  engine::Destroy(gameObject());
}
