#include "shell/LanguageMgr.h"

#include <string>

#include "engine/Application.h"
#include "shell/StandInCalls.h"

void LanguageMgr::OnCreated() {
  SceneSingleton<LanguageMgr>::OnCreated();
  currLanguage_ = engine::Application::systemLanguage() == engine::SystemLanguage::ChineseTraditional
                      ? ZelLanguage::TraditionalChinese
                      : ZelLanguage::English;
}

ZelLanguage LanguageMgr::CurrLanguage() const {
  StandInCalls::Record("LanguageMgr::CurrLanguage");
  return currLanguage_;
}
