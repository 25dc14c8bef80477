// The helicopter of a VIP pad: it lands on its own animation, then the pad's lights come on
// and its VIPs arrive one every 60 frames; it takes off once the last of them has left.

#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/VipAi.h"
#include "engine/Animator.h"
#include "engine/Prefs.h"

namespace {

struct PadCase {
  const char* name;
  bool parkingLights;  ///< the pad has its parking animator

  friend void PrintTo(const PadCase& c, std::ostream* os) { *os << c.name; }
};

class HelicopterTest : public CharactersFixture, public ::testing::WithParamInterface<PadCase> {
 protected:
  engine::Animator* lights = nullptr;

  FloorAi& Pad(bool withLights) {
    FloorAi& floor = LoadFloor(1);
    engine::GameObject& pad = engine::CreateObject("pad", &floor.transform());
    pad.transform().SetPosition({10, 0, 10});
    if (withLights) {
      lights = &pad.AddComponent<engine::Animator>();
      engine::AnimatorController controller;
      controller.states.push_back(engine::AnimatorState{.name = "Idle", .loop = true});
      controller.parameters.push_back(engine::AnimatorParameterDef{.name = "paomadeng", .type = "bool"});
      lights->SetController(controller);
      AiMgr::Instance().AddPlaneAnimator(1, lights);
    }
    AiMgr::Instance().AddPlane(1, &pad.transform(), &pad.transform(), {12, 0, 10}, {16, 0, 10}, {20, 0, 0});
    return floor;
  }

  bool LightsOn() const { return lights != nullptr && lights->GetBool("paomadeng"); }
};

}  // namespace

TEST_P(HelicopterTest, LandsOnItsAnimationBringsItsVipsAndTakesOffAfterTheLastHasLeft) {
  const PadCase& c = GetParam();
  FloorAi& floor = Pad(c.parkingLights);
  AiMgr::Instance().CreatePlane(1, 2);
  ASSERT_TRUE(floor.is_have_plane);
  const engine::Ref<engine::GameObject> plane = floor.Plane;
  ASSERT_NE(plane.Get(), nullptr);
  EXPECT_EQ(plane.Get()->transform().position(), (engine::Vector3{10, 0, 10})) << "on the pad's spot";
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_VipNum"), "2");
  AiMgr::Instance().CreatePlane(1, 5);
  EXPECT_EQ(FloorRecord(1).VipNum, 2) << "a second helicopter while one is there";

  Step(170);  // the landing clip lasts 3 s
  EXPECT_EQ(CountOf<VipAi>(), 0) << "VIPs before the landing ended";
  EXPECT_FALSE(LightsOn());
  Step(20);
  EXPECT_EQ(CountOf<VipAi>(), 1);
  EXPECT_EQ(LightsOn(), c.parkingLights);
  Step(61);
  ASSERT_EQ(CountOf<VipAi>(), 2);

  // As the VIPs do: past the queue, then leaving one after the other.
  std::vector<engine::Ref<VipAi>> vips;
  for (VipAi* vip : floor.gameObject().GetComponentsInChildren<VipAi>()) vips.emplace_back(vip);
  for (const auto& vip : vips) floor.DeleteQueue(vip);
  floor.DeleteAction(vips[0]);
  Step(200);
  EXPECT_TRUE(floor.is_have_plane) << "took off while a VIP was still on the floor";
  // Its take-off opens the mentor's dialogue 59, whose table this world has not loaded.
  ExpectError("babayy no key:59");
  floor.DeleteAction(vips[1]);
  EXPECT_EQ(FloorRecord(1).VipNum, 0);
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_VipNum"), "0");
  Step(170);
  EXPECT_TRUE(floor.is_have_plane) << "gone before the take-off clip ended";
  Step(20);
  EXPECT_FALSE(floor.is_have_plane);
  EXPECT_FALSE(LightsOn());
  EXPECT_EQ(plane.Get(), nullptr) << "the helicopter object stays";
}

INSTANTIATE_TEST_SUITE_P(Pads, HelicopterTest,
                         ::testing::Values(PadCase{"withParkingLights", true}, PadCase{"withoutParkingLights", false}),
                         [](const auto& info) { return std::string(info.param.name); });
