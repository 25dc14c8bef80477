// Animators, clip animations and their events; particle systems, camera
// effects, renderer materials and rich 3D labels.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Effects.h"
#include "engine/Messages.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Components are driven frame by frame through Step, and the tests check what happened in between.
// Receivers on the tested objects append their method names to gCalls, so a test reads which
// events fired and in what order; the fixture empties the list at set-up because the list outlives
// a test. The expected times rest on a frame of 1/60 s multiplied by the time scale. Controllers
// are built in code by Controller or parsed from a template. The later tests turn to particles,
// image effects, materials and text parsing and do not use gCalls.
std::vector<std::string> gCalls;

/// Answers animation events by name.
class StepSounds : public Component {
 public:
  // The method does no more than leave its name in gCalls, so the order of the list is the order
  // of the calls. An event that names no method here, such as Missing below, leaves no entry.
  void Begin() { gCalls.push_back("Begin"); }
  void Mid() { gCalls.push_back("Mid"); }
  void Done() { gCalls.push_back("Done"); }
};
// Events carry a method's name as a string, and C++ cannot look a method up by name, so each
// handler is registered here. A new handler needs its own line; LoudStepSounds has none and still
// answers through its base.
ENGINE_MESSAGE(StepSounds, Begin)
ENGINE_MESSAGE(StepSounds, Mid)
ENGINE_MESSAGE(StepSounds, Done)

/// A second receiver on the same object, derived: it gets the base's handler.
class LoudStepSounds : public StepSounds {};

// Takes the lists by value so that callers can pass braced lists and the helper can move them in.
// With parameters and transitions left out, nothing leads from one state to another and only Play
// switches.
AnimatorController Controller(std::vector<AnimatorState> states, std::vector<AnimatorParameterDef> parameters = {},
                              std::vector<AnimatorTransition> transitions = {}) {
  // No default state is set here, so a test that relies on its starting state must list that state
  // first.
  AnimatorController c;
  c.states = std::move(states);
  c.parameters = std::move(parameters);
  c.transitions = std::move(transitions);
  return c;
}

class AnimatorTest : public TestWorld {
 protected:
  // The base set-up comes first. The list is then emptied, since gCalls is a global and would
  // otherwise still hold the calls of an earlier test in the same process.
  void SetUp() override {
    TestWorld::SetUp();
    gCalls.clear();
  }
};

}  // namespace

TEST_F(AnimatorTest, NormalizedTimeFollowsScaledTimeTimesBothSpeeds) {
  auto& animator = CreateObject("Teacher").AddComponent<Animator>();
  animator.SetController(
      Controller({{.name = "Walk", .length = 2, .loop = true}, {.name = "Bow", .length = 1, .speed = 2}}));
  ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "the first state is the default";

  // A scale of 3 makes 20 frames worth 20/60 x 3 = 1 s; over the 2 s of Walk that is half a pass.
  Time::SetTimeScale(3);
  Step(20);  // 1 s of scaled time
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
  // At half speed another 1 s of scaled time moves the clip by 0.5 s, a quarter of Walk, so 0.5
  // becomes 0.75. The 40 frames after that move it by 1 s, half a pass, and reach 1.25: one full
  // pass and a quarter of the second.
  animator.speed = 0.5f;
  Step(20);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
  Step(40);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f)
      << "a looping state counts its passes in the whole part";

  // Code may ask for the same state in every frame; a restart at each call would hold the state at
  // its beginning.
  animator.Play("Walk");
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f, 1e-5f)
      << "Play of the playing state without a time goes on";
  animator.Play("Walk", 0, 0.0f);
  EXPECT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f) << "an explicit time restarts";

  // The animator's own speed goes back to 1 so that only the time scale and the state's speed of 2
  // act in the next figures.
  animator.speed = 1;
  animator.Play("Bow");
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Bow")) << "Play switches at once";
  Step(10);  // 0.5 s scaled x state speed 2 = 1 s of a 1 s clip
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5f);
  Step(10);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-5f)
      << "a finished one-shot keeps counting past 1";

  Time::SetTimeScale(0);
  Step(30);
  EXPECT_NEAR(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f, 1e-5f) << "time scale 0 freezes it";
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatTestsIt) {
  // Declared in a template, as the balloon's controller is.
  auto tmpl = Template::Parse(R"({ "name": "Balloon", "components": [ { "type": "Animator", "fields": {
      "controller": {
        "states": [ { "name": "Idle", "loop": true }, { "name": "Appear", "length": 0.5 }, { "name": "Hit" } ],
        "parameters": [ { "name": "Appear", "type": "trigger" }, { "name": "isBehit", "type": "bool" } ],
        "transitions": [
          { "to": "Appear", "conditions": [ { "parameter": "Appear", "mode": "if" } ] },
          { "from": "Appear", "to": "Hit", "conditions": [ { "parameter": "isBehit", "mode": "if" } ] } ],
        "defaultState": "Idle" } } } ] })",
                              "Balloon.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* balloon = Instantiate(*tmpl);
  ASSERT_NE(balloon, nullptr);
  auto* animator = balloon->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);

  // Appear names both a parameter and a state in this controller: SetTrigger and GetBool touch the
  // parameter, IsName compares the state.
  animator->SetTrigger("Appear");
  EXPECT_TRUE(animator->GetBool("Appear")) << "a trigger stays set until a transition takes it";
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "transitions run in step 6, not at once";
  // The first transition has no "from", so it applies in any state and takes the animator from
  // Idle to Appear in this frame.
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
  EXPECT_FALSE(animator->GetBool("Appear")) << "the transition consumed the trigger";

  animator->SetTrigger("Appear");  // set every frame while off screen
  // This frame moves Appear by 1/60 s of its 0.5 s, about 0.033. A re-entry would put the time
  // back to 0, which is how the check on normalizedTime tells the two apart.
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f)
      << "an any-state transition never re-enters the playing state";
  EXPECT_TRUE(animator->GetBool("Appear")) << "so it does not consume the trigger either";
  // The leftover trigger is cleared before going on. Still set, it would meet the any-state
  // transition once the state is no longer Appear, and could pull the animator back out of Hit.
  animator->ResetTrigger("Appear");
  EXPECT_FALSE(animator->GetBool("Appear"));

  // Only the transition from Appear tests isBehit, so the switch to Hit depends on the animator
  // being in Appear at this moment.
  animator->SetBool("isBehit", true);
  Step();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  EXPECT_TRUE(animator->GetBool("isBehit")) << "bools are not consumed";
}

TEST_F(AnimatorTest, AQuietScanHoldsOnlyUntilAParameterOrTheStateChanges) {
  auto& animator = CreateObject("Guard").AddComponent<Animator>();
  // Two kinds of transition are set side by side: Idle to Run on a bool, and any state to Hit when
  // hp is below 1. With run false and hp at its declared 3, neither holds.
  animator.SetController(Controller({{.name = "Idle", .loop = true}, {.name = "Run", .loop = true}, {.name = "Hit"}},
                                    {{.name = "run", .type = "bool"}, {.name = "hp", .type = "int", .value = 3}},
                                    {{.from = "Idle", .to = "Run", .conditions = {{"run", "if", 0}}},
                                     {.to = "Hit", .conditions = {{"hp", "less", 1}}}}));
  // Several frames without a change let the animator settle into a scan that finds nothing; the
  // changes that follow have to be noticed all the same.
  Step(5);
  ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  animator.SetBool("run", false);  // the same value: still nothing to switch to
  Step();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
  animator.SetBool("run", true);
  Step();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Run")) << "a changed parameter is read again";

  // hp falls from 3 to 0, and 0 < 1 meets the any-state condition while the animator is in Run.
  animator.SetInteger("hp", 0);
  Step();
  ASSERT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hit"));
  Step(3);
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hit")) << "an any-state transition skips its own state";
  // run is still true and hp still 0, so after this Play both transitions hold: Idle to Run, and
  // any state to Hit. The frame is expected to end in Hit although the other transition is listed
  // first. No setter runs in between, so the change of state itself has to bring the scan back.
  animator.Play("Idle");
  Step();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Hit"))
      << "with no parameter changed, a switch of state alone lets the any-state transition fire";
}

TEST_F(AnimatorTest, MissingParametersAndStatesWarnOnceAndReadNeutral) {
  auto& animator = CreateObject("Door").AddComponent<Animator>();
  // The parameters are written by position as name, type and default value.
  animator.SetController(Controller({{.name = "Closed"}}, {{"Door_On_Off", "bool", 0}, {"Animation_int", "int", 3}}));

  EXPECT_TRUE(animator.HasParameter("Door_On_Off"));
  EXPECT_FALSE(animator.HasParameter("door_on_off")) << "names are case-sensitive";
  EXPECT_EQ(animator.GetInteger("Animation_int"), 3) << "the declared default";
  // Two sets and one read use the unknown name and together log a single warning, so code that
  // does this in every frame does not flood the log.
  animator.SetBool("Nope", true);
  animator.SetBool("Nope", true);
  EXPECT_FALSE(animator.GetBool("Nope"));
  EXPECT_EQ(CountLogs(LogType::Warning, "\"Nope\" does not exist"), 1);

  // The value is not converted to fit: 2.5 does not become 2, and the int keeps its 3.
  animator.SetFloat("Animation_int", 2.5f);
  EXPECT_EQ(animator.GetInteger("Animation_int"), 3) << "a set of the wrong type changes nothing";
  EXPECT_EQ(CountLogs(LogType::Warning, "of another type"), 1);

  // An unknown state name leaves the current state in place; the animator neither stops nor falls
  // into an empty state.
  animator.Play("Open");
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Closed"));
  EXPECT_EQ(CountLogs(LogType::Warning, "no state \"Open\""), 1);
}

TEST_F(AnimatorTest, FaultyControllerLogsAnErrorAndKeepsTheRest) {
  // The first error belongs to the parameter On, whose type is not a known one; the second belongs
  // to the transition that tests Speed, which is not declared. Both are announced before the
  // controller is handed over.
  ExpectError("unknown type \"boolean\"");
  ExpectError("no parameter \"Speed\"");
  auto& animator = CreateObject("Student").AddComponent<Animator>();
  animator.SetController(
      Controller({{.name = "Idle"}, {.name = "Walk"}}, {{"On", "boolean", 0}, {"Run", "bool", 0}},
                 {{"Idle", "Walk", {{"Speed", "greater", 0.1f}}}, {"Idle", "Walk", {{"Run", "if", 0}}}}));
  EXPECT_FALSE(animator.HasParameter("On"));
  // Run is kept although On beside it is refused, so the second transition from Idle to Walk has a
  // parameter to test.
  animator.SetBool("Run", true);
  Step();
  EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "the sound transition still works";
}

TEST_F(AnimatorTest, EventsFireOncePerPassInTimeOrderEvenInOneLongFrame) {
  GameObject& student = CreateObject("Student");
  student.AddComponent<StepSounds>();
  auto& animator = student.AddComponent<Animator>();
  AnimatorState walk{.name = "Walk", .length = 1, .loop = true};
  walk.events = {{0.5f, "Mid"}, {0.0f, "Begin"}};  // listed out of order on purpose
  animator.SetController(Controller({walk}));

  // Begin at 0, Mid at 0.5 and Begin again at 1.0 make three calls. The first frame of a state
  // includes time 0, and a frame that ends exactly on an event's time fires that event.
  Step(60);  // exactly 1 s: the pass boundary at 1.0 is reached in the last frame
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Begin", "Mid", "Begin"}));

  gCalls.clear();
  // A scale of 120 turns 1/60 s into 2 s. The Begin at 1.0 already fired in the frame that ended
  // there, so this one calls only what lies after it: 1.5, 2.0, 2.5 and 3.0. Counting the start of
  // the span as well would fire boundary events twice.
  Time::SetTimeScale(120);
  Step();  // one frame of 2 s: from 1.0 to 3.0
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Mid", "Begin", "Mid", "Begin"}));

  gCalls.clear();
  // The object now holds two receivers. Half a second at scale 1 runs from 3.0 to 3.5 and passes
  // one Mid, which both of them answer, so the name appears twice.
  student.AddComponent<LoudStepSounds>();
  Time::SetTimeScale(1);
  Step(30);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Mid", "Mid"})) << "every receiver on the object is called once";
}

TEST_F(AnimatorTest, AnimatorsFreedBetweenFramesLeaveTheWalkAndAQuietStateWakesOnASwitch) {
  // Objects and animators are kept by index, so that a survivor can be found again after its
  // neighbours are gone. Entries 1 and 4 must not be read once their objects are freed.
  std::vector<GameObject*> objects;
  std::vector<Animator*> animators;
  for (int i = 0; i < 6; ++i) {
    GameObject& o = CreateObject("Seat");
    o.AddComponent<StepSounds>();
    auto& animator = o.AddComponent<Animator>();
    // Wave has an event and Idle has none, and without transitions only Play leads from one to the
    // other.
    AnimatorState wave{.name = "Wave", .length = 1};
    wave.events = {{0.5f, "Mid"}};
    animator.SetController(Controller({{.name = "Idle", .length = 2, .loop = true}, wave}));
    objects.push_back(&o);
    animators.push_back(&animator);
  }
  Step(30);
  // The two removed objects stand between others that go on running, so the gaps lie inside the
  // row and not at its ends.
  Scene::Get().Destroy(*objects[1]);
  Scene::Get().Destroy(*objects[4]);
  Step();  // freed at the end of this frame
  // An animator added after the removal has to start at time 0, whatever happened to those before
  // it.
  auto& late = CreateObject("Late").AddComponent<Animator>();
  late.SetController(Controller({{.name = "Idle", .length = 1, .loop = true}}));
  // The survivors have now lived through 30 + 1 + 29 = 60 frames, 1 s of the 2 s Idle, which gives
  // 0.5. The late one has only these 29 frames of its 1 s state. An animator skipped or moved
  // twice in a frame would miss these figures.
  Step(29);
  for (int i : {0, 2, 3, 5})
    EXPECT_NEAR(animators[static_cast<std::size_t>(i)]->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f)
        << "animator " << i << " after the gaps closed";
  EXPECT_NEAR(late.GetCurrentAnimatorStateInfo(0).normalizedTime, 29.0f / 60.0f, 1e-5f);

  // A state with nothing to call or switch to only moves its time; playing one with events calls them.
  animators[0]->Play("Wave");
  // These 0.5 s bring Wave just to its event. The single Mid also shows that the other seats,
  // still in Idle, called nothing.
  Step(30);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Mid"}));
  gCalls.clear();
  AnimatorState cheer{.name = "Cheer", .length = 1, .loop = true, .speed = 2};
  cheer.events = {{0.25f, "Begin"}};
  animators[2]->SetController(Controller({cheer}));
  // At speed 2 the 30 frames give 1 s of clip time. The event at 0.25 is passed once; its next
  // turn would come at 1.25.
  Step(30);  // 1 s of the clip at the state's speed
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Begin"})) << "a new controller's state brings its events and speed";
  EXPECT_NEAR(animators[2]->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, ClipAnimationPlaysOnceFiresItsEndEventAndStops) {
  GameObject& overlay = CreateObject("Overlay");
  overlay.AddComponent<StepSounds>();
  auto& animation = overlay.AddComponent<Animation>();
  // The clip is given as name, length, loop and events, with the event times in seconds: Done at
  // 0.5 lies on the very end of the 0.5 s clip. StepSounds has no method Missing, so that event
  // finds nobody to call.
  animation.AddClip({"Hor", 0.5f, false, {{0.5f, "Done"}, {0.2f, "Missing"}}});
  EXPECT_EQ(animation.GetClipLength("Hor"), 0.5f);
  ASSERT_TRUE(animation.Play("Hor"));

  // 29/60 s is just under 0.5 s, so Done is still ahead, while Missing at 0.2 s has already passed
  // without adding to gCalls.
  Step(29);
  EXPECT_TRUE(animation.IsPlaying("Hor"));
  EXPECT_TRUE(gCalls.empty());
  // The 30th frame both reaches the event and ends the clip, so stopping must not swallow an event
  // that lies on the end.
  Step();
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Done"})) << "an event at the very end fires";
  EXPECT_FALSE(animation.isPlaying()) << "a clip that does not loop stops at its end";
  EXPECT_EQ(CountLogs(LogType::Warning, "\"Missing\" of clip \"Hor\" has no receiver"), 1);

  animation.Play("Hor");
  Step(30);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"Done", "Done"})) << "played again, the event fires again";
  EXPECT_EQ(CountLogs(LogType::Warning, "has no receiver"), 1) << "one warning per event name";
}

// ---------------------------------------------------------------------------
// effects

namespace {

/// The game's colour effect in miniature: a material when its shader runs, a plain copy otherwise.
class TintEffect : public Component {
 public:
  std::shared_ptr<Material> material;
  // Copied into the material at each render, so a change to the field shows in the next image.
  float brightness = 1.2f;
  // Counts calls with and without a material, so 0 proves that the hook did not run at all.
  int renders = 0;
  void OnRenderedImage(RenderedImage& image) override {
    ++renders;
    // Each branch calls Blit exactly once, in keeping with the one draw that the test below
    // expects for its image.
    if (!material) {
      Graphics::Blit(image);
      return;
    }
    material->SetFloat("_Brightness", brightness);
    Graphics::Blit(image, material.get());
  }
};

// The path starts from a source directory fixed at compile time, so the fixtures are found from
// whatever directory the tests are run in.
std::filesystem::path MediaStore() { return std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/engine/fixtures/Media"; }

using EffectsTest = TestWorld;

}  // namespace

TEST_F(EffectsTest, ParticleSystemThatDoesNotLoopStopsAfterItsDurationOfScaledTime) {
  struct Case {
    const char* name;
    float timeScale;
    int framesToEnd;
  };
  // The 0.5 s duration takes 30 frames of 1/60 s at scale 1, and 15 at scale 2, where a frame
  // counts for 1/30 s.
  const Case cases[] = {{"normal time", 1, 30}, {"double speed", 2, 15}};
  for (const Case& c : cases) {
    Time::SetTimeScale(c.timeScale);
    GameObject& hit = CreateObject(c.name);
    auto& effect = hit.AddComponent<ParticleSystem>();
    effect.Stop();  // it played on awake
    // The settings are made while the system is stopped, so the run measured below has them from
    // its first frame.
    effect.loop = false;
    effect.duration = 0.5f;
    GameObject& sparks = CreateObject("Sparks", &hit.transform());
    auto& child = sparks.AddComponent<ParticleSystem>();
    child.Stop();
    child.loop = true;
    // At 0.1 s the child passes its own duration several times before the parent's 0.5 s are over,
    // so it is loop that keeps it going.
    child.duration = 0.1f;

    effect.Play();
    EXPECT_TRUE(child.isPlaying()) << c.name << ": Play reaches the systems below";
    // Stopping one frame short and then taking the last one pins the end to an exact frame.
    Step(c.framesToEnd - 1);
    EXPECT_TRUE(effect.isPlaying()) << c.name << ": still running just before the end";
    Step();
    EXPECT_TRUE(effect.isStopped()) << c.name << ": stopped by itself at the end";
    EXPECT_TRUE(child.isPlaying()) << c.name << ": a looping system goes on";
    Destroy(hit);
    Step();
  }
}

TEST_F(EffectsTest, CameraEffectsRunOnlyWhenAFrontEndRenders) {
  Resources::SetRoot(MediaStore());
  GameObject& camera = CreateObject("Main Camera");
  camera.AddComponent<Camera>();
  auto& effect = camera.AddComponent<TintEffect>();
  Step(3);
  EXPECT_EQ(effect.renders, 0) << "a headless frame renders nothing";

  // This call, unlike Step, makes the effect's hook run; it returns what was rendered, here one
  // image for the one camera.
  auto images = RenderFrame();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].draws, 1);
  EXPECT_EQ(images[0].shader, "") << "without a material the image is copied unchanged";

  effect.material = std::make_shared<Material>(Shader::Load("Shaders/ColorAdjust"));
  images = RenderFrame();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].shader, "Shaders/ColorAdjust");
  // The map's at() throws for a missing key, so this line checks that the effect passed the value
  // on as well as the number.
  EXPECT_FLOAT_EQ(images[0].floats.at("_Brightness"), 1.2f);

  // Unsupported differs from missing: Shaders/Fancy loads as an object that reports it cannot run,
  // so code must ask isSupported as well as test for null.
  EXPECT_FALSE(Shader::Load("Shaders/Fancy")->isSupported());
  EXPECT_EQ(Shader::Load("Sounds/Click"), nullptr) << "an entry of another kind is no shader";
}

TEST_F(EffectsTest, OwnMaterialCopyLeavesTheSharedOneAlone) {
  Resources::SetRoot(MediaStore());
  auto tmpl = Template::Parse(R"({ "name": "Cube", "components": [
      { "type": "MeshFilter", "fields": { "mesh": "Cube" } },
      { "type": "MeshRenderer", "fields": { "materials": ["Materials/Cube"] } } ] })",
                              "Cube.json");
  ASSERT_NE(tmpl, nullptr);
  // Both objects come from one template, so their renderers name the same material path.
  GameObject* first = Instantiate(*tmpl);
  GameObject* second = Instantiate(*tmpl);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  auto* a = first->GetComponent<MeshRenderer>();
  auto* b = second->GetComponent<MeshRenderer>();
  ASSERT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one shared asset";
  ASSERT_NE(a->sharedMaterial(), nullptr);
  EXPECT_EQ(a->sharedMaterial()->shader->name(), "Shaders/ColorAdjust");

  // The first call of material() makes the copy and puts it in the shared one's place for this
  // renderer, which is why the two getters agree afterwards. Code that only wants to read should
  // use sharedMaterial(), which makes no copy.
  a->material()->color = Color::red();
  EXPECT_EQ(b->sharedMaterial()->color, Color::white()) << "the copy is this renderer's own";
  EXPECT_EQ(a->material(), a->sharedMaterial()) << "made once, then kept";
  EXPECT_EQ(a->material()->name, "Materials/Cube (Instance)");
  EXPECT_EQ(first->GetComponent<MeshFilter>()->sharedMesh(), "Cube");

  // At this point the first object holds its private red copy, and cloning must not carry that
  // over.
  GameObject* clone = Instantiate(*first);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetComponent<MeshRenderer>()->sharedMaterial(), b->sharedMaterial())
      << "a clone takes the shared asset again from its path";
}

TEST_F(EffectsTest, RichTextSplitsIntoTextRunsAndInlineSprites) {
  // Only the text is set; the sprite index keeps its default, which the comparison of whole runs
  // takes in too.
  const auto text = [](const char* t) {
    TextRun r;
    r.text = t;
    return r;
  };
  const auto sprite = [](int n) {
    TextRun r;
    r.spriteIndex = n;
    return r;
  };
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  // A tag counts only when it is closed and its value is a number without a sign: the empty value,
  // a1, -1 and the unclosed tag stay literal text in a single run. In <<sprite=2>> the first <
  // begins no tag and becomes text. 1234567890 lies below the usual int limit of 2147483647, while
  // 12345678901 exceeds it.
  const Case cases[] = {
      {"", {}},
      {"HP 12", {text("HP 12")}},
      {"<sprite=11><sprite=13>", {sprite(11), sprite(13)}},  // a damage of 13
      {"x<sprite=2>y", {text("x"), sprite(2), text("y")}},
      {"<sprite=>", {text("<sprite=>")}},
      {"<sprite=a1>", {text("<sprite=a1>")}},
      {"<sprite=-1>", {text("<sprite=-1>")}},
      {"<sprite=1", {text("<sprite=1")}},
      {"<sprite=1 >", {sprite(1)}},  // blanks round the value are allowed
      {"<<sprite=2>>", {text("<"), sprite(2), text(">")}},
      {"<sprite=1234567890>", {sprite(1234567890)}},             // still within int
      {"<sprite=12345678901>", {text("<sprite=12345678901>")}},  // too long for an index
  };
  for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.text), c.runs) << "text: " << c.text;
}
