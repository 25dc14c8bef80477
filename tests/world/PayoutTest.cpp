// The facility payouts: base gold, study visits, walk-ups and the estimate,
// with the single-precision steps where the formulas put them.
#include <cmath>
#include <string>
#include <vector>

#include "data/GoldData.h"
#include "engine/Animator.h"
#include "engine/Time.h"
#include "progress/BuffData.h"
#include "shell/ClassMgr.h"
#include "shell/UIEventConst.h"
#include "world/WorldFixture.h"

namespace {

using namespace world_fixture;

// One payout as the listener in SetUp saw it. The amounts are copied out of the event's pooled
// GoldData, so a test can read them long after the payout.
struct Paid {
  double at;  ///< game seconds since the visit started
  double main;
  double extra;
  int type;
};

class PayoutTest : public WorldFixture {
 protected:
  // Each gold event that carries a Pooled<GoldData> becomes one entry in paid. The pointer form of
  // any_cast gives null for another payload type, so such an event is skipped instead of throwing.
  // A test that checks times must set start just before the visit begins, because at is measured
  // from it.
  void SetUp() override {
    WorldFixture::SetUp();
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowAddGold, [this](const std::string&,
                                                                               const std::any& udata) {
      if (const auto* gold = std::any_cast<Pooled<GoldData>>(&udata))
        paid.push_back({engine::Time::time() - start, (*gold)->MainAddGold, (*gold)->ExtraAddGold, (*gold)->GoldType});
    });
  }

  // Replaces floor 1's record of classroom 1 and returns the stored entry rather than the local
  // copy, so what a test changes through the reference reaches the code under test. Call it before
  // BuildFloor, which restores slots from these records.
  DClassRoom& Room(int star = 0) {
    DClassRoom room;
    room.id = 1;
    room.floor = 1;
    room.CurrClassroomStar = star;
    Floor1().roomList[1] = room;
    return Floor1().roomList[1];
  }

  void Buff(const char* name) {
    BuffData buff;
    buff.SetData(name, 600, 600, "", "");
    Record().buffDatas.push_back(buff);
  }

  // Sets only AddValue; operator[] creates the research entry when the floor has none yet.
  void Research(int type, float addValue) { Floor1().CurrResearchDic[type].AddValue = addValue; }

  std::vector<Paid> paid;
  double start = 0;
};

// --- base gold --------------------------------------------------------------------

struct BaseCase {
  const char* name;
  double n;        ///< NpcMackGold
  float r2;        ///< research 2
  bool classroom;  ///< a classroom record with T = 5 and A = 2
  bool teaching;   ///< the player teaches in the slot's classroom
  double expected;
  friend void PrintTo(const BaseCase& c, std::ostream* os) { *os << c.name; }
};

// The first row, traced: 10.5 raised by 0.1 is 11.55, truncated to 11, then 5 for the teacher and
// 2 for the advancement make 18. Teaching doubles the whole sum to 36, not just the gold. Without
// a classroom record nothing is added after the truncation, which leaves 11.
class BaseGoldTest : public PayoutTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseGoldTest, IsTheTruncatedGoldPlusTeacherAndAdvancementDoubledWhereThePlayerTeaches) {
  const BaseCase& c = GetParam();
  if (c.classroom) {
    DClassRoom& room = Room();
    room.teacherAddGold = 5;
    room.CurrTeaacherStarAddGoldDic[1] = 2;
  }
  // InitFloor has to run before GetFloor(1) is dereferenced below. The teaching flag is then the
  // classroom number 1, the same id that Room() gives its record.
  engine::GameObject& root = engine::CreateObject("Floor_1");
  AiMgr::Instance().InitFloor(1, root);
  if (c.teaching) AiMgr::Instance().GetFloor(1)->classroom = 1;
  Research(2, c.r2);
  MapCreator& seat = LoneSlot(kSeat);
  // Set directly instead of through calcGold, so the row's amount replaces the one from the level
  // table.
  seat.NpcMackGold = c.n;
  EXPECT_EQ(seat.CheckGold(), c.expected) << "truncation, research step or teaching factor is off";
}

INSTANTIATE_TEST_SUITE_P(Table, BaseGoldTest,
                         ::testing::Values(BaseCase{"truncatedThenTeacherAndAdvancement", 10.5, 0.1f, true, false, 18},
                                           BaseCase{"doubledWhereThePlayerTeaches", 10.5, 0.1f, true, true, 36},
                                           BaseCase{"withoutClassroomRecordOnlyTheGold", 10.5, 0.1f, false, false, 11},
                                           // 0.7f is 0.699999988: 10 + 6.99999988 truncates to 16, not 17.
                                           BaseCase{"researchInSinglePrecision", 10, 0.7f, false, false, 16},
                                           // Floor 6 pays past 2^31: a 32-bit cast would overflow.
                                           BaseCase{"lateGamePastTwoToThe31", 3e9 + 0.75, 0, false, false, 3e9},
                                           BaseCase{"tenBillion", 1e10, 0.5f, false, false, 1.5e10}),
                         [](const auto& info) { return std::string(info.param.name); });

// calcGold stores its result in two places: a seat keeps it in NpcMackGold, a decoration writes it
// to the classroom's ExtraGoldDic under its own name. That is why Room() comes first. Widening
// 0.3f gives slightly more than 0.3, so the entry is a little above 2.1 and the exact comparison
// tells the two precisions apart.
TEST_F(PayoutTest, PerLevelGoldTakesThePercentInSinglePrecision) {
  Room();
  MapCreator& seat = LoneSlot(kSeat);
  ASSERT_NE(seat.calcGold(), nullptr);
  EXPECT_EQ(seat.NpcMackGold, 10.5);
  MapCreator& decoration = LoneSlot(kDecoration);
  ASSERT_NE(decoration.calcGold(), nullptr);
  const double entry = Floor1().roomList[1].ExtraGoldDic[kDecoration];
  EXPECT_EQ(entry, 7 * static_cast<double>(0.3f)) << "30 % is the float 0.3f, widened";
  EXPECT_NE(entry, 2.1);
  // A level without a table row makes calcGold return null before it touches the dictionary, so
  // the entry from the earlier level must survive.
  decoration.Level = 9;
  EXPECT_EQ(decoration.calcGold(), nullptr) << "no row for the level";
  EXPECT_EQ(Floor1().roomList[1].ExtraGoldDic[kDecoration], entry) << "the last gold stays";
}

// --- study visit ------------------------------------------------------------------

struct VisitCase {
  const char* name;
  int multiple;
  const char* buff;  ///< nullptr: none
  int star;
  double interval;  ///< seconds between payouts after the first
  double f;         ///< the buff factor
  int type;
  friend void PrintTo(const VisitCase& c, std::ostream* os) { *os << c.name; }
};

// The third row, traced: the first payout comes at 5 s, the next two 5 / 1.5 s apart, at about
// 8.33 s and 11.67 s. Each pays 2 * 10 * 2 * 1.25 = 50 as main gold and 4 * 2 = 8 as extra. In the
// fourth row the student buff does not double a VIP's gold, although the interval stays the same.
class VisitTest : public PayoutTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(VisitTest, PaysItsCountAtItsIntervalWithTheBuffAndStarFactors) {
  const VisitCase& c = GetParam();
  DClassRoom& room = Room(c.star);
  room.ExtraGoldDic["_1_01_102"] = 4;
  room.buildItemList[kSeat] = DItem{kSeat, 1, 4, true, false, 0, 1};
  if (c.buff != nullptr) Buff(c.buff);
  // The room, its built item and the buff must all be in the record by now, because the slot
  // restores its state from the record when the floor is built.
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  ASSERT_EQ(seat->GetBuildState(), 3) << "restored built by its start hook";
  start = engine::Time::time();
  seat->playSkillAnimator({}, "", {}, c.multiple, 2);
  // Far longer than the slowest row needs, whose last payout is at 15 s, so a fourth payout would
  // show up in the count.
  RunFor(30);

  ASSERT_EQ(paid.size(), 3u) << "npcExCount payouts, then the visit waits for its end";
  const double b = 10;  // 10.5 truncated, no teacher
  const double s = static_cast<double>(Floor1().roomList[1].ReturnStarAdd());
  for (std::size_t k = 0; k < paid.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(paid[k].at, 5 + static_cast<double>(k) * c.interval, 3.0 / 60) << "the first waits at speed 1";
    EXPECT_EQ(paid[k].main, c.f * b * c.multiple * s);
    EXPECT_EQ(paid[k].extra, 4.0 * c.multiple) << "the study payout's extra gold has no star factor";
    EXPECT_EQ(paid[k].type, c.type);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, VisitTest,
                         ::testing::Values(VisitCase{"studentPlain", 1, nullptr, 0, 5, 1, 2},
                                           VisitCase{"studentUnderCrazyStudentTwiceAsFast", 1,
                                                     UIEventConst::UIInsert_CrazyStudent, 0, 2.5, 2, 2},
                                           VisitCase{"vipUnderCrazyTeacherStarTwo", 2,
                                                     UIEventConst::UIInsert_CrazyTeacher, 2, 5 / 1.5, 2, 4},
                                           VisitCase{"vipUnderCrazyStudentAloneNoBuffFactor", 2,
                                                     UIEventConst::UIInsert_CrazyStudent, 0, 5 / 1.5, 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first visit starts at 0 s and stops at 2 s; the second starts at 3 s and pays at 8, 13 and
// 18 s. A step left over from the first visit would add an entry at 5 s, since the seat is
// occupied again by then.
TEST_F(PayoutTest, ASeatTakenAgainBeforeTheOldVisitsNextStepRunsOneChain) {
  Room().buildItemList[kSeat] = DItem{kSeat, 1, 4, true, false, 0, 1};
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  start = engine::Time::time();
  seat->playSkillAnimator({}, "", {}, 1, 2);
  RunFor(2);
  seat->stopSkillAnimator();
  RunFor(1);
  seat->playSkillAnimator({}, "", {}, 1, 2);  // at 3 s: the old chain's payout is due at 5 s
  RunFor(30);
  std::vector<double> at;
  // Rounding to whole seconds absorbs the frame or so by which a payout can come late.
  for (const Paid& p : paid) at.push_back(std::round(p.at));
  EXPECT_EQ(at, (std::vector<double>{8, 13, 18})) << "the first visit's steps paid in the second";
}

TEST_F(PayoutTest, AStoppedAnimatorSchedulesAtSpeedOne) {
  Room().buildItemList[kSeat] = DItem{kSeat, 1, 4, true, false, 0, 1};
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  ASSERT_NE(seat->animator.Get(), nullptr);
  // A speed of zero must not stall the payouts: the wait falls back to that of speed 1, which is 5
  // s. The 6 s run ends before a second payout could come at 10 s.
  seat->animator.Get()->speed = 0;
  start = engine::Time::time();
  seat->playSkillAnimator({}, "", {}, 1, 2);
  RunFor(6);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_NEAR(paid[0].at, 5, 1.0 / 60);
}

class EnergyOrbTest : public PayoutTest, public ::testing::WithParamInterface<float> {};

// Probabilities of 0 and 1 make the random draw certain, so the count can be exact: 16 s covers
// the payouts at 5, 10 and 15 s, each with its own draw.
TEST_P(EnergyOrbTest, EveryStudyPayoutDrawsAgainstTheProbability) {
  ConfigMgr::Instance().ConfigData.Energyprobability = GetParam();
  Room().buildItemList[kSeat] = DItem{kSeat, 1, 4, true, false, 0, 1};
  BuildFloor();
  MapCreator* seat = Slot(kSeat);
  ASSERT_NE(seat, nullptr);
  // Drops whatever the build logged, so that only calls made during the visit are counted.
  Calls::Clear();
  seat->playSkillAnimator({}, "", {}, 1, 2);
  RunFor(16);
  // Each orb drawn is recorded as new and shown from the floor's pool.
  EXPECT_EQ(Calls::Count("LevelMgr::ShowEnergy"), GetParam() == 0 ? 0 : 3);
}

INSTANTIATE_TEST_SUITE_P(Never, EnergyOrbTest, ::testing::Values(0.0f));
INSTANTIATE_TEST_SUITE_P(Always, EnergyOrbTest, ::testing::Values(1.0f));

// --- walk-up and estimate -----------------------------------------------------------

TEST_F(PayoutTest, WalkUpHasNoBuffFactorAndStarsTheExtraGold) {
  // With two stars the factor is 1.25, so the main gold is 10 * 0.1 * 1.25 = 1.25. The extra gold
  // is 4 * 1.25 * 0.1 * 1.1 = 0.55, where 1.1 comes from research 4. The teacher buff is present
  // only to show that it changes neither amount.
  DClassRoom& room = Room(2);
  room.ExtraGoldDic["x"] = 4;
  Research(4, 0.1f);
  Buff(UIEventConst::UIInsert_CrazyTeacher);
  MapCreator& seat = LoneSlot(kSeat);
  seat.calcGold();
  seat.StartLoopAddGold({}, {1, 2, 3}, 0.1f, 2, 1);
  MapCreator& decoration = LoneSlot(kDecoration);
  decoration.StartLoopAddGold({}, {1, 2, 3}, 1, 2, 2);
  // No frame is stepped after the two calls: a walk-up pays at once, inside StartLoopAddGold.
  ASSERT_EQ(paid.size(), 2u);
  const double s = static_cast<double>(1.25f);
  const double m = static_cast<double>(0.1f);
  EXPECT_EQ(paid[0].main, 10 * m * s);
  EXPECT_EQ(paid[0].extra, 4 * s * m * static_cast<double>(1.0f + 0.1f)) << "1 + r(4) formed in single precision";
  EXPECT_EQ(paid[0].type, 1);
  EXPECT_EQ(paid[1].extra, 0) << "a decoration's own payout carries no extra gold";
}

TEST_F(PayoutTest, EstimateWeighsStudyAndDecorationsByTheSystemFactors) {
  DClassRoom& room = Room(1);
  room.ExtraGoldDic["x"] = 4;
  MapCreator& seat = LoneSlot(kSeat);
  seat.calcGold();
  const double s = static_cast<double>(1.1f);
  const double decorate = static_cast<double>(1.2f);
  // One star gives 1.1, so study is worth 10 * 1.1 = 11 and decorations 4 * 1.2 * 1.1 = 5.28. With
  // both flags set the estimate is 11 + 1.2 * 5.28 = 17.336; clearing the second flag weighs study
  // by 0.8, and clearing the first drops the outer 1.2 from the decorations. The factors keep this
  // order because EXPECT_EQ is exact and regrouping could change the last bit.
  EXPECT_EQ(seat.GetOnceGold(true, true), 1.0 * (10 * 1 * s) + decorate * (4 * decorate * s * 1 * 1.0));
  EXPECT_EQ(seat.GetOnceGold(true, false),
            static_cast<double>(0.8f) * (10 * 1 * s) + decorate * (4 * decorate * s * 1 * 1.0));
  EXPECT_EQ(seat.GetOnceGold(false, true), 10 * 1 * s + 1 * (4 * decorate * s * 1 * 1.0));
}

}  // namespace
