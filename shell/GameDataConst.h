#pragma once
// Game-data event keys of the bus (notation as in GameEventConst.h).

class GameDataConst {
 public:
  static constexpr const char* GameData_NPCToLeave = "GameData_NPCToLeave";  ///< none: the balloon girl's dialogue ended, she leaves
};
