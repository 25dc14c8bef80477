// The developer menu: each button loads its own test scene; a missing button is skipped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/UiWidgets.h"
#include "shell/Main.h"
#include "support/TestWorld.h"

namespace {

using engine::LogType;

class MainTest : public TestWorld {
 protected:
  // Writes a small store with one file per scene in the button table, holding nothing but a name.
  // The name is the part of the scene path after its last slash, and it is what the tests look for
  // once a scene has loaded.
  void SetUp() override {
    TestWorld::SetUp();
    std::filesystem::path store = tempDir() / "store";
    for (const Main::TestButton& entry : Main::kTestButtons) {
      std::filesystem::path file = store / (std::string(entry.scene) + ".json");
      // Scene paths may contain folders, and opening a file for writing does not create them.
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file) << R"({"name": ")" << entry.scene.substr(entry.scene.rfind('/') + 1) << R"("})";
    }
    engine::Resources::SetRoot(store);
  }

  // The menu scene: every button, then the menu itself.
  void BuildMenu() {
    for (const Main::TestButton& entry : Main::kTestButtons)
      engine::CreateObject(std::string(entry.button)).AddComponent<engine::Button>();
    // The buttons must exist before the menu's first frame, and the step then gives the menu that
    // frame to find them.
    engine::CreateObject("Menu").AddComponent<Main>();
    Step(1);
  }
};

TEST_F(MainTest, EachButtonLoadsItsScene) {
  // The menu is rebuilt for each button, because a press replaces the whole scene.
  for (const Main::TestButton& entry : Main::kTestButtons) {
    BuildMenu();
    engine::GameObject* object = engine::Scene::Get().Find(entry.button);
    ASSERT_NE(object, nullptr) << entry.button;
    // Earlier entries stay in the log, so the press is judged by the difference, and only buttons
    // with logsPress set may add a line.
    int logsBefore = CountLogs(LogType::Log, std::string(entry.button) + " clicked");
    EXPECT_TRUE(object->GetComponent<engine::Button>()->Press()) << entry.button;
    Step(1);
    std::string sceneName(entry.scene.substr(entry.scene.rfind('/') + 1));
    EXPECT_NE(engine::Scene::Get().Find(sceneName), nullptr) << entry.button << " should load " << entry.scene;
    EXPECT_EQ(engine::Scene::Get().Find("Menu"), nullptr) << entry.button << ": the menu scene is replaced";
    EXPECT_EQ(CountLogs(LogType::Log, std::string(entry.button) + " clicked") - logsBefore, entry.logsPress ? 1 : 0)
        << entry.button;
  }
}

TEST_F(MainTest, MissingButtonIsSkipped) {
  engine::CreateObject("Btn_Analytics").AddComponent<engine::Button>();
  engine::CreateObject("Menu").AddComponent<Main>();
  Step(1);
  // One button of the table's six is present, hence five warnings; the press below shows that the
  // remaining one still works.
  EXPECT_EQ(CountLogs(LogType::Warning, "Main: no button"), 5);
  engine::Scene::Get().Find("Btn_Analytics")->GetComponent<engine::Button>()->Press();
  Step(1);
  EXPECT_NE(engine::Scene::Get().Find("AnalyticsTest"), nullptr);
}

}  // namespace
