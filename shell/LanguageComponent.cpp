/*
 * Fills scene widgets with looked-up texts and sets the camera's view angle, both from OnStarted.
 * Each entry of m_ComGroups goes through GetComs: LanguageMgr turns its key into text, FormatOne
 * puts in the entry's value, and the result lands on the object's label.
 */
#include "shell/LanguageComponent.h"

#include <string_view>

#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/UiWidgets.h"
#include "shell/LanguageMgr.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(LanguageComponent)

namespace {

constexpr float kLandscapeFieldOfView = 7.0f;  ///< degrees
constexpr float kPortraitFieldOfView = 25.0f;  ///< degrees

/// `text` with every "{0}" replaced by `value`; a text without it stays as it is.
std::string FormatOne(const std::string& text, const std::string& value) {
  constexpr std::string_view kPlaceholder = "{0}";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, from)) {
    out.append(text, from, at - from);
    out += value;
    // The search resumes behind the placeholder in the source text, so an inserted value is never
    // expanded again: "a{0}b" with value "x{0}" gives "ax{0}b".
    from = at + kPlaceholder.size();
  }
  out.append(text, from, std::string::npos);
  return out;
}

}  // namespace

void LanguageComponent::OnStarted() {
  GetComs();
  if (auto* camera = GetCamera.Get())
    camera->fieldOfView = UI_manager::Instance().isHorizontal ? kLandscapeFieldOfView : kPortraitFieldOfView;
}

void LanguageComponent::GetComs() {
  LanguageMgr& language = LanguageMgr::Instance();
  for (const Com& com : m_ComGroups) {
    const std::string text = FormatOne(language.GetString(com.Language), com.otherValue);
    auto* trans = com.Trans.Get();
    // An entry without a live object is skipped alone; the entries after it are still filled.
    if (trans == nullptr) continue;
    if (com.Type == ComType::TextMesh) {
      if (auto* label = trans->gameObject().GetComponent<engine::Label3D>()) label->text = text;
    } else if (auto* widget = trans->gameObject().GetComponent<engine::Text>()) {
      widget->text = text;
    }
  }
}
