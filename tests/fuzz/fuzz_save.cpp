// The save records' JSON: the whole progress (GData), one floor (DMap) and the
// lists stored under keys of their own. The first byte picks the record. What
// is read from any text writes out a text that reads back to the same text.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzWorld.h"
#include "data/GData.h"
#include "engine/Json.h"

namespace {

template <class T>
void RoundTrip(std::string_view text) {
  T first;
  std::string error;
  if (!engine::ParseJson(text, first, &error)) return;
  const std::string written = engine::ToJson(first);
  T second;
  if (!engine::ParseJson(written, second, &error)) fuzz::Fail("written text does not read: " + error + "\n" + written);
  const std::string rewritten = engine::ToJson(second);
  if (rewritten != written) fuzz::Fail("text changed on reading back:\n" + written + "\n" + rewritten);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 8) {
    case 0:
      RoundTrip<GData>(text);
      break;
    case 1:
      RoundTrip<DMap>(text);
      break;
    case 2:
      RoundTrip<std::vector<BuffData>>(text);
      break;
    case 3:
      RoundTrip<std::vector<DStudent>>(text);
      break;
    case 4:
      RoundTrip<std::map<int, DClassRoom>>(text);
      break;
    case 5:
      RoundTrip<std::vector<DQuest>>(text);
      break;
    case 6:
      RoundTrip<std::map<int, DProjectPay>>(text);
      break;
    default:
      RoundTrip<std::map<std::string, bool>>(text);
      break;
  }
  return 0;
}
