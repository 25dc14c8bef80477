// The shipped tables, system configuration and floor templates load through the
// real load sequence and resource cache, without a warning or an error.
#include "data/ConfigLoadWorld.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Resources.h"
#include "engine/Template.h"

namespace {

class ContentLoadTest : public ConfigLoadWorld {
 protected:
  void SetUp() override {
    ConfigLoadWorld::SetUp();
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
  }
};

}  // namespace

TEST_F(ContentLoadTest, TheShippedSetLoadsWithoutAnError) {
  RunLoad();
  ASSERT_EQ(startFrames.size(), 1u) << "the game must start once the shipped tables have loaded";
  EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, ""), 0);
  EXPECT_EQ(config()._floor.size(), 6u) << "six floors";
}

// Every slot of every floor's slot list, and each floor's ground, has a template the
// resource cache loads, as the floor build asks for it ("Maps/Level<n>/<slot id>").
TEST_F(ContentLoadTest, EverySlotTemplateLoadsThroughTheCache) {
  std::ifstream in(engine::Resources::DefaultRoot() / "AssetsPackage/Maps/slots.json", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const nlohmann::json floors = nlohmann::json::parse(text.str(), nullptr, false);
  ASSERT_TRUE(floors.is_object()) << "slots.json";
  EXPECT_EQ(floors.size(), 6u);
  for (const auto& [floor, slots] : floors.items()) {
    std::vector<std::string> paths = {"Maps/Level" + floor + "/_" + floor + "_00_001"};
    for (const auto& slot : slots) paths.push_back("Maps/Level" + floor + "/" + slot["id"].get<std::string>());
    for (const auto& path : paths) EXPECT_TRUE(ResMgr::Instance().GetAssetCache<engine::Template>(path)) << path;
  }
  EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, ""), 0);
}
