#include "characters/BossAi.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(BossAi)

void BossAi::underAttack() { StandInCalls::Record("BossAi::underAttack"); }

void BossAi::underAttackEnd() { StandInCalls::Record("BossAi::underAttackEnd"); }

void BossAi::saveData() { StandInCalls::Record("BossAi::saveData"); }
