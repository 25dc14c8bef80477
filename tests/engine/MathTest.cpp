/*
 * Pins down the conventions of the engine's vectors, quaternions, colours and scalar helpers.
 * Tables of named cases compute their results while they are built, and a loop then compares each
 * with its expected value within a tolerance, so a failure prints the case's name. Rotations are
 * mostly judged by where they send a known vector rather than by their components, since q and -q
 * are the same rotation. The rest covers edges: clamped factors, zero-length vectors, angles that
 * wrap, halves that round, and colour text that must be refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace {

using engine::Color;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

// Looser than operator== (1e-5): rotations of unit vectors carry a few ulps each step.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& name) {
  EXPECT_LT((actual - expected).magnitude(), 1e-5f)
      << name << ": got (" << actual.x << ", " << actual.y << ", " << actual.z << "), want (" << expected.x << ", "
      << expected.y << ", " << expected.z << ")";
}

// Holds results already computed, so a new case needs only one row and no code in the loop.
struct VectorCase {
  const char* name;
  Vector3 actual;
  Vector3 expected;
};

TEST(Math, RotationsTurnVectorsTheGameExpects) {
  // About 0.7071, each component of a unit vector halfway between two axes: (h, 0, h) is forward
  // turned by 45 degrees towards the right.
  const float h = std::sqrt(0.5f);
  const Quaternion quarterY = Quaternion::Euler(0, 90, 0);
  // The same rotation with all four signs turned. Its dot product with the identity is negative,
  // so an interpolation that did not flip one end would take the long way round.
  const Quaternion quarterYFlipped(-quarterY.x, -quarterY.y, -quarterY.z, -quarterY.w);
  // Three different angles, so an inverse that mixed up an axis or the order would not bring the
  // probe back.
  const Quaternion tilted = Quaternion::Euler(10, 20, 30);
  const Vector3 probe(0.3f, -1.2f, 2.5f);
  // Angles are in degrees, and a positive yaw turns forward to the right. In the order cases,
  // pitch 90 takes up to forward and yaw 90 then takes that to the right; roll 90 takes right to
  // up, which yaw leaves alone. The last row mixes lengths 2 and 4 at one half, so it expects
  // length 3 along the 45 degree direction.
  const std::vector<VectorCase> cases = {
      {"yaw 90 turns forward to the right", quarterY * Vector3::forward(), Vector3::right()},
      {"pitch 90 turns forward down", Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down()},
      {"roll 90 turns right up", Quaternion::Euler(0, 0, 90) * Vector3::right(), Vector3::up()},
      // Would come out forward if y were applied before x.
      {"x applies before y", Quaternion::Euler(90, 90, 0) * Vector3::up(), Vector3::right()},
      // Would come out back if y were applied before z.
      {"z applies before y", Quaternion::Euler(0, 90, 90) * Vector3::right(), Vector3::up()},
      {"AngleAxis matches Euler", Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right()},
      {"Inverse undoes", Quaternion::Inverse(tilted) * (tilted * probe), probe},
      {"rotations compose right to left", (quarterY * Quaternion::Euler(90, 0, 0)) * Vector3::forward(),
       Vector3::down()},
      {"LookRotation maps +z to forward", Quaternion::LookRotation(Vector3(1, 0, 1)) * Vector3::forward(),
       Vector3(h, 0, h)},
      {"LookRotation keeps up", Quaternion::LookRotation(Vector3::right()) * Vector3::up(), Vector3::up()},
      {"LookRotation straight down still faces down", Quaternion::LookRotation(Vector3::down()) * Vector3::forward(),
       Vector3::down()},
      {"LookRotation of zero is identity", Quaternion::LookRotation(Vector3::zero()) * probe, probe},
      {"FromToRotation", Quaternion::FromToRotation(Vector3::forward(), Vector3::left()) * Vector3::forward(),
       Vector3::left()},
      {"FromToRotation of opposites", Quaternion::FromToRotation(Vector3::up(), Vector3::down()) * Vector3::up(),
       Vector3::down()},
      {"Slerp midpoint", Quaternion::Slerp(Quaternion::identity(), quarterY, 0.5f) * Vector3::forward(),
       Vector3(h, 0, h)},
      {"Slerp takes the short way from -q",
       Quaternion::Slerp(Quaternion::identity(), quarterYFlipped, 0.5f) * Vector3::forward(), Vector3(h, 0, h)},
      {"Slerp clamps t", Quaternion::Slerp(Quaternion::identity(), quarterY, 2) * Vector3::forward(), Vector3::right()},
      {"RotateTowards stops at the step",
       Quaternion::RotateTowards(Quaternion::identity(), quarterY, 45) * Vector3::forward(), Vector3(h, 0, h)},
      {"RotateTowards never overshoots",
       Quaternion::RotateTowards(Quaternion::identity(), quarterY, 500) * Vector3::forward(), Vector3::right()},
      {"Vector3 Slerp turns direction and lerps length",
       Vector3::Slerp(Vector3::forward() * 2, Vector3::right() * 4, 0.5f), Vector3(h, 0, h) * 3},
  };
  for (const VectorCase& c : cases) ExpectNear(c.actual, c.expected, c.name);

  EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), quarterY), 90, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(quarterY, quarterYFlipped), 0, 1e-3f) << "q and -q are one rotation";
}

TEST(Math, EulerAnglesRoundTripIntoZeroTo360) {
  // Pitches here stay strictly between -90 and 90, where one set of angles describes the rotation
  // apart from full turns, so each angle can be compared by itself.
  const std::vector<Vector3> angles = {
      {0, 0, 0}, {10, 20, 30}, {-30, -45, -170}, {89, 179, -179}, {-89, 300, 45}, {45, 90, 135}, {0, 359.5f, 0},
  };
  for (Vector3 in : angles) {
    Vector3 out = Quaternion::Euler(in).eulerAngles();
    std::string name = (testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")").GetString();
    for (float v : {out.x, out.y, out.z}) {
      EXPECT_GE(v, 0) << name;
      EXPECT_LT(v, 360) << name;
    }
    // Compared as a wrapped difference because the output lies in 0 to 360: a pitch of -30 comes
    // back as 330, which differs from it by 0 and not by 360.
    EXPECT_NEAR(Mathf::DeltaAngle(out.x, in.x), 0, 1e-3f) << name;
    EXPECT_NEAR(Mathf::DeltaAngle(out.y, in.y), 0, 1e-3f) << name;
    EXPECT_NEAR(Mathf::DeltaAngle(out.z, in.z), 0, 1e-3f) << name;
  }
  // Straight up or down (and past it) the angles differ, but the rotation must not.
  for (Vector3 in : std::vector<Vector3>{{90, 30, 20}, {-90, 10, 0}, {120, 40, 60}, {89.999f, 70, -50}}) {
    Quaternion q = Quaternion::Euler(in);
    // Builds the rotation again from its angles, as other triples can describe it: (120, 40, 60)
    // is the same rotation as (60, 220, 240), and at a pitch of 90 yaw and roll turn about one
    // line.
    EXPECT_LT(Quaternion::Angle(Quaternion::Euler(q.eulerAngles()), q), 1e-3f) << in.x << ", " << in.y << ", " << in.z;
  }
}

TEST(Math, NormalisingTooShortAVectorGivesZero) {
  EXPECT_EQ(Vector3::zero().normalized(), Vector3::zero());
  // Not zero, yet too short to have a direction worth keeping; plain division by the length would
  // give (1, 0, 0).
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
  EXPECT_EQ(Vector2::zero().normalized(), Vector2::zero());
  // The length is 5, so the components become 3 / 5 and 4 / 5.
  EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
  EXPECT_EQ(Vector2(3, -4).normalized(), Vector2(0.6f, -0.8f));
  // A zero vector has no direction to turn from, and dividing by its length would put NaN into the
  // result.
  EXPECT_FALSE(std::isnan(Vector3::Slerp(Vector3::zero(), Vector3::right(), 0.5f).x));
}

TEST(Math, AnglesBetweenVectors) {
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(1, 0, 1)), 45, 1e-4f);
  EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3::back()), 180, 1e-4f);
  // With no direction there is no angle, and the result is pinned to 0 rather than NaN.
  EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0);
  // The sign follows the axis: about up, forward to right is positive, the same sense as a
  // positive yaw.
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
  EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
  EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(0, 1)), 90, 1e-4f) << "counter-clockwise is positive";
  EXPECT_NEAR(Vector2::SignedAngle(Vector2(1, 0), Vector2(1, -1)), -45, 1e-4f);
}

// Holds floats only, so integer results are cast and a yes-or-no check is written as 1 or 0.
struct ScalarCase {
  const char* name;
  float actual;
  float expected;
};

TEST(Math, ScalarHelpers) {
  // PingPong with length 3 repeats every 6: 4 gives 6 - 4 = 2 and 7 gives 1. DeltaAngle drops full
  // turns: 725 - 720 = 5 and -190 + 360 = 170. LerpAngle adds half of the 20 degree way to 350 and
  // leaves 360 unwrapped. The hair below 0 matters because 3 - 1e-7 rounds to exactly 3 in a
  // float, which is outside the range.
  const std::vector<ScalarCase> cases = {
      {"Lerp clamps t below 0", Mathf::Lerp(2, 10, -1), 2},
      {"Lerp clamps t above 1", Mathf::Lerp(2, 10, 2), 10},
      {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2, 10, 2), 18},
      {"Vector3 Lerp clamps", Vector3::Lerp(Vector3::zero(), Vector3::one(), 3).x, 1},
      {"Color Lerp clamps", Color::Lerp(Color::black(), Color::white(), -2).r, 0},
      {"InverseLerp of an empty range", Mathf::InverseLerp(3, 3, 5), 0},
      {"MoveTowards steps", Mathf::MoveTowards(0, 10, 3), 3},
      {"MoveTowards never overshoots", Mathf::MoveTowards(9, 10, 3), 10},
      {"Vector3 MoveTowards never overshoots", Vector3::MoveTowards(Vector3::zero(), Vector3::right(), 5).x, 1},
      {"Repeat of a negative", Mathf::Repeat(-1, 3), 2},
      {"Repeat past length", Mathf::Repeat(7, 3), 1},
      {"Repeat at length is 0", Mathf::Repeat(3, 3), 0},
      {"Repeat of a hair below 0 stays below length", Mathf::Repeat(-1e-7f, 3) < 3 ? 1.0f : 0.0f, 1},
      {"PingPong rising", Mathf::PingPong(2, 3), 2},
      {"PingPong falling", Mathf::PingPong(4, 3), 2},
      {"PingPong second lap", Mathf::PingPong(7, 3), 1},
      {"PingPong of a negative", Mathf::PingPong(-1, 3), 1},
      {"DeltaAngle across 0 backwards", Mathf::DeltaAngle(10, 350), -20},
      {"DeltaAngle across 0 forwards", Mathf::DeltaAngle(350, 10), 20},
      {"DeltaAngle of a half turn", Mathf::DeltaAngle(0, 180), 180},
      {"DeltaAngle over several turns", Mathf::DeltaAngle(0, 725), 5},
      {"DeltaAngle of a negative target", Mathf::DeltaAngle(0, -190), 170},
      {"LerpAngle goes the short way", Mathf::LerpAngle(350, 10, 0.5f), 360},
      {"RoundToInt half down to even", static_cast<float>(Mathf::RoundToInt(2.5f)), 2},
      {"RoundToInt half up to even", static_cast<float>(Mathf::RoundToInt(3.5f)), 4},
      {"RoundToInt negative half to even", static_cast<float>(Mathf::RoundToInt(-2.5f)), -2},
      {"RoundToInt not a half", static_cast<float>(Mathf::RoundToInt(2.51f)), 3},
      {"FloorToInt of a negative", static_cast<float>(Mathf::FloorToInt(-0.5f)), -1},
      {"FloorToInt of NaN stays defined", static_cast<float>(Mathf::FloorToInt(std::nanf(""))), 0},
  };
  for (const ScalarCase& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-5f) << c.name;
}

TEST(Math, ColorFromHtmlAcceptsHashAndSixOrEightHexDigits) {
  struct Valid {
    const char* text;
    Color expected;
  };
  // Each pair of digits is a byte divided by 255, in either case: 80 is 128, AB is 171. Six digits
  // leave alpha at 1, while eight set it from the last pair.
  for (const Valid& c : std::vector<Valid>{
           {"#FF8000", Color(1, 128 / 255.0f, 0, 1)},
           {"#ff8000", Color(1, 128 / 255.0f, 0, 1)},
           {"#0000FF80", Color(0, 0, 1, 128 / 255.0f)},
           {"#aBcDeF00", Color(171 / 255.0f, 205 / 255.0f, 239 / 255.0f, 0)},
       }) {
    std::optional<Color> parsed = Color::FromHtml(c.text);
    // Stops the test here on a refused text, since reading an empty optional is undefined.
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_EQ(*parsed, c.expected) << c.text;
  }
  // Besides a missing hash and wrong lengths, the list holds spaces and a plus sign, which the
  // standard library's number parsers such as strtol would accept in front of digits.
  for (const char* text : {"", "#", "FF8000", "#FF800", "#FF80000", "#FF80000000", "#GG8000", "#FF80 0", " #FF8000",
                           "#FF8000 ", "#+F8000", "red"}) {
    EXPECT_FALSE(Color::FromHtml(text).has_value()) << '"' << text << '"';
  }
}

TEST(Math, ColorToHtmlRGBIsUpperCaseAndRoundsToBytes) {
  EXPECT_EQ(Color::FromHtml("#a1b2c3")->ToHtmlRGB(), "A1B2C3");
  EXPECT_EQ(Color(1, 0.5f, 0).ToHtmlRGB(), "FF8000") << "127.5 rounds half to even";
  // 0.25 * 255 = 63.75 rounds to 64, which is 40 in hex.
  EXPECT_EQ(Color(2, -1, 0.25f, 0).ToHtmlRGB(), "FF0040") << "channels clamp to 0..1, alpha is left out";
}

}  // namespace
