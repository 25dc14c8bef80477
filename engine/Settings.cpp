#include "engine/Settings.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {
namespace {

AppSettings& current() {
  static AppSettings s;
  return s;
}

// The parser quotes the text it last read, which may be part of the SDK key:
// keep its position and diagnosis, drop the quote.
std::string WithoutQuote(std::string message) {
  constexpr std::string_view kQuote = "last read: '";
  const std::size_t start = message.find(kQuote);
  if (start == std::string::npos) return message;
  const std::size_t end = message.find("'; ", start + kQuote.size());
  message.erase(start, end == std::string::npos ? std::string::npos : end + 3 - start);
  while (!message.empty() && (message.back() == ' ' || message.back() == ';')) message.pop_back();
  return message;
}

}  // namespace

bool Settings::Load(const std::filesystem::path& path) {
  const std::string name = path.generic_string();
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Settings: no file " + name + "; the defaults stay");
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();

  AppSettings read;
  std::string error;
  std::vector<std::string> faults;
  JsonReadOptions options;
  options.strict = true;
  options.errors = &faults;
  if (!ParseJson(text.str(), read, &error, options)) {
    Log::Error("Settings: " + name + " is malformed and was not read: " + WithoutQuote(error));
    return false;
  }
  for (const auto& fault : faults) Log::Warning("Settings: " + name + ": " + fault + "; its default stays");
  current() = std::move(read);
  return true;
}

const AppSettings& Settings::Get() { return current(); }
void Settings::Set(AppSettings settings) { current() = std::move(settings); }
void Settings::Reset() { current() = AppSettings{}; }

ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Settings", Settings::Reset)

}  // namespace engine
