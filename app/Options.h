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
};

/// Parses argv; on a bad option gives nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

const char* UsageText();

}  // namespace app
