/*
 * Turns marked-up text into a flat list of styled runs in one left-to-right pass. Parse cuts the
 * input at '<': Tag either changes the open style or adds a sprite, and whatever it refuses goes
 * through Append as plain text. The current style is copied onto a run when the run is made, so
 * later tags leave earlier runs alone.
 */
#include "engine/RichText.h"

#include <algorithm>
#include <charconv>

#include "engine/NumberText.h"

namespace engine {

namespace {

// Colours and sizes are stacks, so a closing tag brings back the enclosing value; bold and italic
// carry no value, so a nesting depth is enough.
struct TextStyle {
  std::vector<Color> colors;
  std::vector<int> sizes;
  int bold = 0;
  int italic = 0;

  void Apply(TextRun& run) const {
    run.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    run.size = sizes.empty() ? 0 : sizes.back();
    run.bold = bold > 0;
    run.italic = italic > 0;
  }
};

std::string_view Unquote(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

class RichTextParser {
 public:
  std::vector<TextRun> Parse(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '<') {
        const std::size_t close = text.find('>', i + 1);
        if (close != std::string_view::npos && Tag(text.substr(i + 1, close - i - 1))) {
          i = close + 1;
          continue;
        }
        // Only the '<' becomes text and the scan goes on right behind it, so "a<<b>x" refuses "<b"
        // but still finds the tag b: the runs are "a<" and a bold "x".
        Append("<");
        ++i;
        continue;
      }
      const std::size_t next = std::min(text.find('<', i), text.size());
      Append(text.substr(i, next - i));
      i = next;
    }
    // The open style is not cleared here, so a parser serves one text only.
    return std::move(runs_);
  }

 private:
  /// Applies a tag; false when it is no tag we know (it is then plain text).
  bool Tag(std::string_view tag) {
    if (tag == "b" || tag == "i") {
      ++(tag == "b" ? style_.bold : style_.italic);
      return true;
    }
    if (tag == "/b" || tag == "/i") {
      int& depth = tag == "/b" ? style_.bold : style_.italic;
      if (depth == 0) return false;
      --depth;
      return true;
    }
    if (tag == "/color" || tag == "/size") {
      const bool isColor = tag == "/color";
      if (isColor ? style_.colors.empty() : style_.sizes.empty()) return false;
      if (isColor)
        style_.colors.pop_back();
      else
        style_.sizes.pop_back();
      return true;
    }
    if (tag.starts_with("color=")) {
      const std::optional<Color> color = Color::FromHtml(Unquote(tag.substr(6)));
      if (!color) return false;
      style_.colors.push_back(*color);
      return true;
    }
    if (tag.starts_with("size=")) {
      const std::optional<std::int32_t> size = NumberText::ParseInt(Unquote(tag.substr(5)));
      if (!size || *size <= 0) return false;
      style_.sizes.push_back(*size);
      return true;
    }
    if (tag.starts_with("sprite=")) {
      const std::optional<std::int32_t> index = NumberText::ParseInt(Unquote(tag.substr(7)));
      // Index 0 is a valid sprite, while size 0 is refused above because a run uses 0 for having
      // no size of its own.
      if (!index || *index < 0) return false;
      TextRun run;
      run.spriteIndex = *index;
      AddSprite(std::move(run));
      return true;
    }
    if (tag.starts_with("sprite name=")) {
      const std::string_view name = Unquote(tag.substr(12));
      if (name.empty()) return false;
      TextRun run;
      run.spriteName = std::string(name);
      AddSprite(std::move(run));
      return true;
    }
    return false;
  }

  void AddSprite(TextRun run) {
    style_.Apply(run);
    runs_.push_back(std::move(run));
  }

  void Append(std::string_view piece) {
    if (piece.empty()) return;
    TextRun styled;
    style_.Apply(styled);
    // Text never joins a sprite run, but tags that cancel out do not split text: "a<b></b>c" gives
    // the single run "ac".
    if (!runs_.empty() && !runs_.back().isSprite()) {
      TextRun& last = runs_.back();
      if (last.color == styled.color && last.size == styled.size && last.bold == styled.bold &&
          last.italic == styled.italic) {
        last.text.append(piece);
        return;
      }
    }
    styled.text = std::string(piece);
    runs_.push_back(std::move(styled));
  }

  TextStyle style_;
  std::vector<TextRun> runs_;
};

}  // namespace

// For "é", the bytes C3 A9, C3 masks to C0 and counts while A9 masks to 80 and does not, giving 1.
int CountCodePoints(std::string_view text) {
  // Every byte but UTF-8 continuation bytes starts a code point.
  return static_cast<int>(std::count_if(text.begin(), text.end(),
                                        [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0u) != 0x80u; }));
}

std::vector<TextRun> ParseRichText(std::string_view text) { return RichTextParser().Parse(text); }

}  // namespace engine
