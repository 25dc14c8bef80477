#pragma once
// Rich text: style tags and inline sprites, shared by UI texts and 3D labels.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

/// A piece of rich text with one style, or one inline sprite.
struct TextRun {
  std::string text;            ///< UTF-8; empty for a sprite
  int spriteIndex = -1;        ///< "<sprite=N>"
  std::string spriteName;      ///< "<sprite name=N>" (quotes optional)
  std::optional<Color> color;  ///< "<color=#RRGGBB>" or "#RRGGBBAA"; nothing: the text's colour
  int size = 0;                ///< "<size=N>"; 0: the text's font size
  bool bold = false;           ///< "<b>"
  bool italic = false;         ///< "<i>"

  bool isSprite() const { return spriteIndex >= 0 || !spriteName.empty(); }
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits rich text into runs. Tags: <b> <i> <color=#..> <size=N> with their
/// closing tags (which close the latest open one of that kind), <sprite=N> and
/// <sprite name=...>. An unknown or malformed tag, and a closing tag with
/// nothing open, are plain text; tags left open run to the end. Neighbouring
/// pieces of one style are one run.
std::vector<TextRun> ParseRichText(std::string_view text);

/// Code points of UTF-8 text (continuation bytes do not count).
int CountCodePoints(std::string_view text);

}  // namespace engine
