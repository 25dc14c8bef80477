#include "data/DayMgr.h"

#include "engine/Prefs.h"
#include "engine/Registry.h"
#include "shell/PrefsConst.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(DayMgr)

void DayMgr::InitSpecialTimes() {
  StandInCalls::Record("DayMgr::InitSpecialTimes");
  isFirstDay_ = !engine::Prefs::HasKey(PrefsConst::PPConst_PreDay);
}
