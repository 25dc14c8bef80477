// Students on a small floor: reception, one taught classroom with its lectern and two
// seats, two activity fittings. The restore by saved state, one whole cycle with its
// payouts and saved record, and a floor change in the middle of a walk.

#include <any>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "data/DClassRoom.h"
#include "engine/Nav.h"
#include "shell/EventMgr.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"

namespace {

constexpr int kFloor = 2;
constexpr int kRoom = 1;
const engine::Vector3 kStart{600, 0, 10};
const engine::Vector3 kReception{600, 0, -10};

class StudentTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  MapCreator* classroom = nullptr;
  MapCreator* fitA = nullptr;
  MapCreator* fitB = nullptr;
  Inflationary placeA, placeB;
  int progressBars = 0;  ///< "UIEvent_ShowProgressUI" raised by a student

  void SetUp() override {
    CharactersFixture::SetUp();
    floor = &LoadFloor(kFloor);
    WalkableGround(*floor, {600, 0, 0});
    StartAndReception(kFloor, kStart, kReception);

    TaughtClassroom(kFloor, kRoom);
    classroom = &Facility("classroom", 1, 2, 2.0f);
    MapCreator& lectern = Facility("lectern", 0, 0, 5.0f);
    AiMgr::Instance().AddCreator(kFloor, &lectern);
    for (int i = 0; i < 2; ++i) {
      const Inflationary seat = Place(*classroom, {596.0f + 2.0f * static_cast<float>(i), 0, -2});
      AiMgr::Instance().AddLearnInflationary(kFloor, seat);
    }
    fitA = &Facility("fitA", 12, 2, 1.5f);
    fitB = &Facility("fitB", 13, 2, 1.5f);
    placeA = Place(*fitA, {606, 0, 2});
    placeB = Place(*fitB, {606, 0, 6});
    AiMgr::Instance().AddInflationary(kFloor, placeA);
    AiMgr::Instance().AddInflationary(kFloor, placeB);

    EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowProgressUI, [this](const std::string&,
                                                                                  const std::any& udata) {
      const auto* args = std::any_cast<std::vector<std::any>>(&udata);
      if (args != nullptr && args->size() == 5 && std::any_cast<engine::Ref<AIBase>>(&(*args)[4]) != nullptr)
        ++progressBars;
    });
  }

  MapCreator& Facility(const std::string& name, int type, int cycles, float gap) {
    return CharactersFixture::Facility(*floor, name, type, kRoom, cycles, gap);
  }

  /// A student as the spawner makes one: its record joins the floor's list first.
  StudentAi& Student(const DStudent& data, const std::string& name = "student") {
    FloorRecord(kFloor).StudentList.push_back(data);
    engine::GameObject& object = engine::CreateObject(name, &floor->transform());
    object.transform().SetPosition(kStart);
    object.AddComponent<engine::NavMeshAgent>();
    StudentAi& student = object.AddComponent<StudentAi>();
    student.Init(kFloor, data);
    return student;
  }

  const DStudent& Saved(std::size_t i = 0) { return FloorRecord(kFloor).StudentList.at(i); }
};

// --- restore --------------------------------------------------------------------------

struct RestoreCase {
  int saved;
  bool placeFree;     ///< the saved activity place is still free
  int state;          ///< right after the restore
  const char* holds;  ///< "A", "B" or "" for none
  bool queued;        ///< in the queue rather than the active list
  int haveNext;       ///< moved on at once
  bool visible;

  friend void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << "state" << c.saved << (c.placeFree ? "_free" : "_taken");
  }
};

class StudentRestoreTest : public StudentTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(StudentRestoreTest, TakesUpWhereItsRecordLeftOff) {
  const RestoreCase& c = GetParam();
  if (!c.placeFree) AiMgr::Instance().DeleteInflationary(kFloor, placeA);  // another walker holds it
  DStudent data;
  data.State = c.saved;
  data.PostX = 602;
  data.PostZ = 1;
  data.SeekPostX = placeA.SeekPost.x;
  data.SeekPostY = placeA.SeekPost.y;
  data.SeekPostZ = placeA.SeekPost.z;
  data.actType = 12;
  data.time = 0.5f;
  data.allTime = 1;
  data.sleepTime = 10;
  data.queueNum = c.saved == 1 ? 0 : 999;
  StudentAi& s = Student(data);

  EXPECT_EQ(s.GetState(), c.state);
  const std::string holds = s.inflationary.Item.Get() == fitA ? "A" : s.inflationary.Item.Get() == fitB ? "B" : "";
  EXPECT_EQ(holds, c.holds);
  EXPECT_EQ(floor->StudentList.size(), c.queued ? 1u : 0u);
  EXPECT_EQ(floor->StudentActList.size(), c.queued ? 0u : 1u);
  EXPECT_EQ(Calls::Count("StudentAi::HaveNext"), c.haveNext);
  EXPECT_EQ(s.gameObject().activeSelf(), c.visible);
  if (c.state == 2) {
    EXPECT_EQ(s.Target, s.inflationary.SeekPost) << "it walks to the place it holds";
  }
  if (c.saved == 6) {
    EXPECT_EQ(Calls::Args("QuestMgr::SetSpecialEventTarget"), (std::vector<std::string>{"2, student"}))
        << "crazy again: the running event's target";
  }
  EXPECT_EQ(MapMgr::Instance().CurrIceCount(), c.saved == 7 ? 1 : 0) << "frozen again where it stands";

  // No restored student walks towards the world origin.
  RunFor(2.0);
  if (s.GetState() == 2) {
    EXPECT_NE(s.Target, engine::Vector3::zero());
  }
}

INSTANTIATE_TEST_SUITE_P(
    BySavedState, StudentRestoreTest,
    ::testing::Values(RestoreCase{0, true, 1, "", true, 0, true}, RestoreCase{0, false, 1, "", true, 0, true},
                      RestoreCase{1, true, 1, "", true, 0, true}, RestoreCase{1, false, 1, "", true, 0, true},
                      // Taking the saved place again starts a new walk to it.
                      RestoreCase{2, true, 2, "A", false, 0, true}, RestoreCase{3, true, 2, "A", false, 0, true},
                      // Its place is gone: it moves on to the other free place.
                      RestoreCase{2, false, 2, "B", false, 1, true}, RestoreCase{3, false, 2, "B", false, 1, true},
                      RestoreCase{4, true, 4, "", false, 0, true}, RestoreCase{4, false, 4, "", false, 0, true},
                      RestoreCase{5, true, 5, "", false, 0, false}, RestoreCase{5, false, 5, "", false, 0, false},
                      RestoreCase{6, true, 6, "", false, 0, true}, RestoreCase{6, false, 6, "", false, 0, true},
                      // A frozen student only stores its place, then waits for the thaw.
                      RestoreCase{7, true, 7, "A", false, 0, true}, RestoreCase{7, false, 7, "", false, 0, true}),
    [](const auto& info) {
      return "state" + std::to_string(info.param.saved) + (info.param.placeFree ? "_free" : "_taken");
    });

TEST_F(StudentTest, ARestoredStudentWithoutAnyFreePlaceWalksOut) {
  AiMgr::Instance().DeleteInflationary(kFloor, placeA);
  AiMgr::Instance().DeleteInflationary(kFloor, placeB);
  DStudent data;
  data.State = 2;
  data.SeekPostX = placeA.SeekPost.x;
  data.SeekPostZ = placeA.SeekPost.z;
  data.actType = 12;
  StudentAi& s = Student(data);
  EXPECT_EQ(s.GetState(), 4);
  EXPECT_EQ(s.Target, kStart);
}

// --- one whole cycle ------------------------------------------------------------------

TEST_F(StudentTest, OneCycleQueueSeatThreePlacesOutRestAndQueueAgain) {
  StudentAi& s = Student(DStudent{});
  floor->is_ready = true;
  std::vector<int> states{s.GetState()};
  std::vector<const MapCreator*> visited;
  bool checkedRecord = false;
  float atPlaceFor = 0;
  for (int frame = 0; frame < 60 * 200 && states.size() < 14; ++frame) {
    Step();
    const int state = s.GetState();
    if (state != states.back()) {
      states.push_back(state);
      if (state == 3) visited.push_back(s.inflationary.Item.Get());
      atPlaceFor = 0;
    }
    // Mid-visit at an activity place the saved record names the place.
    if (state == 3 && s.inflationary.Item.Get() != classroom && !checkedRecord && (atPlaceFor += 1.0f / 60) > 1.1f) {
      checkedRecord = true;
      EXPECT_EQ(Saved().State, 3);
      EXPECT_EQ(Saved().actType, s.inflationary.Item.Get()->npcExType);
      EXPECT_EQ((engine::Vector3{Saved().SeekPostX, Saved().SeekPostY, Saved().SeekPostZ}), s.inflationary.SeekPost);
      EXPECT_EQ(Saved().roomId, 0);
    }
  }
  // Queue, seat, three activity places (the first one again: two fittings), out, rest, queue, the next seat.
  EXPECT_EQ(states, (std::vector<int>{1, 2, 3, 2, 3, 2, 3, 2, 3, 4, 5, 1, 2, 3}));
  ASSERT_EQ(visited.size(), 5u);
  EXPECT_EQ(visited[0], classroom);
  EXPECT_NE(visited[1], visited[2]) << "the place just given back is never drawn again at once";
  EXPECT_EQ(visited[3], visited[1]);
  EXPECT_EQ(visited[4], classroom);
  EXPECT_TRUE(checkedRecord);
  // Each activity visit shows its bar and one more per payout: two cycles each.
  EXPECT_EQ(progressBars, 3 * (1 + 2));
  EXPECT_EQ(floor->TargetList.size(), 2u) << "both places are free again";
  EXPECT_EQ(floor->RoomList[kRoom].size(), 1u) << "one seat taken again";
}

TEST_F(StudentTest, TheRecordFollowsTheWalkOutAndTheRest) {
  StudentAi& s = Student(DStudent{});
  floor->DeleteQueue(&s);  // past the queue, as if seated
  s.transform().SetPosition({600, 0, -5});
  s.HaveNext();  // no lesson yet: takes a free place
  ASSERT_EQ(s.GetState(), 2);
  MapCreator* held = s.inflationary.Item.Get() == fitA ? fitA : fitB;
  AiMgr::Instance().DeleteInflationary(kFloor, held == fitA ? placeB : placeA);
  held->IsFire = true;
  s.BuildFire();  // its place burns on the way, and no other is free: out
  EXPECT_EQ(s.GetState(), 4);
  EXPECT_EQ(s.inflationary.Item.Get(), nullptr);
  EXPECT_TRUE(floor->TargetList.empty()) << "a burning place is not given back";
  RunFor(1.1);
  EXPECT_EQ(Saved().State, 4);
  for (int frame = 0; frame < 60 * 30 && s.GetState() == 4; ++frame) Step();
  EXPECT_EQ(s.GetState(), 5);
  EXPECT_FALSE(s.gameObject().activeSelf());
  RunFor(1.1);
  EXPECT_EQ(Saved().State, 5);
  EXPECT_GT(Saved().sleepTime, 25.0f);
  EXPECT_EQ(Saved().queueNum, 999);
  RunFor(30.0);
  EXPECT_EQ(s.GetState(), 1) << "back in the queue after its rest";
  EXPECT_EQ(floor->StudentList.size(), 1u);
}

// --- floor change ---------------------------------------------------------------------

TEST_F(StudentTest, AFloorChangeMidWalkLeavesNothingOnTheOldFloor) {
  StudentAi& s = Student(DStudent{});
  floor->is_ready = true;
  for (int frame = 0; frame < 60 * 30 && s.GetState() != 2; ++frame) Step();
  ASSERT_EQ(s.GetState(), 2);
  const engine::Ref<StudentAi> ref = &s;

  // Unregistered first, as the floor change does: the student moves on with no floor.
  AiMgr::Instance().DeleteFloor(kFloor);
  s.HaveNext();
  s.OnUpdate();
  EXPECT_EQ(s.GetState(), 4);
  UnloadFloor(kFloor);
  Step(3);
  EXPECT_EQ(ref.Get(), nullptr);

  FloorAi& next = LoadFloor(kFloor);
  EXPECT_TRUE(next.TargetList.empty()) << "a place given back went to no new floor";
  EXPECT_TRUE(next.StudentList.empty() && next.StudentActList.empty());
}

}  // namespace
