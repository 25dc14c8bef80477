#pragma once
// Stand-in until the game data is built: records its calls.

#include <string>

#include "data/GData.h"
#include "shell/SceneSingleton.h"

class MapCreator;

class ConfigMgr : public SceneSingleton<ConfigMgr> {
 public:
  // player record
  GData _gdata;  ///< the player record of the running game

  // player id
  std::string RoleId;  ///< decimal digits once made or read at start-up
  const std::string& GetRoleID() const { return RoleId; }

  // goods effects
  void CheckGoodsAddData2(bool firstTime);  ///< applies the owned goods effects

  // lookups
  /// The first item slot at or below `path` of that play type; nullptr for none
  MapCreator* GetMapCreator(const std::string& path, int playType);
};
