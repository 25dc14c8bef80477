// The status line on a built floor 1 of the shipped content: its reward VIPs, a boss of the
// floor event with its kind and state, and the guard hired against it.
#include <gtest/gtest.h>

#include <string>

#include "app/StartUp.h"
#include "characters/AiMgr.h"
#include "characters/FloorAi.h"
#include "data/DBoss.h"
#include "progress/QuestMgr.h"
#include "support/FloorSave.h"
#include "support/RealGame.h"

namespace {

constexpr int kFloor = 1;

class VisitorsStatusTest : public testing_world::RealGameWorld {};

TEST_F(VisitorsStatusTest, TheLineNamesTheFloorsVipsItsBossAndTheGuard) {
  floor_save::SaveFloorBuilt(kFloor, false);
  floor_save::SaveReturningPlayer(kFloor);
  ASSERT_TRUE(app::LoadStartScene());
  ASSERT_TRUE(StepUntil([] {
    const FloorAi* floor = AiMgr::Instance().GetFloor(kFloor);
    return Started() && floor != nullptr && floor->is_ready;
  }));
  EXPECT_NE(app::StatusLine().find("| vips 0+0 | boss - | guard - |"), std::string::npos) << app::StatusLine();

  AiMgr::Instance().CreateVipAi_1(kFloor, 2);
  QuestMgr::Instance().Createsecurity(false);  // hired before the boss comes: it waits for the player's go-ahead
  ASSERT_NE(AiMgr::Instance().CreateBossAi(kFloor, DBoss{.Type = 1}, true).Get(), nullptr);
  ASSERT_TRUE(StepUntil([] { return app::StatusLine().find("| vips 0+2 |") != std::string::npos; }, 600))
      << app::StatusLine();
  EXPECT_NE(app::StatusLine().find("| boss ice find | guard patrol |"), std::string::npos)
      << "the boss waits for the panel's choice; the guard may not charge yet: " << app::StatusLine();
}

}  // namespace
