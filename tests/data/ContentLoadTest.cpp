// The shipped tables and system configuration load through the real load sequence.
#include "data/ConfigLoadWorld.h"

#include "engine/Resources.h"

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
  EXPECT_EQ(config()._floor.size(), 6u) << "six floors";
}
