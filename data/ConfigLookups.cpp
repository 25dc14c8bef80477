#include "data/ConfigLookups.h"

#include "data/ConfigMgr.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

int ConfigLookups::GetClassroomMaxCount(const std::string& key) {
  return ConfigMgr::Instance().GetClassroomMaxCount(key);
}

int ConfigLookups::GetClassroomMaxLv(const std::string& key) { return ConfigMgr::Instance().GetClassroomMaxLv(key); }

int ConfigLookups::GetFloorMaxStar(int floor) { return ConfigMgr::Instance().GetFloorMaxStar(floor); }

const projectPro* ConfigLookups::GetProjectProData(const std::string& key) {
  return ConfigMgr::Instance().GetProjectProData(key);
}

void ConfigLookups::AddGoodsAddData(int goodsPreId) { ConfigMgr::Instance().AddGoodsAddData(goodsPreId); }

int ConfigLookups::GetCurrBuildCount(int floor) {
  StandInCalls::Record("ConfigMgr::GetCurrBuildCount", StandInArgs(floor));
  return 0;
}

const SystemConfigData& ConfigLookups::ConfigData() { return ConfigMgr::Instance().ConfigData; }
