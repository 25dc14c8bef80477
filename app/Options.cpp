/*
 * Turns the command line into an Options value and holds the usage text. ParseOptions walks the
 * arguments once from left to right, then checks the combinations that depend on more than one
 * option. The first fault found fills error and ends the parse; main then prints that message with
 * UsageText and exits with 2.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace app {

const char* UsageText() {
  return "usage: school [--headless] [--seconds N] [--data DIR] [--assets DIR] [--log-server URL]\n"
         "              [--press-begin | --skip-film]\n"
         "  --headless         run the frame loop without pacing, at 1/60 s of game time per frame\n"
         "  --seconds N        stop after N seconds of game time (required with --headless)\n"
         "  --data DIR         keep the player's progress in DIR (a new player when DIR holds none)\n"
         "  --assets DIR       read the game's resources from DIR (by default the assets installed with school)\n"
         "  --log-server URL   talk to the log server at URL (http://HOST:PORT) instead of the settings' one\n"
         "  --press-begin      on a first run, press the loading screen's start button (the film plays)\n"
         "  --skip-film        on a first run, press the start button and then skip the film\n"
         "  --help             show this text\n"
         "Without --headless the loop runs in real time at 60 frames a second until interrupted.\n"
         "Exit status: 0 done, 2 bad options or no resources, 3 the game did not start within 60 s of game time.\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--seconds") {
      if (i + 1 >= args.size()) {
        error = "--seconds needs a number";
        return std::nullopt;
      }
      // Moving i onto the value keeps the loop from reading it as an option of its own.
      const std::string& v = args[++i];
      double n = 0;
      auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // from_chars stops at the first character it cannot use, so end tells whether the whole text
      // was a number: 12.5 passes, 12x does not. It also accepts inf and nan, hence isfinite.
      if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(n) || n < 0) {
        error = "--seconds needs a number of seconds, not \"" + v + "\"";
        return std::nullopt;
      }
      o.seconds = n;
    } else if (a == "--data" || a == "--assets" || a == "--log-server") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        error = a + (a == "--log-server" ? " needs an address" : " needs a folder");
        return std::nullopt;
      }
      (a == "--data" ? o.dataDir : a == "--assets" ? o.assetsDir : o.logServer) = args[++i];
    } else if (a == "--press-begin") {
      o.pressBegin = true;
    } else if (a == "--skip-film") {
      o.skipFilm = true;
    } else {
      error = "unknown option \"" + a + "\"";
      return std::nullopt;
    }
  }
  if (o.pressBegin && o.skipFilm) {
    error = "give --press-begin or --skip-film, not both";
    return std::nullopt;
  }
  // Checked after the loop so that the order of the options does not matter. RunHeadless
  // dereferences seconds without a test and relies on this; with --help main returns before it
  // gets there.
  if (o.headless && !o.seconds && !o.help) {
    error = "--headless needs --seconds N";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
