#pragma once
// The command line of `school`. Options belong to this driver, not to the game.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;  ///< game seconds to run; unbounded when absent (interactive only)
  bool help = false;
  std::optional<std::string> dataDir;    ///< the player's data folder; the platform's when absent
  std::optional<std::string> assetsDir;  ///< the resource root; found next to the executable when absent
  std::optional<std::string> logServer;  ///< "http://HOST:PORT" over the settings' log server
  bool pressBegin = false;               ///< a first run presses the loading screen's start button
  bool skipFilm = false;                 ///< ... and then the film's skip button
};

/// Parses argv; on a bad option gives nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* UsageText();

}  // namespace app
