/*
 * Checks, through tables of values and texts, how numbers are written as text and read back by
 * NumberText. Doubles are rounded to 15 significant digits, so their read-back test compares
 * texts, while floats take the shortest text that restores the same bits, so theirs compares bits
 * too. The parsing tests go from text to value and expect an empty optional for refused input. The
 * loops put the case's name or text into the failure message, and the tests change no shared
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/NumberText.h"

namespace {

using namespace engine;

// A row serves two tests: DoubleForms writes the value, and the read-back test starts from the
// text. A new row therefore needs a text that ParseDouble accepts.
struct DoubleCase {
  const char* name;
  double value;
  const char* text;
};

// The stored forms: 15 significant digits, general notation between the
// exponents -5 and 15, "E" forms outside.
const DoubleCase kDoubleCases[] = {
    {"zero", 0.0, "0"},
    {"negative zero writes as zero", -0.0, "0"},
    {"whole number has no point", 50.0, "50"},
    {"small integer", 25.0, "25"},
    {"negative integer", -1.0, "-1"},
    {"fraction", 0.8, "0.8"},
    {"tenth", 0.1, "0.1"},
    {"mixed", 1234.5, "1234.5"},
    {"negative mixed", -1234.5, "-1234.5"},
    {"sum noise is rounded away", 0.1 + 0.2, "0.3"},
    {"third rounds at 15 digits", 1.0 / 3.0, "0.333333333333333"},
    {"two thirds round up", 2.0 / 3.0, "0.666666666666667"},
    {"long fraction", 123456789.123456789, "123456789.123457"},
    {"smallest fixed exponent", 0.0001, "0.0001"},
    {"fixed with leading zeros", 0.00012345, "0.00012345"},
    {"exponent -5 switches", 0.00001, "1E-05"},
    {"negative exponent -5", -0.00001, "-1E-05"},
    {"mantissa with exponent -5", 0.000012345, "1.2345E-05"},
    {"largest fixed exponent", 1e14, "100000000000000"},
    {"fifteen nines stay fixed", 999999999999999.0, "999999999999999"},
    {"rounding carries into exponent 15", 999999999999999.9, "1E+15"},
    {"exponent 15 switches", 1e15, "1E+15"},
    {"sixteen digits round to 15", 1234567890123456.0, "1.23456789012346E+15"},
    {"exponent 16", 1e16, "1E+16"},
    {"mantissa with exponent 16", 1.5e16, "1.5E+16"},
    {"eighteen digits", 123456789012345678.0, "1.23456789012346E+17"},
    {"three exponent digits", 1e100, "1E+100"},
    {"largest double stays readable (rounded down)", DBL_MAX, "1.79769313486231E+308"},
    {"negative largest double", -DBL_MAX, "-1.79769313486231E+308"},
    {"just below the clamp", 1.79769313486231e308, "1.79769313486231E+308"},
    {"smallest normal", DBL_MIN, "2.2250738585072E-308"},
    {"smallest subnormal", std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    {"exact tie rounds away from zero (even digit)", 123456789012344.5, "123456789012345"},
    {"exact tie rounds away from zero (odd digit)", 123456789012345.5, "123456789012346"},
    {"negative exact tie", -123456789012344.5, "-123456789012345"},
    {"near tie below stays down", 123456789012344.484375, "123456789012344"},
    {"money-sized value", 12345678.9, "12345678.9"},
};

TEST(NumberText, DoubleForms) {
  for (const auto& c : kDoubleCases) {
    // DBL_MAX is the exception to rounding to nearest. It is about 1.7976931348623157E+308, and
    // rounding up to 1.79769313486232E+308 would give a text beyond the range of a double, so the
    // table expects the digits to end in 231.
    EXPECT_EQ(NumberText::Double(c.value), c.text) << c.name;
  }
}

TEST(NumberText, DoubleTextReadsBackToTheSameText) {
  // The stored text is the rounded value: reading it and writing again is stable.
  for (const auto& c : kDoubleCases) {
    // Starts from the text because the value itself may not survive: 0.1 + 0.2 is written as
    // "0.3", which reads back as a slightly different double but is written as "0.3" again.
    const auto back = NumberText::ParseDouble(c.text);
    // An assertion that stops the test, since the next check dereferences the optional.
    ASSERT_TRUE(back.has_value()) << c.name << ": '" << c.text << "' does not parse";
    EXPECT_EQ(NumberText::Double(*back), c.text) << c.name;
  }
}

TEST(NumberText, NonFiniteDoublesAndFloats) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(NumberText::Double(std::nan("")), "NaN");
  EXPECT_EQ(NumberText::Double(kInf), "Infinity");
  EXPECT_EQ(NumberText::Double(-kInf), "-Infinity");
  EXPECT_EQ(NumberText::Float(std::nanf("")), "NaN");
  EXPECT_EQ(NumberText::Float(static_cast<float>(-kInf)), "-Infinity");
  // and they read back
  EXPECT_TRUE(std::isnan(NumberText::ParseDouble("NaN").value_or(0)));
  // Infinities compare directly. NaN is unequal even to itself, so the check above goes through
  // isnan, and value_or(0) turns a refused parse into a 0 that fails it.
  EXPECT_EQ(NumberText::ParseDouble("Infinity"), kInf);
  EXPECT_EQ(NumberText::ParseDouble("-Infinity"), -kInf);
}

struct FloatCase {
  const char* name;
  float value;
  const char* text;
};

// The digits are as few as still single out the float: a third needs 8, a tenth needs one. Unlike
// the double forms, zero keeps its sign and the exponent has a small e.
const FloatCase kFloatCases[] = {
    {"zero", 0.0f, "0"},
    {"negative zero keeps its sign", -0.0f, "-0"},
    {"one", 1.0f, "1"},
    {"tenth is not widened to double digits", 0.1f, "0.1"},
    {"three tenths", 0.3f, "0.3"},
    {"negative", -2.5f, "-2.5"},
    {"third takes 8 digits", 1.0f / 3.0f, "0.33333334"},
    {"2^24", 16777216.0f, "16777216"},
    {"large uses exponent", 1e20f, "1e+20"},
    {"small uses exponent", 1e-5f, "1e-05"},
    {"largest float", FLT_MAX, "3.4028235e+38"},
    {"smallest subnormal", std::numeric_limits<float>::denorm_min(), "1e-45"},
};

TEST(NumberText, FloatShortestRoundTrip) {
  for (const auto& c : kFloatCases) {
    EXPECT_EQ(NumberText::Float(c.value), c.text) << c.name;
    const auto back = NumberText::ParseFloat(c.text);
    ASSERT_TRUE(back.has_value()) << c.name;
    // Compares bits because == holds -0.0f and 0.0f equal and would not notice a lost sign.
    EXPECT_EQ(std::memcmp(&*back, &c.value, sizeof(float)), 0) << c.name << ": not the same bits";
  }
}

TEST(NumberText, IntForms) {
  EXPECT_EQ(NumberText::Int(0), "0");
  EXPECT_EQ(NumberText::Int(-1), "-1");
  EXPECT_EQ(NumberText::Int(2147483648LL), "2147483648");
  // The smallest value has no positive counterpart in 64 bits, so code that negates it before
  // writing the digits would overflow.
  EXPECT_EQ(NumberText::Int(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");
}

struct ParseCase {
  const char* text;
  std::optional<double> value;  ///< nothing: refused
};

// Blanks around the number and one leading sign are accepted; blanks inside, a second sign, a
// decimal comma, hex and trailing letters are not. "1e999" is well formed but too large, and it is
// refused instead of becoming infinity.
TEST(NumberText, ParseDoubleAcceptsStoredFormsOnly) {
  const ParseCase cases[] = {
      {"1E-05", 1e-5},        {"1.5E+16", 1.5e16},     {"1e-05", 1e-5},
      {"50", 50.0},           {"-0.8", -0.8},          {"+3.5", 3.5},
      {" 42 ", 42.0},         {"\t7\t", 7.0},          {".5", 0.5},
      {"", std::nullopt},     {"  ", std::nullopt},    {"abc", std::nullopt},
      {"1.5x", std::nullopt}, {"1,5", std::nullopt},   {"1 5", std::nullopt},
      {"--1", std::nullopt},  {"+-1", std::nullopt},   {"- 1", std::nullopt},
      {"0x10", std::nullopt}, {"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    // Both sides are optionals, so one comparison covers value and refusal: two empty ones are
    // equal.
    EXPECT_EQ(NumberText::ParseDouble(c.text), c.value) << "'" << c.text << "'";
  }
}

TEST(NumberText, ParseFloatRefusesBeyondRange) {
  EXPECT_EQ(NumberText::ParseFloat("3.4028235e+38"), FLT_MAX);
  // 1e39 would fit a double but lies above FLT_MAX, about 3.4e38, so the range checked must be
  // that of float.
  EXPECT_EQ(NumberText::ParseFloat("1e39"), std::nullopt);
  EXPECT_EQ(NumberText::ParseFloat(" 0.1"), 0.1f);
}

struct IntCase {
  const char* text;
  // Held in 64 bits like the other column, although ParseInt's own range ends at 2147483647.
  std::optional<std::int64_t> int32;  ///< ParseInt's result
  std::optional<std::int64_t> int64;  ///< ParseInt64's result
};

TEST(NumberText, ParseIntegersCheckRangeAndForm) {
  const IntCase cases[] = {
      {"25", 25, 25},
      {"-1", -1, -1},
      {" +7 ", 7, 7},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648LL, -2147483648LL},
      {"2147483648", std::nullopt, 2147483648LL},  // save time after January 2038
      {"9223372036854775807", std::nullopt, std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::nullopt, std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt, std::nullopt},
      {"1.0", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"12a", std::nullopt, std::nullopt},
      {"0x10", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto int32 = NumberText::ParseInt(c.text);
    // Widens a present result to the column's type and keeps an empty one empty, so a refusal is
    // not mistaken for 0.
    EXPECT_EQ(int32 ? std::optional<std::int64_t>(*int32) : std::nullopt, c.int32) << "ParseInt '" << c.text << "'";
    EXPECT_EQ(NumberText::ParseInt64(c.text), c.int64) << "ParseInt64 '" << c.text << "'";
  }
}

}  // namespace
