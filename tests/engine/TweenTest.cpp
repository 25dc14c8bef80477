// Tweens: sequence order, target lifetime, eases, loops, time, typing text,
// rotation modes and the template-set tween component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/TweenComponent.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using TweenTest = TestWorld;

// Has no field list, so a template can add it but not set its value; the tweens reach it through
// the property kind below or through raw pointers.
class Gauge : public Component {
 public:
  float value = 0;
};
REGISTER_COMPONENT(Gauge)

// the way the UI layer plugs its properties in
const bool kGaugeKind =
    TweenComponent::RegisterPropertyKind<float>("testGauge", [](GameObject& o) -> std::optional<TweenProperty<float>> {
      // The gauge is looked up on the object being tweened; the empty result reports that this
      // kind cannot be applied to an object without one.
      Gauge* g = o.GetComponent<Gauge>();
      if (g == nullptr) return std::nullopt;
      // The getter and setter hold the raw pointer, so they may be called only while the gauge
      // exists.
      return TweenProperty<float>{g, [g] { return g->value; }, [g](float v) { g->value = v; }};
    });

/// A float tween of `*value` to `end`, linear.
Tween FloatTo(float* value, float end, float seconds) {
  // No target is set, so no object's end stops this tween and the float has to outlive it. With
  // the linear ease the value from 0 is end * time / seconds, which the expected numbers below
  // rely on.
  return Tweens::To<float>([value] { return *value; }, [value](float v) { *value = v; }, end, seconds)
      .SetEase(Ease::Linear);
}

}  // namespace

TEST_F(TweenTest, SequenceFiresInTimeOrderHoweverLongTheFrames) {
  // One loop lasts 1.75 s, so both loops take 3.5 s: about 210 short frames, 5 frames of 0.8 s, or
  // part of one frame of 10 s. The log must be the same in each case.
  struct Case {
    const char* name;
    double frameSeconds;
  };
  const Case cases[] = {{"frames of 1/60 s", 1.0 / 60.0}, {"frames of 0.8 s", 0.8}, {"one frame of 10 s", 10.0}};
  // times before the prepended 0.25 s: J ends 0.4, mid 0.5, I ends 0.75, A ends 1, cb 1, n1 1.1, n2 1.3, end 1.5
  const std::vector<std::string> oneLoop = {"start", "J", "mid", "I", "A", "cb", "n1", "n2", "end"};
  std::vector<std::string> expected;
  // "loop" follows every pass, the last one included, and "done" comes once after it.
  for (int loop = 0; loop < 2; ++loop) {
    expected.insert(expected.end(), oneLoop.begin(), oneLoop.end());
    expected.push_back("loop");
  }
  expected.push_back("done");

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> log;
    // Builds a callback that logs one name. It keeps only the pointer, which is fine for the
    // string literals passed here.
    auto note = [&log](const char* what) { return [&log, what] { log.push_back(what); }; };
    float a = 0;
    float j = 0;
    float i = 0;
    // Its callbacks sit at 0 and 0.2 s of its own time; inserted at 1.1 s they become 1.1 and 1.3
    // s of the outer sequence.
    Sequence nested = Tweens::NewSequence();
    nested.AppendCallback(note("n1")).AppendInterval(0.2f).AppendCallback(note("n2"));
    Sequence s = Tweens::NewSequence();
    s.Append(FloatTo(&a, 1, 1.0f).OnComplete(note("A")))
        .Join(FloatTo(&j, 1, 0.4f).OnComplete(note("J")))
        .AppendCallback(note("cb"))
        .AppendInterval(0.5f)
        .AppendCallback(note("end"))
        .Insert(0.25f, FloatTo(&i, 1, 0.5f).OnComplete(note("I")))
        .InsertCallback(0.5f, note("mid"))
        .Insert(1.1f, nested)
        .PrependInterval(0.25f)
        .InsertCallback(0.0f, note("start"));
    s.SetLoops(2).OnStepComplete(note("loop")).OnComplete(note("done"));
    // 1 s of A plus the 0.5 s interval, moved back by the prepended 0.25 s. "start" is inserted
    // after the prepend and so stays at 0.
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);

    // A frame is 1/60 s of real time, so the scale is the wanted length times 60: 48 for 0.8 s,
    // 600 for 10 s.
    Time::SetTimeScale(static_cast<float>(c.frameSeconds * 60.0));
    // The limit of 1000 frames keeps a sequence that never ends from hanging the test.
    for (int frame = 0; frame < 1000 && s.IsActive(); ++frame) Step(1);
    Time::SetTimeScale(1);

    EXPECT_EQ(log, expected);
    EXPECT_FALSE(s.IsActive()) << "auto-killed on completion";
    // Compared exactly, because a finished tween must have written its end value itself and not
    // something near it, even when one frame jumps past the end.
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(j, 1.0f);
    EXPECT_EQ(i, 1.0f);
  }
}

TEST_F(TweenTest, TweenDiesWithItsTargetWithoutCallbacks) {
  GameObject& box = CreateObject("Box");
  Gauge& gauge = box.AddComponent<Gauge>();
  Gauge* raw = &gauge;
  bool completed = false;
  bool killCalled = false;
  int writes = 0;
  Tween move = DOMove(box.transform(), Vector3(10, 0, 0), 1.0f).OnComplete([&] { completed = true; }).OnKill([&] {
    killCalled = true;
  });
  // a setter through a raw pointer is safe when the target names its owner
  Tween value = Tweens::To<float>([raw] { return raw->value; },
                                  [raw, &writes](float v) {
                                    raw->value = v;
                                    ++writes;
                                  },
                                  5.0f, 1.0f)
                    .SetTarget(gauge)
                    .OnComplete([&] { completed = true; });
  bool sequenceWentOn = false;
  Sequence s = Tweens::NewSequence();
  // The scale tween belongs to the box but the sequence has no target, so only the nested part is
  // lost. The callback behind it, at 0.5 s, is still due.
  s.Append(DOScale(box.transform(), 2.0f, 0.5f)).AppendCallback([&] { sequenceWentOn = true; });

  // 10 of the 60 frames that the one-second tweens need, so they are all under way when the box is
  // destroyed.
  Step(10);
  ASSERT_GT(writes, 0);
  Destroy(box);
  Step(1);  // the box is gone at the end of this frame
  // Taken after the frame of the destroy, since the box lives until its end and the tween may
  // still write during it.
  const int writesAtDestroy = writes;
  // Goes past the full second of the tweens, so a completion that wrongly survived the destroy
  // would have fired by now.
  Step(60);

  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(value.IsActive());
  EXPECT_FALSE(completed) << "a tween of a destroyed target never completes";
  EXPECT_FALSE(killCalled) << "a lost target kills without callbacks";
  EXPECT_EQ(writes, writesAtDestroy) << "nothing writes into a destroyed target";
  EXPECT_TRUE(sequenceWentOn) << "a sequence goes on without its dead nested tween";

  // killing by target: OnKill, but no completion
  GameObject& other = CreateObject("Other");
  bool otherKilled = false;
  bool otherCompleted = false;
  DOLocalMove(other.transform(), Vector3(1, 1, 1), 1.0f).OnKill([&] { otherKilled = true; }).OnComplete([&] {
    otherCompleted = true;
  });
  Tween unrelated = Tweens::Value(0.0f, 1.0f, 1.0f, [](float) {});
  EXPECT_EQ(Tweens::KillTarget(other), 1) << "the object's transform tween counts, the untargeted one not";
  EXPECT_TRUE(otherKilled);
  EXPECT_FALSE(otherCompleted);
  EXPECT_TRUE(unrelated.IsActive());
}

TEST_F(TweenTest, EasesAtStartMiddleAndEnd) {
  struct Case {
    Ease ease;
    float middle;
  };
  // Each In and Out pair adds up to 1 at the middle: InQuad is 0.5 * 0.5 = 0.25 and OutQuad 1 -
  // 0.25 = 0.75. Back and Elastic leave the range 0 to 1, so clamping an eased value would break
  // them.
  const Case cases[] = {
      {Ease::Linear, 0.5f},         {Ease::InSine, 0.29289322f},   {Ease::OutSine, 0.70710678f},
      {Ease::InOutSine, 0.5f},      {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
      {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
      {Ease::InOutCubic, 0.5f},     {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
      {Ease::InQuint, 0.03125f},    {Ease::OutQuint, 0.96875f},    {Ease::InExpo, 0.03125f},
      {Ease::OutExpo, 0.96875f},    {Ease::InOutExpo, 0.5f},       {Ease::InCirc, 0.13397460f},
      {Ease::OutCirc, 0.86602540f}, {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
      {Ease::InOutBack, 0.5f},      {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
      {Ease::InOutElastic, 0.5f},   {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
      {Ease::InOutBounce, 0.5f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.middle, 1e-5f) << EaseName(c.ease) << " at the middle";
  }
  // Casting every number below kEaseCount needs the enumerators to run from 0 without gaps; an
  // ease added to the enum is then checked here without a change.
  for (int e = 0; e < kEaseCount; ++e) {
    const auto ease = static_cast<Ease>(e);
    // Exact at both ends, so that a tween starts and stops on its given values without rounding.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease) << " starts at 0";
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease) << " ends at 1";
    Ease parsed = Ease::Linear;
    EXPECT_TRUE(ParseEase(EaseName(ease), parsed) && parsed == ease) << EaseName(ease) << " reads back by name";
  }

  // a template curve: linear between keys without tangents, flat outside them
  const EaseCurve curve({{0.0f, 0.0f}, {0.5f, 0.8f}, {1.0f, 1.0f}});
  // 0.25 lies half-way between the keys at 0 and 0.5, giving 0.8 / 2 = 0.4; 0.75 lies half-way
  // between 0.8 and 1, giving 0.9.
  EXPECT_NEAR(curve.Evaluate(0.25f), 0.4f, 1e-6f);
  EXPECT_NEAR(curve.Evaluate(0.75f), 0.9f, 1e-6f);
  EXPECT_EQ(curve.Evaluate(1.5f), 1.0f);
  float value = 0;
  // The later SetEase replaces the linear ease set in FloatTo. 15 frames are a quarter of the
  // time, where the curve gives 0.4, so the value is 4.
  FloatTo(&value, 10, 1.0f).SetEase(curve);
  Step(15);
  EXPECT_NEAR(value, 4.0f, 1e-4f) << "a tween follows the curve";
}

TEST_F(TweenTest, YoyoLoopsRunEveryOtherLoopBackwards) {
  float value = 0;
  int steps = 0;
  int completes = 0;
  Tween t = FloatTo(&value, 10, 1.0f).SetLoops(3, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
    ++completes;
  });
  struct Sample {
    int frames;  ///< since the previous sample
    float value;
    int steps;
  };
  // The samples fall at 0.5, 1.25, 1.5, 2, 2.5 and 3 s. At 1.25 s the second loop has run a
  // quarter of its way back from 10, which gives 7.5; an odd number of loops ends at 10, not at 0.
  const Sample samples[] = {{30, 5, 0}, {45, 7.5f, 1}, {15, 5, 1}, {30, 0, 2}, {30, 5, 2}, {30, 10, 3}};
  int elapsed = 0;
  for (const Sample& s : samples) {
    Step(s.frames);
    elapsed += s.frames;
    EXPECT_NEAR(value, s.value, 1e-4f) << "after " << elapsed << " frames";
    EXPECT_EQ(steps, s.steps) << "after " << elapsed << " frames";
  }
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeStandsStill) {
  Time::SetTimeScale(0);
  float scaled = 0;
  float unscaled = 0;
  bool scaledStarted = false;
  FloatTo(&scaled, 1, 1.0f).OnStart([&] { scaledStarted = true; });
  // SetUpdate(true) takes the tween off the time scale. Of the first real second, 0.5 s goes to
  // the delay, which leaves half of the one-second tween.
  Tween real = FloatTo(&unscaled, 1, 1.0f).SetDelay(0.5f).SetUpdate(true);
  RunFor(1.0);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FALSE(scaledStarted);
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f) << "the delay counts in unscaled time too";
  RunFor(0.5);
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_FALSE(real.IsActive());
}

TEST_F(TweenTest, TweenCreatedDuringAFrameStartsInTheNext) {
  class Starter : public Component {
   public:
    float value = 0;
    int frameOfCreation = 0;
    void OnFrame() override {
      // frameOfCreation doubles as the flag that the tween exists; 0 can mean "not yet" because
      // the first frame is number 1. Without this check every frame would start another tween.
      if (frameOfCreation != 0) return;
      frameOfCreation = Time::frameCount();
      FloatTo(&value, 1, 1.0f);
    }
  };
  Starter& starter = CreateObject("Starter").AddComponent<Starter>();
  Step(1);  // starts and creates the tween in frame 1
  ASSERT_EQ(starter.frameOfCreation, 1);
  EXPECT_EQ(starter.value, 0.0f) << "not advanced in the frame that created it";
  Step(1);
  EXPECT_NEAR(starter.value, 1.0f / 60.0f, 1e-6f) << "one frame's worth in the next";
}

TEST_F(TweenTest, TypingNeverCutsACharacter) {
  const std::string text = "你好，世界！ok";  // 8 characters, 20 bytes
  std::vector<std::string> shown;
  Tween t = Tweens::Typing([&](const std::string& s) { shown.push_back(s); }, text, 1.0f).SetEase(Ease::Linear);
  // Half of the second shows 4 of the 8 characters, which are 12 of the 20 bytes; counting bytes
  // would have stopped after 10, inside the fourth character.
  Step(30);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back(), "你好，世");
  t.Goto(0.25f);
  EXPECT_EQ(shown.back(), "你好");
  Step(10);
  EXPECT_EQ(shown.back(), "你好") << "Goto without play stays there";
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  // Goto left the tween at a quarter, so the 45 frames are the remaining three quarters.
  Step(45);
  EXPECT_EQ(shown.back(), text);
  for (const std::string& s : shown) {
    ASSERT_EQ(text.compare(0, s.size(), s), 0) << s;
    // In UTF-8 the bytes after a character's first one have the form 10xxxxxx. If the first byte
    // not shown is one of these, the text was split inside a character: after 4 bytes, for
    // example, the second character would be missing two of its three.
    const bool cut = s.size() < text.size() && (static_cast<unsigned char>(text[s.size()]) & 0xC0) == 0x80;
    EXPECT_FALSE(cut) << "cut inside a character after " << s.size() << " bytes";
  }
}

TEST_F(TweenTest, RotationModesTurnTheShortWayOrTheWholeWay) {
  struct Case {
    const char* name;
    float start;
    float end;
    RotateMode mode;
    float quarter;  ///< z at a quarter of the time
  };
  // Fast drops whole turns and takes the shorter way: 0 to 270 becomes -90, and a quarter of that
  // is -22.5, or 337.5. FastBeyond360 keeps the whole angle, so a quarter of 810 is 202.5.
  const Case cases[] = {
      {"350 to 10 passes 0", 350, 10, RotateMode::Fast, 355},
      {"10 to 350 passes 0", 10, 350, RotateMode::Fast, 5},
      {"0 to 270 turns -90", 0, 270, RotateMode::Fast, 337.5f},
      {"0 to 810 fast is 90", 0, 810, RotateMode::Fast, 22.5f},
      {"0 to 810 beyond turns twice more", 0, 810, RotateMode::FastBeyond360, 202.5f},
  };
  for (const Case& c : cases) {
    GameObject& wheel = CreateObject(c.name);
    wheel.transform().SetLocalEulerAngles({0, 0, c.start});
    DOLocalRotate(wheel.transform(), {0, 0, c.end}, 1.0f, c.mode).SetEase(Ease::Linear);
    Step(15);
    // The angle is compared through DeltaAngle because the same rotation may be read back a full
    // turn away, such as 360 for 0.
    EXPECT_NEAR(Mathf::DeltaAngle(wheel.transform().localEulerAngles().z, c.quarter), 0.0f, 0.01f) << c.name;
    Step(45);
    EXPECT_NEAR(Mathf::DeltaAngle(wheel.transform().localEulerAngles().z, c.end), 0.0f, 0.01f) << c.name;
  }
}

TEST_F(TweenTest, ShakesAndPunchesComeBackToTheStart) {
  GameObject& camera = CreateObject("Camera");
  // Position and scale start away from their usual 0 and 1, so that a return to the defaults would
  // not pass for a return to the start.
  camera.transform().SetLocalPosition({1, 2, 3});
  camera.transform().SetLocalScale({2, 2, 2});
  DOShakePosition(camera.transform(), 0.5f, Vector3(4, 0, 0), 10, 90, true);
  DOPunchScale(camera.transform(), Vector3(0.5f, 0.5f, 0.5f), 0.5f);
  float farthest = 0;
  for (int frame = 0; frame < 30; ++frame) {
    Step(1);
    // The largest distance is kept because a shake may pass close to its centre in any single
    // frame.
    farthest = std::max(farthest, Vector3::Distance(camera.transform().localPosition(), {1, 2, 3}));
  }
  EXPECT_GT(farthest, 0.5f) << "it shook";
  EXPECT_EQ(camera.transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(camera.transform().localScale(), Vector3(2, 2, 2));
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TemplateTweenComponentPlaysForwardsBackwardsAndRestarts) {
  // The gauge stands after the tween that drives it in the component list, so the tween has to
  // find it whatever their order. For a float kind the first number of "from" and "to" is the
  // value.
  constexpr const char* kPanel = R"({
    "name": "Panel",
    "children": [ { "name": "Img_Tip",
      "components": [
        { "type": "TweenComponent", "fields": { "id": "tip", "kind": "localMove", "to": [0, 100, 0],
          "duration": 1, "ease": "Linear", "autoPlay": false } },
        { "type": "TweenComponent", "fields": { "id": "gauge", "kind": "testGauge", "from": [1, 0, 0],
          "to": [0.2, 0, 0], "useFrom": true, "duration": 0.5, "ease": "Linear" } },
        { "type": "Gauge" } ] } ]
  })";
  auto tmpl = Template::Parse(kPanel, "Panel.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* root = Instantiate(*tmpl);
  ASSERT_NE(root, nullptr);
  Transform& tip = *root->transform().Find("Img_Tip");
  // Components come in the order of the template, so the first one is "tip"; the second drives the
  // gauge.
  auto* move = tip.gameObject().GetComponents<TweenComponent>().at(0);
  auto* gauge = tip.gameObject().GetComponent<Gauge>();
  EXPECT_EQ(gauge->value, 1.0f) << "a from-tween jumps to its start when auto-played";

  Step(30);
  EXPECT_NEAR(gauge->value, 0.2f, 1e-5f) << "the plugged-in property kind played by itself";
  EXPECT_EQ(tip.localPosition(), Vector3::zero()) << "not auto-played";

  // Returns how many tweens were restarted: the one with this id, and not the gauge's on the same
  // object.
  EXPECT_EQ(TweenComponent::DORestartById(*root, "tip"), 1);
  Step(60);
  EXPECT_EQ(tip.localPosition(), Vector3(0, 100, 0));
  move->DOPlayBackwards();
  Step(30);
  EXPECT_EQ(tip.localPosition(), Vector3(0, 50, 0));
  // 10 frames more than the way back needs; the tween has to stop at its start and not run below
  // it.
  Step(40);
  EXPECT_EQ(tip.localPosition(), Vector3::zero());
  EXPECT_FALSE(move->tween().IsPlaying()) << "paused at its start";

  // 30 frames bring it to 50, the pause holds it there for 10, and 30 more frames of playing
  // forward finish the move at 100.
  move->DORestart();
  Step(30);
  move->DOPause();
  Step(10);
  EXPECT_EQ(tip.localPosition(), Vector3(0, 50, 0));
  move->DOPlayForward();
  Step(30);
  EXPECT_EQ(tip.localPosition(), Vector3(0, 100, 0));
  EXPECT_TRUE(move->tween().IsActive()) << "kept after completing";

  // Moved by hand to tell the two possible starts apart: reading the position again would begin at
  // 30, while the start kept from the first play is 0.
  tip.SetLocalPosition({0, 30, 0});
  move->DORestart();
  EXPECT_EQ(tip.localPosition(), Vector3::zero()) << "a restart goes back to the start values it took";
}

TEST_F(TweenTest, UnknownComponentKindNamesTheObject) {
  constexpr const char* kBroken = R"({
    "name": "Broken",
    "children": [ { "name": "Img",
      "components": [ { "type": "TweenComponent", "fields": { "kind": "fadee", "autoPlay": false } } ] } ]
  })";
  // Announced before the template is instantiated, so it holds whether the kind is looked up at
  // creation or at the play call. The message gives the object's path from its root.
  ExpectError("TweenComponent on 'Broken/Img': unknown kind 'fadee'");
  auto tmpl = Template::Parse(kBroken, "Broken.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* root = Instantiate(*tmpl);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(TweenComponent::DOPlayById(*root, ""), 1);
  EXPECT_EQ(CountLogs(LogType::Error, "fadee"), 1) << "reported once, not at every call";
}

TEST_F(TweenTest, TweensOfATargetEndAtItsTeardownNotAtTheirNextAdvance) {
  GameObject& box = CreateObject("Box");
  GameObject& keep = CreateObject("Keep");
  Gauge& alone = keep.AddComponent<Gauge>();
  bool killCalled = false;
  // Four ways to belong to a target: through the transform, the object, a single component, and a
  // target that was later replaced.
  Tween move = DOMove(box.transform(), Vector3(10, 0, 0), 1.0f).OnKill([&] { killCalled = true; });
  float value = 0;
  Tween onObject = FloatTo(&value, 1.0f, 1.0f).SetTarget(box);
  Tween onComponent = FloatTo(&value, 1.0f, 1.0f).SetTarget(alone);
  Tween moved = FloatTo(&value, 1.0f, 1.0f).SetTarget(box).SetTarget(keep.transform());
  Step(2);
  ASSERT_TRUE(move.IsActive() && onObject.IsActive() && onComponent.IsActive() && moved.IsActive());

  Destroy(box);
  // Only the gauge goes; its object stays, and so does the transform that the last tween was moved
  // to.
  Destroy(alone);
  EXPECT_TRUE(move.IsActive()) << "the target lives until the end of the frame";
  // Called directly instead of stepping a frame, because a frame would also advance the tweens,
  // and it could not be told which of the two ended them.
  Scene::Get().FlushDestroys();  // the teardown point, no advance since
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(onObject.IsActive());
  EXPECT_FALSE(onComponent.IsActive()) << "a component destroyed alone";
  EXPECT_TRUE(moved.IsActive()) << "retargeted before: it belongs to the living target";
  EXPECT_FALSE(killCalled) << "a lost target kills without callbacks";
  EXPECT_EQ(Tweens::ActiveCount(), 1);
}
