#include "shell/NumChange.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/Engine.h"

namespace {

constexpr double kTenThousand = 10000.0;
constexpr double kThousand = 1000.0;
constexpr double kExactWholeLimit = 9007199254740992.0;  ///< 2^53: from here on every double is whole

bool gChinese = false;

void ResetLanguage() { gChinese = false; }

/// `b` (finite, > 0) rounded to a whole number, half away from zero, in
/// decimal digits; the empty text below 0.5.
std::string WholeDigits(double b) {
  if (b < kExactWholeLimit) {
    const double whole = std::round(b);  // exact: no b + 0.5 that rounds 0.49999999999999994 up
    if (whole == 0.0) return {};
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, static_cast<std::uint64_t>(whole));
    return std::string(buf, result.ptr);
  }
  // The shortest digits that read back as b ("1e+23"), padded with zeros to
  // the whole number's length: a fixed form would give the binary value's
  // exact digits, "99999999999999991611392" for 10^23.
  char buf[32];
  const auto result = std::to_chars(buf, buf + sizeof buf, b, std::chars_format::scientific);
  const std::string_view text(buf, static_cast<std::size_t>(result.ptr - buf));
  const std::size_t e = text.find('e');
  std::string digits;
  for (const char ch : text.substr(0, e))
    if (ch != '.') digits += ch;
  int exponent = 0;  // at least 15 here, and at least the digits after the point
  std::from_chars(text.data() + e + 2, text.data() + text.size(), exponent);
  digits.resize(static_cast<std::size_t>(exponent) + 1, '0');
  return digits;
}

/// Leading digits, ".", the next digit, the suffix of the digits' group.
/// `group` digits make one unit step; the first suffix stands for 10^group.
std::string Shorten(const std::string& str, std::size_t group, std::span<const std::string_view> suffixes) {
  const std::size_t n = str.size();
  if (n <= group) return str;  // callers check the threshold first; keep the number whole if not
  std::size_t index = (n - group - 1) / group;
  std::size_t lead = (n - group - 1) % group + 1;
  if (index >= suffixes.size()) {
    // Past the table: stay on the last suffix and let the leading digits grow.
    index = suffixes.size() - 1;
    lead = n - group * (index + 1);
  }
  std::string text = str.substr(0, lead);
  text += '.';
  text += str[lead];
  text += suffixes[index];
  return text;
}

}  // namespace

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "NumChange.Language", &ResetLanguage)

const std::array<std::string_view, 53> NumChange::toLargeNumSignCN = {
    "w",  "a",  "b",  "c",  "d",  "e",  "f",  "g",  "h",  "i",  "j",  "k",  "l",  "m",  "n",  "o",  "p",  "q",
    "r",  "s",  "t",  "u",  "v",  "w2", "x",  "y",  "z",  "aa", "bb", "cc", "dd", "ee", "ff", "gg", "hh", "ii",
    "jj", "kk", "ll", "mm", "nn", "oo", "pp", "qq", "rr", "ss", "tt", "uu", "vv", "ww", "xx", "yy", "zz"};

const std::array<std::string_view, 57> NumChange::toLargeNumSignEN = {
    "K",  "M",  "B",  "T",  "P",  "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "aj", "ak", "al", "am", "an",
    "ao", "ap", "aq", "ar", "as", "at", "au", "av", "aw", "ax", "ay", "az", "ba", "bb", "bc", "bd", "be", "bf", "bg",
    "bh", "bi", "bj", "bk", "bl", "bm", "bn", "bo", "bp", "bq", "br", "bs", "bt", "bu", "bv", "bw", "bx", "by", "bz"};

std::string NumChange::ToLargeNum(double value) {
  if (value == 0.0) return "0";
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return "Infinity";
  const double b = std::fabs(value);
  const std::string str = WholeDigits(b);
  if (gChinese) return b < kTenThousand ? str : GetToLargeNumCN(str);
  return b < kThousand ? str : GetToLargeNumEN(str);
}

void NumChange::SetChinese(bool chinese) { gChinese = chinese; }

bool NumChange::IsChinese() { return gChinese; }

std::string NumChange::GetToLargeNumCN(const std::string& str) { return Shorten(str, 4, toLargeNumSignCN); }

std::string NumChange::GetToLargeNumEN(const std::string& str) { return Shorten(str, 3, toLargeNumSignEN); }
