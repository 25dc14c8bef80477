/*
 * Turns loosely typed bus payloads into arrays, texts and integers, giving an absent result
 * instead of throwing on a type mismatch. The readers try one exact type after another through
 * PayloadAs, and the integer reader falls back on the text reader followed by a strict parse.
 */
#include "shell/EventPayload.h"

#include <charconv>
#include <string_view>

namespace {

bool IsSpace(char ch) { return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v'; }

std::optional<int> ParseInt(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // from_chars accepts a minus but no plus, so a single plus is dropped here; "+-5" keeps its plus
  // and fails.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Leftover characters or a value outside int make the text absent, so an overflowing number is
  // refused rather than clamped.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

const std::vector<std::any>* PayloadArray(const std::any& udata) { return PayloadAs<std::vector<std::any>>(udata); }

const std::any* PayloadElement(const std::any& udata, std::size_t index) {
  const std::vector<std::any>* array = PayloadArray(udata);
  return array != nullptr && index < array->size() ? &(*array)[index] : nullptr;
}

std::optional<std::string> PayloadText(const std::any& udata) {
  if (const auto* text = PayloadAs<std::string>(udata)) return *text;
  if (const auto* view = PayloadAs<std::string_view>(udata)) return std::string(*view);
  // A null pointer is caught here, before std::string would read through it.
  if (const auto* literal = PayloadAs<const char*>(udata); literal != nullptr && *literal != nullptr)
    return std::string(*literal);
  return std::nullopt;
}

std::optional<std::string> PayloadTextOrInt(const std::any& udata) {
  if (const auto* number = PayloadAs<int>(udata)) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, *number);
    return std::string(digits, result.ptr);
  }
  return PayloadText(udata);
}

std::optional<int> PayloadIntOrText(const std::any& udata) {
  if (const auto* number = PayloadAs<int>(udata)) return *number;
  if (auto text = PayloadText(udata)) return ParseInt(*text);
  return std::nullopt;
}
