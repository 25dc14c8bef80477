/*
 * Passes static calls on to the ConfigMgr singleton; only the build count works on data itself,
 * the floors of the player record.
 */
#include "data/ConfigLookups.h"

#include <vector>

#include "data/ConfigMgr.h"
#include "data/DMap.h"

int ConfigLookups::GetClassroomMaxCount(const std::string& key) {
  return ConfigMgr::Instance().GetClassroomMaxCount(key);
}

int ConfigLookups::GetClassroomMaxLv(const std::string& key) { return ConfigMgr::Instance().GetClassroomMaxLv(key); }

int ConfigLookups::GetFloorMaxStar(int floor) { return ConfigMgr::Instance().GetFloorMaxStar(floor); }

const projectPro* ConfigLookups::GetProjectProData(const std::string& key) {
  return ConfigMgr::Instance().GetProjectProData(key);
}

void ConfigLookups::AddGoodsAddData(int goodsPreId) { ConfigMgr::Instance().AddGoodsAddData(goodsPreId); }

// Floor numbers index the list directly: with four entries floor 3 is the last that counts, and
// floors 0 and 4 give 0.
int ConfigLookups::GetCurrBuildCount(int floor) {
  const std::vector<DMap>& floors = ConfigMgr::Instance()._gdata.map;
  if (floor < 1 || static_cast<std::size_t>(floor) >= floors.size()) return 0;
  return floors[static_cast<std::size_t>(floor)].getBuildNum();
}

const SystemConfigData& ConfigLookups::ConfigData() { return ConfigMgr::Instance().ConfigData; }
