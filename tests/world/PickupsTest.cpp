// Gold pickups and energy orbs on the fixture floor: the gold a pickup pays,
// the limit of 20 a floor, landing on "GoldPoint" areas and its record, the
// avatar's magnet and collection, and pickups across floor changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <deque>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DSkinData.h"
#include "data/FDdrones.h"
#include "data/GameConfigDataBase.h"
#include "data/GoldData.h"
#include "data/GoodsAddInfo.h"
#include "data/goodsPro.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "progress/PowerData.h"
#include "shell/ClassMgr.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "world/AvatarStandIn.h"
#include "world/BigGold.h"
#include "world/BigGoldMgr.h"
#include "world/EnergyObj.h"
#include "world/WorldFixture.h"

namespace {

constexpr double kFirstDroneGold = 300;  ///< restExgold of floor 1's row for one drone

// Fixture for pickups with a small drone table of its own: floor 1 pays 300 with one drone and 500
// with two. Tests launch a pickup from a source, step frames until it lands or is collected, then
// compare three things that must agree: the floor's CurrNoPickBigGold records, the pickup objects
// and the payouts heard.
class PickupsTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    GameConfigDataBase::LoadConfigTable<FDdrones>(
        "FDdrones", std::string("id,floorID,dronesCount,restExgold\nn,,,\nd1,1,1,300\nd2,1,2,500\n"));
    // The rows are also handed to the config manager's own list before InitDrone runs, since
    // loading the table does not fill that list here.
    ConfigMgr::Instance()._FDdrones = *GameConfigDataBase::GetConfigRows<FDdrones>("FDdrones");
    ConfigMgr::Instance().InitDrone();
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowAddGold, [this](const std::string&, const std::any& u) {
      // Stores a copy of the GoldData rather than the pooled handle, so reuse of the pooled object
      // cannot alter what a test reads later.
      if (const auto* gold = std::any_cast<Pooled<GoldData>>(&u)) paid.push_back(**gold);
    });
  }

  BigGoldMgr& Gold() { return BigGoldMgr::Instance(); }

  /// A source `height` above the ground at (x, z).
  engine::Transform& Source(float x, float height, float z) {
    engine::GameObject& pad = engine::CreateObject("Pad");
    pad.transform().SetPosition({x, height, z});
    return pad.transform();
  }

  // Throws straight forward with multiplier 1 and a magnet distance of 15. The result is null when
  // the floor is at its limit, so callers check it before use.
  BigGold* Launch(engine::Transform& from, int floor = 1, double gold = 100) {
    return Gold().CreateAddGold(&from, engine::Vector3::forward(), floor, gold, 1, 15);
  }

  /// Steps until `done` holds, at most `limit` frames; whether it held.
  template <class F>
  bool StepUntil(F done, int limit = 120) {
    // The condition is tested before each step and once more after the last, so one that already
    // holds costs no frame and one met on the final frame still counts. It runs many times and
    // must have no side effects.
    for (int i = 0; i < limit && !done(); ++i) Step();
    return done();
  }

  /// Owns a skin whose goods row grants `percent` of `kind`.
  void Own(GoodsAddInfo kind, int percent) {
    // Rows are numbered from 1 and the skin points to its row through GoodsPreId: the first call
    // makes row 1 and skin 101. The percentages take effect only after CheckGoodsAddData, which
    // the caller has to run once every skin is added.
    goodsPro& row = goodsRows_.emplace_back();
    row.id = static_cast<int>(goodsRows_.size());
    row.type1 = static_cast<int>(kind);
    row.type1ver = percent;
    // The config list keeps this pointer, so the row must neither move nor die while the list is
    // in use.
    ConfigMgr::Instance()._goodsPro.push_back(&row);
    DSkinData skin;
    skin.SkinId = 100 + row.id;
    skin.GoodsPreId = row.id;
    Record().CurrSkinDic[skin.SkinId] = skin;
  }

  // Adds records only, with no pickup objects behind them, which is enough to reach the limit.
  // Indices restart at 1000 on every call, so two calls on one floor produce duplicates; use it
  // where only the number of records matters.
  static void Fill(DMap& floor, int count) {
    for (int i = 0; i < count; ++i) floor.CurrNoPickBigGold.push_back(PowerData{0, 0, 0, 1000 + i});
  }

  std::vector<GoldData> paid;  ///< every "UIEvent_ShowAddGold" payload, in order

 private:
  // A deque because adding at its end leaves references to earlier elements valid; a vector could
  // move the rows that _goodsPro points to.
  std::deque<goodsPro> goodsRows_;
};

struct GoldCase {
  const char* name;
  double gold;  ///< the amount handed in (0: the VIP amount)
  int multiplier;
  int dronesGold;    ///< percent of the DronesGold goods owned
  int vipRevenue;    ///< percent of the VIPRevenue goods owned
  float research14;  ///< AddValue of the common drone research
  double expected;
};

// A nonzero amount takes the DronesGold and research factors: 100 * 1.5 * 1.2 = 180, with the
// owned VIPRevenue ignored. An amount of 0 selects the 300 of the drone row and takes only
// VIPRevenue, giving 300 * 1.2 = 360. The multiplier then applies, so 2 turns 300 into 600.
class PickupGoldTest : public PickupsTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(PickupGoldTest, PaysTheDroneOrVipAmount) {
  const GoldCase& c = GetParam();
  ConfigMgr& config = ConfigMgr::Instance();
  if (c.dronesGold != 0) Own(GoodsAddInfo::DronesGold, c.dronesGold);
  if (c.vipRevenue != 0) Own(GoodsAddInfo::VIPRevenue, c.vipRevenue);
  // Must follow the Own calls, as it gathers the owned goods into the totals the pickup reads.
  config.CheckGoodsAddData();
  Record().CommonResearchDic[14].AddValue = c.research14;
  const BigGold* pickup =
      Gold().CreateAddGold(&Source(0, 5, 0), engine::Vector3::forward(), 1, c.gold, c.multiplier, 15);
  ASSERT_NE(pickup, nullptr);
  EXPECT_DOUBLE_EQ(pickup->addGold, c.expected) << "the factors are formed in single precision, then widened";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickupGoldTest,
    ::testing::Values(GoldCase{"DroneGoldPlain", 100, 1, 0, 0, 0, 100},
                      GoldCase{"DroneGoldWithGoods", 100, 1, 50, 0, 0, 150},
                      GoldCase{"DroneGoldWithResearch", 100, 1, 0, 0, 0.2f, 100 * static_cast<double>(1.2f)},
                      GoldCase{"DroneGoldWithBoth", 100, 1, 50, 20, 0.2f, 150 * static_cast<double>(1.2f)},
                      GoldCase{"VipAmountIsTheFirstDroneRow", 0, 1, 50, 0, 0.2f, kFirstDroneGold},
                      GoldCase{"VipAmountWithVipRevenue", 0, 1, 0, 20, 0, kFirstDroneGold* static_cast<double>(1.2f)},
                      GoldCase{"StudentIntoGoldPaysTwice", 0, 2, 0, 0, 0, 2 * kFirstDroneGold}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit counts records, and a pickup gets its record only on landing. The one launched here is
// still in the air, so the floor stays at 19 until the second Fill adds the twentieth. A refused
// drop must not use up an index.
TEST_F(PickupsTest, AtTwentyUnpickedNothingIsDroppedAndTheIndexStays) {
  Fill(Floor1(), BigGoldMgr::kMaxLying - 1);
  engine::Transform& pad = Source(0, 5, 0);
  const int before = Record().BigGoldIndex;
  ASSERT_NE(Launch(pad), nullptr) << "19 lying: one more";
  EXPECT_EQ(Record().BigGoldIndex, before + 1);
  Fill(Floor1(), 1);
  EXPECT_EQ(Launch(pad), nullptr) << "20 lying: none";
  EXPECT_EQ(Gold().CreateAddGold(&pad, engine::Vector3::forward(), 1, 0, 1, 15), nullptr) << "nor a VIP's";
  EXPECT_EQ(Record().BigGoldIndex, before + 1);
}

TEST_F(PickupsTest, ADropBeforeAnyPadReportedCountsTheCurrentFloor) {
  Record().CurMapLayer = 2;
  Fill(Record().map[2], BigGoldMgr::kMaxLying);
  engine::Transform& pad = Source(0, 5, 0);
  EXPECT_EQ(Launch(pad, 2), nullptr) << "no pad reported yet: floor 2's own record is full";
  // The pad of floor 1 reports once floor 1 is the current one: its record counts from then on.
  Record().CurMapLayer = 1;
  Gold().SetfDdrones(ConfigMgr::Instance().GetDronesItem(1), true);
  Record().CurMapLayer = 2;
  // The same launch onto the still full floor 2 now succeeds: the limit is taken from the floor of
  // the pad that last reported, and floor 1 has no records. The floor passed to the launch does
  // not decide it.
  EXPECT_NE(Launch(pad, 2), nullptr);
}

TEST_F(PickupsTest, ALandedPickupIsRecordedAndCollectingItRemovesTheRecord) {
  // Lies in the path of the forward throw, so the low launch comes down on it.
  MakeGoldArea({0, 0, 2}, 3);
  BigGold* pickup = Launch(Source(0, 0.5f, 0));
  ASSERT_NE(pickup, nullptr);
  ASSERT_TRUE(StepUntil([&] { return pickup->isOver; })) << "it never landed on the area";
  EXPECT_FALSE(pickup->isGo);
  ASSERT_EQ(Floor1().CurrNoPickBigGold.size(), 1u);
  // A copy, so the checks below compare with what was saved at landing even after the record is
  // removed.
  const PowerData record = Floor1().CurrNoPickBigGold[0];
  EXPECT_EQ(record.PowerIndex, pickup->index);
  EXPECT_EQ(record.GetVector3(), pickup->transform().position());
  Step(30);
  EXPECT_EQ(record.GetVector3(), pickup->transform().position()) << "a landed pickup lies still";

  // Ten units away is inside the magnet distance of 15, so the pickup is drawn in without the
  // avatar moving.
  MakeAvatar(pickup->transform().position() + engine::Vector3{0, 0, 10});
  ASSERT_TRUE(StepUntil([&] { return !paid.empty(); })) << "the avatar's magnet never collected it";
  EXPECT_EQ(paid[0].GoldType, 3);
  EXPECT_EQ(paid[0].MainAddGold, 100);
  EXPECT_EQ(paid[0].Floor, 1);
  EXPECT_TRUE(Floor1().CurrNoPickBigGold.empty());
  EXPECT_FALSE(pickup->gameObject().activeSelf()) << "back in the pool";
  EXPECT_EQ(Gold().bigGoldQueue.size(), 1u);
  // The pool serves the next drop.
  EXPECT_EQ(Launch(Source(0, 0.5f, 0)), pickup);
}

TEST_F(PickupsTest, APickupCollectedInFlightOrFarAwayIsNeverRecorded) {
  // Close enough for the magnet to act during the flight. There is no gold area in this test
  // either, so a record could only come from the collection path.
  Role& avatar = MakeAvatar({0, 1, 2});
  BigGold* near = Launch(Source(0, 1, 0));
  ASSERT_TRUE(StepUntil([&] { return paid.size() == 1; })) << "drawn in flight and collected";
  EXPECT_TRUE(Floor1().CurrNoPickBigGold.empty());
  EXPECT_FALSE(near->gameObject().activeSelf());

  // 2000 units is past the 1500 limit, where the pickup pays within a few frames instead of lying
  // out of reach.
  avatar.transform().SetPosition({2000, 0, 0});
  Launch(Source(0, 1, 0));
  Step(3);
  EXPECT_EQ(paid.size(), 2u) << "beyond 1500 units it is collected at once";
  EXPECT_TRUE(Floor1().CurrNoPickBigGold.empty());
}

// The records are the lasting state and the objects are rebuilt from them. Leaving a floor returns
// its three objects to the pool but keeps its records; coming back takes the objects out of the
// pool and puts them at the recorded places. The test emits UIEvent_ChangeToFloor itself, after
// the steps that let the new floor build, because that event triggers the clean-up.
TEST_F(PickupsTest, LandedPickupsLeaveWithTheirFloorAndComeBackWhereTheyLay) {
  // One drone selects the 300 row, the amount each restored pickup must carry, since the record
  // holds only a place and an index.
  Floor1().droneCount = 1;
  Floor1().CurrNoPickBigGold = {PowerData{1, 0, 2, 7}, PowerData{3, 0, 2, 8}, PowerData{5, 0, 2, 9}};
  BuildFloor();
  const auto lying = [&](int floor) { return Gold().LyingCount(floor); };
  ASSERT_EQ(lying(1), 3) << "the saved pickups are back after the build";
  // The panel announces the change once the floor is in place: floor 1's pickups stay.
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloor);
  EXPECT_EQ(lying(1), 3) << "the current floor's own pickups went back to the pool";

  MapMgr::Instance().ChangeFloor(2);
  Step(60);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloor);
  EXPECT_EQ(lying(1), 0) << "floor 1's pickups left with it";
  EXPECT_EQ(Floor1().CurrNoPickBigGold.size(), 3u) << "their records kept";
  EXPECT_EQ(Gold().bigGoldQueue.size(), 3u);

  MapMgr::Instance().ChangeFloor(1);
  Step(60);
  EventMgr::Instance().Emit(UIEventConst::UIEvent_ChangeToFloor);
  ASSERT_EQ(lying(1), 3);
  EXPECT_TRUE(Gold().bigGoldQueue.empty()) << "the pool served the restore";
  std::vector<engine::Vector3> places;
  // Restored pickups may come back in any order, so their places are collected first and each
  // record is then looked up among them.
  for (const BigGold* pickup : engine::Scene::Get().FindObjectsOfType<BigGold>()) {
    places.push_back(pickup->transform().position());
    EXPECT_EQ(pickup->addGold, kFirstDroneGold) << "the floor's row for its drone count";
    EXPECT_EQ(pickup->adsorbentDis, 15);
    EXPECT_FALSE(pickup->isNew);
  }
  EXPECT_EQ(places.size(), 3u);
  for (const PowerData& record : Floor1().CurrNoPickBigGold)
    EXPECT_NE(std::find(places.begin(), places.end(), record.GetVector3()), places.end());

  // At the limit the floor still drops again as soon as one is picked up.
  Fill(Floor1(), BigGoldMgr::kMaxLying - 3);
  engine::Transform& pad = Source(0, 5, 0);
  EXPECT_EQ(Launch(pad), nullptr);
  // Collecting a pickup removes its record, which takes the floor from 20 down to 19 and makes
  // room for the next drop.
  engine::Scene::Get().FindObjectOfType<BigGold>()->GetGold();
  EXPECT_NE(Launch(pad), nullptr);
}

TEST_F(PickupsTest, AnEnergyOrbHopsLandsAndFliesToTheAvatar) {
  engine::GameObject& object = engine::CreateObject("energy");
  object.AddComponent<engine::Animator>();
  EnergyObj& orb = object.AddComponent<EnergyObj>();
  object.SetActive(false);
  // The last two arguments return unchanged in the GetEnergy call checked at the end, as "1, 4".
  orb.Show({10, 2, 0}, 1, 4);
  EXPECT_TRUE(object.activeSelf());
  Step(120);
  // The hop ends at a varying place, so the avatar's distances below are measured from here and
  // not from the starting point. They are 25, 15 and 8 units, one for each band: animation off,
  // animation on but resting, and flying.
  const engine::Vector3 landed = object.transform().position();
  EXPECT_FLOAT_EQ(landed.y, 2) << "it comes to rest on the ground it rose from";
  EXPECT_GT(engine::Vector3::Distance(landed, {10, 2, 0}), 1.0f) << "the hop carries it aside";

  // Within 20 units its animation runs; beyond, it is off; within 10 it flies.
  Role& avatar = MakeAvatar(landed + engine::Vector3{25, 0, 0});
  Step(2);
  EXPECT_FALSE(orb.mTor->enabled());
  avatar.transform().SetPosition(landed + engine::Vector3{15, 0, 0});
  Step(2);
  EXPECT_TRUE(orb.mTor->enabled());
  EXPECT_FALSE(orb.mIsFlying);
  avatar.transform().SetPosition(landed + engine::Vector3{8, 0, 0});
  ASSERT_TRUE(StepUntil([&] { return !object.activeSelf(); }, 60)) << "it never reached the avatar";
  EXPECT_EQ(Calls::Args("LevelMgr::GetEnergy"), (std::vector<std::string>{"1, 4"}));
}

}  // namespace
