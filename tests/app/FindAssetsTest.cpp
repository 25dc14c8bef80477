// Where `school` finds its resources: --assets, the installed layout next to
// the executable, the build folder's link, and a clear error otherwise.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/StartUp.h"
#include "support/TestWorld.h"

using namespace testing_world;
namespace fs = std::filesystem;

namespace {

using FindAssetsTest = TestWorld;

void MakeRoot(const fs::path& dir) {
  fs::create_directories(dir);
  std::ofstream(dir / "manifest.json") << R"({"entries":{}})";
}

struct Case {
  const char* name;
  const char* given;     ///< --assets, relative to the scratch folder; nullptr: none
  const char* roots[2];  ///< folders made resource roots, relative to the scratch folder
  const char* expected;  ///< the root found; nullptr: none, with an error
};

TEST_F(FindAssetsTest, TableOfLayouts) {
  const Case cases[] = {
      {"installed prefix", nullptr, {"share/school/assets", nullptr}, "share/school/assets"},
      {"build folder link", nullptr, {"bin/assets", nullptr}, "bin/assets"},
      {"installed wins over a stray folder", nullptr, {"share/school/assets", "bin/assets"}, "share/school/assets"},
      {"option wins", "elsewhere", {"elsewhere", "share/school/assets"}, "elsewhere"},
      {"option without a manifest", "empty", {"share/school/assets", nullptr}, nullptr},
      {"nothing anywhere", nullptr, {nullptr, nullptr}, nullptr},
  };
  int n = 0;
  for (const auto& c : cases) {
    const fs::path scratch = tempDir() / ("case" + std::to_string(n++));
    fs::create_directories(scratch / "bin");
    fs::create_directories(scratch / "empty");
    for (const char* root : c.roots)
      if (root != nullptr) MakeRoot(scratch / root);
    std::optional<std::string> given;
    if (c.given != nullptr) given = (scratch / c.given).string();

    std::string error;
    const auto found = app::FindAssets(given, scratch / "bin" / "school", error);
    if (c.expected == nullptr) {
      EXPECT_FALSE(found) << c.name << ": found " << found->string();
      EXPECT_FALSE(error.empty()) << c.name;
      if (c.given == nullptr) {
        EXPECT_NE(error.find("share/school/assets"), std::string::npos) << "the error names where it looked: " << error;
      }
      continue;
    }
    ASSERT_TRUE(found) << c.name << ": " << error;
    EXPECT_TRUE(fs::equivalent(*found, scratch / c.expected)) << c.name << ": " << found->string();
  }
}

}  // namespace
