/*
 * Checks the short texts that NumChange makes of large amounts in its two systems, steps of a
 * thousand and steps of ten thousand. A table of values runs through one loop, and separate tests
 * cover the largest double and the default system. The choice of system is state shared by all
 * calls: SetChinese changes it for every later conversion and an engine reset brings back the
 * default. Each test that depends on a system therefore sets it first or relies on that reset.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Engine.h"
#include "shell/NumChange.h"
#include "support/TestWorld.h"

namespace {

enum class Units : std::uint8_t { Thousands, TenThousands };  ///< other languages, Chinese

struct TextCase {
  const char* name;
  Units units;
  double value;
  const char* text;
};

constexpr auto kEN = Units::Thousands;
constexpr auto kCN = Units::TenThousands;

const TextCase kCases[] = {
    // other languages
    {"zero", kEN, 0.0, "0"},
    {"below a half is empty", kEN, 0.3, ""},
    {"just below the threshold stays whole", kEN, 999.0, "999"},
    {"rounds up to 1000 below the threshold", kEN, 999.6, "1000"},
    {"threshold", kEN, 1000.0, "1.0K"},
    {"one decimal", kEN, 1234.0, "1.2K"},
    {"decimal is cut, not rounded", kEN, 1999.0, "1.9K"},
    {"two leading digits", kEN, 12345.0, "12.3K"},
    {"three leading digits", kEN, 123456.0, "123.4K"},
    {"millions", kEN, 1234567.0, "1.2M"},
    {"10^12", kEN, 1e12, "1.0T"},
    {"10^15", kEN, 1e15, "1.0P"},
    {"10^18", kEN, 1e18, "1.0aa"},
    {"negative gives the unsigned text", kEN, -1234567.0, "1.2M"},
    {"negative small", kEN, -999.0, "999"},
    {"negative zero", kEN, -0.0, "0"},
    // Chinese
    {"CN below the threshold stays whole", kCN, 9999.0, "9999"},
    {"CN ten thousands", kCN, 12345.0, "1.2w"},
    {"CN two leading digits", kCN, 123456.0, "12.3w"},
    {"CN three leading digits", kCN, 1234567.0, "123.4w"},
    {"CN four leading digits", kCN, 12345678.0, "1234.5w"},
    {"CN 10^8", kCN, 1e8, "1.0a"},
    {"CN 10^9", kCN, 1e9, "10.0a"},
    {"CN 10^12", kCN, 1e12, "1.0b"},
    {"CN zero", kCN, 0.0, "0"},
    {"CN below a half is empty", kCN, 0.3, ""},
    {"CN 1234 is whole (the other system would shorten)", kCN, 1234.0, "1234"},
    {"CN negative", kCN, -12345.0, "1.2w"},

    // rounding to a whole number: half away from zero, before shortening
    {"a half rounds up", kEN, 0.5, "1"},
    {"1.5 rounds up", kEN, 1.5, "2"},
    {"2.5 rounds up, not to even", kEN, 2.5, "3"},
    {"negative half rounds away from zero", kEN, -2.5, "3"},
    {"largest double below a half is empty (no b + 0.5)", kEN, 0.49999999999999994, ""},
    {"999.4 rounds down", kEN, 999.4, "999"},
    {"999.5 rounds up and stays whole", kEN, 999.5, "1000"},
    {"rounding carries into the shown digits", kEN, 1999.5, "2.0K"},
    {"rounding carries into the next unit", kEN, 999999.5, "1.0M"},
    {"CN 9999.5 rounds up and stays whole", kCN, 9999.5, "10000"},
    {"CN rounding carries into the shown digits", kCN, 19999.5, "2.0w"},
    {"tie at 2^52 rounds away from zero", kCN, 4503599627370495.5, "4503.5b"},
    // cut digits
    {"1250 cuts to 1.2K", kEN, 1250.0, "1.2K"},
    {"just below the next unit", kEN, 999999.0, "999.9K"},
    {"sixteen nines cut", kEN, 1999999999999999.0, "1.9P"},
    {"CN just below the next unit", kCN, 99999999.0, "9999.9w"},
    // large values
    {"10^23 is not 99.9ab", kEN, 1e23, "100.0ab"},
    {"first doubled b", kEN, 1e96, "1.0ba"},
    {"CN w2 after v", kCN, 1e96, "1.0w2"},
    {"CN first doubled letter", kCN, 1e112, "1.0aa"},
    {"last suffix, first unit", kEN, 1e171, "1.0bz"},
    {"last covered value", kEN, 1e173, "100.0bz"},
    {"past the table keeps the last suffix", kEN, 1e174, "1000.0bz"},
    {"CN last covered value", kCN, 1e215, "1000.0zz"},
    {"CN past the table keeps the last suffix", kCN, 1e216, "10000.0zz"},
    // not numbers
    {"NaN", kEN, std::numeric_limits<double>::quiet_NaN(), "NaN"},
    {"infinity", kEN, std::numeric_limits<double>::infinity(), "Infinity"},
    {"CN negative infinity", kCN, -std::numeric_limits<double>::infinity(), "Infinity"},
};

using NumChangeTest = TestWorld;

TEST_F(NumChangeTest, TextsOfBothSystems) {
  for (const auto& c : kCases) {
    // Set for every row, since the previous row may have left the other system on.
    NumChange::SetChinese(c.units == kCN);
    EXPECT_EQ(NumChange::ToLargeNum(c.value), c.text)
        << c.name << " (" << (c.units == kCN ? "Chinese" : "other languages") << ")";
  }
}

// The leading digits are what remains above the last suffix: 309 - 171 = 138. In the Chinese
// system "zz" stands for 10^212, as the row for 1e215 shows, which leaves 309 - 212 = 97. The
// decimal is 0 because both cuts fall among the zeros.
TEST_F(NumChangeTest, LargestDoubleGrowsTheLeadingDigits) {
  // 309 digits: the shortest form's 17 digits, then zeros; the last suffix "bz" is 10^171.
  const std::string digits = "17976931348623157" + std::string(292, '0');
  NumChange::SetChinese(false);
  EXPECT_EQ(NumChange::ToLargeNum(DBL_MAX), digits.substr(0, 138) + ".0bz");
  NumChange::SetChinese(true);
  EXPECT_EQ(NumChange::ToLargeNum(-DBL_MAX), digits.substr(0, 97) + ".0zz");
}

TEST_F(NumChangeTest, OtherLanguagesUntilSetAndAgainAfterReset) {
  EXPECT_FALSE(NumChange::IsChinese());
  EXPECT_EQ(NumChange::ToLargeNum(12345.0), "12.3K");
  NumChange::SetChinese(true);
  EXPECT_EQ(NumChange::ToLargeNum(12345.0), "1.2w");
  engine::Engine::Reset();
  EXPECT_EQ(NumChange::ToLargeNum(12345.0), "12.3K") << "the test world's reset must restore the default system";
}

}  // namespace
