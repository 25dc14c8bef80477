#pragma once
// Short texts for big numbers (money, income, costs): below a threshold the
// plain whole number, above it 1 to 4 leading digits, ".", one more digit and
// a unit suffix. The text is unsigned; callers that show a change add the sign.
//
//   other languages (groups of three)       Chinese (groups of four)
//   999.6   "1000"   1234     "1.2K"        9999      "9999"   12345     "1.2w"
//   12345   "12.3K"  1234567  "1.2M"        1234567   "123.4w" 10^8      "1.0a"
//   10^15   "1.0P"   10^18    "1.0aa"       10^12     "1.0b"
//
// Rules: the value is first rounded to a whole number (a half away from zero;
// below 0.5 the empty text, 0 itself gives "0"); the threshold compares the
// value before rounding; the digits after the shown one are cut, not rounded.
// Beyond 2^53 every double is whole and its digits are the shortest decimal
// that reads back as that double, so 10^23 shows "100.0ab", not "99.9ab".
// Past the last suffix ("zz" from 10^216, "bz" from 10^174) the last suffix
// stays and the leading digits grow. NaN gives "NaN", infinities "Infinity".
// Locale independent: never std::to_string or a stream.
//
// Language seam: the Chinese system is used while SetChinese(true) is in
// force. The localisation layer sets it once it has chosen the run's language
// (Chinese only); until then, and after the test world's reset, the other
// languages' system is used, which is also what the game's language choice
// always ends in.

#include <array>
#include <string>
#include <string_view>

class NumChange {
 public:
  NumChange() = delete;

  /// The short text of |value|, in the system of the current language.
  static std::string ToLargeNum(double value);

  // language seam
  static void SetChinese(bool chinese);
  static bool IsChinese();

 private:
  /// A digit string of n >= 5 digits, shortened with toLargeNumSignCN.
  static std::string GetToLargeNumCN(const std::string& str);
  /// A digit string of n >= 4 digits, shortened with toLargeNumSignEN.
  static std::string GetToLargeNumEN(const std::string& str);

  static const std::array<std::string_view, 53> toLargeNumSignCN;  ///< index k: unit 10^(4k+4)
  static const std::array<std::string_view, 57> toLargeNumSignEN;  ///< index k: unit 10^(3k+3)
};
