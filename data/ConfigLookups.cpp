#include "data/ConfigLookups.h"

#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

int ConfigLookups::GetClassroomMaxCount(const std::string& key) {
  StandInCalls::Record("ConfigMgr::GetClassroomMaxCount", StandInArgs(key));
  return 0;
}

int ConfigLookups::GetClassroomMaxLv(const std::string& key) {
  StandInCalls::Record("ConfigMgr::GetClassroomMaxLv", StandInArgs(key));
  return 0;
}

int ConfigLookups::GetFloorMaxStar(int floor) {
  StandInCalls::Record("ConfigMgr::GetFloorMaxStar", StandInArgs(floor));
  return 0;
}

const projectPro* ConfigLookups::GetProjectProData(const std::string& key) {
  StandInCalls::Record("ConfigMgr::GetProjectProData", StandInArgs(key));
  return nullptr;
}

void ConfigLookups::AddGoodsAddData(int goodsPreId) {
  StandInCalls::Record("ConfigMgr::AddGoodsAddData", StandInArgs(goodsPreId));
}

int ConfigLookups::GetCurrBuildCount(int floor) {
  StandInCalls::Record("ConfigMgr::GetCurrBuildCount", StandInArgs(floor));
  return 0;
}

const SystemConfigData& ConfigLookups::ConfigData() {
  static const SystemConfigData builtIn;
  return builtIn;
}
