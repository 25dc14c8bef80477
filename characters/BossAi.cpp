#include "characters/BossAi.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(BossAi)

void BossAi::Init(int floor, DBoss record, bool isFirst) {
  CurrAIType = AIType::Boss;
  StandInCalls::Record("BossAi::Init", StandInArgs(floor, record.Type, isFirst));
}

void BossAi::underAttack() { StandInCalls::Record("BossAi::underAttack"); }

void BossAi::underAttackEnd() { StandInCalls::Record("BossAi::underAttackEnd"); }

void BossAi::DeleteHp(bool isSecurity) { StandInCalls::Record("BossAi::DeleteHp", StandInArgs(isSecurity)); }

void BossAi::saveData() { StandInCalls::Record("BossAi::saveData"); }
