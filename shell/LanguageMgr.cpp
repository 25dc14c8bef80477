#include "shell/LanguageMgr.h"

#include "shell/StandInArgs.h"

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

std::string LanguageMgr::GetString(int key) {
  StandInCalls::Record("LanguageMgr::GetString", StandInArgs(key));
  return "Not Found";  // what the manager gives for a key it has no text of
}
