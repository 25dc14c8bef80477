#pragma once
// The language of the run and the texts the player reads. The language is
// chosen once, at creation, from the device's language: Traditional Chinese on
// a device set to it, English on every other one (Simplified Chinese
// included). Chinese, Japanese and Korean are never chosen; tests play them
// with SetLanguageForTest. The choice holds for the whole run.
//
// Texts come from the configuration manager's index of the "language" table,
// which the load builds for this language; a key without a text there, and
// every key before the index is built, reads "Not Found".

#include <cstdint>
#include <string>

#include "shell/SceneSingleton.h"

enum class ZelLanguage : std::int32_t {
  Chinese = 0,
  English = 1,
  TraditionalChinese = 2,
  Japanese = 3,
  Korean = 4,
};

class LanguageMgr : public SceneSingleton<LanguageMgr> {
 public:
  static constexpr const char* kNotFound = "Not Found";  ///< the text of a key that has none

  /// The scene-singleton rule, then the language choice.
  void OnCreated() override;

  /// The language of this run.
  ZelLanguage CurrLanguage() const { return currLanguage_; }

  /// The text of a "language" key in the current language, or kNotFound.
  std::string GetString(int key) const;

  /// Tests only: a language the device choice never gives (the big-number texts follow it).
  void SetLanguageForTest(ZelLanguage language);

 private:
  /// The language choice from the device's language.
  void Init();

  ZelLanguage currLanguage_ = ZelLanguage::English;
};
