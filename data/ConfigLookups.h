#pragma once
// The configuration lookups that the save records need and ConfigMgr does not
// offer yet. Until it does, each records its call under ConfigMgr's name, as a
// stand-in does, and gives the table's "nothing" (0, nullptr); once ConfigMgr
// has them, each body becomes a forward to ConfigMgr::Instance().

#include <string>

#include "data/SystemConfigData.h"
#include "data/projectPro.h"

class ConfigLookups {
 public:
  ConfigLookups() = delete;

  // tables
  static int GetClassroomMaxCount(const std::string& key);  ///< items of a classroom "{0}{1:d2}"; 0 none
  static int GetClassroomMaxLv(const std::string& key);     ///< summed top item levels of a classroom; 0 none
  static int GetFloorMaxStar(int floor);                    ///< the floor's star maximum; 0 none
  static const projectPro* GetProjectProData(const std::string& key);  ///< "<floor>_<type>" or "<type>"

  // goods effects and the school world
  static void AddGoodsAddData(int goodsPreId);  ///< adds and applies one new skin's goods effects
  static int GetCurrBuildCount(int floor);      ///< built items of the floor

  // system configuration
  /// The built-in values until ConfigMgr holds the loaded ones.
  static const SystemConfigData& ConfigData();
};
