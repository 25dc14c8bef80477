#include "characters/VipAi.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(VipAi)

void VipAi::Init(int floor) {
  CurrAIType = AIType::VIP;
  StandInCalls::Record("VipAi::Init", StandInArgs(floor));
}

void VipAi::Enter(engine::Vector3 post, int queueNum) {
  StandInCalls::Record("VipAi::Enter", StandInArgs(gameObject().name(), post, queueNum));
}

void VipAi::SetInflationary(Inflationary place) {
  StandInCalls::Record("VipAi::SetInflationary", StandInArgs(gameObject().name(), place.SeekPost));
}

void VipAi::OverLearn(int classRoom) {
  StandInCalls::Record("VipAi::OverLearn", StandInArgs(gameObject().name(), classRoom));
}

void VipAi::BuildFire() { StandInCalls::Record("VipAi::BuildFire", StandInArgs(gameObject().name())); }

void VipAi::OnUpdate() { ++updateCount; }
