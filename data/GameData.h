#pragma once
// The save store: the player's progress as text entries of the preference
// store, one key per field. A global key is "GameData_" + a GData field name;
// a floor's key is the floor number, "_" and "GameData_" + a DMap field name
// ("3_GameData_roomList"); the exceptions are "GameData_Boss" (field boss) and
// "<floor>_GameData_crazyTeacher" (field ClassRoom). GameDataConst names them.
//
// Text forms (Text below): int and long as decimal digits, double in the
// 15-digit general form ("50", "1234.5", "1.5E+16", "1E-05"), everything else
// compact JSON of the field lists in declaration order; an empty event text is
// null. Writers form the text and store it at once (write-through).
//
// Reading: an absent or empty entry gives the default the caller passes (the
// field's current value). JSON becomes a new value with its own defaults, each
// member the JSON holds replacing its field; null gives a new, empty value.
// One bad value never costs more than its key: text that cannot be read as its
// form is logged with its key, copied once to "<key>.unreadable" (a later
// failure never overwrites that copy) and the default is returned, so every
// other key still reads. The store deletes no key.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/GData.h"
#include "engine/Json.h"
#include "shell/PrefsMgr.h"
#include "shell/SceneSingleton.h"

class GameData;

/// One global key: its name and how the player record's field meets the store.
struct GlobalSaveKey {
  const char* key;
  void (*read)(GameData& store, const char* key, GData& record);  ///< lays the stored value over the field
  std::string (*text)(const GData& record);                       ///< the field's stored text

  void Read(GData& record) const;        ///< the field's current value is the default
  void Save(const GData& record) const;  ///< stores the field's text
};

/// One per-floor key (the name after "<floor>_") and how a floor record's field meets the store.
struct FloorSaveKey {
  const char* key;
  void (*read)(GameData& store, int floor, const char* key, DMap& record);
  std::string (*text)(const DMap& record);

  void Read(int floor, DMap& record) const;
  void Save(int floor, const DMap& record) const;
};

class GameData : public SceneSingleton<GameData> {
 public:
  // writing
  void saveData(const std::string& key, const std::string& value);
  void saveMapData(int floor, const std::string& key, const std::string& value);

  // reading (the rules above); `unreadable`, when given, tells whether the text could not be read
  int getIntData(const std::string& key, int de, bool* unreadable = nullptr);
  std::int64_t getLongData(const std::string& key, std::int64_t de, bool* unreadable = nullptr);
  double getDoubleData(const std::string& key, double de, bool* unreadable = nullptr);
  template <class T>
  T getOtherData(const std::string& key, T de, bool* unreadable = nullptr);
  int getMapIntData(int floor, const std::string& key, int de, bool* unreadable = nullptr);
  double getMapDoubleData(int floor, const std::string& key, double de, bool* unreadable = nullptr);
  template <class T>
  T getMapOtherData(int floor, const std::string& key, T de, bool* unreadable = nullptr);

  // key scheme
  static std::string MapKey(int floor, std::string_view key);  ///< "<floor>_<key>", no padding
  static std::string UnreadableKey(std::string_view key);      ///< "<key>.unreadable"
  /// The 35 global keys in their reading order.
  static std::span<const GlobalSaveKey> GlobalKeys();
  /// The 23 per-floor keys in their reading order ("droneMaxCount" reads as at
  /// least 25, "studentMaxCount" as at least 10).
  static std::span<const FloorSaveKey> FloorKeys();
  /// Stores every global key of `record` and every per-floor key of floors 1..6
  /// in their text forms (carrying a legacy record into the per-field keys).
  void SaveRecord(const GData& record);

  // text forms
  static std::string Text(int value);
  static std::string Text(std::int64_t value);
  static std::string Text(double value);
  static std::string Text(const std::string& value);  ///< a JSON string; empty: null
  template <class T>
  static std::string Text(const T& value) {
    return engine::ToJson(value);
  }

  // the two integer entries
  int getNewSave();    ///< "newSave", -1 when absent
  void saveNewSave();  ///< "newSave" = 1: the per-field keys are in use
  /// "Build_" + the classroom key = 100, written when a classroom starts.
  void saveBuildMarker(int floor, int classroomId);

 private:
  /// Logs the key, keeps the first unreadable text and tells the caller.
  void reportUnreadable(const std::string& key, const std::string& text, std::string_view why, bool* unreadable);
};

template <class T>
T GameData::getOtherData(const std::string& key, T de, bool* unreadable) {
  if (unreadable != nullptr) *unreadable = false;
  const std::string text = PrefsMgr::GetString(key);
  if (text.empty()) return de;
  T value{};
  std::string error;
  if (!engine::ParseJson(text, value, &error)) {
    reportUnreadable(key, text, error, unreadable);
    return de;
  }
  return value;
}

template <class T>
T GameData::getMapOtherData(int floor, const std::string& key, T de, bool* unreadable) {
  return getOtherData(MapKey(floor, key), std::move(de), unreadable);
}
