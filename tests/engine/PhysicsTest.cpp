// Physics: contact order and lifetime, bodies crossing triggers and stopped
// by solid colliders, ray casts through layer masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

/// Counts fixed steps (it starts before the first one).
class StepCounter : public Component {
 public:
  void OnFixedStep() override { ++steps; }
  int steps = 0;
};

/// Writes "<object> begin|end <other>@<fixed step>" into a shared journal.
class ContactLog : public Component {
 public:
  // Both callbacks run on the object that owns this component, so a contact between two logged
  // objects leaves two lines, and their order in the journal is the order of the calls.
  void OnContactBegin(Collider& other) override { Write("begin", other); }
  void OnContactEnd(Collider& other) override { Write("end", other); }

  // Must be set before the first contact, because Write uses it without a check. The counter may
  // stay null, which just leaves out the step number.
  std::vector<std::string>* journal = nullptr;
  const StepCounter* counter = nullptr;
  bool withStep = false;
  bool insideFixedStep = true;

 private:
  void Write(const char* what, Collider& other) {
    // Once a callback arrives outside a fixed step the flag stays false, so a test can check it a
    // single time after many contacts.
    insideFixedStep = insideFixedStep && Time::inFixedStep();
    std::string line = name() + " " + what + " " + other.name();
    if (withStep && counter != nullptr) line += "@" + std::to_string(counter->steps);
    journal->push_back(line);
  }
};

class PhysicsTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // Created before the test's own objects. The step tests rely on the count already including
    // the current step when a contact is logged: a contact in the 36th step reads "@36".
    counter_ = &CreateObject("counter").AddComponent<StepCounter>();
  }

  /// Runs frames until `n` more fixed steps have run.
  void RunSteps(int n) {
    // The target is relative to the steps already run, so calls add up: RunSteps(35) and then
    // RunSteps(1) end at step 36. The count is looked at between frames, and a frame that runs no
    // fixed step just makes the loop go round again.
    const int target = counter_->steps + n;
    while (counter_->steps < target) Step(1);
  }

  ContactLog& Log(GameObject& o, bool withStep = false) {
    auto& log = o.AddComponent<ContactLog>();
    // All logs write into the fixture's one journal, which is what makes the order between
    // different objects visible.
    log.journal = &journal_;
    log.counter = counter_;
    log.withStep = withStep;
    return log;
  }

  // A static trigger, without a Rigidbody, that reaches 1 unit from its centre along each axis. It
  // needs another object with a body to make a contact.
  GameObject& Gate(Vector3 at = {}) {
    auto& o = CreateObject("Gate");
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {2, 2, 2};
    box.isTrigger = true;
    return o;
  }

  // A solid sphere with its own body, at the collider's default radius of 0.5. Tests that place
  // the ball by hand make it kinematic; those that let it travel give it a velocity.
  GameObject& Ball(Vector3 at, Vector3 velocity = {}, bool kinematic = false) {
    auto& o = CreateObject("Ball");
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.velocity = velocity;
    body.isKinematic = kinematic;
    return o;
  }

  // Hands over the lines and leaves the journal empty, so the next check sees just what came
  // since. The vector itself stays in place, and the pointers held by the logs remain valid.
  std::vector<std::string> TakeJournal() { return std::exchange(journal_, {}); }

  StepCounter* counter_ = nullptr;
  std::vector<std::string> journal_;
};

using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, ContactsGoToTheTriggerOwnerFirstAndBeginAgainAfterAnEnd) {
  // The ball is older than the gate: the order must come from the trigger, not from creation.
  auto& ball = Ball({0, 0, 0}, {}, true);
  auto& gate = Gate();
  const auto& ballLog = Log(ball);
  // Logged after the ball as well, so neither the age of the objects nor that of the logs can
  // explain why the gate's line comes first.
  Log(gate);
  Log(ball).SetEnabled(false);  // a disabled component hears nothing: its lines would show twice

  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"Gate begin Ball", "Ball begin Gate"}));
  EXPECT_TRUE(ballLog.insideFixedStep);

  RunSteps(3);
  EXPECT_TRUE(TakeJournal().empty()) << "a lasting contact begins once";

  // The ball now starts at x = 4.5, well past the gate's side at 1.
  ball.transform().SetPosition({5, 0, 0});
  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"Gate end Ball", "Ball end Gate"}));

  ball.transform().SetPosition({0.5f, 0, 0});
  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"Gate begin Ball", "Ball begin Gate"}));

  // Both triggers: the older collider owns the contact; switching the flag is no new contact.
  ball.GetComponent<SphereCollider>()->isTrigger = true;
  // The ball still overlaps at x = 0.5. An empty journal shows that the pair is kept through the
  // flag change, though its owner is now the ball, as the order of the end lines below tells.
  RunSteps(1);
  EXPECT_TRUE(TakeJournal().empty());
  ball.transform().SetPosition({5, 0, 0});
  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"Ball end Gate", "Gate end Ball"}));
}

TEST_F(PhysicsTest, BodiesMeetOnlyThroughATriggerAndEachPairOnce) {
  // Three kinematic bodies on one spot: two triggers and a solid one.
  auto body = [&](const char* name, bool trigger) -> GameObject& {
    // No position is set, so the objects share one spot and distance can't be the reason for a
    // missing contact.
    auto& o = CreateObject(name);
    o.AddComponent<SphereCollider>().isTrigger = trigger;
    o.AddComponent<Rigidbody>().isKinematic = true;
    Log(o);
    return o;
  };
  body("A", true);
  body("B", true);
  auto& c = body("C", false);
  body("D", false);  // solid against solid C: no contact
  RunSteps(2);
  // Four bodies make six pairs, and C with D drops out as both are solid, which leaves five pairs
  // of two lines. Pairs come in order of creation, the older collider first, and the second step
  // adds nothing.
  EXPECT_EQ(TakeJournal(), (Lines{"A begin B", "B begin A", "A begin C", "C begin A", "A begin D", "D begin A",
                                  "B begin C", "C begin B", "B begin D", "D begin B"}));
  // Moving C must end its two pairs and leave A with B, A with D and B with D untouched.
  c.transform().SetPosition({5, 0, 0});
  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"A end C", "C end A", "B end C", "C end B"}));
}

TEST_F(PhysicsTest, NoContactWithoutABodyOrWithinOneBody) {
  // Two static colliders, a trigger among them: no body, no contact.
  auto& gate = Gate();
  Log(gate);
  auto& post = CreateObject("Post");
  // Overlaps the gate, so the silence comes from the missing body and not from a gap.
  post.AddComponent<SphereCollider>();
  Log(post);
  // A trigger child of the ball's own body does not touch the ball.
  auto& ball = Ball({10, 0, 0}, {}, true);
  Log(ball);
  auto& sensor = CreateObject("Sensor", &ball.transform());
  sensor.AddComponent<SphereCollider>().isTrigger = true;
  Log(sensor);
  RunSteps(2);
  EXPECT_TRUE(TakeJournal().empty());
}

struct DropCase {
  const char* name;
  // Breaks a contact that has already begun, by something other than the two shapes moving apart.
  std::function<void(GameObject& gate, GameObject& ball)> drop;
  std::function<void(GameObject& gate, GameObject& ball)> restore;  ///< empty when the drop is final
};

// GoogleTest finds this overload by argument lookup and prints the case's name where it would
// otherwise dump the bytes of the struct.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

// Takes the world and helpers from PhysicsTest and adds GetParam, so each drop runs as a test of
// its own in a fresh fixture.
class ContactDropTest : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ContactDropTest, SendsNoEndAndBeginsAgainWhenBack) {
  const DropCase& c = GetParam();
  auto& holder = CreateObject("Holder");
  auto& ball = Ball({0, 0, 0}, {}, true);
  // The ball gets a parent because one case deactivates that parent instead of the ball.
  ball.transform().SetParent(&holder.transform());
  auto& gate = Gate();
  Log(ball);
  Log(gate);
  RunSteps(1);
  ASSERT_EQ(TakeJournal(), (Lines{"Gate begin Ball", "Ball begin Gate"}));

  c.drop(gate, ball);
  RunSteps(3);
  // Kept and added to after the restore, because the new begin may come in either stretch: already
  // here when the ball is back before the next step, otherwise after c.restore.
  Lines seen = TakeJournal();
  for (const auto& line : seen) EXPECT_EQ(line.find(" end "), std::string::npos) << c.name << ": " << line;
  // An empty function marks a final drop. The case that is back between two steps passes a lambda
  // that does nothing instead, so it goes on to the check for a new begin.
  if (!c.restore) {
    EXPECT_TRUE(seen.empty()) << c.name;
    return;
  }
  c.restore(gate, ball);
  RunSteps(3);
  for (auto& line : TakeJournal()) seen.push_back(line);
  // Exactly one pair of begins over both stretches: neither a missing one nor a repeat for the
  // lasting contact passes.
  EXPECT_EQ(seen, (Lines{"Gate begin Ball", "Ball begin Gate"})) << c.name << ": back while touching is a new begin";
}

INSTANTIATE_TEST_SUITE_P(
    Drops, ContactDropTest,
    ::testing::Values(
        DropCase{"other party destroyed", [](GameObject&, GameObject& b) { Destroy(b); }, {}},
        DropCase{"trigger owner destroyed", [](GameObject& g, GameObject&) { Destroy(g); }, {}},
        DropCase{"other party deactivated", [](GameObject&, GameObject& b) { b.SetActive(false); },
                 [](GameObject&, GameObject& b) { b.SetActive(true); }},
        DropCase{"trigger owner deactivated", [](GameObject& g, GameObject&) { g.SetActive(false); },
                 [](GameObject& g, GameObject&) { g.SetActive(true); }},
        DropCase{"parent of the other party deactivated",
                 [](GameObject&, GameObject& b) { b.transform().parent()->gameObject().SetActive(false); },
                 [](GameObject&, GameObject& b) { b.transform().parent()->gameObject().SetActive(true); }},
        DropCase{"trigger collider disabled",
                 [](GameObject& g, GameObject&) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
                 [](GameObject& g, GameObject&) { g.GetComponent<BoxCollider>()->SetEnabled(true); }},
        DropCase{"other party's body removed",
                 [](GameObject&, GameObject& b) { Destroy(*b.GetComponent<Rigidbody>()); },
                 {}},
        DropCase{"deactivated and back between two steps",
                 [](GameObject&, GameObject& b) {
                   // Off and on with no step between, so a comparison of overlaps from step to
                   // step would see no change. The contact must still begin anew.
                   b.SetActive(false);
                   b.SetActive(true);
                 },
                 [](GameObject&, GameObject&) {}}),
    [](const ::testing::TestParamInfo<DropCase>& info) {
      // Test names may hold just letters, digits and underscores, so "other party's body removed"
      // becomes "other_party_s_body_removed". Names must still differ after this.
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ' || ch == '\'') ch = '_';
      return n;
    });

TEST_F(PhysicsTest, MovingBodyBeginsOnTheStepItOverlapsAndEndsWhenItLeaves) {
  // 0.1 units a step from x = -5.05; the gate spans -1..1 and the ball's radius is 0.5:
  // it overlaps once x > -1.5 (step 36) and has left once x >= 1.5 (step 66).
  auto& ball = Ball({-5.05f, 0, 0}, {5, 0, 0});
  auto& gate = Gate();
  Log(gate, true);
  Log(ball, true);
  RunSteps(35);
  EXPECT_TRUE(journal_.empty()) << "x = " << ball.transform().position().x;
  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"Gate begin Ball@36", "Ball begin Gate@36"}));
  // 36 + 29 = 65, the last step on which the ball still overlaps.
  RunSteps(29);
  EXPECT_TRUE(journal_.empty()) << "x = " << ball.transform().position().x;
  RunSteps(1);
  EXPECT_EQ(TakeJournal(), (Lines{"Gate end Ball@66", "Ball end Gate@66"}));
  EXPECT_NEAR(ball.transform().position().x, 1.55f, 1e-4f);
}

struct ShapeCase {
  const char* name;
  std::function<void(GameObject&)> trigger;  ///< makes the trigger on an object at the origin
  std::function<void(GameObject&)> body;     ///< places and shapes the body's collider
  bool overlaps;
};

// The same trigger as Gate(), but put on an object that exists already, as the case table needs.
void GateBox(GameObject& o) {
  auto& box = o.AddComponent<BoxCollider>();
  box.size = {2, 2, 2};
  box.isTrigger = true;
}

// The direction picks the capsule's long axis: 0 for x, 1 for y, 2 for z. The height includes the
// round ends, and the radius stays at its default of 0.5.
void Capsule(GameObject& o, Vector3 at, Vector3 euler, int direction, float height) {
  o.transform().SetPosition(at);
  o.transform().SetEulerAngles(euler);
  auto& c = o.AddComponent<CapsuleCollider>();
  c.direction = direction;
  c.height = height;
}

void SphereAt(GameObject& o, Vector3 at) {
  o.transform().SetPosition(at);
  o.AddComponent<SphereCollider>();
}

TEST_F(PhysicsTest, ContactsFollowTheShapesNotJustTheirBounds) {
  // A capsule lying along (1, -1) whose centre line passes 0.6 or 0.4 from the box's corner (1, 1):
  // its bounds overlap the box in both places.
  const float k = std::sqrt(2.0f);
  // The centre line is x + y = 2 * far, and its distance from the corner (1, 1) is (2 * far - 2) /
  // k. Solved for 0.6 this gives far = 1.424, and for 0.4 near = 1.283. The capsule's radius of
  // 0.5 lies between the two distances.
  const float far = (2 + 0.6f * k) / 2, near = (2 + 0.4f * k) / 2;
  const ShapeCase cases[] = {
      {"upright capsule beside the box", GateBox,
       [](GameObject& o) {
         // The side facing the box is at 1.4 - 0.5 = 0.9, inside the box's face at 1; in the next
         // case it is at 1.1, outside.
         Capsule(o, {1.4f, 0, 0}, {}, 1, 2);
       },
       true},
      {"upright capsule clear of the box", GateBox,
       [](GameObject& o) {
         Capsule(o, {1.6f, 0, 0}, {}, 1, 2);
       },
       false},
      {"diagonal capsule clear of the corner", GateBox,
       [far](GameObject& o) {
         Capsule(o, {far, far, 0}, {0, 0, -45}, 0, 3);
       },
       false},
      {"diagonal capsule over the corner", GateBox,
       [near](GameObject& o) {
         Capsule(o, {near, near, 0}, {0, 0, -45}, 0, 3);
       },
       true},
      {"sphere over the corner", GateBox,
       [](GameObject& o) {
         // The centre is 0.3 * 1.414 = 0.42 from the corner's edge, less than the radius of 0.5.
         SphereAt(o, {1.3f, 1.3f, 0});
       },
       true},
      {"sphere clear of the corner", GateBox,
       [](GameObject& o) {
         // Now the distance is 0.4 * 1.414 = 0.57, more than the radius, although the sphere's
         // bounds start at 0.9 on both axes and still overlap the box.
         SphereAt(o, {1.4f, 1.4f, 0});
       },
       false},
      {"crossing capsules close",
       [](GameObject& o) { Capsule(o, {}, {}, 2, 4), o.GetComponent<CapsuleCollider>()->isTrigger = true; },
       [](GameObject& o) {
         // The axes run along z and x and pass 0.9 apart in height, less than the two radii
         // together, which make 1. The last case uses 1.1.
         Capsule(o, {0, 0.9f, 0}, {}, 0, 4);
       },
       true},
      {"crossing capsules apart",
       [](GameObject& o) { Capsule(o, {}, {}, 2, 4), o.GetComponent<CapsuleCollider>()->isTrigger = true; },
       [](GameObject& o) {
         Capsule(o, {0, 1.1f, 0}, {}, 0, 4);
       },
       false},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& gate = CreateObject("Gate");
    c.trigger(gate);
    Log(gate);
    auto& body = CreateObject("Ball");
    c.body(body);
    body.AddComponent<Rigidbody>().isKinematic = true;
    Step(1);  // colliders take part once started
    RunSteps(1);
    EXPECT_EQ(!TakeJournal().empty(), c.overlaps);
    // Removed at once, so that the next case doesn't meet these shapes at the same place.
    Scene::Get().DestroyImmediate(gate);
    Scene::Get().DestroyImmediate(body);
  }
}

struct ShapeChangeCase {
  const char* name;
  // Chosen so that the ball starts clear and the change brings it in: a holder at x = -1.2 puts
  // the ball at 1.8, with its near side at 1.3.
  Vector3 holderAt;  ///< the ball (radius 0.5) sits 3 along x from its holder, clear of the gate
  std::function<void(GameObject& holder, GameObject& ball)> change;  ///< brings the ball onto the gate
};

TEST_F(PhysicsTest, ContactsFollowEveryChangeOfAShapeOrOfATransformAboveIt) {
  // The gate spans -1..1 on each axis at the origin.
  const ShapeChangeCase cases[] = {
      {"the ball moved",
       {},
       [](GameObject&, GameObject& b) {
         // The near side of the ball comes to 1.2 - 0.5 = 0.7, inside the gate.
         b.transform().SetLocalPosition({1.2f, 0, 0});
       }},
      {"its holder moved",
       {},
       [](GameObject& h, GameObject&) {
         h.transform().SetPosition({-1.8f, 0, 0});
       }},
      {"its holder turned",
       {0, 0, 3},
       [](GameObject& h, GameObject&) {
         // A quarter turn about y takes the ball's offset from +x to -z, so it goes from (3, 0, 3)
         // to the origin.
         h.transform().SetEulerAngles({0, 90, 0});
       }},
      {"its holder scaled",
       {-1.2f, 0, 0},
       [](GameObject& h, GameObject&) {
         // The scale shortens the offset as well: -1.2 + 3 * 0.4 = 0.
         h.transform().SetLocalScale({0.4f, 1, 1});
       }},
      {"its radius grown", {}, [](GameObject&, GameObject& b) { b.GetComponent<SphereCollider>()->radius = 2.1f; }},
      {"its centre shifted",
       {},
       [](GameObject&, GameObject& b) {
         // The object stays at x = 3 and just its collider moves, to 3 - 1.8 = 1.2.
         b.GetComponent<SphereCollider>()->center = {-1.8f, 0, 0};
       }},
      {"taken under a moved parent",
       {},
       [](GameObject&, GameObject& b) {
         auto& other = CreateObject("Other");
         other.transform().SetPosition({-3, 0, 0});
         // With false the local position of 3 is kept and read under the new parent, so the ball
         // jumps to -3 + 3 = 0.
         b.transform().SetParent(&other.transform(), false);
       }},
  };
  for (const ShapeChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& holder = CreateObject("Holder");
    holder.transform().SetPosition(c.holderAt);
    auto& ball = CreateObject("Ball", &holder.transform());
    ball.transform().SetLocalPosition({3, 0, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>().isKinematic = true;
    auto& gate = Gate();
    Log(gate);
    // Lets the shapes take part in steps before the change, so a position or size remembered from
    // then would show up as a missing begin.
    RunSteps(2);
    ASSERT_TRUE(TakeJournal().empty());
    c.change(holder, ball);
    RunSteps(1);
    EXPECT_EQ(TakeJournal(), (Lines{"Gate begin Ball"}));
    Scene::Get().DestroyImmediate(holder);
    Scene::Get().DestroyImmediate(gate);
  }
}

TEST_F(PhysicsTest, ContactsOverAWideFloorAreEveryOverlapAndNoOther) {
  // Balls on a 40 x 40 grid 3 apart (radius 0.5) over negative and positive coordinates, triggers of
  // radius 1 between some of them, one wide trigger over many cells, and one far away: every begin is
  // an overlap by distance, and every overlap begins.
  std::vector<GameObject*> balls;
  for (int i = 0; i < 40; ++i)
    for (int j = 0; j < 40; ++j) {
      // The grid runs from -60 to 57 on both axes. Neighbours are 3 apart and solid, so the balls
      // make no contacts among themselves.
      auto& b = Ball({-60.0f + 3.0f * static_cast<float>(i), 0, -60.0f + 3.0f * static_cast<float>(j)}, {}, true);
      // The name holds the grid place, so a journal line tells which ball was met.
      b.SetName("B" + std::to_string(i) + "_" + std::to_string(j));
      balls.push_back(&b);
    }
  struct Sensor {
    Vector3 at;
    float radius;
  };
  std::vector<Sensor> sensors;
  for (int k = 0; k < 60; ++k) {
    // The sensors cross the grid diagonally at a spacing that doesn't match its 3 units, so they
    // meet the balls at many different offsets.
    const float x = -61.0f + 2.03f * static_cast<float>(k), z = 59.0f - 1.97f * static_cast<float>(k);
    sensors.push_back({{x, 0, z}, 1.0f});
  }
  sensors.push_back({{10, 0, 10}, 9.0f});
  sensors.push_back({{5000, 0, -5000}, 1.0f});
  GameObject* wide = nullptr;
  for (const Sensor& s : sensors) {
    auto& o = CreateObject(s.radius > 5 ? "W" : "S");
    if (s.radius > 5) wide = &o;
    o.transform().SetPosition(s.at);
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = s.radius;
    sphere.isTrigger = true;
    // The sensors are logged and the balls are not, which gives one line for a pair. Sensors have
    // no body, so those that overlap each other stay silent.
    Log(o);
  }
  RunSteps(1);
  std::vector<std::string> expected;
  for (const Sensor& s : sensors)
    for (GameObject* b : balls)
      if (Vector3::Distance(s.at, b->transform().position()) < s.radius + 0.5f)
        expected.push_back((s.radius > 5 ? "W begin " : "S begin ") + b->name());
  std::vector<std::string> seen = TakeJournal();
  // The order of pairs is not under test here, so both lists are sorted. The small sensors share
  // the name "S", and a ball met by two of them gives the same line twice, which a comparison of
  // lists still counts.
  std::sort(expected.begin(), expected.end());
  std::sort(seen.begin(), seen.end());
  // Guards against a layout in which hardly anything overlaps and the comparison would prove
  // little.
  EXPECT_GT(expected.size(), 60u);
  EXPECT_EQ(seen, expected);

  // The wide trigger leaves: its pairs end, and every other pair still stands (none begins again).
  ASSERT_NE(wide, nullptr);
  wide->transform().SetPosition({-5000, 0, 5000});
  RunSteps(1);
  std::vector<std::string> ends;
  for (const std::string& line : expected)
    if (line.starts_with("W begin ")) ends.push_back("W end " + line.substr(8));
  seen = TakeJournal();
  std::sort(seen.begin(), seen.end());
  EXPECT_GT(ends.size(), 20u);
  EXPECT_EQ(seen, ends);
  RunSteps(2);
  EXPECT_EQ(TakeJournal(), std::vector<std::string>{}) << "the pairs left behind are still known";
}

struct BarrierCase {
  const char* name;
  bool triggerAtFirst;
  // At 5 steps the ball is at x = 0.5 and would touch the wall at 1.5, so the barrier turns solid
  // in good time.
  int solidAfterSteps;  ///< -1: never changes
  bool stops;
};

TEST_F(PhysicsTest, SolidBarrierStopsABodyAndATriggerLetsItThrough) {
  const BarrierCase cases[] = {
      {"solid barrier", false, -1, true},
      {"trigger barrier", true, -1, false},
      {"trigger turned solid before the body arrives", true, 5, true},
  };
  for (const BarrierCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& ball = Ball({0, 0, 0}, {5, 0, 1});
    auto& wall = CreateObject("Wall");
    wall.transform().SetPosition({2.5f, 0, 0});
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = {1, 4, 100};  // x from 2 to 3
    box.isTrigger = c.triggerAtFirst;
    if (c.solidAfterSteps >= 0) {
      RunSteps(c.solidAfterSteps);
      box.isTrigger = false;
      // Both branches add up to 50 steps, so the free distance is the same in each case: 50 * 0.1
      // = 5 along x and 50 * 0.02 = 1 along z.
      RunSteps(50 - c.solidAfterSteps);
    } else {
      RunSteps(50);
    }
    const Vector3 p = ball.transform().position();
    const auto* body = ball.GetComponent<Rigidbody>();
    if (c.stops) {
      // The wall's face is at x = 2, and the radius of 0.5 leaves the centre at 1.5.
      EXPECT_NEAR(p.x, 1.5f, 1e-4f) << "the ball's surface rests on the wall";
      // Only the part of the velocity that runs into the wall is removed; z keeps its speed, as
      // checked below.
      EXPECT_EQ(body->velocity.x, 0.0f);
    } else {
      EXPECT_NEAR(p.x, 5.0f, 1e-3f);
      EXPECT_EQ(body->velocity.x, 5.0f);
    }
    EXPECT_NEAR(p.z, 1.0f, 1e-3f) << "motion along the wall goes on";
    EXPECT_EQ(body->velocity.z, 1.0f);
    EXPECT_EQ(p.y, 0.0f);
    Scene::Get().DestroyImmediate(ball);
    Scene::Get().DestroyImmediate(wall);
  }
}

struct RayCase {
  const char* name;
  // Bit n stands for layer n, so 1 << 8 picks layer 8 and ~1 leaves out layer 0, where the sphere
  // is.
  int mask;
  float maxDistance;
  TriggerQuery triggers;
  const char* expected;  ///< nullptr: no hit
  float distance;
};

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderThroughTheLayerMask) {
  // Along +z from z = -10: a sphere of radius 0.5 under a parent scaled 2 (surface at z = -7),
  // a trigger box on layer 3 (surface at z = -4), a capsule lying across the ray on layer 8 (z = 1.5).
  auto& scaled = CreateObject("Scaled");
  scaled.transform().SetLocalScale({2, 2, 2});
  auto& sphere = CreateObject("Sphere", &scaled.transform());
  // Sets the world position, so the parent's scale of 2 doesn't move the sphere and just doubles
  // its radius to 1.
  sphere.transform().SetPosition({0, 0, -6});
  sphere.AddComponent<SphereCollider>();
  auto& box = CreateObject("Box");
  box.SetLayer(3);
  box.transform().SetPosition({0, 0, -3});
  auto& boxCollider = box.AddComponent<BoxCollider>();
  boxCollider.size = {2, 2, 2};
  boxCollider.isTrigger = true;
  auto& capsule = CreateObject("Capsule");
  capsule.SetLayer(8);
  capsule.transform().SetPosition({0, 0, 2});
  auto& cap = capsule.AddComponent<CapsuleCollider>();
  cap.direction = 0;
  cap.height = 3;

  const Ray ray({0, 0, -10}, {0, 0, 1});
  // Distances count from z = -10: 3 to the sphere at -7, 6 to the box at -4 and 11.5 to the
  // capsule at 1.5. A reach of 2.5 falls short of the sphere, and 3.5 gets there.
  const RayCase cases[] = {
      {"every layer", Physics::kAllLayers, Physics::kInfinity, TriggerQuery::Hit, "Sphere", 3.0f},
      {"all but layer 0", ~1, Physics::kInfinity, TriggerQuery::Hit, "Box", 6.0f},
      {"all but layer 0, triggers ignored", ~1, Physics::kInfinity, TriggerQuery::Ignore, "Capsule", 11.5f},
      {"layer 8 only", 1 << 8, Physics::kInfinity, TriggerQuery::Hit, "Capsule", 11.5f},
      {"layers 3 and 8", (1 << 3) | (1 << 8), Physics::kInfinity, TriggerQuery::Hit, "Box", 6.0f},
      {"no layer", 0, Physics::kInfinity, TriggerQuery::Hit, nullptr, 0},
      {"short of the nearest", Physics::kAllLayers, 2.5f, TriggerQuery::Hit, nullptr, 0},
      {"reaching the nearest", Physics::kAllLayers, 3.5f, TriggerQuery::Hit, "Sphere", 3.0f},
      {"layer 8 beyond reach", 1 << 8, 10.0f, TriggerQuery::Hit, nullptr, 0},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = Physics::Raycast(ray, c.maxDistance, c.mask, hit, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    ASSERT_NE(hit.collider.Get(), nullptr);
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    EXPECT_NEAR(hit.point.z, -10.0f + c.distance, 1e-4f);
    // The normal points back against the ray, out of the surface that was hit.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  }

  auto names = [](const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(h.collider->name());
    return out;
  };
  // Called without a mask or trigger choice, it returns the trigger box too, and the hits come
  // nearest first.
  EXPECT_EQ(names(Physics::RaycastAll(ray)), (Lines{"Sphere", "Box", "Capsule"}));
  // Switches off the parent, which must hide the sphere below it from rays as well.
  scaled.SetActive(false);
  EXPECT_EQ(names(Physics::RaycastAll(ray)), (Lines{"Box", "Capsule"}));
  boxCollider.SetEnabled(false);
  EXPECT_EQ(names(Physics::RaycastAll(ray)), (Lines{"Capsule"}));
  boxCollider.SetEnabled(true);
  // Starts at the centre of the box, whose collider has just been enabled again, so its absence
  // from the hits is due to the starting point.
  const Ray fromInside({0, 0, -3}, {0, 0, 1});
  EXPECT_EQ(names(Physics::RaycastAll(fromInside)), (Lines{"Capsule"})) << "a ray starting inside a collider misses it";
}

}  // namespace
