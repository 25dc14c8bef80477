#include "characters/VipAi_1.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(VipAi_1)

void VipAi_1::Init(int floor) {
  CurrAIType = AIType::VIP;
  StandInCalls::Record("VipAi_1::Init", StandInArgs(floor));
}

void VipAi_1::Enter(engine::Vector3 post, int queueNum) {
  StandInCalls::Record("VipAi_1::Enter", StandInArgs(gameObject().name(), post, queueNum));
}

void VipAi_1::SetInflationary(Inflationary place) {
  StandInCalls::Record("VipAi_1::SetInflationary", StandInArgs(gameObject().name(), place.SeekPost));
}

void VipAi_1::OverLearn(int classRoom) {
  StandInCalls::Record("VipAi_1::OverLearn", StandInArgs(gameObject().name(), classRoom));
}

void VipAi_1::BuildFire() { StandInCalls::Record("VipAi_1::BuildFire", StandInArgs(gameObject().name())); }

void VipAi_1::OnUpdate() { ++updateCount; }
