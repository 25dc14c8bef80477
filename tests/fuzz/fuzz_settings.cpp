// The game's settings file. Whatever the file holds, reading it never
// crashes, and no log line quotes the ad SDK key. Differential: the file is
// read twice, once as given and once with the key's plain characters
// overwritten by '#'; a piece of the key that shows up more often in the first
// log than in the second came from the file (and not by chance from a path or
// a fixed word of a message).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWorld.h"
#include "shell/GameSettings.h"

namespace {

struct Span {
  std::size_t start = 0;
  std::size_t size = 0;
};

/// The text after the first "sdkKey" member name, between the next two quotes.
Span KeyInText(std::string_view text) {
  const std::size_t name = text.find("\"sdkKey\"");
  if (name == std::string_view::npos) return {};
  const std::size_t open = text.find('"', name + 8);
  if (open == std::string_view::npos) return {};
  const std::size_t close = text.find('"', open + 1);
  return {open + 1, (close == std::string_view::npos ? text.size() : close) - open - 1};
}

struct Reading {
  std::vector<fuzz::LogLine> lines;
  std::string key;  ///< the key read; empty when the file did not read
};

Reading Read(std::string_view text) {
  static const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("school-fuzz-settings-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), text.size());
  auto& lines = fuzz::FreshWorld();
  Reading reading;
  if (GameSettings::Load(file)) reading.key = GameSettings::Get().ads.sdkKey;
  reading.lines = lines;
  return reading;
}

/// The runs of plain printable ASCII of a key, 6 bytes or longer: a message
/// may quote a key with its control characters or escapes shown otherwise.
std::vector<std::string> Pieces(const std::string& key) {
  std::vector<std::string> pieces;
  std::string run;
  for (const char c : key + '\n') {
    if (c >= 0x20 && c < 0x7F && c != '\\' && c != '"') {
      run.push_back(c);
      continue;
    }
    if (run.size() >= 6) pieces.push_back(run);
    run.clear();
  }
  return pieces;
}

int Count(const std::vector<fuzz::LogLine>& lines, const std::string& key) {
  int n = 0;
  for (const auto& line : lines)
    for (std::size_t at = line.text.find(key); at != std::string::npos; at = line.text.find(key, at + 1)) ++n;
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(fuzz::AsText(data, size));
  const Reading given = Read(text);
  const Span span = KeyInText(text);
  if (span.size < 6) return 0;
  // Only plain characters are blanked; escapes, control characters and other
  // bytes stay, so that both files fail or read alike, with the same messages.
  std::string masked = text;
  const std::size_t end = span.start + span.size;
  for (std::size_t i = span.start; i < end; ++i) {
    const char c = masked[i];
    if (c == '\\') {
      i += (i + 1 < end && masked[i + 1] == 'u') ? 5 : 1;
    } else if (c >= 0x20 && c < 0x7F) {
      masked[i] = '#';
    }
  }
  const Reading blank = Read(masked);

  for (const std::string& key : {text.substr(span.start, span.size), given.key}) {
    for (const std::string& piece : Pieces(key)) {
      if (Count(given.lines, piece) > Count(blank.lines, piece))
        fuzz::Fail("a log line quotes the key's text \"" + piece + "\"");
    }
  }
  return 0;
}
