// The students' crazy and frozen episodes on a small floor (reception, one taught classroom
// with two seats, two activity fittings, three crazy posts): through the world popup, the
// cases that must not change a student, and a floor change in the middle of each.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "data/DClassRoom.h"
#include "engine/Animator.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"

namespace {

// Floor 2 has its root at x = 600, so the points below are world positions on its 40 x 40 ground.
constexpr int kFloor = 2;
constexpr int kRoom = 1;
const engine::Vector3 kStart{600, 0, 10};
const engine::Vector3 kReception{600, 0, -10};
const std::vector<engine::Vector3> kPosts{{590, 0, 0}, {610, 0, 0}, {600, 0, 12}};

// One small floor for both episodes. Student() makes a queued student, AtPlace() brings one to an
// activity and FrozenWithSeat() freezes one that holds a seat. Touch(), Confirm() and Untouch()
// then play the avatar's side of the popup, and the tests follow the places as they leave and
// return to the floor's free lists.
class EpisodesTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  MapCreator* classroom = nullptr;
  MapCreator* fitA = nullptr;
  MapCreator* fitB = nullptr;

  void SetUp() override {
    CharactersFixture::SetUp();
    floor = &LoadFloor(kFloor);
    // The posts hang under the ground object and are read from there by the coordinator, so the
    // ground has to exist first.
    AddCrazyPosts(*floor, WalkableGround(*floor, {600, 0, 0}), kPosts);
    StartAndReception(kFloor, kStart, kReception);

    TaughtClassroom(kFloor, kRoom);
    classroom = &Facility("classroom", 1, 2, 2.0f);
    for (int i = 0; i < 2; ++i)
      AiMgr::Instance().AddLearnInflationary(kFloor, Place(*classroom, {596.0f + 2.0f * static_cast<float>(i), 0, -2}));
    // 50 payouts 1.5 s apart make a visit of 75 s, longer than the runs in which a test expects a
    // student to be still visiting.
    fitA = &Facility("fitA", 12, 50, 1.5f);  // long visits: the episodes come mid-visit
    fitB = &Facility("fitB", 13, 50, 1.5f);
    // TargetList therefore starts with two free places: 1 means a student holds one, 2 means both
    // are free.
    AiMgr::Instance().AddInflationary(kFloor, Place(*fitA, {606, 0, 2}));
    AiMgr::Instance().AddInflationary(kFloor, Place(*fitB, {606, 0, 6}));
    Record().Money = 1e9;
    Record().CurrSecRevenue = 10;
    // The avatar answers a thaw by playing its fire at the student, then thaws it.
    EventMgr::Instance().AddListener(UIEventConst::UIEvent_StopToFire, [](const std::string&, const std::any& udata) {
      // The pointer form of any_cast gives null for another payload, so such an event is ignored
      // instead of throwing. The callback runs at once, inside the emit.
      if (const auto* thaw = std::any_cast<std::function<void()>>(&udata)) (*thaw)();
    });
  }

  MapCreator& Facility(const std::string& name, int type, int cycles, float gap) {
    return CharactersFixture::Facility(*floor, name, type, kRoom, cycles, gap);
  }

  /// A student as the spawner makes one, with its agent, tap box and animator.
  StudentAi& Student(const std::string& name = "student") {
    FloorRecord(kFloor).StudentList.push_back(DStudent{});
    engine::GameObject& object = engine::CreateObject(name, &floor->transform());
    object.transform().SetPosition(kStart);
    object.AddComponent<engine::NavMeshAgent>();
    object.AddComponent<engine::BoxCollider>();
    engine::AnimatorController controller;
    controller.states = {{.name = "Idle", .loop = true}};
    controller.parameters = {{.name = "Speed", .type = "float"}, {.name = "Animation_int", .type = "int"}};
    object.AddComponent<engine::Animator>().SetController(controller);
    StudentAi& student = object.AddComponent<StudentAi>();
    // Init leaves the student queueing; helpers that need it elsewhere take it out of the queue
    // themselves.
    student.Init(kFloor, DStudent{});
    return student;
  }

  /// A student at an activity place, mid-visit.
  StudentAi& AtPlace(const std::string& name = "student") {
    StudentAi& s = Student(name);
    floor->DeleteQueue(&s);
    s.HaveNext();
    // Gives the walk at most 30 s at 60 frames a second. A student that never arrives ends the
    // loop and fails the check below instead of hanging the test.
    for (int frame = 0; frame < 60 * 30 && s.GetState() != StudentAi::AtSlot; ++frame) Step();
    EXPECT_EQ(s.GetState(), StudentAi::AtSlot);
    return s;
  }

  /// A student frozen while walking out, holding a seat.
  StudentAi& FrozenWithSeat() {
    StudentAi& s = Student();
    floor->DeleteQueue(&s);
    // The seat is handed over directly, without a walk. It leaves the free list here, so one of
    // the two seats remains.
    s.SetInflationary(floor->FindLearnTarget(kRoom));
    s.StartIce();
    return s;
  }

  static float AgentSpeed(const StudentAi& s) { return s.gameObject().GetComponent<engine::NavMeshAgent>()->speed; }
  static bool TapBox(const StudentAi& s) { return s.gameObject().GetComponent<engine::BoxCollider>()->enabled(); }
  static int Anim(const StudentAi& s) {
    return s.gameObject().GetComponent<engine::Animator>()->GetInteger("Animation_int");
  }
  static engine::GameObject* Child(const StudentAi& s, const std::string& name) {
    // Looks at direct children only, which is where the fire and the ice block are attached; null
    // means the effect is not there.
    for (engine::Transform* child : s.transform().children())
      if (child->gameObject().name() == name) return &child->gameObject();
    return nullptr;
  }
  static bool OnPost(engine::Vector3 target) {
    for (const engine::Vector3& post : kPosts)
      if (post == target) return true;
    return false;
  }

  static UI_manager& Ui() { return UI_manager::Instance(); }
  static SelectUIOne_UICtrl* Popup() { return Ui().SelectUIOne.Get(); }
  /// The avatar's contact with the student: it opens the popup as the avatar's own contact does.
  bool Touch(StudentAi& s) {
    // False means the student refused the popup, and then nothing is confirmed.
    const bool opened = s.ShowSelectOne();
    if (opened && Ui().isHorizontal) Confirm();  // the bubble; portrait lists at once
    return opened;
  }
  void Untouch(StudentAi& s) {
    // A new object with the avatar's tag is enough here, since the student is only told that a
    // contact with it ended.
    engine::GameObject& avatar = engine::CreateObject("avatar");
    avatar.SetTag("Player");
    s.OnContactEnd(avatar.AddComponent<engine::SphereCollider>());
    Step(20);  // past the portrait hand-over
  }
  static void Confirm() { EventMgr::Instance().Emit(UIEventConst::UIEvent_Confirm); }
};

// --- crazy ----------------------------------------------------------------------------

TEST_F(EpisodesTest, ACrazyStudentRunsBetweenThePostsUntilCalmedInThePopup) {
  StudentAi& s = AtPlace();
  const MapCreator* held = s.inflationary.Item.Get();
  // This call only names the candidate; the student changes with CrazyStudent() below, which must
  // pick the same one.
  EXPECT_EQ(floor->CheckCrazyStudent().Get(), &s.gameObject());
  Calls::Clear();
  EXPECT_EQ(floor->CrazyStudent().Get(), &s.gameObject());
  EXPECT_EQ(s.GetState(), StudentAi::Crazy);
  EXPECT_EQ(s.inflationary.Item.Get(), nullptr) << "its place goes back and it takes no new one";
  // One place was free during the visit, and the student's own makes two again.
  EXPECT_EQ(floor->TargetList.size(), 2u);
  EXPECT_NE(held, nullptr);
  EXPECT_EQ(Calls::Args("QuestMgr::SetSpecialEventTarget"), (std::vector<std::string>{"2, student"}));
  EXPECT_NE(Child(s, "effects_6"), nullptr) << "on fire";
  EXPECT_EQ(Anim(s), 19);
  // Crazy students run at 6; the normal walking speed of 4 is checked again after the calming.
  EXPECT_EQ(AgentSpeed(s), 6);
  EXPECT_TRUE(TapBox(s));
  EXPECT_TRUE(OnPost(s.Target));

  // It heads for another post each time it reaches one.
  std::vector<engine::Vector3> targets{s.Target};
  // Allows up to 60 s and stops early at three different targets. Two are enough to pass, as they
  // prove one change of post.
  for (int frame = 0; frame < 60 * 60 && targets.size() < 3; ++frame) {
    Step();
    if (!(s.Target == targets.back())) targets.push_back(s.Target);
  }
  ASSERT_GE(targets.size(), 2u);
  for (const engine::Vector3& target : targets) EXPECT_TRUE(OnPost(target));

  // Touched: the popup stops it; leaving it runs on.
  ASSERT_TRUE(Touch(s));
  ASSERT_NE(Popup(), nullptr);
  // While the popup is open the student stands still and its tap box is off; leaving without a
  // choice must restore both.
  EXPECT_EQ(AgentSpeed(s), 0);
  EXPECT_FALSE(TapBox(s));
  Untouch(s);
  EXPECT_EQ(AgentSpeed(s), 6);
  EXPECT_TRUE(TapBox(s));

  // Touched again and calmed through its option.
  Calls::Clear();
  ASSERT_TRUE(Touch(s));
  ASSERT_EQ(Popup()->ctrlLst.size(), 1u);
  // Touch() has already confirmed the bubble where there is one, so this confirmation picks the
  // single option in the list.
  Confirm();
  EXPECT_EQ(s.GetState(), StudentAi::ToSlot) << "on to a free place";
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateQuest"), (std::vector<std::string>{"10002, 2, 1"}));
  EXPECT_EQ(Calls::Args("QuestMgr::SetSpecialEventTarget"), (std::vector<std::string>{"2, none"}));
  EXPECT_EQ(AgentSpeed(s), 4);
  EXPECT_FALSE(TapBox(s));
  EXPECT_EQ(Anim(s), 0);
  Step();  // the fire goes at the end of the frame
  EXPECT_EQ(Child(s, "effects_6"), nullptr);
  EXPECT_FALSE(s.ShowSelectOne()) << "a calmed student opens no popup";
}

TEST_F(EpisodesTest, TheCrazyEventNeedsAStudentAtAPlace) {
  // Neither student is at a place: one is still in the queue and the other is on its way, so the
  // event finds no candidate and must leave both as they are.
  StudentAi& queued = Student("queued");
  StudentAi& walking = Student("walking");
  floor->DeleteQueue(&walking);
  walking.HaveNext();
  Calls::Clear();
  EXPECT_EQ(floor->CheckCrazyStudent().Get(), nullptr);
  EXPECT_EQ(floor->CrazyStudent().Get(), nullptr);
  EXPECT_EQ(queued.GetState(), StudentAi::Queueing);
  EXPECT_EQ(walking.GetState(), StudentAi::ToSlot);
  EXPECT_EQ(Calls::Count("QuestMgr::SetSpecialEventTarget"), 0) << "nothing reported";
}

TEST_F(EpisodesTest, ARestoredCrazyStudentRunsAtTheSpeedFactorAndIsCalmedOnce) {
  ConfigMgr::Instance().CurrStudentSpeed = 1.5f;
  FloorRecord(kFloor).StudentList.push_back(DStudent{});
  engine::GameObject& object = engine::CreateObject("student", &floor->transform());
  object.AddComponent<engine::NavMeshAgent>();
  StudentAi& s = object.AddComponent<StudentAi>();
  DStudent saved;
  saved.State = StudentAi::Crazy;
  s.Init(kFloor, saved);
  EXPECT_EQ(s.GetState(), StudentAi::Crazy);
  // The walking speed of 4 times 1.5 gives 6. A factor put on the crazy speed of 6 would give 9.
  EXPECT_FLOAT_EQ(AgentSpeed(s), 4 * 1.5f) << "the factor comes after the restore";
  Calls::Clear();
  s.CrazyEnd();
  // The second call finds a student that is no longer crazy and must not report the quest again.
  s.CrazyEnd();
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 1) << "one calming counts once";
}

// Five steps of 1/60 s add up to about 0.083, below the limit of 0.1 that leaves room for one
// more. Advancing in each frame would give about 9.9.
TEST_F(EpisodesTest, WhileCrazyTheWalkingLimitAdvancesOnlyEveryTwoSeconds) {
  StudentAi& s = AtPlace();
  floor->CrazyStudent();
  RunFor(9.9);
  // Five walking steps in ten seconds, each adding one frame's time.
  EXPECT_LT(s.SeekTime, 6.0f / 60 + 1e-4f);
}

// --- frozen ---------------------------------------------------------------------------

TEST_F(EpisodesTest, AFrozenStudentKeepsItsPlaceUntilThawedInThePopup) {
  StudentAi& s = AtPlace();
  // A copy, so it can be compared both while the student is frozen and after the thaw has changed
  // the student's own place.
  const Inflationary held = s.inflationary;
  s.StartIce();
  EXPECT_EQ(s.GetState(), StudentAi::Frozen);
  EXPECT_TRUE(s.inflationary == held) << "it keeps its place";
  // Still one free place: unlike a crazy student, a frozen one does not give its own back.
  EXPECT_EQ(floor->TargetList.size(), 1u);
  EXPECT_EQ(Anim(s), 0);
  EXPECT_EQ(MapMgr::Instance().CurrIceCount(), 1);
  EXPECT_NE(Child(s, "ice_Special effects"), nullptr);
  EXPECT_TRUE(TapBox(s));
  RunFor(5);
  EXPECT_EQ(s.GetState(), StudentAi::Frozen) << "no visit runs while frozen";

  ASSERT_TRUE(Touch(s));
  ASSERT_EQ(Popup()->ctrlLst.size(), 1u);
  // The choice raises the stop-to-fire event, and the listener from SetUp answers by running the
  // thaw.
  Confirm();  // thaw
  // The count drops as soon as the thaw starts, although the student stays in the Frozen state for
  // about another second while the ice melts.
  EXPECT_EQ(MapMgr::Instance().CurrIceCount(), 0);
  EXPECT_FALSE(TapBox(s));
  engine::GameObject* ice = Child(s, "ice_Special effects");
  ASSERT_NE(ice, nullptr);
  EXPECT_TRUE(ice->GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Ablation"));
  s.OverIce(true);  // already thawing: nothing
  // 0.9 s and then 0.2 s more put the two checks on either side of the one-second thaw. A second
  // OverIce that restarted it would fail the later one.
  RunFor(0.9);
  EXPECT_EQ(s.GetState(), StudentAi::Frozen);
  RunFor(0.2);
  EXPECT_NE(s.GetState(), StudentAi::Frozen);
  EXPECT_EQ(Child(s, "ice_Special effects"), nullptr);
  EXPECT_FALSE(s.inflationary == held) << "the kept place went back on thawing";
}

// Each case brings a student into a state that must refuse the ice, then compares state, frozen
// count and ice blocks before and after the attempt.
TEST_F(EpisodesTest, OnlyAWalkingOrVisitingStudentFreezes) {
  struct Case {
    const char* name;
    std::function<void(StudentAi&)> make;
  };
  const Case cases[] = {
      {"queueing", [](StudentAi&) {}},
      {"resting",
       [this](StudentAi& s) {
         floor->DeleteQueue(&s);
         s.SetState(StudentAi::Resting);
       }},
      {"crazy", [](StudentAi& s) { s.CrazyStudent(true); }},
      {"frozen",
       [this](StudentAi& s) {
         floor->DeleteQueue(&s);
         // Leaving is a walking state, so the first StartIce takes hold and the one in the loop
         // meets a student that is already frozen.
         s.SetState(StudentAi::Leaving);
         s.StartIce();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The students of earlier cases stay on the floor, so the frozen queue is emptied to keep them
    // out of this case's count.
    MapMgr::Instance().IceStudentQueue.clear();
    StudentAi& s = Student(c.name);
    c.make(s);
    const int state = s.GetState();
    const int frozen = MapMgr::Instance().CurrIceCount();
    s.StartIce();
    EXPECT_EQ(s.GetState(), state);
    EXPECT_EQ(MapMgr::Instance().CurrIceCount(), frozen);
    int blocks = 0;
    for (engine::Transform* child : s.transform().children())
      blocks += child->gameObject().name() == "ice_Special effects";
    // The frozen case has the one block from its own setup and the others have none; a second
    // block would mean the ice was laid twice.
    EXPECT_LE(blocks, 1);
  }
}

TEST_F(EpisodesTest, ClearingAllIceThawsEveryFrozenStudent) {
  StudentAi& a = FrozenWithSeat();
  EXPECT_EQ(floor->RoomList[kRoom].size(), 1u) << "the seat stays held while frozen";
  EventMgr::Instance().Emit(GameEventConst::GameEvent_ClearAllIce);
  // Just past the one-second thaw, after which the seat returns and the student sets off for
  // another place.
  RunFor(1.1);
  EXPECT_EQ(a.GetState(), StudentAi::ToSlot);
  EXPECT_EQ(floor->RoomList[kRoom].size(), 2u) << "thawed: its seat is free again";
  EXPECT_EQ(MapMgr::Instance().CurrIceCount(), 0);
}

TEST_F(EpisodesTest, TouchingAStudentThatIsNeitherCrazyNorFrozenOpensNothing) {
  StudentAi& s = AtPlace();
  EXPECT_FALSE(Touch(s));
  // The popup object may exist without being open, so an empty option list counts as closed too.
  EXPECT_TRUE(Popup() == nullptr || Popup()->ctrlLst.empty());
}

// --- floor change ---------------------------------------------------------------------

class EpisodesFloorChangeTest : public EpisodesTest, public ::testing::WithParamInterface<bool> {};

// Runs once with a thaw under way and once with a crazy run. The floor is unloaded in the middle,
// and neither the delayed thaw nor the next crazy step may act afterwards.
TEST_P(EpisodesFloorChangeTest, LeavesNothingThatTouchesTheOldFloor) {
  const bool thawing = GetParam();
  StudentAi& s = thawing ? FrozenWithSeat() : AtPlace();
  if (thawing)
    s.OverIce(true);
  else
    floor->CrazyStudent();
  // The student goes with the floor's root, so from here on it is asked for through a Ref.
  const engine::Ref<StudentAi> ref = &s;
  UnloadFloor(kFloor);
  Calls::Clear();
  RunFor(2.5);  // past the thaw's delayed call and a crazy step
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(Calls::Count("AiMgr::AddLearnInflationary") + Calls::Count("AiMgr::AddInflationary"), 0)
      << "no place given back to any floor";
  EXPECT_EQ(MapMgr::Instance().CurrIceCount(), 0);
  EXPECT_EQ(engine::Scene::Get().Find("effects_6"), nullptr) << "the crazy fire went with the student";

  // The new floor has the same number, so a late call that looked its floor up by number would
  // land here and leave a student or a place in these lists.
  FloorAi& next = LoadFloor(kFloor);
  RunFor(1.5);
  EXPECT_TRUE(next.StudentActList.empty() && next.TargetList.empty() && next.RoomList.empty());
}

INSTANTIATE_TEST_SUITE_P(Mid, EpisodesFloorChangeTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "thaw" : "crazy"; });

}  // namespace
