/*
 * Does the file reading and the logging behind SettingsFile::Load, which parses in the header.
 * ReadText comes first, then either ReportMalformed or ReportFaults, depending on whether the
 * parse succeeded.
 */
#include "engine/Settings.h"

#include <fstream>
#include <sstream>

#include "engine/Log.h"

namespace engine {
namespace {

// The parser quotes the text it last read, which may be part of a secret:
// keep its position and diagnosis, drop the quote.
std::string WithoutQuote(std::string message) {
  constexpr std::string_view kQuote = "last read: '";
  const std::size_t start = message.find(kQuote);
  if (start == std::string::npos) return message;
  const std::size_t end = message.find("'; ", start + kQuote.size());
  // The 3 covers the closing "'; ", so the text after the quote joins the text before it. With no
  // such closing the rest of the message goes, since it may all be quote.
  message.erase(start, end == std::string::npos ? std::string::npos : end + 3 - start);
  while (!message.empty() && (message.back() == ' ' || message.back() == ';')) message.pop_back();
  return message;
}

}  // namespace

std::optional<std::string> SettingsFile::ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Warning("Settings: no file " + path.generic_string() + "; the defaults stay");
    return std::nullopt;
  }
  std::ostringstream text;
  // An empty file still yields an empty string, not nullopt, so it reaches the parser.
  text << in.rdbuf();
  return std::move(text).str();
}

void SettingsFile::ReportMalformed(const std::filesystem::path& path, const std::string& error) {
  Log::Error("Settings: " + path.generic_string() + " is malformed and was not read: " + WithoutQuote(error));
}

void SettingsFile::ReportFaults(const std::filesystem::path& path, const std::vector<std::string>& faults) {
  for (const auto& fault : faults)
    Log::Warning("Settings: " + path.generic_string() + ": " + fault + "; its default stays");
}

}  // namespace engine
