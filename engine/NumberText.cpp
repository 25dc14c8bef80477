#include "engine/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace engine::NumberText {
namespace {

constexpr int kDoubleDigits = 15;
constexpr int kFixedMinExponent = -4;  ///< below this the exponent form starts
constexpr int kFixedMaxExponent = 14;  ///< above this the exponent form starts
// The largest 15-digit mantissa at exponent 308 that still reads back as a
// double: 1.79769313486232E+308 would overflow on the way back.
constexpr std::string_view kLargestDigits = "179769313486231";
constexpr int kLargestExponent = 308;

const char* nonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

// Splits to_chars' scientific text "[-]d.ddde[+-]xx" into its digits and exponent.
void splitScientific(std::string_view text, std::string& digits, int& exponent) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const auto ePos = text.find('e');
  digits.clear();
  for (char c : text.substr(0, ePos)) {
    if (c != '.') digits.push_back(c);
  }
  std::string_view expText = text.substr(ePos + 1);
  if (!expText.empty() && expText.front() == '+') expText.remove_prefix(1);
  std::from_chars(expText.data(), expText.data() + expText.size(), exponent);
}

// to_chars rounds an exact tie to even; the stored form rounds it away from
// zero. A tie needs the exact expansion to end in a 5 at the 16th digit, so the
// long exact text is only made when the 16-digit text ends in 5.
bool isTieRoundedDown(double value, std::string_view digits15) {
  char buf16[40];
  const auto r16 = std::to_chars(buf16, buf16 + sizeof buf16, value, std::chars_format::scientific, kDoubleDigits);
  std::string digits16;
  int exponent16 = 0;
  splitScientific(std::string_view(buf16, r16.ptr - buf16), digits16, exponent16);
  if (digits16.size() != kDoubleDigits + 1 || digits16.back() != '5') return false;
  if ((digits15.back() - '0') % 2 != 0) return false;  // odd: to-even already rounded up

  // A double's exact expansion has at most 767 significant digits.
  char bufExact[800];
  const auto rExact = std::to_chars(bufExact, bufExact + sizeof bufExact, value, std::chars_format::scientific, 780);
  std::string exact;
  int exponentExact = 0;
  splitScientific(std::string_view(bufExact, rExact.ptr - bufExact), exact, exponentExact);
  if (exact.compare(0, kDoubleDigits, digits15) != 0 || exact[kDoubleDigits] != '5') return false;
  return exact.find_first_not_of('0', kDoubleDigits + 1) == std::string::npos;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Trims, takes an optional sign and reads the whole rest with from_chars.
template <class T, class... Format>
std::optional<T> parseWhole(std::string_view text, Format... format) {
  text = trimmed(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  // Read the magnitude with its sign in front, so that the most negative
  // integer stays in range.
  std::string signedText;
  if (negative) signedText.push_back('-');
  signedText.append(text);
  T value{};
  const char* end = signedText.data() + signedText.size();
  const auto [ptr, ec] = std::from_chars(signedText.data(), end, value, format...);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::string Double(double value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  if (value == 0) return "0";  // -0 included

  char buf[40];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kDoubleDigits - 1);
  std::string digits;
  int exponent = 0;
  splitScientific(std::string_view(buf, r.ptr - buf), digits, exponent);
  // Rounded down to an even digit, so adding one never carries.
  if (isTieRoundedDown(value, digits)) ++digits.back();
  // Rounding the top of the range up would store a text no reader accepts.
  if (exponent == kLargestExponent && digits > kLargestDigits) digits = kLargestDigits;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string out;
  if (value < 0) out.push_back('-');
  const int digitCount = static_cast<int>(digits.size());
  if (exponent < kFixedMinExponent || exponent > kFixedMaxExponent) {
    out.push_back(digits[0]);
    if (digitCount > 1) {
      out.push_back('.');
      out.append(digits, 1);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    out += Int(magnitude);
  } else if (exponent >= 0) {
    const int wholeDigits = exponent + 1;
    if (digitCount <= wholeDigits) {
      out.append(digits);
      out.append(static_cast<std::size_t>(wholeDigits - digitCount), '0');
    } else {
      out.append(digits, 0, static_cast<std::size_t>(wholeDigits));
      out.push_back('.');
      out.append(digits, static_cast<std::size_t>(wholeDigits));
    }
  } else {
    out.append("0.");
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out.append(digits);
  }
  return out;
}

std::string Float(float value) {
  if (!std::isfinite(value)) return nonFiniteText(value);
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string Int(std::int64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::optional<double> ParseDouble(std::string_view text) {
  return parseWhole<double>(text, std::chars_format::general);
}

std::optional<float> ParseFloat(std::string_view text) { return parseWhole<float>(text, std::chars_format::general); }

std::optional<std::int32_t> ParseInt(std::string_view text) { return parseWhole<std::int32_t>(text); }

std::optional<std::int64_t> ParseInt64(std::string_view text) { return parseWhole<std::int64_t>(text); }

}  // namespace engine::NumberText
