// The floor coordinator's step: the index walk over its lists when walkers are destroyed
// or change lists during the pass, and the once-a-second seating of one queue head.

#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "characters/VipAi_1.h"
#include "data/DClassRoom.h"
#include "world/MapCreator.h"

namespace {

// LoadFloor puts floor 3 at x = 1200, which is why the reception and the seats below have x values
// from 1200 up.
constexpr int kFloor = 3;

/// A student that, at its first step, acts on the floor's lists in the middle of the pass.
class MeddlingStudent : public StudentAi {
 public:
  enum class Act { DestroyNext, DestroySelf, BackToQueue };
  Act act = Act::DestroyNext;
  engine::Ref<StudentAi> victim;

  void OnUpdate() override {
    StudentAi::OnUpdate();
    // The base step has just counted this frame, so 1 means the first step. The meddling happens
    // once, and the second frame shows what it left behind.
    if (updateCount != 1) return;
    FloorAi* floor = AiMgr::Instance().GetFloor(kFloor);
    switch (act) {
      case Act::DestroyNext:
        if (StudentAi* other = victim.Get()) engine::Destroy(other->gameObject());
        break;
      case Act::DestroySelf:
        engine::Destroy(gameObject());
        break;
      case Act::BackToQueue:
        // Moves the student from the acting list to the end of the queue while the coordinator is
        // still walking over the acting list.
        if (floor != nullptr) floor->DeleteAction(this);
        break;
    }
  }
};

struct MeddleCase {
  const char* name;
  MeddlingStudent::Act act;
  int meddlerLists;  ///< lists holding the meddler after two frames (0: gone)
  int victimLists;   ///< lists holding the second student after two frames
  int victimSteps;   ///< its steps in two frames, when it lives

  // GoogleTest finds this through the argument's type and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const MeddleCase& c, std::ostream* os) { *os << c.name; }
};

class CoordinatorWalkTest : public CharactersFixture, public ::testing::WithParamInterface<MeddleCase> {};

// Counts entries over both lists together. A living walker must give exactly 1: 0 would mean it
// was lost in a move, 2 that it was listed twice.
int ListsHolding(const FloorAi& floor, const engine::Ref<StudentAi>& ai) {
  auto count = [&ai](const std::vector<engine::Ref<StudentAi>>& list) {
    return static_cast<int>(std::count(list.begin(), list.end(), ai));
  };
  return count(floor.StudentList) + count(floor.StudentActList);
}

}  // namespace

// The meddler acts first, with the second student right behind it in the same list, and a third
// waits in the other list. After two frames the test checks who is listed where and how many steps
// each one got.
TEST_P(CoordinatorWalkTest, AWalkerDestroyedOrMovedDuringThePassIsSafeAndTheOthersKeepStepping) {
  const MeddleCase& c = GetParam();
  FloorAi& floor = LoadFloor(kFloor);
  MeddlingStudent& meddler = Walker<MeddlingStudent>(floor, "meddler");
  StudentAi& second = Walker<StudentAi>(floor, "second");
  StudentAi& waiting = Walker<StudentAi>(floor, "waiting");
  meddler.act = c.act;
  meddler.victim = &second;
  // The plain references die with their objects in two of the cases, so the checks go through Refs
  // taken before the first step.
  const engine::Ref<StudentAi> meddlerRef(&meddler), secondRef(&second), waitingRef(&waiting);
  // The order matters: the meddler must come directly before the second student, since that
  // neighbour is the one an index walk could miss.
  floor.AddAction(meddlerRef);
  floor.AddAction(secondRef);
  floor.AddQueue(waitingRef);

  Step(2);

  EXPECT_EQ(ListsHolding(floor, meddlerRef), c.meddlerLists);
  EXPECT_EQ(ListsHolding(floor, secondRef), c.victimLists);
  ASSERT_NE(waitingRef.Get(), nullptr);
  EXPECT_EQ(waitingRef.Get()->updateCount, 2) << "a walker behind the change was skipped";
  if (StudentAi* live = secondRef.Get()) {
    EXPECT_EQ(live->updateCount, c.victimSteps);
  }
  if (c.act == MeddlingStudent::Act::BackToQueue) {
    EXPECT_EQ(floor.StudentList.back(), meddlerRef) << "back at the end of the queue";
    // Only a lower limit, because a walker that changes lists in the middle of a frame may be
    // stepped again from its new list in that same frame.
    EXPECT_GE(meddler.updateCount, 2);
  }
}

// In the last case the meddler leaves index 0, the second student slides into it and the walk goes
// on at index 1, so the student gets no step in frame 1 and one in frame 2. After a
// self-destruction nothing slides during the pass, and it gets both.
INSTANTIATE_TEST_SUITE_P(
    Meddles, CoordinatorWalkTest,
    ::testing::Values(MeddleCase{"destroysTheNextWalker", MeddlingStudent::Act::DestroyNext, 1, 0, 0},
                      MeddleCase{"destroysItself", MeddlingStudent::Act::DestroySelf, 0, 1, 2},
                      // The index walk: the walker after one that left the list is skipped in that frame.
                      MeddleCase{"goesBackToTheQueue", MeddlingStudent::Act::BackToQueue, 1, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- seating -------------------------------------------------------------------------------

namespace {

// A floor with one taught classroom whose seats all belong to one facility. A test adds seats and
// queue heads, sets is_ready where seating should run, and compares the acting lists with the free
// seats left in RoomList[1].
class SeatingTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  MapCreator* seatItem = nullptr;

  void SetUp() override {
    CharactersFixture::SetUp();
    floor = &LoadFloor(kFloor);
    floor->SetReception({1200, 0, 0});
    DClassRoom room;
    room.id = 1;
    room.isHaveTeacher = true;
    FloorRecord(kFloor).roomList[1] = room;
    engine::GameObject& facility = engine::CreateObject("_3_01_101", &floor->transform());
    seatItem = &facility.AddComponent<MapCreator>();
    seatItem->classRoom = 1;
  }

  // Seat i stands at x = 1210 + i, z = 5. Each goes to the free list of the classroom named by its
  // facility, so seatItem->classRoom must be set before this runs.
  void AddSeats(int n) {
    for (int i = 0; i < n; ++i) {
      engine::GameObject& seek = engine::CreateObject("seek" + std::to_string(i), &seatItem->transform());
      seek.transform().SetPosition({1210.0f + static_cast<float>(i), 0, 5});
      AiMgr::Instance().AddLearnInflationary(kFloor,
                                             Inflationary{seek.transform().position(), &seek.transform(), seatItem});
    }
  }
};

}  // namespace

TEST_F(SeatingTest, OneHeadASecondTheRewardVipFirstAndOnlyOnceTheFloorIsReady) {
  AddSeats(3);
  // Placed right at the reception, so it already stands at the head of its queue and can be seated
  // without walking first.
  StudentAi& student = Walker<StudentAi>(*floor, "student", {1200, 0, 0});
  VipAi_1& vip = Walker<VipAi_1>(*floor, "vip");  // at its queue's first slot
  floor->AddQueue(&student);
  floor->AddVipQueue_1(&vip);

  // Longer than the one-second seating interval, so a seating that ignored is_ready would have
  // shown itself by now.
  RunFor(1.5);
  EXPECT_EQ(floor->StudentActList.size() + floor->VipStudentActList_1.size(), 0u)
      << "seated before the floor was ready";

  floor->is_ready = true;
  RunFor(1.0);
  // The reward VIP stands at its first slot: it goes first.
  EXPECT_EQ(floor->VipStudentActList_1.size(), 1u);
  EXPECT_EQ(floor->StudentList.size(), 1u) << "two heads seated in one second";
  EXPECT_EQ(Calls::Count("VipAi_1::SetInflationary"), 1);

  RunFor(1.0);
  EXPECT_EQ(floor->StudentActList.size(), 1u);
  ASSERT_EQ(Calls::Count("StudentAi::SetInflationary"), 1);
  // Three seats less one for the VIP and one for the student leaves one.
  EXPECT_EQ(floor->RoomList[1].size(), 1u) << "each seated walker takes one seat off the free list";
  EXPECT_EQ(student.inflationary.Item.Get(), seatItem);
}

TEST_F(SeatingTest, NoTaughtClassroomWithAFreeSeatSeatsNobody) {
  AddSeats(1);
  FloorRecord(kFloor).roomList[1].isHaveTeacher = false;
  StudentAi& student = Walker<StudentAi>(*floor, "student", {1200, 0, 0});
  floor->AddQueue(&student);
  floor->is_ready = true;
  // Covers about three seating rounds, so the empty result is not just a matter of too little
  // time.
  RunFor(3.0);
  EXPECT_TRUE(floor->StudentActList.empty());
  EXPECT_EQ(floor->RoomList[1].size(), 1u);
}

TEST_F(SeatingTest, ARestoredStudentTakesItsSavedSeatOnlyInATaughtClassroom) {
  AddSeats(2);
  StudentAi& taught = Walker<StudentAi>(*floor, "taught");
  // The saved position matches the second seat, so the seat must be found by its position and not
  // taken from the front of the list.
  floor->DataLearn(&taught, {1211, 0, 5}, 1);
  EXPECT_EQ(taught.inflationary.SeekPost, (engine::Vector3{1211, 0, 5}));
  EXPECT_EQ(floor->RoomList[1].size(), 1u);

  FloorRecord(kFloor).roomList[1].isHaveTeacher = false;
  StudentAi& untaught = Walker<StudentAi>(*floor, "untaught");
  // The seat at x = 1210 is still free; it is refused only because the teacher is gone. The
  // student gets no item and the free list keeps its one seat.
  floor->DataLearn(&untaught, {1210, 0, 5}, 1);
  EXPECT_EQ(untaught.inflationary.Item.Get(), nullptr);
  EXPECT_EQ(Calls::Args("StudentAi::HaveNext"), (std::vector<std::string>{"untaught"})) << "it must move on";
  EXPECT_EQ(floor->RoomList[1].size(), 1u);

  // The count stays at 1 from the call before: for a room with no list the student is not sent on.
  floor->DataLearn(&untaught, {1210, 0, 5}, 7);  // a classroom without a free-seat list
  EXPECT_EQ(Calls::Count("StudentAi::HaveNext"), 1);
}

TEST_F(SeatingTest, AFreePlaceIsTakenAwayByEqualityOfAllThreeFields) {
  engine::GameObject& post = engine::CreateObject("post", &seatItem->transform());
  const Inflationary place{{1, 0, 1}, &post.transform(), seatItem};
  // Shares the position and the facility with `place` and differs only in the post, so a
  // comparison that left out the post would remove this one first.
  const Inflationary otherPost{{1, 0, 1}, &seatItem->transform(), seatItem};
  AiMgr& ai = AiMgr::Instance();
  ai.AddInflationary(kFloor, otherPost);
  ai.AddInflationary(kFloor, place);
  ai.AddInflationary(kFloor, place);
  // `place` is listed twice and one removal takes out one entry, so the other copy stays behind
  // `otherPost`.
  ai.DeleteInflationary(kFloor, place);
  EXPECT_EQ(floor->TargetList, (std::vector<Inflationary>{otherPost, place}));
}

TEST_F(SeatingTest, APlaceGivenBackWhileItsFacilityBurnsEndsUpInNoList) {
  engine::GameObject& post = engine::CreateObject("post", &seatItem->transform());
  const Inflationary place{{1, 0, 1}, &post.transform(), seatItem};
  // While this is set, both ways of giving a place back drop it, so nobody is sent to a burning
  // facility.
  seatItem->IsFire = true;
  AiMgr::Instance().AddInflationary(kFloor, place);
  AiMgr::Instance().AddLearnInflationary(kFloor, place);
  EXPECT_TRUE(floor->TargetList.empty());
  EXPECT_TRUE(floor->RoomList[1].empty());
  seatItem->IsFire = false;  // put out: the facility lists its places again
  AiMgr::Instance().AddInflationary(kFloor, place);
  EXPECT_EQ(floor->TargetList.size(), 1u);
}
