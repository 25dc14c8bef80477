#pragma once
// What the quest manager's files share about the player's record: its floor records and
// how one of their keys is stored.

#include <cstddef>
#include <string>

#include "data/ConfigMgr.h"
#include "data/GameData.h"

namespace quest_records {

inline GData& Record() { return ConfigMgr::Instance()._gdata; }

/// The floor record of 1..6; nullptr otherwise.
inline DMap* FloorRecord(int floor) {
  GData& record = Record();
  if (floor < 1 || static_cast<std::size_t>(floor) >= record.map.size()) return nullptr;
  return &record.map[static_cast<std::size_t>(floor)];
}

/// Stores one key of a floor record.
template <class T>
void Store(const DMap& dMap, const char* key, const T& value) {
  GameData::Instance().saveMapData(dMap.CurrFloor, key, GameData::Text(value));
}

/// The two boss quests, fire and ice: their rewards come from the boss panel.
inline bool IsBossQuest(const std::string& id) { return id == "10004" || id == "10005"; }

}  // namespace quest_records
