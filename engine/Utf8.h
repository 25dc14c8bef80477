#pragma once
// Checks of UTF-8 text: texts that the JSON parser reads back, and texts that
// come from outside.

#include <cstddef>
#include <string_view>

namespace engine {

/// Length of the well-formed UTF-8 sequence starting at text[i] (a lead byte
/// of 0x80 or more), or 0 when it is not one. Overlong forms, surrogates and
/// values above U+10FFFF are refused.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

/// Well-formed UTF-8 throughout.
bool IsUtf8(std::string_view text);

}  // namespace engine
