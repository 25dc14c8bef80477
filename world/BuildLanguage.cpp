/*
 * When the component starts, it looks up one string by LanguageID and writes it to both labels,
 * either of which may be unset.
 */
#include "world/BuildLanguage.h"

#include "engine/Effects.h"
#include "engine/Registry.h"
#include "shell/LanguageMgr.h"

REGISTER_COMPONENT(BuildLanguage)

void BuildLanguage::OnStarted() {
  LanguageMgr& language = LanguageMgr::Instance();
  const ZelLanguage current = language.CurrLanguage();
  engine::Label3D* first = text1.Get();
  engine::Label3D* second = text2.Get();
  const bool chinese = current == ZelLanguage::Chinese || current == ZelLanguage::TraditionalChinese;
  // Two references to the same label, or two empty ones, leave the font size alone.
  if (!chinese && first != second) {
    if (first != nullptr) first->fontSize = kOtherFontSize;
    if (second != nullptr) second->fontSize = kOtherFontSize;
  }
  const std::string text = language.GetString(LanguageID);
  if (first != nullptr) first->text = text;
  if (second != nullptr) second->text = text;
}
