#pragma once
// Stand-in for the localisation manager, built later: only the language of
// the run. It chooses it at creation as the real one does (Traditional Chinese
// on a device set to it, English for every other device language) and records
// each read as "LanguageMgr::CurrLanguage". The real manager never picks
// Chinese, Japanese or Korean; tests play them with SetLanguageForTest.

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
  void OnCreated() override;

  /// The language of this run.
  ZelLanguage CurrLanguage() const;

  /// The text of a "language" key in the current language; "Not Found" for a key without one.
  std::string GetString(int key);

  /// Stand-in only: the language tests play.
  void SetLanguageForTest(ZelLanguage language) { currLanguage_ = language; }

 private:
  ZelLanguage currLanguage_ = ZelLanguage::English;
};
