#pragma once
// A building's label in two 3-D texts, in the player's language; outside
// Chinese the texts are set smaller (font size kOtherFontSize).

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"

namespace engine {
class Label3D;
}

class BuildLanguage : public engine::Component {
 public:
  static constexpr int kOtherFontSize = 90;

  int LanguageID = 0;  ///< language-table key
  engine::Ref<engine::Label3D> text1, text2;

  ENGINE_FIELDS(BuildLanguage, LanguageID, text1, text2)

  void OnStarted() override;
};
