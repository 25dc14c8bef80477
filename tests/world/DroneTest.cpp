// The delivery drones and their pad: capacity and model, launch period and
// speed, the charging bar, a delivery cycle, the pad's gold and fast charging.

#include <algorithm>
#include <any>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "data/DSkinData.h"
#include "data/FDdrones.h"
#include "data/goodsPro.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "progress/BuffData.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "world/BigGold.h"
#include "world/BigGoldMgr.h"
#include "world/Drone.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

// One row per drone count on floor 1, under a header and a note line. The gold the tests expect
// from a pickup is restExgold: 300 with one drone, 400 with two.
constexpr const char* kDrones =
    "id,floorID,dronesCount,payGold,restExgold\nnote,,,,\n1_1,1,1,10,300\n1_2,1,2,20,400\n1_3,1,3,30,500\n";

// Drives real lifts, pads and drones frame by frame. Tests that need a lift make it before the
// pad, because the pad takes the lift registered for its floor; without one, m_lift stays null.
// Gold is observed through the record's pickup index and not through the pad.
class DroneTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ConfigMgr& config = ConfigMgr::Instance();
    // The table must be in place before InitDrone runs, and both before a test makes a pad, since
    // the drone rows come from here.
    config._FDdrones = *GameConfigDataBase::LoadConfigTable<FDdrones>("FDdrones", std::string(kDrones));
    config.InitDrone();
    CargoLiftMgr::Instance().DeleteCargoLift(1);  // the fixture's stand-in stack: tests here make a real lift
  }

  ConfigMgr& Config() { return ConfigMgr::Instance(); }

  /// Floor 1's lift at (-10, 0, 0), under the floor root when the floor is built.
  CargoLift& MakeCargoLift() {
    engine::GameObject& object = engine::CreateObject("1_CargoLift", Root());
    object.transform().SetPosition({-10, 0, 0});
    // The point is created before the component is added, so it is there from the lift's first
    // moment.
    engine::CreateObject("CubePos", &object.transform()).transform().SetLocalPosition({0, 1, 0});
    return object.AddComponent<CargoLift>();
  }

  /// Floor 1's pad at (0, 0, -5) owning `drones` drones, with its points, counter and bar.
  DronesController& MakeFloorPad(int drones) {
    // The count goes into the record first because the pad reads it from there; with 0 the pad
    // hides itself.
    Floor1().droneCount = drones;
    engine::GameObject& object = engine::CreateObject("DronePad_1", Root());
    object.transform().SetPosition({0, 0, -5});
    engine::CreateObject("starting_point", &object.transform()).transform().SetLocalPosition({0, 1, 0});
    engine::CreateObject("End_point", &object.transform()).transform().SetLocalPosition({0, 8, 0});
    engine::CreateObject("GoldPoint", &object.transform());
    engine::CreateObject("Counter", &object.transform()).AddComponent<engine::Label3D>();
    engine::CreateObject("Bar", &object.transform());
    auto& pad = object.AddComponent<DronesController>();
    // The counter, bar and gold point are bound by hand after the component exists, so nothing it
    // did while being added could reach them.
    pad.numberText = object.transform().Find("Counter")->gameObject().GetComponent<engine::Label3D>();
    pad.Tran_Progress = object.transform().Find("Bar");
    pad.GoldPoint = object.transform().Find("GoldPoint");
    pad.UpdateDroneCount(false);  // the counter, now that it is bound
    return pad;
  }

  // Null until the floor is built. Objects made then have no parent, so only tests that call
  // BuildFloor first get a lift or pad that goes away with its floor.
  engine::Transform* Root() {
    engine::GameObject* root = MapMgr::Instance().GetMapRoot(1);
    return root == nullptr ? nullptr : &root->transform();
  }

  /// Owns a skin whose goods effect lets a drone carry `extra` more cubes.
  void OwnDronesTakeNum(int extra) {
    // The row is registered by address, and a deque does not move its elements when it grows at
    // the end, so earlier rows stay valid. Ids start at 1 because the size is read after the
    // insertion.
    goodsPro& row = rows_.emplace_back();
    row.id = static_cast<int>(rows_.size());
    row.type1 = static_cast<int>(GoodsAddInfo::DronesTakeNum);
    row.type1ver = extra;
    Config()._goodsPro.push_back(&row);
    // The owned skin points to the row through GoodsPreId: the first call makes skin 101 for row
    // 1.
    DSkinData skin;
    skin.SkinId = 100 + row.id;
    skin.GoodsPreId = row.id;
    Record().CurrSkinDic[skin.SkinId] = skin;
    // Runs last, since the effect totals are worked out from the row and the owned skin, and both
    // must be registered by then.
    Config().CheckGoodsAddData();
  }

  // The speed table expects this buff to double the drones' speed and halve the launch period.
  void CrazyDrones() {
    BuffData crazy;
    crazy.SetData(UIEventConst::UIInsert_CrazyDrones, 1000, 1000, "", "");
    Record().buffDatas.push_back(crazy);
  }

  // The bonus adds to a factor of 1: with 0.5, the speed goes from 0.1 to 0.15 and the period from
  // 0.7 to 0.7 / 1.5. The speed test calls SetSpeed afterwards to apply it to the pad.
  void DroneResearch(float bonus) {
    DProjectPay& research = Record().CommonResearchDic[14];
    research.TypeIndex = 14;
    research.AddValue = bonus;
  }

  /// Gold pickups launched since the test began: each launch takes the record's next index.
  int Launched() { return Record().BigGoldIndex - firstIndex_; }

  /// The pickup launched last, or nullptr.
  const BigGold* LastLaunched() {
    // The newest pickup carries the record's current index. The test on Launched keeps a pickup
    // from before the test from matching when nothing has been launched yet.
    for (const BigGold* pickup : engine::Scene::Get().FindObjectsOfType<BigGold>(true))
      if (Launched() > 0 && pickup->index == Record().BigGoldIndex) return pickup;
    return nullptr;
  }

  /// The last launch came from floor 1's pad with `gold` and the avatar's reach `reach`.
  void ExpectLastLaunch(double gold, int reach) {
    // A failed ASSERT here leaves only this helper; the calling test goes on.
    const BigGold* pickup = LastLaunched();
    ASSERT_NE(pickup, nullptr);
    EXPECT_EQ(pickup->floor, 1);
    EXPECT_DOUBLE_EQ(pickup->addGold, gold);
    EXPECT_EQ(pickup->adsorbentDis, reach);
  }

  // Tests the condition before each frame and once more after the last, so one met on the final
  // frame still counts. The default limit is 7200 frames, or 120 seconds at 60 frames a second.
  bool StepUntil(const std::function<bool()>& done, int limit = 60 * 120) {
    for (int frame = 0; frame < limit; ++frame) {
      if (done()) return true;
      Step();
    }
    return done();
  }

 private:
  std::deque<goodsPro> rows_;  ///< stable rows, as the table registry keeps them
  // Read when the fixture is constructed, so Launched counts from there and not from zero.
  int firstIndex_ = Record().BigGoldIndex;
};

// Capacity is one cube plus the effect's value. The model depends on owning the effect as well: 0
// without it, 1 for a value of 0 or 1, and 2 for the larger values in the table.
struct CarryCase {
  const char* name;
  int extra;  ///< the goods effect's value; -1 for none owned
  int cubes;
  std::size_t model;
};

class DroneCarryTest : public DroneTest, public ::testing::WithParamInterface<CarryCase> {};

TEST_P(DroneCarryTest, CapacityAndModelFollowTheGoodsEffect) {
  const CarryCase& c = GetParam();
  // A value of 0 still registers a skin. That separates owning an effect worth nothing, which
  // changes the model, from owning none.
  if (c.extra >= 0) OwnDronesTakeNum(c.extra);
  engine::GameObject* object = DroneMgr::Instance().GetDrone();
  ASSERT_NE(object, nullptr) << "the drone template";
  Drone* drone = object->GetComponent<Drone>();
  ASSERT_NE(drone, nullptr);
  EXPECT_EQ(drone->CanTakeCube, c.cubes);
  // Exactly one model may be visible, so the others are checked to be off as well.
  for (std::size_t i = 0; i < drone->Drones.size(); ++i) {
    ASSERT_NE(drone->Drones[i].Get(), nullptr);
    EXPECT_EQ(drone->Drones[i].Get()->activeSelf(), i == c.model) << "model " << i;
  }
  ASSERT_NE(drone->paws.Get(), nullptr);
  // The paws must hang from the visible model; under a hidden one they would not show.
  EXPECT_EQ(drone->paws.Get()->transform().parent(), &drone->Drones[c.model].Get()->transform());
}

INSTANTIATE_TEST_SUITE_P(Table, DroneCarryTest,
                         ::testing::Values(CarryCase{"noEffect", -1, 1, 0}, CarryCase{"effectOfZero", 0, 1, 1},
                                           CarryCase{"one", 1, 2, 1}, CarryCase{"two", 2, 3, 2},
                                           CarryCase{"five", 5, 6, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpeedCase {
  const char* name;
  float research;  ///< research 14's bonus
  bool buff;       ///< crazy drones
  bool speedTest;  ///< the developer speed test
  float checktime;
  float speed;
};

class DroneSpeedTest : public DroneTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(DroneSpeedTest, LaunchPeriodAndSpeedFollowResearchAndBuff) {
  const SpeedCase& c = GetParam();
  CargoLift& lift = MakeCargoLift();
  DronesController& pad = MakeFloorPad(2);
  // The first call names the building site and the second adds the cubes. Four cubes are enough to
  // ready both drones, so each has a speed to check.
  lift.CreateCube(&engine::CreateObject(kSeat), 4);
  lift.CreateCube(4);
  ASSERT_EQ(pad.drones.size(), 2u);
  DroneResearch(c.research);
  if (c.buff) CrazyDrones();
  // Comes after the research and the buff are recorded and has to reach drones that are already
  // waiting. The developer speed test then triples the speed from 0.1 to 0.3 but leaves the period
  // at 0.7.
  DroneMgr::Instance().SetSpeed(1);
  DroneMgr::Instance().AddSpeed(1, c.speedTest);
  EXPECT_FLOAT_EQ(pad.checktime, c.checktime);
  for (const auto& drone : pad.drones) {
    EXPECT_FLOAT_EQ(drone.Get()->speed, c.speed);
    EXPECT_FLOAT_EQ(drone.Get()->speedsqr, c.speed * c.speed);
  }
  // Drones leave one a period: the second one period after the first.
  const float period = pad.checktime;
  // An expired timer makes the next frame launch the first drone, so the second one's period is
  // counted from a known frame.
  pad.time = 0;
  Step();
  EXPECT_EQ(pad.drones[0].Get()->droneState, 1);
  EXPECT_EQ(pad.drones[1].Get()->droneState, 0);
  // Looks two frames before the period ends and, after the next run, two frames past it. At 0.7
  // seconds, which is 42 frames, the second drone still waits after 40 and has left after 44.
  RunFor(period - 2.0 / 60);
  EXPECT_EQ(pad.drones[1].Get()->droneState, 0) << "not before its period";
  RunFor(4.0 / 60);
  EXPECT_EQ(pad.drones[1].Get()->droneState, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, DroneSpeedTest,
                         ::testing::Values(SpeedCase{"base", 0, false, false, 0.7f, 0.1f},
                                           SpeedCase{"crazyDrones", 0, true, false, 0.35f, 0.2f},
                                           SpeedCase{"halfResearch", 0.5f, false, false, 0.7f / 1.5f, 0.15f},
                                           SpeedCase{"researchAndBuff", 1, true, false, 0.175f, 0.4f},
                                           SpeedCase{"speedTest", 0, false, true, 0.7f, 0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DroneTest, TheChargingBarIsAFloatRatioWithASliverBelowATenth) {
  struct Case {
    int charged, period;
    float ratio;  ///< the pad's ratio
    float bar;    ///< the bar's x scale after the next second charged (charged + 1 of the period)
  };
  DronesController& pad = MakeFloorPad(1);
  // A ratio below a tenth is drawn as 0.01: 5 of 60 is 0.083 and gives the sliver, while 6 of 60
  // is exactly 0.1 and is drawn as it is. A period of zero or less counts as full, with ratio 1,
  // and the ratio itself may exceed 1, as 149 of 100 does.
  for (const Case& c : {Case{4, 60, 4.0f / 60, 0.01f}, Case{5, 60, 5.0f / 60, 0.1f}, Case{29, 60, 29.0f / 60, 0.5f},
                        Case{149, 100, 1.49f, 1.5f}, Case{3, 0, 1, 1}, Case{3, -5, 1, 1}}) {
    pad.CurrDroneChargingTime = c.charged;
    pad.MaxDroneChargingTime = c.period;
    EXPECT_FLOAT_EQ(pad.ChargingRatio(), c.ratio) << c.charged << " of " << c.period;
    if (c.charged + 1 >= c.period) continue;  // that second would pay and empty the bar
    // One frame adds about 0.017, which takes 0.99 past a full second, so a single step charges
    // exactly one second and redraws the bar.
    pad.CurrDroneTime = 0.99f;
    Step();
    EXPECT_FLOAT_EQ(pad.Tran_Progress.Get()->localScale().x, c.bar) << c.charged + 1 << " of " << c.period;
    EXPECT_TRUE(pad.isCharging);
  }
}

TEST_F(DroneTest, APadWithoutDronesHidesAndTheFirstBoughtShowsItAndReadiesADroneForWaitingCubes) {
  CargoLift& lift = MakeCargoLift();
  DronesController& pad = MakeFloorPad(0);
  EXPECT_FALSE(pad.gameObject().activeSelf());
  // Cubes waiting in the lift must not ready a drone while the pad owns none.
  lift.CreateCube(&engine::CreateObject(kSeat), 2);
  lift.CreateCube(2);
  EXPECT_EQ(pad.OutNum, 0);
  // The gold manager keeps its one-drone row unless the pad reports a change.
  BigGoldMgr& gold = BigGoldMgr::Instance();
  gold.FirstFrone = Config().GetDronesItem(2);

  Floor1().droneCount = 1;
  // Sent without a floor, the event applies to the current one. The same event with a floor
  // number, further down, also counts as a change and resets FirstFrone to the one-drone row.
  EventMgr::Instance().Emit(GameEventConst::GameEvent_UpdateDroneCount);  // a purchase: the current floor
  EXPECT_TRUE(pad.gameObject().activeSelf());
  EXPECT_EQ(pad.numberText.Get()->text, "01");
  // OutNum already counts a drone that is ready on the pad, before it has taken off.
  EXPECT_EQ(pad.OutNum, 1);
  EXPECT_EQ(pad.WaitDrones.size(), 1u);
  ASSERT_NE(gold.fDdrones, nullptr);
  EXPECT_EQ(gold.fDdrones->id, "1_1");
  EXPECT_EQ(gold.FirstFrone, Config().GetDronesItem(2)) << "a purchase is no change";
  RunFor(pad.checktime + 2.0 / 60);
  EXPECT_EQ(pad.drones[0].Get()->droneState, 1) << "it leaves within one launch interval";

  Floor1().droneCount = 12;
  EventMgr::Instance().Emit(GameEventConst::GameEvent_UpdateDroneCount, 1);  // a floor's build
  EXPECT_EQ(pad.numberText.Get()->text, "12");
  ASSERT_NE(gold.fDdrones, nullptr);
  EXPECT_EQ(gold.fDdrones->id, "1_3") << "past the rows: the floor's last";
  EXPECT_EQ(gold.FirstFrone, Config().GetDronesItem(1)) << "a floor's build is a change";
}

TEST_F(DroneTest, ThreeDronesAndTwoCubesSendTwo) {
  CargoLift& lift = MakeCargoLift();
  DronesController& pad = MakeFloorPad(3);
  lift.CreateCube(&engine::CreateObject(kSeat), 2);
  lift.CreateCube(2);
  // The smaller of drones and cubes goes out, min(3, 2) = 2, and LeftNum holds the one that
  // remains.
  EXPECT_EQ(pad.OutNum, 2);
  EXPECT_EQ(pad.LeftNum, 1);
  EXPECT_EQ(pad.WaitDrones.size(), 2u);
}

TEST_F(DroneTest, ADroneFindingTheLiftEmptyTurnsBackWithoutASite) {
  CargoLift& lift = MakeCargoLift();
  DronesController& pad = MakeFloorPad(1);
  lift.CreateCube(&engine::CreateObject(kSeat), 1);
  lift.CreateCube(1);
  ASSERT_EQ(pad.drones.size(), 1u);
  // Kept as a pointer because the drone drops out of pad.drones when it gets home.
  Drone* drone = pad.drones[0].Get();
  ASSERT_TRUE(StepUntil([drone] { return drone->droneState == 2; }));
  // Taken while the drone is in state 2, before it has picked anything up, so it finds no cube.
  lift.TakeCube(false);  // the avatar was quicker
  bool visited = false;
  ASSERT_TRUE(StepUntil([&] {
    // State 3 is the visit to a site. It is watched on every frame, since looking only at the end
    // would miss a visit already over.
    visited = visited || drone->droneState == 3;
    return pad.drones.empty();
  }));
  EXPECT_FALSE(visited);
  EXPECT_TRUE(drone->box.empty());
  EXPECT_EQ(DroneMgr::Instance().DroneList.size(), 1u);
}

TEST_F(DroneTest, APadWhoseLiftIsNotRegisteredTreatsItAsEmpty) {
  DronesController& pad = MakeFloorPad(2);
  EXPECT_EQ(pad.m_lift.Get(), nullptr);
  pad.OutDrone();
  EXPECT_EQ(pad.OutNum, 0);
  // Just over two seconds, so two whole seconds are charged, with a margin for frame rounding.
  RunFor(2.1);
  EXPECT_TRUE(pad.drones.empty());
  EXPECT_EQ(pad.CurrDroneChargingTime, 2) << "an idle pad charges";
}

TEST_F(DroneTest, ACycleFromLaunchToDeliveryToRecharge) {
  BuildFloor();
  // The configured period and the pad's own are both cut to 4 seconds, so the idle pad pays within
  // a short run.
  Config().ConfigData.DroneGetGoldTime = 4;
  CargoLift& lift = MakeCargoLift();
  DronesController& pad = MakeFloorPad(2);
  pad.MaxDroneChargingTime = 4;
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  seat->state = 1;  // the build offer is open
  // Creating the item hands the site to the lift, which the next check confirms; from there the
  // drones work without further help.
  seat->CreateItem();
  ASSERT_EQ(lift.Building.Get(), &seat->gameObject());

  int most = 0;
  int chargedWhileDelivering = 0;
  int charged = pad.CurrDroneChargingTime;
  ASSERT_TRUE(StepUntil([&] {
    // The peak is recorded during the flight, because OutNum falls back to 0 as the drones return.
    most = std::max(most, pad.OutNum);
    // Compares the charge with the previous frame's value and counts a rise only while
    // CheckDronesState reports false.
    if (!pad.CheckDronesState() && pad.CurrDroneChargingTime > charged) ++chargedWhileDelivering;
    charged = pad.CurrDroneChargingTime;
    return seat->state == 3;
  })) << "the drones never finished the site: "
      << seat->CreateNum << " of " << seat->NeedNum;
  EXPECT_EQ(most, 2);
  EXPECT_EQ(chargedWhileDelivering, 0) << "no charging while a drone delivers";
  EXPECT_EQ(seat->CreateNum, 10);
  EXPECT_TRUE(lift.CubeList.empty());

  ASSERT_TRUE(StepUntil([&] { return pad.drones.empty(); })) << "the drones never came home";
  EXPECT_EQ(pad.OutNum, 0);
  EXPECT_EQ(pad.LeftNum, 2);
  ASSERT_EQ(DroneMgr::Instance().DroneList.size(), 2u) << "parked in the manager's pool";
  for (const auto& parked : DroneMgr::Instance().DroneList) {
    ASSERT_NE(parked.Get(), nullptr);
    EXPECT_FALSE(parked.Get()->activeSelf());
    EXPECT_LT((parked.Get()->transform().position() - engine::Vector3{0, 1, -5}).magnitude(), 0.2f)
        << "back at starting_point";
  }
  EXPECT_EQ(lift.BoxList.size(), 10u) << "every cube back in the lift's pool";

  // Six seconds is enough for one 4-second charge. The 3 seconds run afterwards are shorter than
  // another charge, so a second pickup would mean the pad paid twice.
  ASSERT_TRUE(StepUntil([this] { return Launched() > 0; }, 60 * 6)) << "the idle pad never paid";
  RunFor(3);
  ASSERT_EQ(Launched(), 1) << "a period of idle charging pays once";
  // With two drones the gold is restExgold of row 1_2, 400. The reach of 15 sets this pickup apart
  // from the tutorial's, which has 8.
  ExpectLastLaunch(400, 15);
  EXPECT_EQ(engine::Prefs::GetString("1_GameData_CurrDroneChargingTime"), std::to_string(pad.CurrDroneChargingTime));
}

TEST_F(DroneTest, NoGoldWhileTwentyPickupsLieButTheChargeGoesOn) {
  DronesController& pad = MakeFloorPad(1);
  pad.MaxDroneChargingTime = 2;
  // Twenty entries is the limit at which the pad stops paying; their contents do not matter here.
  Floor1().CurrNoPickBigGold.assign(20, PowerData{});
  RunFor(3.5);
  EXPECT_EQ(pad.CurrDroneChargingTime, 3);
  EXPECT_EQ(Launched(), 0);
  Floor1().CurrNoPickBigGold.pop_back();
  // Payment comes on the next whole second, about 4 seconds in. Another would need two more
  // seconds of charge, and the run stops near 5.2, so exactly one is expected.
  RunFor(1.7);
  EXPECT_EQ(Launched(), 1) << "pays as soon as fewer than 20 lie";
}

TEST_F(DroneTest, TheTutorialGoldComesAfterItsWaitOnlyWhileThePadsFloorStands) {
  BuildFloor();
  MakeFloorPad(1);
  DroneMgr::Instance().DroneShowGold(1);
  // This run and the next bracket the wait, which ends between 2.4 and 2.6 seconds.
  RunFor(2.4);
  EXPECT_EQ(Launched(), 0);
  RunFor(0.2);
  ASSERT_EQ(Launched(), 1);
  ExpectLastLaunch(300, 8);

  DroneMgr::Instance().DroneShowGold(1);
  RunFor(1);
  // Only one second of the wait has passed here. The run that follows goes well beyond its end, so
  // a pickup for the removed floor would have appeared.
  MapMgr::Instance().ChangeFloor(2);  // the pad goes with its floor during the wait
  RunFor(2);
  EXPECT_EQ(Launched(), 1) << "a floor torn down gets nothing";
}

TEST_F(DroneTest, FastChargingCountsDownByTheTimeThatPasses) {
  DronesController& pad = MakeFloorPad(1);
  DroneMgr::Instance().DroneShowGold(1);
  EXPECT_FLOAT_EQ(pad.currFirstTime, 1200);
  // Cuts the 1200 seconds of fast charging to 2 so that its end falls inside the test.
  pad.currFirstTime = 2;
  RunFor(1);
  EXPECT_EQ(pad.MaxDroneChargingTime, 20);
  // Brings the total to 2.1 seconds, past the end. The countdown must stop at exactly 0 and not go
  // negative, and the period returns from 20 to 60.
  RunFor(1.1);
  EXPECT_EQ(pad.currFirstTime, 0);
  EXPECT_EQ(pad.MaxDroneChargingTime, 60) << "back to the configured period";
}

}  // namespace
