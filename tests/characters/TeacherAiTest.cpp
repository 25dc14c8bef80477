// The walking teacher on a small floor (one classroom with its lectern, teacher figure and a
// seat, three crazy posts): the lesson, the player's turn with the walker standing by, the
// crazy episode through the world popup, its saved classroom and the restore at load, a
// floor change in the middle of it, and the walk back.

#include <any>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/StudentAi.h"
#include "characters/Teacher.h"
#include "characters/TeacherAi.h"
#include "data/DClassRoom.h"
#include "data/GameData.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/Nav.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "shell/EventMgr.h"
#include "shell/PrefsMgr.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/SelectUIOne_UICtrl.h"

namespace {

// Takes the walking teacher through its states on a floor built by hand. Build lays out the
// ground, posts, lectern, figure and seat, and Teaching starts the lesson; the tests then send
// floor broadcasts, contacts and popup confirmations and step the frames. The walker is hidden
// while the lectern's figure teaches and comes out to stand by, run crazy or walk back, and the
// classroom's isHaveTeacher flag has to follow whether anybody teaches. Build must come first,
// since floor, lectern, model and desk are null until then, and a floor built twice in one test is
// unloaded and stepped in between.
constexpr int kFloor = 2;
constexpr int kRoom = 1;
constexpr int kLessonTime = 100;  ///< the lectern's npcExtime
// Offsets from the floor's centre, in the order the posts are registered; the expected targets of
// the crazy run are picked from this list by index.
const std::vector<engine::Vector3> kPostOffsets{{-10, 0, 0}, {10, 0, 0}, {0, 0, 12}};

class TeacherAiTest : public CharactersFixture {
 protected:
  FloorAi* floor = nullptr;
  MapCreator* lectern = nullptr;
  Teacher* model = nullptr;
  MapCreator* desk = nullptr;  ///< the classroom's seat
  engine::Vector3 origin;      ///< the floor's centre
  engine::Collider* avatar = nullptr;

  void SetUp() override {
    CharactersFixture::SetUp();
    // The avatar needs no more than its tag and a collider, because the tests hand contacts to the
    // walker directly instead of moving bodies together.
    engine::GameObject& player = engine::CreateObject("avatar");
    player.SetTag("Player");
    avatar = &player.AddComponent<engine::SphereCollider>();
  }

  /// The floor with its ground, posts, start, the classroom's record, lectern and seat;
  /// `figureName` is the lectern's teacher figure ("_<floor>_<classroom>_201").
  void Build(int floorNo, const std::string& figureName) {
    floor = &LoadFloor(floorNo);
    // Floors lie 600 units apart along x, so floor 2 is centred at x = 600 and floor 3 at x =
    // 1200.
    origin = {600.0f * static_cast<float>(floorNo - 1), 0, 0};
    engine::GameObject& ground = engine::CreateObject("Ground", &floor->transform());
    ground.transform().SetPosition(origin);
    ground.transform().SetLocalScale({40, 1, 40});
    ground.AddComponent<engine::NavMeshSource>();
    std::vector<engine::Vector3> posts;
    for (const engine::Vector3& p : kPostOffsets) posts.push_back(origin + p);
    AddCrazyPosts(*floor, ground, posts);
    MapMgr& map = MapMgr::Instance();
    // The list is indexed by floor number minus one. It is grown when it is too short, so building
    // floor 3 needs three entries, and a longer list keeps the entries it has.
    if (map.PostList.size() < static_cast<std::size_t>(floorNo)) map.PostList.resize(static_cast<std::size_t>(floorNo));
    map.PostList[static_cast<std::size_t>(floorNo - 1)] = origin + engine::Vector3{0, 0, 10};
    DClassRoom room;
    room.id = kRoom;
    FloorRecord(floorNo).roomList[kRoom] = room;

    lectern = &engine::CreateObject("lectern", &floor->transform()).AddComponent<MapCreator>();
    lectern->classRoom = kRoom;
    lectern->npcExtime = kLessonTime;
    engine::GameObject& lecternModel = engine::CreateObject("model", &lectern->transform());
    lecternModel.transform().SetPosition(origin + engine::Vector3{-5, 0, -5});
    engine::GameObject& figure = engine::CreateObject(figureName, &lecternModel.transform());
    figure.transform().SetPosition(origin + engine::Vector3{-5, 0, -6});
    // The lectern's model, the figure, its stand point and the body all get different places, (-5,
    // -5), (-5, -6), (-3, -6) and (-5, -7) in x and z from the centre, so a position check tells
    // which of them the walker was put at.
    engine::CreateObject("StandPost", &figure.transform()).transform().SetPosition(origin + engine::Vector3{-3, 0, -6});
    engine::Transform* body = &figure.transform();
    // This figure keeps its body three levels further down. Each pass creates one object under the
    // previous one, so Character_01 ends up below Success/success/Character.
    if (figureName == "_3_01_201") {
      for (const char* step : {"Success", "success", "Character"}) body = &engine::CreateObject(step, body).transform();
    }
    engine::CreateObject("Character_01", body).transform().SetPosition(origin + engine::Vector3{-5, 0, -7});
    model = &figure.AddComponent<Teacher>();
    // Registering the teacher is also what gives the floor its walker: tests use Walker() right
    // after Build, before any lesson has begun.
    AiMgr::Instance().AddTeacher(floorNo, model,
                                 Inflationary{lecternModel.transform().position(), &lecternModel.transform(), lectern});

    desk = &engine::CreateObject("desk", &floor->transform()).AddComponent<MapCreator>();
    desk->classRoom = kRoom;
    desk->npcExType = 1;
    desk->npcExtime = 50;
    desk->AddGoldTime = 2;
    desk->child = &engine::CreateObject("model", &desk->transform());
    engine::GameObject& seat = engine::CreateObject("Interact", &desk->transform());
    seat.transform().SetPosition(origin + engine::Vector3{4, 0, -4});
    AiMgr::Instance().AddLearnInflationary(floorNo,
                                           Inflationary{origin + engine::Vector3{4, 0, -3}, &seat.transform(), desk});
  }

  void Build() { Build(kFloor, "_2_01_201"); }

  // Takes the walker added last. Calling back() on an empty list is undefined, so Build must have
  // run before this.
  TeacherAi& Walker() { return *floor->TeacherActList.back().Get(); }
  TeacherAi& Teaching() {
    model->InitTeacher();  // the recruited teacher, as the lectern starts it
    return Walker();
  }

  /// A student on its way to the classroom's seat: the lesson's end sends it on.
  StudentAi& ToSeat() {
    // Works on kFloor whatever floor was built, so it belongs after the Build without arguments.
    // The record joins the floor's list before Init, as it would for a spawned student.
    FloorRecord(kFloor).StudentList.push_back(DStudent{});
    engine::GameObject& object = engine::CreateObject("student", &floor->transform());
    object.transform().SetPosition(origin + engine::Vector3{0, 0, 10});
    object.AddComponent<engine::NavMeshAgent>();
    StudentAi& s = object.AddComponent<StudentAi>();
    s.Init(kFloor, DStudent{});
    // Init puts a fresh student in the queue. It has to leave the queue before it is given a seat
    // by hand, or the floor would still count it as waiting.
    floor->DeleteQueue(&s);
    s.SetInflationary(floor->FindLearnTarget(kRoom));
    EXPECT_EQ(s.inflationary.Item.Get(), desk);
    return s;
  }

  // Dereferences the classroom straight away, so Build must already have entered it in that
  // floor's roomList.
  DClassRoom& Room(int floorNo = kFloor) { return *FloorRecord(floorNo).getRoom(kRoom); }
  // Reads the stored entry itself, so a test can tell a saved classroom from one that was changed
  // in the floor record alone.
  static std::string Saved(int floorNo) {
    return PrefsMgr::GetString(GameData::MapKey(floorNo, "GameData_crazyTeacher"));
  }

  // A walker counts as shown when its object is active and its agent is enabled; either one being
  // off makes it hidden.
  static bool Shown(const TeacherAi& t) {
    return t.gameObject().activeSelf() && t.gameObject().GetComponent<engine::NavMeshAgent>()->enabled();
  }
  static engine::NavMeshAgent& Agent(const TeacherAi& t) {
    return *t.gameObject().GetComponent<engine::NavMeshAgent>();
  }
  static int Anim(const TeacherAi& t) {
    return t.gameObject().GetComponent<engine::Animator>()->GetInteger("Animation_int");
  }
  static float Radius(const TeacherAi& t) { return t.gameObject().GetComponent<engine::CapsuleCollider>()->radius; }
  // The fire is found by name among the direct children of the hat bone. A missing bone and a
  // missing effect both give null, so null alone does not tell which of them is absent.
  static engine::GameObject* Fire(const TeacherAi& t) {
    const engine::Transform* hat = t.transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Hat_jnt");
    if (hat == nullptr) return nullptr;
    for (engine::Transform* child : hat->children())
      if (child->gameObject().name() == "effects_6") return &child->gameObject();
    return nullptr;
  }
  engine::Vector3 StandPost() const { return model->StandPost->position(); }
  engine::Vector3 Body() const { return model->teacher->transform().position(); }
  static float Distance(engine::Vector3 a, engine::Vector3 b) { return (a - b).magnitude(); }

  /// Runs until the walker is in `state`, at most `seconds`.
  void RunUntil(const TeacherAi& t, int state, double seconds) {
    // The state is tested before each step, so a walker already in that state costs no frame.
    // Running out of time is not reported, which is why callers check the state again afterwards.
    for (double spent = 0; spent < seconds && t.State != state; spent += 1.0 / 60) Step();
  }

  static UI_manager& Ui() { return UI_manager::Instance(); }
  static SelectUIOne_UICtrl* Popup() { return Ui().SelectUIOne.Get(); }
  static void Confirm() { EventMgr::Instance().Emit(UIEventConst::UIEvent_Confirm); }
  /// The avatar walks into the walker, as the engine's contact calls it.
  void Touch(TeacherAi& t) {
    t.OnContactBegin(*avatar);
    if (Popup() != nullptr && Ui().isHorizontal) Confirm();  // the bubble; portrait lists at once
  }
  void Untouch(TeacherAi& t) {
    t.OnContactEnd(*avatar);
    // Twenty steps are a third of a second.
    Step(20);  // past the portrait hand-over
  }
  /// Calmed through the popup's one option.
  void Calm(TeacherAi& t) {
    // A failed ASSERT leaves this helper but not the test that called it, so that test goes on
    // with the walker uncalmed and still touched.
    Touch(t);
    ASSERT_NE(Popup(), nullptr);
    ASSERT_EQ(Popup()->ctrlLst.size(), 1u);
    Confirm();
    Untouch(t);
  }
};

}  // namespace

// --- lessons --------------------------------------------------------------------------

TEST_F(TeacherAiTest, TaughtHiddenThePlayerTakesOverWithTheWalkerStandingByThenLeaves) {
  Build();
  TeacherAi& t = Walker();
  EXPECT_EQ(t.State, TeacherAi::Idle);
  EXPECT_EQ(t.CurrAIType, AIBase::AIType::Teacher);
  EXPECT_FLOAT_EQ(Agent(t).speed, 4);

  // The lesson time is drawn from 40 up to but not including 99. A draw of 0.5 over those 59
  // values gives 29.5, rounded down to 29, so the lesson starts at 69 s.
  engine::Random::Script({0.5});
  Teaching();
  // Clears the script so that later draws in this test are not tied to the value meant for the
  // lesson time.
  engine::Random::Script({});
  EXPECT_EQ(t.State, TeacherAi::Teaching);
  EXPECT_EQ(static_cast<AIBase&>(t).GetState(), 0) << "the base's state stays at its default";
  EXPECT_FALSE(Shown(t));
  EXPECT_EQ(t.transform().position(), Body());
  EXPECT_FLOAT_EQ(t.teachTime, kLessonTime - 60 + 29) << "drawn from [time - 60, time - 1)";
  EXPECT_TRUE(Room().isHaveTeacher);
  EXPECT_EQ(model->GetState(), static_cast<int>(TeacherModelState::Teaching));
  RunFor(2);
  EXPECT_EQ(t.State, TeacherAi::Teaching);
  EXPECT_NEAR(t.teachTime, kLessonTime - 60 + 29 - 2, 0.05);

  // The player takes the lesson: the walker stands aside at the desk.
  model->PlayTeacher();
  // A takeover is made of two calls, here and in the tests below: the one on the model changes the
  // lectern's figure, and this one tells the floor's walkers, which pick it up by classroom
  // number.
  floor->PlayTeacher(kRoom);
  EXPECT_EQ(t.State, TeacherAi::StandingBy);
  EXPECT_TRUE(t.is_play_teacher);
  EXPECT_TRUE(Shown(t));
  EXPECT_EQ(t.transform().position(), StandPost());
  EXPECT_NEAR(t.transform().localEulerAngles().y, 270, 0.01);
  RunFor(3);
  EXPECT_EQ(t.State, TeacherAi::StandingBy);
  EXPECT_EQ(t.transform().position(), StandPost()) << "it stands still";

  // The player leaves: it teaches again.
  model->PlayTeacherEnd();
  // Leaving mirrors the takeover, figure first and then walkers. The walker was teaching before,
  // so it has to go back into hiding at the body and not stay at the desk.
  floor->PlayTeacherEnd(kRoom);
  EXPECT_EQ(t.State, TeacherAi::Teaching);
  EXPECT_FALSE(t.is_play_teacher);
  EXPECT_FALSE(Shown(t));
  EXPECT_EQ(t.transform().position(), Body());
  EXPECT_TRUE(Room().isHaveTeacher);
  EXPECT_EQ(model->GetState(), static_cast<int>(TeacherModelState::Teaching));
}

TEST_F(TeacherAiTest, WithoutARecruitedTeacherThePlayersLessonEndsWhenThePlayerLeaves) {
  Build();
  TeacherAi& t = Walker();
  StudentAi& s = ToSeat();
  model->PlayTeacher();
  floor->PlayTeacher(kRoom);
  // The walker exists but its teacher was never started, so it must not answer the takeover. The
  // classroom flag is then held by the player alone and has to drop when the player leaves.
  EXPECT_EQ(t.State, TeacherAi::Idle) << "no walker stands up";
  EXPECT_TRUE(Room().isHaveTeacher) << "taught while the player teaches";
  model->PlayTeacherEnd();
  floor->PlayTeacherEnd(kRoom);
  EXPECT_EQ(t.State, TeacherAi::Idle);
  EXPECT_FALSE(Room().isHaveTeacher);
  EXPECT_EQ(s.inflationary.Item.Get(), nullptr) << "the student bound for the seat moves on";
}

TEST_F(TeacherAiTest, BroadcastsForAnotherClassroomLeaveTheWalkerAlone) {
  Build();
  TeacherAi& t = Teaching();
  // The broadcasts go out one at a time with the checks after each, so a failure names the one
  // that wrongly reached this walker.
  for (int step = 0; step < 3; ++step) {
    if (step == 0) floor->PlayTeacher(kRoom + 1);
    if (step == 1) floor->PlayTeacherEnd(kRoom + 1);
    if (step == 2) floor->StartTeach(kRoom + 1);
    EXPECT_EQ(t.State, TeacherAi::Teaching) << step;
    EXPECT_FALSE(t.is_play_teacher) << step;
    EXPECT_TRUE(Room().isHaveTeacher) << step;
  }
}

// --- crazy episode ----------------------------------------------------------------------

TEST_F(TeacherAiTest, ACrazyTeacherRunsRetargetingEverySecondUntilCalmedInThePopup) {
  Build();
  TeacherAi& t = Teaching();
  StudentAi& s = ToSeat();
  Touch(t);
  EXPECT_TRUE(Popup() == nullptr || Popup()->ctrlLst.empty()) << "a teacher that is not crazy opens nothing";

  // Drops the calls made while setting up the lesson, so the argument lists checked below hold
  // this episode's calls and nothing earlier.
  Calls::Clear();
  // With three posts, a draw of 0.0 gives index 0, 0.5 gives 1 (1.5 rounded down) and 0.9 gives 2
  // (2.7 rounded down), which is the order in which the targets are expected.
  engine::Random::Script({0.0, 0.0, 0.5, 0.9});  // the one walker, then the posts in turn
  EXPECT_EQ(floor->CrazyTeacher().Get(), &t.gameObject());
  EXPECT_EQ(t.State, TeacherAi::Crazy);
  EXPECT_EQ(FloorRecord(kFloor).ClassRoom, kRoom);
  EXPECT_EQ(Saved(kFloor), "1");
  EXPECT_EQ(model->GetState(), static_cast<int>(TeacherModelState::Idle)) << "the lesson ends";
  EXPECT_FALSE(Room().isHaveTeacher);
  EXPECT_EQ(s.inflationary.Item.Get(), nullptr) << "the student bound for the seat moves on";
  EXPECT_TRUE(Shown(t));
  EXPECT_EQ(t.transform().position(), Body()) << "out where the figure taught";
  EXPECT_EQ(Calls::Args("QuestMgr::SetSpecialEventTarget"), (std::vector<std::string>{"2, " + t.gameObject().name()}));
  EXPECT_NE(Fire(t), nullptr);
  EXPECT_EQ(Anim(t), 19);
  EXPECT_FLOAT_EQ(Agent(t).speed, 6);
  EXPECT_FLOAT_EQ(Agent(t).angularSpeed, 300);
  EXPECT_FLOAT_EQ(Radius(t), 1);
  // The animation number changes at once, but the animator needs a few frames to pass into the new
  // state.
  Step(5);
  EXPECT_TRUE(t.gameObject().GetComponent<engine::Animator>()->GetCurrentAnimatorStateInfo(0).IsName("CrazyRun"))
      << "from its walk into the crazy run";

  // A new post every second, arrived or not.
  std::vector<engine::Vector3> targets{t.Target};
  // Together with the five steps above this makes about 0.98 s, just short of the first change of
  // post. Each further second then crosses exactly one change, at about 1.98, 2.98 and 3.98 s.
  RunFor(0.9);
  EXPECT_EQ(t.Target, targets.back()) << "no new destination within the second";
  for (int second = 0; second < 3; ++second) {
    RunFor(1);
    targets.push_back(t.Target);
  }
  EXPECT_EQ(targets, (std::vector<engine::Vector3>{origin + kPostOffsets[0], origin + kPostOffsets[1],
                                                   origin + kPostOffsets[2], origin + kPostOffsets[0]}));
  engine::Random::Script({});
  // The targets alone would also change for a walker standing still, so this checks that it has
  // really moved away from the figure.
  EXPECT_GT(Distance(t.transform().position(), Body()), 1) << "it runs";

  // Touched: the popup stops it; leaving it runs on.
  Touch(t);
  ASSERT_NE(Popup(), nullptr);
  EXPECT_FLOAT_EQ(Agent(t).speed, 0);
  Untouch(t);
  // Ending the contact without choosing the option leaves the teacher crazy, so the running speed
  // has to come back and not the walking speed of 4.
  EXPECT_FLOAT_EQ(Agent(t).speed, 6);

  // Calmed through its option: it walks back to the figure and teaches.
  Calls::Clear();
  Calm(t);
  t.CrazyContinue();  // a late release of the popup
  EXPECT_EQ(t.State, TeacherAi::Returning);
  EXPECT_EQ(Calls::Args("QuestMgr::UpdateQuest"), (std::vector<std::string>{"10001, 2, 1"}));
  EXPECT_EQ(Calls::Args("QuestMgr::SetSpecialEventTarget"), (std::vector<std::string>{"2, none"}));
  // Zero stands for no crazy classroom, in the record and in the store alike; both have to be
  // cleared or the teacher would be crazy again at the next load.
  EXPECT_EQ(FloorRecord(kFloor).ClassRoom, 0);
  EXPECT_EQ(Saved(kFloor), "0");
  EXPECT_EQ(Anim(t), 0);
  EXPECT_FLOAT_EQ(Agent(t).speed, 4) << "a calmed teacher is not released into the crazy run";
  EXPECT_FLOAT_EQ(Radius(t), 0.5f);
  EXPECT_EQ(Fire(t), nullptr);
  // Nobody plays the teacher here, so it heads for the figure. When the player is teaching, the
  // destination is the stand point instead, as the next test shows.
  EXPECT_EQ(t.Target, model->transform().position());
  Touch(t);
  EXPECT_TRUE(Popup() == nullptr || Popup()->ctrlLst.empty()) << "a calmed teacher opens no popup";
  t.CrazyEnd();
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 1) << "one calming counts once";

  // The walk takes as long as the distance needs, so the test waits for the state and treats 60 s
  // as the upper limit.
  RunUntil(t, TeacherAi::Teaching, 60);
  EXPECT_EQ(t.State, TeacherAi::Teaching);
  EXPECT_FALSE(Shown(t));
  EXPECT_EQ(t.transform().position(), Body());
  EXPECT_TRUE(Room().isHaveTeacher);
  EXPECT_EQ(model->GetState(), static_cast<int>(TeacherModelState::Teaching));
}

TEST_F(TeacherAiTest, CalmedWhileThePlayerTeachesItStandsByUntilThePlayerLeaves) {
  // Both cases are calmed while the player teaches and differ in whether the player is still there
  // when the walker arrives.
  struct Case {
    const char* name;
    bool leavesOnTheWay;  ///< the player leaves before the walker is back
    int after;            ///< the walker's state once back
  };
  const Case cases[] = {{"the player stays", false, TeacherAi::StandingBy},
                        {"the player leaves on the way", true, TeacherAi::Teaching}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    TeacherAi& t = Teaching();
    floor->CrazyTeacher();
    model->PlayTeacher();
    floor->PlayTeacher(kRoom);
    EXPECT_EQ(t.State, TeacherAi::Crazy) << "a crazy walker does not stand up";
    // The walker is out running, so it is the player's lesson that keeps the flag set.
    EXPECT_TRUE(Room().isHaveTeacher);
    // Lets the walker get away from the lectern, so that there is a way back during which the
    // player can leave.
    RunFor(1.5);
    Calm(t);
    EXPECT_EQ(t.Target, StandPost());
    // The destination was chosen while the player was teaching. When the player leaves before the
    // walker arrives, it must end up teaching and not stand by for somebody who has gone.
    if (c.leavesOnTheWay) {
      model->PlayTeacherEnd();
      floor->PlayTeacherEnd(kRoom);
      EXPECT_FALSE(Room().isHaveTeacher) << "nobody teaches until it is back";
    }
    RunUntil(t, c.after, 60);
    EXPECT_EQ(t.State, c.after);
    if (!c.leavesOnTheWay) {
      EXPECT_EQ(t.transform().position(), StandPost());
      EXPECT_TRUE(Shown(t));
      model->PlayTeacherEnd();
      floor->PlayTeacherEnd(kRoom);
      EXPECT_EQ(t.State, TeacherAi::Teaching);
    }
    // Both cases end alike, with the walker back in hiding at the body, whether it came there
    // directly or by way of standing by.
    EXPECT_EQ(t.transform().position(), Body());
    EXPECT_TRUE(Room().isHaveTeacher);
    // The old floor has to be gone before the next case builds the same number again; destruction
    // completes during the step.
    UnloadFloor(kFloor);
    Step();
  }
}

TEST_F(TeacherAiTest, GoingCrazyFromTheLessonStartsAtTheFigureOrOnFloor3Classroom1AtTheStandPoint) {
  struct Case {
    int floorNo;
    const char* figure;
    bool atStandPost;
  };
  for (const Case& c : {Case{2, "_2_01_201", false}, Case{3, "_3_01_201", true}}) {
    SCOPED_TRACE(c.figure);
    Build(c.floorNo, c.figure);
    TeacherAi& t = Teaching();
    // Copied before the episode starts, so the comparison uses the place where the figure was
    // teaching.
    const engine::Vector3 body = Body();
    t.StartCrazy();
    // The two figures differ in name, floor and nesting. On floor 3 the run begins at the stand
    // point, on floor 2 at the body itself.
    EXPECT_EQ(t.transform().position(), c.atStandPost ? StandPost() : body);
    EXPECT_EQ(FloorRecord(c.floorNo).ClassRoom, kRoom);
    EXPECT_EQ(Saved(c.floorNo), "1");
    t.StartCrazy();  // heard twice: still one fire
    // Objects are destroyed with a frame's delay, so one step lets anything on its way out
    // disappear before the fires are counted.
    Step();
    int fires = 0;
    // Counts every match under the hat bone, where Fire() would stop at the first and hide a
    // duplicate.
    for (const engine::Transform* child :
         t.transform().Find("Hips_jnt/Body_jnt/Spine_jnt/Head_jnt/Hat_jnt")->children())
      fires += child->gameObject().name() == "effects_6";
    EXPECT_EQ(fires, 1);
    UnloadFloor(c.floorNo);
    Step();
  }
}

TEST_F(TeacherAiTest, TheCrazyClassroomIsSavedAndItsTeacherIsCrazyAgainAtLoad) {
  Build();
  Teaching();
  floor->CrazyTeacher();
  EXPECT_EQ(Saved(kFloor), "1");

  // The stored entry is what the floor record reads back.
  FloorRecord(kFloor).ClassRoom = 0;
  // The record's value was cleared just above, so a match can come from the stored entry alone,
  // read through the floor's own table of save keys.
  for (const FloorSaveKey& key : GameData::FloorKeys())
    if (std::string(key.key) == "GameData_crazyTeacher") key.Read(kFloor, FloorRecord(kFloor));
  EXPECT_EQ(FloorRecord(kFloor).ClassRoom, kRoom);

  // The floor is built again: its lectern starts its teacher, then the students come and the
  // saved classroom's teacher is crazy again.
  UnloadFloor(kFloor);
  Step();
  Build();
  // The lesson has to be running before InitData, because the load turns a teacher crazy that has
  // already been started at its lectern.
  TeacherAi& again = Teaching();
  EXPECT_EQ(again.State, TeacherAi::Teaching);
  // No students are passed in; the load still has to run to its end, mark the floor ready and
  // bring back the saved classroom's episode.
  AiMgr::Instance().InitData(kFloor, {});
  RunFor(0.5);
  EXPECT_TRUE(floor->is_ready);
  EXPECT_EQ(again.State, TeacherAi::Crazy);
  EXPECT_NE(Fire(again), nullptr);
  EXPECT_FALSE(Room().isHaveTeacher);
  // Calming after a load must clear the stored entry just as it does in the episode that first
  // saved it.
  Calm(again);
  EXPECT_EQ(Saved(kFloor), "0");
}

TEST_F(TeacherAiTest, AFloorChangeMidCrazyLeavesThePopupHarmlessAndTheClassroomSaved) {
  Build();
  TeacherAi& t = Teaching();
  floor->CrazyTeacher();
  Touch(t);  // the popup is open, the walker stopped
  ASSERT_NE(Popup(), nullptr);
  // The reference t dangles once the floor is unloaded. The Ref can still be asked, and gives null
  // when its object is gone.
  const engine::Ref<TeacherAi> ref = &t;
  UnloadFloor(kFloor);
  RunFor(2);  // past two crazy steps
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(engine::Scene::Get().Find("effects_6"), nullptr) << "the fire went with the walker";
  // The popup outlives its walker here, so the log is emptied to make sure that any quest update
  // counted below comes from this confirmation.
  Calls::Clear();
  Confirm();  // its option, for a walker that is gone
  EXPECT_EQ(Calls::Count("QuestMgr::UpdateQuest"), 0);
  EXPECT_EQ(FloorRecord(kFloor).ClassRoom, kRoom) << "still crazy for the next visit";
  EXPECT_EQ(Saved(kFloor), "1");
}

// --- the walk back ----------------------------------------------------------------------

TEST_F(TeacherAiTest, AFireOnItsWayChangesNoTeacher) {
  Build();
  TeacherAi& t = Teaching();
  floor->CrazyTeacher();
  // A walker calmed at the lectern could be back at once; this distance keeps it on its way while
  // the fire is announced.
  RunFor(1.5);
  Calm(t);
  const engine::Vector3 target = t.Target;
  desk->IsFire = true;
  // The burning desk belongs to the same classroom, so the walker cannot ignore the call for being
  // about another room. Its state and its destination both have to stay as they were.
  floor->Fire(desk, false);
  EXPECT_EQ(t.State, TeacherAi::Returning);
  EXPECT_EQ(t.Target, target);
  RunUntil(t, TeacherAi::Teaching, 60);
  EXPECT_EQ(t.State, TeacherAi::Teaching) << "back at the lectern as before";
  // The same call is repeated during the lesson, since a teacher at work must not be disturbed
  // either.
  floor->Fire(desk, false);
  EXPECT_EQ(t.State, TeacherAi::Teaching);
}

TEST_F(TeacherAiTest, OffTheMeshItIsPutBackAfterAsManyStepsAsAnyWalkerAndItsWalkFaultsCount) {
  Build();
  TeacherAi& t = Teaching();
  // The ground is scaled to 40 around the centre, so a point 100 units along x is far outside the
  // mesh.
  t.transform().SetPosition(origin + engine::Vector3{100, 0, 0});  // hidden at the lectern, moved off the ground
  floor->CrazyTeacher();                                           // a try as it runs off...
  t.CrazyEnd();  // ...and one as it walks back, no walk issued: then two a step, as for every walker
  const engine::Vector3 start = MapMgr::Instance().GetStartPostion(kFloor);
  // The two calls above use two tries and each step two more. After 29 steps that makes 2 + 58 =
  // 60, one short of the 61 needed; the next step passes it and the walker is put back.
  Step(29);
  EXPECT_GT(Distance(t.transform().position(), start), 0.5f) << "put back before its 61 tries";
  Step();
  EXPECT_LT(Distance(t.transform().position(), start), 0.5f);
  // The whole row of failed tries counts as one fault, not one per try, and being put back is not
  // a time-out.
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).offMesh, 1);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).timeOuts, 0);
  // With no speed it can never arrive, so the walk has to be ended by its time limit of 60 s,
  // which the 61 s allowed below just cover.
  Agent(t).speed = 0;  // stuck on its way back
  RunUntil(t, TeacherAi::Teaching, 61);
  EXPECT_EQ(t.State, TeacherAi::Teaching);
  EXPECT_EQ(AiMgr::Instance().GetWalkFaults(kFloor).timeOuts, 1);
}

TEST_F(TeacherAiTest, AWalkBackThatCannotEndIsSettled) {
  struct Case {
    const char* name;
    bool offMesh;        ///< calmed off the navigation mesh
    double atTheLatest;  ///< seconds until it teaches
  };
  const Case cases[] = {{"off the mesh: put at the floor start after 61 tries", true, 20},
                        {"stuck: put at the lectern after 60 s", false, 61}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build();
    TeacherAi& t = Teaching();
    floor->CrazyTeacher();
    // Moved after going crazy, because starting the episode places the walker at the figure and
    // would undo an earlier move.
    if (c.offMesh) t.transform().SetPosition(origin + engine::Vector3{100, 0, 0});
    t.CrazyEnd();
    EXPECT_EQ(t.State, TeacherAi::Returning);
    // Has to follow CrazyEnd, since calming sets the walking speed again and would overwrite a
    // zero set before it.
    if (!c.offMesh) Agent(t).speed = 0;
    if (c.offMesh) {
      const engine::Vector3 start = MapMgr::Instance().GetStartPostion(kFloor);
      // Once put back, the walker sets off for the lectern straight away, so the loop stops at the
      // first frame that finds it near the start. The limit of 120 frames is two seconds, well
      // above the roughly 30 steps that the tries need.
      for (int frame = 0; frame < 120 && Distance(t.transform().position(), start) > 0.5f; ++frame) Step();
      EXPECT_LT(Distance(t.transform().position(), start), 0.5f);
    }
    // The limit differs by case: 20 s cover the walk from the floor start, while a stuck walker
    // has to wait out its full 60 s.
    RunUntil(t, TeacherAi::Teaching, c.atTheLatest);
    EXPECT_EQ(t.State, TeacherAi::Teaching);
    // However the walk was ended, the walker must finish exactly at the body, as after an ordinary
    // return.
    EXPECT_EQ(t.transform().position(), Body());
    UnloadFloor(kFloor);
    Step();
  }
}
