#pragma once
// A settings file: one JSON file read once at start over a record of the
// caller's own (its field list, engine/Fields.h, names the members, nested by
// group). A member that is missing keeps its value, and one that is unknown or
// of the wrong type is reported as a warning naming the member and keeps its
// value. A file that is missing leaves the record as it was, with a warning; one
// that is malformed is reported as an error naming the file and the position
// and leaves the record as it was.
//
// A settings file may hold secrets (SDK keys): no message ever quotes the file's
// text, only member names and positions.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace engine {

class SettingsFile {
 public:
  /// Reads the file at `path` over `out`. False when it is missing or
  /// malformed (`out` is then unchanged).
  template <class T>
  static bool Load(const std::filesystem::path& path, T& out) {
    const std::optional<std::string> text = ReadText(path);
    if (!text) return false;
    T read = out;
    std::string error;
    std::vector<std::string> faults;
    JsonReadOptions options;
    options.strict = true;
    options.errors = &faults;
    if (!ParseJson(*text, read, &error, options)) {
      ReportMalformed(path, error);
      return false;
    }
    ReportFaults(path, faults);
    out = std::move(read);
    return true;
  }

 private:
  /// The file's bytes; nothing (with a warning) when it cannot be read.
  static std::optional<std::string> ReadText(const std::filesystem::path& path);
  static void ReportMalformed(const std::filesystem::path& path, const std::string& error);
  static void ReportFaults(const std::filesystem::path& path, const std::vector<std::string>& faults);
};

}  // namespace engine
