// VIP students of both kinds on a small floor: one taught classroom with seats, activity
// fittings, the floor start and a VIP pad. Their whole visit from queue to exit with the
// doubled payouts and the gold bursts, the lesson and activity limits, the helicopter that
// waits for its last VIP, a VIP gone at its exit in the middle of the floor's pass, and a
// floor change mid-visit.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/VipAi.h"
#include "characters/VipAi_1.h"
#include "data/DClassRoom.h"
#include "data/GameConfigDataBase.h"
#include "data/GoldData.h"
#include "data/itemPro.h"
#include "engine/Nav.h"
#include "engine/Prefs.h"
#include "shell/ClassMgr.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "world/BigGold.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kFloor = 2;
constexpr int kRoom = 1;
constexpr double kBaseGold = 10;           ///< one payout of every facility here, before the VIP's double
const engine::Vector3 kStart{600, 0, 10};  ///< the floor start: the reward VIPs' way in and out
const engine::Vector3 kPad{588, 0, 10};    ///< the pad's VIP start point
const engine::Vector3 kHelicopterExit{588, 0, 14};

// Seats of classroom 1 and activity fittings of the hall: 2 s between payouts, two payouts.
constexpr const char* kItemPro =
    "id,floorID,classID,itemType,itemTypeSec,playerExType,npcExType,npcExtime,npcExCount,itemGoldType\n"
    "note,,,,,,,,,\n"
    "_2_01_101,2,1,1,1,0,1,2,2,1\n"
    "_2_01_102,2,1,1,1,0,1,2,2,1\n"
    "_2_00_401,2,0,1,2,0,12,2,2,2\n"
    "_2_00_402,2,0,1,2,0,13,2,2,2\n"
    "_2_00_403,2,0,1,2,0,14,2,2,2\n"
    "_2_00_404,2,0,1,2,0,15,2,2,2\n";
const std::vector<std::string> kSeatIds{"_2_01_101", "_2_01_102"};
const std::vector<std::string> kActivityIds{"_2_00_401", "_2_00_402", "_2_00_403", "_2_00_404"};

struct Paid {
  double main;
  int type;
  engine::Vector3 at;  ///< a seat's payouts come from its tips point (none here: the origin)
};

class VipTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  std::vector<MapCreator*> seats, activities;
  std::vector<Paid> paid;
  int progressBars = 0;  ///< world progress bars raised over a VIP at its activities

  void SetUp() override {
    CharactersFixture::SetUp();
    if (!GameConfigDataBase::HasConfigTable("itemPro")) {
      ASSERT_NE(GameConfigDataBase::LoadConfigTable<itemPro>("itemPro", std::string(kItemPro)), nullptr);
    }
    Record().CurMapLayer = kFloor;
    floor = &LoadFloor(kFloor);
    WalkableGround(*floor, {600, 0, 0});
    StartPose(kFloor, kStart);
    floor->VipQueueStart_1 = {603, 0, 6};
    floor->VipQueueForward_1 = {-1, 0, 0};

    DClassRoom room;
    room.id = kRoom;
    room.isHaveTeacher = true;
    FloorRecord(kFloor).roomList[kRoom] = room;

    EventMgr& bus = EventMgr::Instance();
    bus.AddListener(UIEventConst::UIEvent_ShowAddGold, [this](const std::string&, const std::any& udata) {
      if (const auto* gold = std::any_cast<Pooled<GoldData>>(&udata))
        paid.push_back({(*gold)->MainAddGold, (*gold)->GoldType, (*gold)->Pos});
    });
    bus.AddListener(UIEventConst::UIEvent_ShowProgressUI, [this](const std::string&, const std::any& udata) {
      const auto* args = std::any_cast<std::vector<std::any>>(&udata);
      if (args == nullptr || args->size() != 5) return;
      const auto* who = std::any_cast<engine::Ref<AIBase>>(&(*args)[4]);
      if (who != nullptr && who->Get() != nullptr && who->Get()->CurrAIType == AIBase::AIType::VIP &&
          (*args)[0].type() == typeid(engine::Vector3) && std::any_cast<bool>((*args)[3]) &&
          FromVipAnchor(std::any_cast<engine::Vector3>((*args)[0]), *who->Get()))
        ++progressBars;
    });
  }

  /// The bar of a VIP's activity stands at its bubble anchor (a seat's bar at the seat).
  static bool FromVipAnchor(engine::Vector3 at, const AIBase& vip) {
    return engine::Vector3::Distance(at, vip.transform().position()) < 3.0f && at.y > 1.0f;
  }

  /// The facilities of the floor, built as the floor build lends their places.
  void Build(int seatCount, int activityCount) {
    for (int i = 0; i < seatCount; ++i) {
      MapCreator& seat =
          Facility(kSeatIds[static_cast<std::size_t>(i)], {594.0f + 3.0f * static_cast<float>(i), 0, -8});
      seats.push_back(&seat);
      AiMgr::Instance().AddLearnInflationary(kFloor,
                                             Place(seat, seat.transform().position() + engine::Vector3{0, 0, -1}));
    }
    for (int i = 0; i < activityCount; ++i) {
      MapCreator& fit =
          Facility(kActivityIds[static_cast<std::size_t>(i)], {596.0f + 3.0f * static_cast<float>(i), 0, 2});
      activities.push_back(&fit);
      AiMgr::Instance().AddInflationary(kFloor, Place(fit, fit.transform().position() + engine::Vector3{0, 0, -1}));
    }
  }

  MapCreator& Facility(const std::string& id, engine::Vector3 at) {
    engine::GameObject& object = engine::CreateObject(id, &floor->transform());
    object.transform().SetPosition(at);
    MapCreator& item = object.AddComponent<MapCreator>();
    item.NpcMackGold = kBaseGold;
    return item;
  }

  static Inflationary Place(MapCreator& item, engine::Vector3 seek) {
    engine::GameObject& post = engine::CreateObject("Interact", &item.transform());
    post.transform().SetPosition(seek + engine::Vector3{0, 0, 0.5f});
    return Inflationary{seek, &post.transform(), &item};
  }

  /// The pad as the floor build registers it: the helicopter's spot, the VIPs' start, their
  /// queue line and the helicopter's exit.
  void Pad() {
    engine::GameObject& pad = engine::CreateObject("pad", &floor->transform());
    pad.transform().SetPosition(kPad);
    AiMgr::Instance().AddPlane(kFloor, &pad.transform(), &pad.transform(), {592, 0, 6}, {592, 0, 0}, kHelicopterExit);
  }

  /// A VIP of kind T as its spawner makes one.
  template <class T>
  T& Vip(const std::string& name) {
    engine::GameObject& object = engine::CreateObject(name, &floor->transform());
    object.transform().SetPosition(kStart);
    object.AddComponent<engine::NavMeshAgent>();
    engine::CreateObject("Character_01", &object.transform());
    engine::Transform* joint = &object.transform();
    for (const char* name : {"Hips_jnt", "Body_jnt", "Spine_jnt", "Head_jnt", "Expression"}) {
      joint = &engine::CreateObject(name, joint).transform();
      joint->SetLocalPosition({0, 0.5f, 0});
    }
    T& vip = object.AddComponent<T>();
    vip.Init(kFloor);
    return vip;
  }

  bool IsSeat(const MapCreator* item) const { return std::find(seats.begin(), seats.end(), item) != seats.end(); }

  /// Gold coins thrown so far (none is picked up here: there is no avatar).
  static int Bursts() { return static_cast<int>(engine::Scene::Get().FindObjectsOfType<BigGold>(true).size()); }

  /// What a visit did, seen frame by frame until the VIP is gone.
  struct Visit {
    std::vector<int> states;
    std::vector<char> stops;  ///< 'L' a lesson, 'A' an activity, in order
    std::vector<int> burstsAfterStop;
    bool hiddenAtLessons = true;
    bool seatWoreDouble = true;  ///< the seat paid at double while the VIP sat there
    engine::Vector3 lastPosition;
    bool gone = false;
  };

  Visit Follow(VipAiBase& vip, int frames = 60 * 300) {
    Visit v;
    const engine::Ref<VipAiBase> ref(&vip);
    v.states.push_back(vip.GetState());
    for (int frame = 0; frame < frames; ++frame) {
      VipAiBase* live = ref.Get();
      if (live == nullptr) {
        v.gone = true;
        break;
      }
      v.lastPosition = live->transform().position();
      const int before = live->GetState();
      Step();
      if ((live = ref.Get()) == nullptr) continue;
      const int state = live->GetState();
      if (state == before) continue;
      if (before == VipAiBase::AtSlot) v.burstsAfterStop.push_back(Bursts());
      v.states.push_back(state);
      if (state == VipAiBase::AtSlot) {
        const MapCreator* item = live->held().Item.Get();
        const bool lesson = IsSeat(item);
        v.stops.push_back(lesson ? 'L' : 'A');
        if (lesson) {
          v.hiddenAtLessons = v.hiddenAtLessons && !live->gameObject().activeSelf();
          v.seatWoreDouble = v.seatWoreDouble && item->multiple == 2;
        }
      }
    }
    return v;
  }
};

// --- the whole visit ------------------------------------------------------------------

struct VisitCase {
  const char* name;
  bool helicopter;
  std::vector<char> stops;  ///< with 2 seats and 2 activity fittings
  engine::Vector3 exit;

  friend void PrintTo(const VisitCase& c, std::ostream* os) { *os << c.name; }
};

class VipVisitTest : public VipTest, public ::testing::WithParamInterface<VisitCase> {};

TEST_P(VipVisitTest, QueueLessonsActivitiesAtDoublePayWithABurstAfterEveryStopThenOut) {
  const VisitCase& c = GetParam();
  Build(2, 2);
  Pad();
  if (c.helicopter) FloorRecord(kFloor).VipNum = 1;
  FloorRecord(kFloor).VipNum_1 = c.helicopter ? 0 : 1;
  VipAiBase& vip = c.helicopter ? static_cast<VipAiBase&>(Vip<VipAi>("vip")) : Vip<VipAi_1>("vip");
  if (c.helicopter) {
    EXPECT_EQ(vip.transform().position(), kPad) << "a helicopter VIP starts at the pad";
    EXPECT_EQ(floor->VipStudentList.size(), 1u);
  } else {
    EXPECT_EQ(floor->VipStudentList_1.size(), 1u);
  }
  EXPECT_EQ(vip.GetState(), VipAiBase::Queueing) << "first in its queue: walking to its place";
  floor->is_ready = true;

  const Visit v = Follow(vip);
  ASSERT_TRUE(v.gone) << "still on the floor";
  EXPECT_EQ(v.stops, c.stops);
  std::vector<int> expected{VipAiBase::Queueing};
  for (std::size_t i = 0; i < c.stops.size(); ++i)
    expected.insert(expected.end(), {VipAiBase::ToSlot, VipAiBase::AtSlot});
  expected.push_back(VipAiBase::Leaving);
  EXPECT_EQ(v.states, expected);
  EXPECT_TRUE(v.hiddenAtLessons);
  EXPECT_TRUE(v.seatWoreDouble);
  EXPECT_LT(engine::Vector3::Distance(v.lastPosition, c.exit), 0.6f) << "left elsewhere than its exit";

  // Every payout at double: a lesson's two ticks from the seat, an activity's one on
  // arrival and one per tick; its bar with each.
  const int activities = static_cast<int>(std::count(c.stops.begin(), c.stops.end(), 'A'));
  const int lessons = static_cast<int>(c.stops.size()) - activities;
  int fromActivities = 0, fromSeats = 0;
  for (const Paid& p : paid) {
    EXPECT_EQ(p.main, 2 * kBaseGold);
    EXPECT_EQ(p.type, 4);
    ++(p.at == engine::Vector3::zero() ? fromSeats : fromActivities);
  }
  EXPECT_EQ(fromActivities, 3 * activities);
  EXPECT_GE(fromSeats, lessons);
  EXPECT_EQ(progressBars, 3 * activities);
  // A gold burst at the end of every stop.
  std::vector<int> bursts;
  for (std::size_t i = 1; i <= c.stops.size(); ++i) bursts.push_back(static_cast<int>(i));
  EXPECT_EQ(v.burstsAfterStop, bursts);

  // Gone from the floor's lists, its count saved; every place free again.
  EXPECT_TRUE(floor->VipStudentActList.empty() && floor->VipStudentActList_1.empty());
  EXPECT_EQ(FloorRecord(kFloor).VipNum + FloorRecord(kFloor).VipNum_1, 0);
  EXPECT_EQ(engine::Prefs::GetString(c.helicopter ? "2_GameData_VipNum" : "2_GameData_VipNum_1"), "0");
  EXPECT_EQ(floor->TargetList.size(), 2u);
  EXPECT_EQ(floor->RoomList[kRoom].size(), 2u);
  for (const MapCreator* seat : seats) EXPECT_FALSE(seat->IsLearn) << "a seat still wears the VIP's look";
}

INSTANTIATE_TEST_SUITE_P(Kinds, VipVisitTest,
                         ::testing::Values(
                             // A lesson from the queue; then activities while a place is free (6 at most), then
                             // its second lesson; out to the helicopter.
                             VisitCase{"helicopterVip", true, {'L', 'A', 'A', 'A', 'A', 'A', 'A', 'L'}, kHelicopterExit},
                             VisitCase{"rewardVip", false, {'L', 'A', 'A', 'A'}, kStart}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- limits -----------------------------------------------------------------------------

struct LimitCase {
  const char* name;
  bool helicopter;
  int seats;
  int activityPlaces;
  int lessons;  ///< done when it leaves
  int activities;

  friend void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }
};

class VipLimitTest : public VipTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(VipLimitTest, LeavesAtItsKindsLimitsOrWhenNothingIsFree) {
  const LimitCase& c = GetParam();
  Build(c.seats, c.activityPlaces);
  Pad();
  VipAiBase& vip = c.helicopter ? static_cast<VipAiBase&>(Vip<VipAi>("vip")) : Vip<VipAi_1>("vip");
  floor->is_ready = true;
  const engine::Ref<VipAiBase> ref(&vip);
  int lessons = 0, activities = 0;
  for (int frame = 0; frame < 60 * 400 && ref.Get() != nullptr; ++frame) {
    lessons = ref.Get()->lessonsDone();
    activities = ref.Get()->activitiesDone();
    Step();
  }
  ASSERT_EQ(ref.Get(), nullptr) << "still on the floor";
  EXPECT_EQ(lessons, c.lessons);
  EXPECT_EQ(activities, c.activities);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VipLimitTest,
    ::testing::Values(
        // No activity place: from lesson to lesson up to the limit; one seat only: out after it.
        LimitCase{"helicopterNoPlaces", true, 2, 0, 2, 0}, LimitCase{"helicopterOneSeatNoPlace", true, 1, 0, 1, 0},
        // One of each: a lesson and an activity in turn, the held one never drawn again at once.
        LimitCase{"helicopterOneOfEach", true, 1, 1, 2, 2}, LimitCase{"helicopterSome", true, 2, 2, 2, 6},
        LimitCase{"helicopterMany", true, 2, 4, 2, 6}, LimitCase{"rewardNoPlaces", false, 2, 0, 1, 0},
        LimitCase{"rewardOneOfEach", false, 1, 1, 1, 1}, LimitCase{"rewardSome", false, 2, 2, 1, 3},
        LimitCase{"rewardMany", false, 2, 4, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the helicopter -----------------------------------------------------------------------

TEST_F(VipTest, TheHelicopterTakesOffOnlyAfterItsLastVip) {
  Pad();
  AiMgr::Instance().CreatePlane(kFloor, 2);
  ASSERT_TRUE(floor->is_have_plane);
  floor->is_ready = true;
  engine::Ref<VipAi> first;
  for (int frame = 0; frame < 60 * 10 && first.Get() == nullptr; ++frame) {
    Step();
    first = floor->gameObject().GetComponentInChildren<VipAi>(true);
  }
  ASSERT_NE(first.Get(), nullptr) << "the landing brought no VIP";

  // The first leaves at once (nothing is free), before the second has stepped out.
  floor->DeleteQueue(first);
  first.Get()->Nav.Get()->Warp(kHelicopterExit);
  first.Get()->HaveNext();
  ASSERT_EQ(first.Get()->GetState(), VipAiBase::Leaving);
  for (int frame = 0; frame < 30 && first.Get() != nullptr; ++frame) Step();
  ASSERT_EQ(first.Get(), nullptr);
  EXPECT_TRUE(floor->VipStudentList.empty() && floor->VipStudentActList.empty()) << "the second is not out yet";
  EXPECT_EQ(FloorRecord(kFloor).VipNum, 1);
  Step(60 * 4);
  EXPECT_TRUE(floor->is_have_plane) << "took off without its second VIP";
  ASSERT_EQ(CountOf<VipAi>(), 1);

  Build(2, 2);
  const engine::Ref<VipAi> second(floor->gameObject().GetComponentInChildren<VipAi>(true));
  for (int frame = 0; frame < 60 * 300 && second.Get() != nullptr; ++frame) {
    Step();
    if (second.Get() != nullptr) {
      ASSERT_TRUE(floor->is_have_plane) << "took off while its last VIP was on the floor";
    }
  }
  ASSERT_EQ(second.Get(), nullptr);
  ExpectError("babayy no key:59");  // its take-off opens the mentor's dialogue 59, not loaded here
  RunFor(3.5);
  EXPECT_FALSE(floor->is_have_plane);
  EXPECT_EQ(FloorRecord(kFloor).VipNum, 0);
}

// --- gone at the exit in the middle of the floor's pass ---------------------------------

TEST_F(VipTest, AVipReachingItsExitInTheFloorsPassIsDestroyedOnceAndTheOthersStepOn) {
  Pad();
  FloorRecord(kFloor).VipNum_1 = 3;
  VipAi_1& leaving = Vip<VipAi_1>("leaving");
  VipAi_1& behind = Vip<VipAi_1>("behind");
  VipAi_1& last = Vip<VipAi_1>("last");
  for (VipAi_1* vip : {&leaving, &behind, &last}) floor->DeleteQueue(vip);
  ASSERT_EQ(floor->VipStudentActList_1.size(), 3u);
  // No place is free: out to the floor start, where the first stands already.
  leaving.HaveNext();
  behind.transform().SetPosition({596, 0, 0});
  behind.HaveNext();
  last.transform().SetPosition({596, 0, -4});
  last.HaveNext();
  const engine::Ref<VipAi_1> leavingRef(&leaving), behindRef(&behind), lastRef(&last);

  for (int frame = 0; frame < 30 && leavingRef.Get() != nullptr; ++frame) Step();
  EXPECT_EQ(leavingRef.Get(), nullptr);
  EXPECT_EQ(FloorRecord(kFloor).VipNum_1, 2) << "counted out exactly once";
  EXPECT_EQ(floor->VipStudentActList_1, (std::vector<engine::Ref<VipAi_1>>{behindRef, lastRef}));
  ASSERT_NE(behindRef.Get(), nullptr);
  const int behindSteps = behind.updateCount;
  const int lastSteps = last.updateCount;
  Step(2);
  EXPECT_EQ(behind.updateCount, behindSteps + 2);
  EXPECT_EQ(last.updateCount, lastSteps + 2);
  EXPECT_EQ(behind.GetState(), VipAiBase::Leaving);
  for (int frame = 0; frame < 60 * 20 && (behindRef.Get() != nullptr || lastRef.Get() != nullptr); ++frame) Step();
  EXPECT_EQ(behindRef.Get(), nullptr);
  EXPECT_EQ(lastRef.Get(), nullptr);
  EXPECT_EQ(FloorRecord(kFloor).VipNum_1, 0);
  EXPECT_TRUE(floor->VipStudentActList_1.empty());
}

// --- redirects ------------------------------------------------------------------------------

TEST_F(VipTest, ALessonEndedOnTheWayOrABurningPlaceSendsTheVipOnAndABurningPlaceStaysTaken) {
  Build(1, 1);
  Pad();
  VipAi& vip = Vip<VipAi>("vip");
  floor->DeleteQueue(&vip);
  vip.SetInflationary(floor->FindLearnTarget(kRoom));
  ASSERT_EQ(vip.held().Item.Get(), seats[0]);
  floor->OverTeach(kRoom);  // the classroom's lesson ended while it walks there
  EXPECT_EQ(vip.GetState(), VipAiBase::ToSlot);
  EXPECT_EQ(vip.held().Item.Get(), activities[0]) << "redirected at once";
  EXPECT_EQ(floor->RoomList[kRoom].size(), 1u) << "the seat is free again";

  for (int frame = 0; frame < 60 * 30 && vip.GetState() != VipAiBase::AtSlot; ++frame) Step();
  ASSERT_EQ(vip.GetState(), VipAiBase::AtSlot);
  const Inflationary burning = vip.held();
  activities[0]->IsFire = true;
  floor->Fire(activities[0], false);
  Step(2);  // the stay ends at the next step
  EXPECT_NE(vip.held(), burning);
  EXPECT_TRUE(floor->TargetList.empty()) << "a burning place is never given back";
}

// --- queue and recovery --------------------------------------------------------------------

TEST_F(VipTest, TheNinthVipOfAQueueStandsStillUntilAPlaceAheadFreesUp) {
  Build(1, 0);
  FloorRecord(kFloor).VipNum_1 = 9;
  std::vector<engine::Ref<VipAi_1>> queue;
  for (int i = 0; i < 9; ++i) queue.emplace_back(&Vip<VipAi_1>("vip" + std::to_string(i)));
  VipAi_1& ninth = *queue.back().Get();
  EXPECT_EQ(ninth.GetState(), VipAiBase::New);
  EXPECT_FALSE(ninth.Nav.Get()->enabled()) << "not walking";
  RunFor(3.0);
  EXPECT_EQ(ninth.transform().position(), kStart) << "moved before a place ahead was free";
  floor->is_ready = true;
  RunFor(2.0);  // the head is seated: everyone moves up one place
  ASSERT_EQ(floor->VipStudentActList_1.size(), 1u);
  EXPECT_EQ(ninth.GetState(), VipAiBase::Queueing);
  EXPECT_EQ(ninth.target(), floor->VipQueueStart_1 - floor->VipQueueForward_1 * (1.5f * 7));
}

TEST_F(VipTest, AVipOffTheMeshIsPutAtTheFloorStartAfterItsSixtyFirstFailedTry) {
  Build(1, 0);
  VipAi_1& vip = Vip<VipAi_1>("vip");
  floor->DeleteQueue(&vip);
  vip.transform().SetPosition({700, 0, 0});  // far off the floor's ground
  vip.SetTarget({600, 0, 0});                // one try at once, then two a step (the walk and its arrival test)
  Step(29);
  EXPECT_EQ(vip.transform().position(), (engine::Vector3{700, 0, 0})) << "put back before its 61 tries";
  Step(3);
  EXPECT_EQ(vip.transform().position(), kStart);
  EXPECT_TRUE(vip.gameObject().activeSelf());
}

TEST_F(VipTest, AVipStoppedByTheTimeLimitOrPutBackFromOffTheMeshCountsAWalkFaultOfItsFloor) {
  Build(1, 0);
  VipAi_1& vip = Vip<VipAi_1>("vip");
  floor->DeleteQueue(&vip);
  vip.Nav.Get()->speed = 0;  // stuck
  vip.SetTarget({600, 0, 0});
  RunFor(61);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).timeOuts, 1);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).offMesh, 0);
  vip.transform().SetPosition({700, 0, 0});  // far off the floor's ground
  vip.SetTarget({600, 0, 0});
  Step(32);
  EXPECT_EQ(vip.transform().position(), kStart);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).offMesh, 1);
}

// --- floor change ---------------------------------------------------------------------------

TEST_F(VipTest, AFloorChangeMidVisitLosesNoVipAndTheFloorBringsThemBack) {
  Build(2, 2);
  Pad();
  AiMgr::Instance().CreatePlane(kFloor, 1);
  AiMgr::Instance().CreateVipAi_1(kFloor, 1);
  floor->is_ready = true;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    Step();
    const VipAi* heli = floor->gameObject().GetComponentInChildren<VipAi>(true);
    const VipAi_1* reward = floor->gameObject().GetComponentInChildren<VipAi_1>(true);
    if (heli != nullptr && reward != nullptr && heli->GetState() == VipAiBase::AtSlot &&
        reward->GetState() == VipAiBase::AtSlot)
      break;
  }
  const VipAi* heli = floor->gameObject().GetComponentInChildren<VipAi>(true);
  ASSERT_NE(heli, nullptr);
  ASSERT_EQ(heli->GetState(), VipAiBase::AtSlot) << "mid-lesson, hidden, its look lent to the seat";

  AiMgr::Instance().DeleteFloor(kFloor);
  Step();  // a step with the floor unregistered
  UnloadFloor(kFloor);
  Step(3);
  EXPECT_EQ(CountOf<VipAi>() + CountOf<VipAi_1>(), 0);
  EXPECT_EQ(FloorRecord(kFloor).VipNum, 1) << "a VIP lost with the old floor";
  EXPECT_EQ(FloorRecord(kFloor).VipNum_1, 1);

  // Back on the floor: its build lands the helicopter again and restores the reward VIP.
  floor = &LoadFloor(kFloor);
  seats.clear();
  activities.clear();
  Build(2, 2);
  Pad();
  AiMgr::Instance().CreatePlane(kFloor, FloorRecord(kFloor).VipNum);
  AiMgr::Instance().CreateVipAi_1(kFloor);
  RunFor(5.0);
  EXPECT_EQ(CountOf<VipAi>(), 1);
  EXPECT_EQ(CountOf<VipAi_1>(), 1);
}

}  // namespace
