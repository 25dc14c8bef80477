#pragma once
// The configuration lookups that the save records need: the table lookups,
// the system configuration and the goods effects forward to
// ConfigMgr::Instance(); the build count reads the player record's floors.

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
  /// ConfigMgr's: the built-in values until the load has read the file.
  static const SystemConfigData& ConfigData();
};
