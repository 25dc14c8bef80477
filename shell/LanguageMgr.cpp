/*
 * Chooses the run's language at creation and answers text keys from ConfigMgr's language index.
 */
#include "shell/LanguageMgr.h"

#include "data/ConfigMgr.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "shell/NumChange.h"

REGISTER_COMPONENT(LanguageMgr)

void LanguageMgr::OnCreated() {
  SceneSingleton<LanguageMgr>::OnCreated();
  Init();
}

void LanguageMgr::Init() {
  currLanguage_ = engine::Application::systemLanguage() == engine::SystemLanguage::ChineseTraditional
                      ? ZelLanguage::TraditionalChinese
                      : ZelLanguage::English;
  // Init yields only TraditionalChinese or English, so this passes false; only SetLanguageForTest
  // can pass true.
  NumChange::SetChinese(currLanguage_ == ZelLanguage::Chinese);
}

void LanguageMgr::SetLanguageForTest(ZelLanguage language) {
  currLanguage_ = language;
  NumChange::SetChinese(currLanguage_ == ZelLanguage::Chinese);
}

std::string LanguageMgr::GetString(int key) const {
  const auto text = ConfigMgr::Instance().GetLanguageValue(key);
  // A missing key gives a visible text, so callers need no check of their own.
  if (!text) return kNotFound;
  return std::string(*text);
}
