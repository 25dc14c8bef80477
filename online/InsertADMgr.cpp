#include "online/InsertADMgr.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(InsertADMgr)

bool InsertADMgr::CheckBoxAgain() {
  StandInCalls::Record("InsertADMgr::CheckBoxAgain");
  return false;
}

void InsertADMgr::InsertAd(InsertAdInfo record) {
  StandInCalls::Record("InsertADMgr::InsertAd", StandInArgs(record.abtestOpen, record.abtestGroupOpen));
  insertAd_ = std::move(record);
}
