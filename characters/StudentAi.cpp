#include "characters/StudentAi.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(StudentAi)

void StudentAi::retrun_start(bool isSpecial) {
  StandInCalls::Record("StudentAi::retrun_start", StandInArgs(isSpecial));
}

void StudentAi::Init(int floor, DStudent data) {
  CurrAIType = AIType::NorStudent;
  StandInCalls::Record("StudentAi::Init", StandInArgs(floor, data.sex, data.State));
}

void StudentAi::Enter(engine::Vector3 post, int queueNum) {
  StandInCalls::Record("StudentAi::Enter", StandInArgs(gameObject().name(), post, queueNum));
}

void StudentAi::SetInflationary(Inflationary place) {
  StandInCalls::Record("StudentAi::SetInflationary", StandInArgs(gameObject().name(), place.SeekPost));
  inflationary = place;
}

void StudentAi::HaveNext() { StandInCalls::Record("StudentAi::HaveNext", StandInArgs(gameObject().name())); }

void StudentAi::OnUpdate() { ++updateCount; }

void StudentAi::CrazyStop() { StandInCalls::Record("StudentAi::CrazyStop"); }

void StudentAi::CrazyContinue() { StandInCalls::Record("StudentAi::CrazyContinue"); }

void StudentAi::CrazyEnd() { StandInCalls::Record("StudentAi::CrazyEnd"); }

void StudentAi::OverIce(bool isSub) { StandInCalls::Record("StudentAi::OverIce", StandInArgs(isSub)); }

bool StudentAi::ShowSelectOne() {
  StandInCalls::Record("StudentAi::ShowSelectOne");
  return false;
}
