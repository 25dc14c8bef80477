// The main screen in the whole game, headless on the build's content: a
// returning player with another floor's income is paid it every 5 s through
// the screen's buckets, and the measured income appears once the window is
// full.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/StartUp.h"
#include "data/ConfigMgr.h"
#include "data/GameData.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "hud/MainUI_UICtrl.h"
#include "shell/LoadingUI_UICtrl.h"
#include "shell/PrefsConst.h"
#include "support/RealGame.h"

namespace {

class RealContentTest : public RealGameWorld {};

TEST_F(RealContentTest, OtherFloorsIncomeIsPaidEveryFiveSecondsAndMeasuredOnceTheWindowIsFull) {
  engine::Prefs::SetInt(PrefsConst::PPConst_newSave, 1);
  engine::Prefs::SetString("GameData_MaxMapLayer", "2");
  engine::Prefs::SetString("GameData_PreRevenue", "10");
  engine::Prefs::SetString("GameData_CurrSecRevenue", "3");
  engine::Prefs::SetString("GameData_isOverDic", R"({"IsOverCtrlCourse": true})");  // past the opening film
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil(Started)) << "the game never left its loading screen";
  MainUI_UICtrl* hud = engine::Scene::Get().FindObjectOfType<MainUI_UICtrl>(true);
  ASSERT_NE(hud, nullptr);
  ASSERT_DOUBLE_EQ(hud->CurrSecRevenue, 3) << "the saved figure";

  // Every 5 s of game time 50 gold comes in through both bucket sets.
  const double base = hud->UseSecRevenues[0] + hud->UseSecRevenues[1] + hud->UseSecRevenues[2] + hud->UseSecRevenues[3];
  RunFor(30);
  const double paid =
      hud->UseSecRevenues[0] + hud->UseSecRevenues[1] + hud->UseSecRevenues[2] + hud->UseSecRevenues[3] - base;
  EXPECT_GE(paid, 250);
  EXPECT_LE(paid, 350) << "about six payments of 50 in 30 s";
  EXPECT_EQ(std::fmod(paid, 50.0), 0) << "the floor's own payouts count too, but nothing is built";
  EXPECT_DOUBLE_EQ(ConfigMgr::Instance()._gdata.CurrSecRevenue, 3) << "stored before the window was full";

  // The window is full 121 ticks after the screen opened: the figure is stored from then on.
  ASSERT_TRUE(StepUntil([hud] { return hud->isCheckUseRevenue; }, 120 * 60)) << "the window never filled";
  EXPECT_NEAR(hud->CurrSecRevenue, 10, 0.5) << "50 gold every 5 s";
  EXPECT_DOUBLE_EQ(ConfigMgr::Instance()._gdata.CurrSecRevenue, hud->CurrSecRevenue);
  EXPECT_EQ(engine::Prefs::GetString("GameData_CurrSecRevenue"), GameData::Text(hud->CurrSecRevenue));
  EXPECT_NE(app::StatusLine().find("| income 10/s shown 0/s"), std::string::npos) << app::StatusLine();
}

}  // namespace
