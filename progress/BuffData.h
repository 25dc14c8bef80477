#pragma once
// Stand-in until quests, tutorial, research and growth are built: only the fields used so far.
// One buff of the player, saved in the list "GameData_buffDatas".

#include <string>
#include <utility>

#include "engine/Fields.h"

struct BuffData {
  std::string BuffKey;
  std::string BuffName;   ///< "UIInsert_Security", ...
  float SurplusTime = 0;  ///< seconds left; active while above 0
  float TotalTime = 0;    ///< seconds
  std::string Tips;
  std::string BuffNameLanguage;

  void SetData(std::string name, float surplusTime, float totalTime, std::string tips, std::string nameLanguage) {
    BuffName = std::move(name);
    SurplusTime = surplusTime;
    TotalTime = totalTime;
    Tips = std::move(tips);
    BuffNameLanguage = std::move(nameLanguage);
  }

  ENGINE_FIELDS(BuffData, BuffKey, BuffName, SurplusTime, TotalTime, Tips, BuffNameLanguage)
};
