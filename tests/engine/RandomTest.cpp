/*
 * Checks a generator in two modes. Script feeds fixed unit values u, so the mapping of u onto a
 * range can be compared with exact numbers; Seed starts a pseudo-random sequence, which is
 * compared with a second run instead of literals. A script or seed would carry over into the next
 * test, so the fixture resets on both sides.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/Random.h"

namespace {

using engine::Random;

// The generator is process-wide: every test starts and leaves it at the default.
class RandomTest : public testing::Test {
 protected:
  void SetUp() override { Random::Reset(); }
  void TearDown() override { Random::Reset(); }

  // Alternates the int and float overloads, so 2 * count values come back. Ints below 1000 are
  // exact as float, which keeps equality comparisons strict.
  static std::vector<float> Draws(int count) {
    std::vector<float> values;
    for (int i = 0; i < count; ++i) {
      values.push_back(static_cast<float>(Random::Range(0, 1000)));
      values.push_back(Random::Range(-5.0f, 5.0f));
    }
    return values;
  }
};

TEST_F(RandomTest, IntRangeExcludesTheUpperEnd) {
  // Over a span of 10, u = 0.5 gives 5 and u = 0.999 gives 9.99, cut to 9.
  Random::Script({0.0, 0.5, 0.999, 1.0});
  EXPECT_EQ(Random::Range(0, 10), 0);
  EXPECT_EQ(Random::Range(0, 10), 5);
  EXPECT_EQ(Random::Range(0, 10), 9);
  EXPECT_EQ(Random::Range(0, 10), 9) << "u = 1 must still stay below max";

  // An empty or reversed range yields min.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 3), 5);
  // The span overflows int: the draw must still land inside the range.
  Random::Script({0.0, 1.0});
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MIN);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), INT_MAX - 1);
}

TEST_F(RandomTest, FloatRangeIncludesBothEnds) {
  Random::Script({0.0, 1.0, 0.25});
  EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.1f);
  EXPECT_EQ(Random::Range(0.1f, 0.3f), 0.3f) << "u = 1 must give max exactly";
  // -2 + 0.25 * 4 = -1.
  EXPECT_FLOAT_EQ(Random::Range(-2.0f, 2.0f), -1.0f);
  Random::Script({1.0, 0.0});
  EXPECT_EQ(Random::value(), 1.0f);
  EXPECT_EQ(Random::value(), 0.0f);
}

TEST_F(RandomTest, ScriptWrapsAroundAndAnEmptyScriptRestoresTheGenerator) {
  Random::Script({0.25, 0.75});
  std::vector<int> got;
  // Five draws from two values: 0.25 * 4 = 1 and 0.75 * 4 = 3, then from the start again.
  for (int i = 0; i < 5; ++i) got.push_back(Random::Range(0, 4));
  EXPECT_EQ(got, (std::vector<int>{1, 3, 1, 3, 1}));

  Random::Script({});
  Random::Seed(7);
  std::vector<float> unscripted = Draws(20);
  Random::Seed(7);
  EXPECT_EQ(Draws(20), unscripted);
}

TEST_F(RandomTest, SameSeedSameSequence) {
  Random::Seed(42);
  std::vector<float> first = Draws(200);
  Random::Seed(42);
  EXPECT_EQ(Draws(200), first);
  Random::Seed(43);
  EXPECT_NE(Draws(200), first);

  // Continues the seed 43 sequence, hence the expected difference from the draws after Reset.
  std::vector<float> fromDefault = Draws(50);
  Random::Reset();
  std::vector<float> afterReset = Draws(50);
  Random::Reset();
  EXPECT_EQ(Draws(50), afterReset) << "Reset must restore the default seed";
  EXPECT_NE(fromDefault, afterReset);
}

TEST_F(RandomTest, SeededDrawsStayInRangeAndReachEveryInt) {
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    int n = Random::Range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
    seen.insert(n);
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

}  // namespace
