// The classroom teacher model: the success rule of its teaching loop, the star skins and
// the player's turn at the board.

#include <any>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CharactersFixture.h"
#include "characters/Teacher.h"
#include "characters/TeacherAi.h"
#include "data/DClassRoom.h"
#include "engine/Animator.h"
#include "engine/Effects.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "progress/BuffData.h"
#include "shell/EventMgr.h"
#include "shell/GameEventConst.h"
#include "shell/UIEventConst.h"
#include "world/MapCreator.h"

namespace {

// The two lengths differ so that the timer a cycle leaves behind also tells which clip it was
// taken from.
constexpr float kSuccessClip = 2.5f;
constexpr float kFailClip = 1.8f;

class TeacherTest : public CharactersFixture {
 protected:
  /// A lectern "lectern" carrying the figure "_4_03_201": floor 4, classroom 3.
  Teacher& MakeModel(int star = 0) {
    // The record must be filled before the Teacher component is added below, because the model
    // reads its star and may load a skin on creation. Repeated calls reuse and overwrite the same
    // entry.
    DClassRoom& room = FloorRecord(4).getRoomList()[3];
    room.id = 3;
    room.floor = 4;
    room.teacherStar = star;
    engine::GameObject& lectern = engine::CreateObject("lectern");
    // With no MapCreator on the lectern here, the figure's name is what leads the model to floor
    // 4, classroom 3 and so to the star set above.
    engine::GameObject& model = engine::CreateObject("_4_03_201");
    model.transform().SetParent(&lectern.transform());
    engine::AnimatorController controller;
    controller.states = {{.name = "idle", .loop = true},
                         {.name = "success", .length = kSuccessClip},
                         {.name = "fail", .length = kFailClip}};
    controller.parameters = {{.name = "build"}, {.name = "character"}, {.name = "fail"}};
    model.AddComponent<engine::Animator>().SetController(controller);
    engine::CreateObject("StandPost").transform().SetParent(&model.transform());
    engine::GameObject& figure = engine::CreateObject("Character_01");
    figure.transform().SetParent(&model.transform());
    figure.AddComponent<engine::SkinnedMeshRenderer>().SetSharedMesh("Teacher_plain");
    // Added last, so that the animator, the stand post and the figure are in place when the model
    // is created.
    return model.AddComponent<Teacher>();
  }

  // Valid only once MakeModel has put classroom 3 into the floor's record, since the pointer is
  // not checked.
  DClassRoom& Room() { return *FloorRecord(4).getRoom(3); }
  bool Failed(Teacher& t) { return t.gameObject().GetComponent<engine::Animator>()->GetBool("fail"); }
};

/// A uniform draw that makes the cycle's r (1 to 10) this value.
double DrawFor(float r) { return (static_cast<double>(r) - 1) / 9; }

}  // namespace

// Each cycle uses up one draw, even the three that cannot fail. In the second case the fourth
// cycle therefore reads 5.001 and fails; if the sure cycles drew nothing, it would read the first
// 1 and succeed.
TEST_F(TeacherTest, TheFirstThreeCyclesSucceedThenADrawOfFiveOrMoreFails) {
  struct Case {
    const char* name;
    bool crazy;
    std::vector<float> draws;  ///< r of each cycle in turn
    std::string outcomes;      ///< S success, F failure
  };
  // The draws of 4.99 and 5.001 close in on the limit from both sides without using 5 itself,
  // which could round either way on its trip through the division by 9.
  const Case cases[] = {
      {"sure successes whatever the draw", false, {10, 10, 10, 10}, "SSSF"},
      {"the rule after them", false, {1, 1, 1, 5.001f, 4.99f, 1, 10, 9}, "SSSFSSFF"},
      {"crazy teacher, same rule", true, {10, 10, 10, 4.99f, 5.001f}, "SSSSF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record().buffDatas.clear();
    if (c.crazy) Record().buffDatas.push_back(BuffData{"k", UIEventConst::UIInsert_CrazyTeacher, 60, 60, "", ""});
    std::vector<double> uniforms;
    for (float r : c.draws) uniforms.push_back(DrawFor(r));
    engine::Random::Script(uniforms);
    // A fresh model starts the count of sure successes again. EndTeach and StartTeach do not: the
    // first case restarts teaching after every cycle and still fails on the fourth.
    Teacher& model = MakeModel();
    model.StartTeach();
    const float speed = c.crazy ? 2.0f : 1.0f;
    std::string seen;
    for (std::size_t i = 0; i < c.outcomes.size(); ++i) {
      Step();  // the timer is 0 on entering teaching: the cycle runs at once
      const bool failed = Failed(model);
      seen += failed ? 'F' : 'S';
      // The timer holds the whole clip right after the step that started it, divided by the
      // animator's speed: 2.5 s or 1.8 s normally, 1.25 s or 0.9 s with a crazy teacher.
      EXPECT_FLOAT_EQ(model.GetTimer(), (failed ? kFailClip : kSuccessClip) / speed) << "cycle " << i;
      EXPECT_FLOAT_EQ(model.gameObject().GetComponent<engine::Animator>()->speed, speed);
      model.EndTeach();  // back to 0 and again: the next cycle runs on the next frame
      model.StartTeach();
    }
    EXPECT_EQ(seen, c.outcomes);
    engine::Destroy(model.transform().parent()->gameObject());
    Step();
  }
}

TEST_F(TeacherTest, StartAndEndTeachMarkTheClassroomAndInitTellsTheFloor) {
  FloorAi& floor = LoadFloor(4);
  // The floor's walking teachers hear the broadcast.
  TeacherAi& walker = Walker<TeacherAi>(floor, "walker");
  // The walker has to be on this list and bound to the model and lectern by Init before
  // InitTeacher runs, or the broadcast would not find it ready.
  floor.TeacherActList.push_back(&walker);
  Teacher& model = MakeModel();
  MapCreator& lectern = model.transform().parent()->gameObject().AddComponent<MapCreator>();
  lectern.classRoom = 3;
  walker.Init(4, &model, Inflationary{{}, {}, &lectern});
  EXPECT_EQ(model.GetFloor(), 4);
  EXPECT_EQ(model.ClassRoom, 3);
  EXPECT_NE(model.StandPost.Get(), nullptr);
  // InitTeacher goes on into teaching by itself, so no StartTeach is needed before the checks.
  model.InitTeacher();
  EXPECT_TRUE(Room().isHaveTeacher);
  EXPECT_EQ(model.GetState(), static_cast<int>(TeacherModelState::Teaching));
  EXPECT_EQ(walker.State, TeacherAi::Teaching) << "the classroom's walker hears of it";
  model.EndTeach();
  EXPECT_FALSE(Room().isHaveTeacher);
  EXPECT_EQ(model.GetState(), static_cast<int>(TeacherModelState::Idle));
}

// A skin is loaded only when the record's star differs from the model's current level. A new model
// is at level 0, so star 0 loads nothing, while star 2 loads once and then matches.
TEST_F(TeacherTest, StarSkinIsLoadedOnlyForANewNonZeroStar) {
  struct Case {
    int star;
    int loads;  ///< skins loaded at creation
    int level;  ///< CurrLevel after it
  };
  for (const Case c : {Case{0, 0, 0}, Case{2, 1, 2}}) {
    SCOPED_TRACE(c.star);
    // Cleared before the model is made, because the load being counted happens during its
    // creation.
    Calls::Clear();
    Teacher& model = MakeModel(c.star);
    EXPECT_EQ(Calls::Count("QuestMgr::LoadSkin"), c.loads);
    EXPECT_EQ(model.GetCurrLevel(), c.level);
    model.ChangeSkin();
    EXPECT_EQ(Calls::Count("QuestMgr::LoadSkin"), c.loads) << "the same star is not reloaded";
    engine::Destroy(model.transform().parent()->gameObject());
    Step();
  }
  Teacher& model = MakeModel(2);
  // Changing the record alone does nothing to the model; ChangeSkin reads the star again and finds
  // 3 against its level 2.
  Room().teacherStar = 3;
  Calls::Clear();
  model.ChangeSkin();
  EXPECT_EQ(Calls::Args("QuestMgr::LoadSkin"), (std::vector<std::string>{"Teacher_3"}));
  EXPECT_EQ(model.GetCurrLevel(), 3);
}

TEST_F(TeacherTest, PlayersTurnEndsWithThePlainLookAndTheStarSkinAgain) {
  std::vector<std::string> raised;
  EventMgr::Instance().AddListener(GameEventConst::GameEvent_PlayTeacher, [&](const std::string&, const std::any& p) {
    raised.push_back(std::any_cast<std::string>(p));
  });
  Teacher& model = MakeModel(2);
  EXPECT_FALSE(model.PlayTeacherEnd()) << "no turn runs on an idle model";
  EXPECT_TRUE(model.PlayTeacher());
  EXPECT_FALSE(model.PlayTeacher()) << "already taken";
  // Two calls but one event: the refused second call raises nothing. The payload is the model's
  // path from its lectern down.
  EXPECT_EQ(raised, (std::vector<std::string>{"lectern/_4_03_201"}));
  EXPECT_EQ(model.GetState(), static_cast<int>(TeacherModelState::PlayerTeaching));

  Calls::Clear();
  EXPECT_TRUE(model.PlayTeacherEnd());
  EXPECT_EQ(model.GetState(), static_cast<int>(TeacherModelState::Idle));
  // the restore puts back the created look; the star's skin then goes on again
  EXPECT_EQ(Calls::Args("QuestMgr::LoadSkin"), (std::vector<std::string>{"Teacher_2"}));
  EXPECT_EQ(model.GetCurrLevel(), 2);
}

TEST_F(TeacherTest, RealLecternsGiveTheModelItsFigures) {
  struct Case {
    const char* lectern;  ///< the map template
    const char* figure;
    int floor, classRoom;
    // Whether the figure comes in two parts, in which case teacher1 is set beside teacher.
    bool split;
  };
  const Case cases[] = {
      {"Level2/_2_02_313", "_2_02_201", 2, 2, true},
      {"Level3/_3_01_303", "_3_01_201", 3, 1, true},
      {"Level4/_4_03_314", "_4_03_201", 4, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lectern);
    const std::string rel = std::string("AssetsPackage/Maps/") + c.lectern + ".json";
    // A file that cannot be opened leaves the text empty without an error at this point, so the
    // assertions below are the first to notice.
    std::ifstream in(std::filesystem::path(SCHOOL_SOURCE_DIR) / "assets" / rel, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const auto tmpl = engine::Template::Parse(text.str(), rel);
    ASSERT_TRUE(tmpl);
    engine::GameObject* root = engine::Instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    engine::Transform* figure = root->transform().Find(c.figure);
    ASSERT_NE(figure, nullptr);
    Teacher& model = figure->gameObject().AddComponent<Teacher>();
    EXPECT_EQ(model.GetFloor(), c.floor);
    EXPECT_EQ(model.ClassRoom, c.classRoom);
    EXPECT_NE(model.StandPost.Get(), nullptr);
    EXPECT_NE(model.teacher.Get(), nullptr);
    EXPECT_EQ(model.teacher1.Get() != nullptr, c.split);
    auto* anim = figure->gameObject().GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr);
    // These are the same parameter names that MakeModel gives its handmade controller, so the
    // other tests rely on them being present in the real ones.
    for (const char* bool_name : {"build", "character", "fail"}) EXPECT_TRUE(anim->HasParameter(bool_name));
    engine::Destroy(*root);
    Step();
  }
}
