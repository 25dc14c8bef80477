#pragma once
// Stand-in until the app shell is built: records its calls.

#include <cstdint>
#include <string>

#include "shell/SceneSingleton.h"

/// The languages the game can speak.
enum class ZelLanguage : std::int32_t { Chinese = 0, English = 1, TraditionalChinese = 2, Japanese = 3, Korean = 4 };

class LanguageMgr : public SceneSingleton<LanguageMgr> {
 public:
  // language
  ZelLanguage CurrLanguage = ZelLanguage::English;  ///< the language of this run

  // texts
  /// The text of a "language" key in the current language; "Not Found" for a key without one.
  std::string GetString(int key);
};
