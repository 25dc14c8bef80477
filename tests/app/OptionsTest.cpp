/*
 * Runs app::ParseOptions over a table of command lines. Accepted rows are compared on headless and
 * seconds alone, so the data, assets and server rows show that those options parse, not what they
 * store. Rejected rows must return no value and leave an error text.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

namespace {

// With ok false the loop never reads headless and seconds, so those rows hold fillers.
struct Case {
  const char* name;
  std::vector<std::string> args;
  bool ok;
  bool headless;
  double seconds;  ///< -1: none
};

}  // namespace

TEST(Options, TableOfCommandLines) {
  const Case cases[] = {
      {"nothing: interactive, unbounded", {}, true, false, -1},
      {"headless with seconds", {"--headless", "--seconds", "5"}, true, true, 5},
      {"seconds first", {"--seconds", "0.5", "--headless"}, true, true, 0.5},
      {"interactive bounded", {"--seconds", "3"}, true, false, 3},
      {"headless needs seconds", {"--headless"}, false, false, -1},
      {"seconds needs a value", {"--seconds"}, false, false, -1},
      {"seconds must be a number", {"--seconds", "5s"}, false, false, -1},
      {"seconds must not be negative", {"--seconds", "-1"}, false, false, -1},
      {"unknown option", {"--fast"}, false, false, -1},
      {"data and server", {"--headless", "--seconds", "1", "--data", "d", "--log-server", "http://h:1"}, true, true, 1},
      {"data needs a folder", {"--data"}, false, false, -1},
      {"assets folder", {"--assets", "a", "--seconds", "2"}, true, false, 2},
      {"assets needs a folder", {"--assets", ""}, false, false, -1},
      {"server needs an address", {"--log-server", ""}, false, false, -1},
      {"begin or skip, not both", {"--press-begin", "--skip-film"}, false, false, -1},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto o = app::ParseOptions(c.args, error);
    // Stops the whole test at the first mismatch; later rows do not run.
    ASSERT_EQ(o.has_value(), c.ok) << c.name << ": " << error;
    if (!o) {
      EXPECT_FALSE(error.empty()) << c.name;
      continue;
    }
    EXPECT_EQ(o->headless, c.headless) << c.name;
    // An absent limit reads as -1, which no accepted row can mean, since "--seconds -1" must be
    // rejected.
    EXPECT_EQ(o->seconds.value_or(-1), c.seconds) << c.name;
  }
}
