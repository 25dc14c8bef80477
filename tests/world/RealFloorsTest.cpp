// Every floor of the build's content builds headless, from a new game and
// from a save in which every item of the floor is built, without an error in
// the log (the test world fails on one).
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/PrefsConst.h"
#include "support/TestWorld.h"
#include "world/MapMgr.h"

namespace {

class RealFloorsTest : public TestWorld {
 protected:
  bool StepUntil(const std::function<bool()>& done, int limit = 3600) {
    app::StartWatch watch(true, true);
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      Step();
      watch.PressStartButtons();
    }
    return done();
  }

  static bool Started() {
    return app::GameStarted() && engine::Scene::Get().FindObjectOfType<LoadingUI_UICtrl>() == nullptr;
  }

  /// Every item id of the floor's rows in the build's item table, by classroom.
  static std::map<int, std::vector<std::string>> ItemsOf(int floor) {
    std::map<int, std::vector<std::string>> out;
    const std::optional<std::string> text = engine::Resources::LoadText("AssetsPackage/Excels/itemPro");
    EXPECT_TRUE(text.has_value());
    std::istringstream lines(text.value_or(""));
    const std::string prefix = "_" + std::to_string(floor) + "_";
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind(prefix, 0) != 0) continue;
      const std::string id = line.substr(0, line.find(','));
      out[std::stoi(id.substr(prefix.size(), 2))].push_back(id);
    }
    return out;
  }

  /// A returning player standing on `floor`, with every item of that floor built.
  static void FullyBuiltSave(int floor) {
    engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
    engine::Prefs::SetString("GameData_CurMapLayer", std::to_string(floor));
    engine::Prefs::SetString("GameData_MaxMapLayer", "6");
    std::string rooms = "{";
    for (const auto& [classroom, ids] : ItemsOf(floor)) {
      rooms += (rooms.size() > 1 ? "," : "") + ("\"" + std::to_string(classroom) + "\":{\"buildItemList\":{");
      for (std::size_t i = 0; i < ids.size(); ++i)
        rooms += (i > 0 ? "," : "") + ("\"" + ids[i] + "\":{\"uid\":\"" + ids[i] + "\",\"lv\":1}");
      rooms += "}}";
    }
    rooms += "}";
    engine::Prefs::SetString(std::to_string(floor) + "_GameData_roomList", rooms);
  }
};

TEST_F(RealFloorsTest, ANewGameBuildsEveryFloorInTurn) {
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "the new game never left its loading screen";
  for (int floor = 2; floor <= 6; ++floor) {
    MapMgr::Instance().ChangeFloor(floor);
    Step(60);
    EXPECT_NE(MapMgr::Instance().GetMapRoot(floor), nullptr) << floor;
    EXPECT_EQ(MapMgr::Instance().mapList.size(), 1u) << floor;
  }
}

class FullyBuiltFloorTest : public RealFloorsTest, public ::testing::WithParamInterface<int> {};

TEST_P(FullyBuiltFloorTest, BuildsFromAFullyBuiltSave) {
  const int floor = GetParam();
  FullyBuiltSave(floor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "floor " << floor << " never finished its build";
  Step(60);
  EXPECT_EQ(ConfigMgr::Instance()._gdata.CurMapLayer, floor);
  EXPECT_NE(MapMgr::Instance().GetMapRoot(floor), nullptr);
  EXPECT_GT(ConfigMgr::Instance().GetCurrBuildCount(floor), 0);
}

INSTANTIATE_TEST_SUITE_P(Floors, FullyBuiltFloorTest, ::testing::Range(1, 7));

}  // namespace
