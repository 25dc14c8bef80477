/*
 * Compares two dotted version texts by their first three numbers. Each text is split at its dots,
 * the six parts are converted to int, and the first pair that differs decides. A part that does
 * not convert travels as an exception from parsePart to CheckIsNewVersion, which logs it and
 * answers false.
 */
#include "shell/BuildUtils.h"

#include <array>
#include <charconv>
#include <stdexcept>
#include <vector>

#include "engine/Log.h"

namespace {

std::vector<std::string> splitAtDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = text.find('.', start);
    // Without a further dot, dot is npos and substr runs to the end of the text; "1.2." gives "1",
    // "2" and an empty part.
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) return parts;
    start = dot + 1;
  }
}

// The whole part must be an integer (an optional sign, then digits, within int).
int parsePart(const std::string& part) {
  std::string_view digits = part;
  // from_chars accepts a minus sign but no plus, so one plus is dropped here: "+7" gives 7.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  int value = 0;
  auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The end check refuses trailing characters: "3a" stops after the 3 and throws, as do an empty
  // part and a value outside int.
  if (digits.empty() || err != std::errc() || end != digits.data() + digits.size())
    throw std::invalid_argument("input string '" + part + "' is not an integer");
  return value;
}

}  // namespace

bool BuildUtils::CheckIsNewVersion(const std::string& sourceVersion, const std::string& targetVersion) {
  std::vector<std::string> source = splitAtDots(sourceVersion);
  std::vector<std::string> target = splitAtDots(targetVersion);
  if (source.size() < 3 || target.size() < 3) return false;
  // All six parts are read before comparing, so a bad part fails whatever precedes it.
  std::array<int, 3> sourceParts{};
  std::array<int, 3> targetParts{};
  try {
    for (std::size_t i = 0; i < 3; ++i) {
      sourceParts[i] = parsePart(source[i]);
      targetParts[i] = parsePart(target[i]);
    }
  } catch (const std::exception& error) {
    engine::Log::Error("parse version error. clientversion: " + sourceVersion + " serverversion: " + targetVersion +
                       "\n " + error.what() + "\n");
    return false;
  }
  // From 1.9.0 to 1.10.0 the majors tie, then 10 > 9 gives true; equal versions fall through to
  // false.
  for (std::size_t i = 0; i < 3; ++i) {
    if (targetParts[i] > sourceParts[i]) return true;
    if (sourceParts[i] > targetParts[i]) return false;
  }
  return false;
}
