#pragma once
// Thin static wrappers over the preference store with the game's defaults for
// absent keys. Each call goes straight to engine::Prefs, which commits at the
// end of the frame. An entry read as another type gives the default too.

#include <string>

class PrefsMgr {
 public:
  PrefsMgr() = delete;

  /// The stored text, or the empty text.
  static std::string GetString(const std::string& key);
  static void SetString(const std::string& key, const std::string& value);
  /// The stored int, or `de`.
  static int GetInt(const std::string& key, int de);
  static void SetInt(const std::string& key, int value);
  /// The stored float, or -1 (not 0: callers tell "never stored" from a stored 0).
  static float GetFloat(const std::string& key);
  static void SetFloat(const std::string& key, float value);
};
