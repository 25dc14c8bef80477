/*
 * Writes values as compact JSON text and reads them back out of parsed JSON, with one function for
 * each basic kind of value; the templates in Json.h combine them into records, lists and maps.
 * Writers append to the caller's string, so nested calls build one text in order. Text to be read
 * goes through ParseText first, and the Read functions then check a value's kind and range before
 * they assign it. They share a ReadContext: PathScope objects extend and restore its path as the
 * reading goes deeper, and Fail uses that path to name the member at fault. Ref paths are turned
 * into objects by ResolveRef, with FirstComponentOn as the fallback for component types.
 */
#include "engine/Json.h"

#include "engine/GameObject.h"
#include "engine/Utf8.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "engine/NumberText.h"

namespace engine::json_detail {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  ///< U+FFFD in UTF-8
// Exclusive upper bounds for turning a double into a 64-bit integer. The largest int64 and uint64
// have no exact double form and would round up to these powers, so the checks compare with >=
// against them.
constexpr double kTwoTo63 = 9223372036854775808.0;
constexpr double kTwoTo64 = 18446744073709551616.0;

// Handles a single ASCII byte; WriteString deals with bytes from 0x80 up before they could get
// here.
void writeEscaped(std::string& out, unsigned char c) {
  switch (c) {
    case '"':
      out.append("\\\"");
      return;
    case '\\':
      out.append("\\\\");
      return;
    case '\n':
      out.append("\\n");
      return;
    case '\r':
      out.append("\\r");
      return;
    case '\t':
      out.append("\\t");
      return;
    case '\b':
      out.append("\\b");
      return;
    case '\f':
      out.append("\\f");
      return;
    default:
      break;
  }
  if (c < 0x20) {
    constexpr char kHex[] = "0123456789abcdef";
    out.append("\\u00");
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0xF]);
    return;
  }
  out.push_back(static_cast<char>(c));
}

// The caller passes first = true for the opening member only, which is what keeps a comma from
// following the brace.
void writeMember(std::string& out, std::string_view name, float value, bool first) {
  if (!first) out.push_back(',');
  WriteString(out, name);
  out.push_back(':');
  WriteFloat(out, value);
}

// Pairs a member name with the place its number goes. Both are borrowed, so a slot must not
// outlive the vector or colour it points into.
struct FloatSlot {
  std::string_view name;
  float* value;
};

// Below this a double rounds to a finite float: FLT_MAX plus half its last
// place (so the text "3.4028235e+38" of FLT_MAX itself still fits).
constexpr double kFloatLimit = static_cast<double>(FLT_MAX) + 0x1p103;

// NaN and infinities pass, since a float can hold them. The comparison is strict because a double
// exactly at the limit would round to infinity; 1e39 is refused.
bool fitsFloat(double value) { return !std::isfinite(value) || std::fabs(value) < kFloatLimit; }

// Object form: named members, each optional. Array form: minArray..slots.size()
// numbers in order, taken all or none.
template <std::size_t N>
bool readFloats(const nlohmann::json& json, const std::array<FloatSlot, N>& slots, std::size_t minArray,
                std::string_view expected, ReadContext& context) {
  // The first loop only checks and the second only assigns, so a bad third element cannot leave
  // the first two already overwritten.
  if (json.is_array()) {
    if (json.size() < minArray || json.size() > N) {
      context.Fail(expected);
      return false;
    }
    for (const auto& element : json) {
      if (!element.is_number()) {
        context.Fail(expected);
        return false;
      }
      if (!fitsFloat(element.get<double>())) {
        context.Fail("number out of range");
        return false;
      }
    }
    // Runs to the length of the JSON, not N: for a colour given as [r,g,b] the fourth slot is
    // skipped and alpha keeps its value.
    for (std::size_t i = 0; i < json.size(); ++i) *slots[i].value = json[i].get<float>();
    return true;
  }
  if (json.is_object()) {
    std::array<std::string_view, N> names{};
    for (std::size_t i = 0; i < N; ++i) {
      // The name is stored before the skip below; otherwise a known member that is null would be
      // reported as unknown.
      names[i] = slots[i].name;
      const auto it = json.find(slots[i].name);
      if (it == json.end() || it->is_null()) continue;
      PathScope scope(context, slots[i].name);
      // The result is ignored on purpose of the object form: a bad "y" is reported and keeps its
      // value, while "x" and "z" are still read and the whole counts as taken.
      ReadFloat(*it, *slots[i].value, context);
    }
    if (context.Reporting()) ReportUnknownMembers(json, names.data(), names.size(), context);
    return true;
  }
  context.Fail(expected);
  return false;
}

}  // namespace

// writer

void WriteString(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      writeEscaped(out, c);
      ++i;
      continue;
    }
    // A stray byte would make the whole saved text unreadable: replace it.
    const std::size_t length = Utf8SequenceLength(text, i);
    // Length 0 marks a byte that starts no valid sequence. Only that one byte is skipped, so
    // scanning resumes right after it and valid text that follows is kept.
    if (length == 0) {
      out.append(kReplacementCharacter);
      ++i;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  out.push_back('"');
}

void WriteSigned(std::string& out, std::int64_t value) {
  // The longest int64, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and its error code needs no check. It adds no terminator, hence the append up to r.ptr.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void WriteUnsigned(std::string& out, std::uint64_t value) {
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void WriteFloat(std::string& out, float value) {
  if (!std::isfinite(value)) {
    out.push_back('0');  // JSON has no NaN or infinity
    return;
  }
  out.append(NumberText::Float(value));
}

void WriteDouble(std::string& out, double value) {
  if (!std::isfinite(value)) {
    out.push_back('0');  // JSON has no NaN or infinity
    return;
  }
  out.append(NumberText::Double(value));
}

// The member names here must match the slot names in the ReadMath overloads, or saved values would
// not be read back.
void WriteMath(std::string& out, const Vector2& value) {
  out.push_back('{');
  writeMember(out, "x", value.x, true);
  writeMember(out, "y", value.y, false);
  out.push_back('}');
}

void WriteMath(std::string& out, const Vector3& value) {
  out.push_back('{');
  writeMember(out, "x", value.x, true);
  writeMember(out, "y", value.y, false);
  writeMember(out, "z", value.z, false);
  out.push_back('}');
}

void WriteMath(std::string& out, const Quaternion& value) {
  out.push_back('{');
  writeMember(out, "x", value.x, true);
  writeMember(out, "y", value.y, false);
  writeMember(out, "z", value.z, false);
  writeMember(out, "w", value.w, false);
  out.push_back('}');
}

void WriteMath(std::string& out, const Color& value) {
  out.push_back('{');
  writeMember(out, "r", value.r, true);
  writeMember(out, "g", value.g, false);
  writeMember(out, "b", value.b, false);
  writeMember(out, "a", value.a, false);
  out.push_back('}');
}

// reader state

void ReadContext::Fail(std::string_view message) {
  // Kept even when nothing is being reported, because ParseJson hands this message to its caller
  // whatever the options say. Faults in nested members have a depth above 0 and do not touch it.
  if (depth_ == 0) topLevelError_ = message;
  if (!Reporting()) return;
  if (path_.empty()) {
    options_.errors->emplace_back(message);
  } else {
    options_.errors->push_back("field '" + path_ + "': " + std::string(message));
  }
}

void ReadContext::FailUnknown(std::string_view name) {
  if (!Reporting()) return;
  // The unknown member has no PathScope of its own, so its name is joined here: path "move" and
  // name "spede" give 'move.spede'.
  const std::string full = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  options_.errors->push_back("unknown field '" + full + "'");
}

PathScope::PathScope(ReadContext& context, std::string_view name) : context_(context), oldSize_(context.path_.size()) {
  // Depth is counted even when no path is kept, since Fail relies on it to tell a top-level fault
  // from a member's.
  ++context_.depth_;
  if (!context_.Reporting()) return;
  if (!context_.path_.empty()) context_.path_.push_back('.');
  context_.path_.append(name);
}

PathScope::PathScope(ReadContext& context, std::size_t index) : context_(context), oldSize_(context.path_.size()) {
  ++context_.depth_;
  if (!context_.Reporting()) return;
  // An index follows the list's name without a dot: "items" becomes "items[2]".
  context_.path_.push_back('[');
  context_.path_.append(NumberText::Int(static_cast<std::int64_t>(index)));
  context_.path_.push_back(']');
}

// Cutting back to the old length removes whatever this scope added, dot or brackets included. This
// works only if scopes end in the reverse order of their creation, as local variables do.
PathScope::~PathScope() {
  --context_.depth_;
  context_.path_.resize(oldSize_);
}

// reader

bool ReadBool(const nlohmann::json& json, bool& out, ReadContext& context) {
  if (!json.is_boolean()) {
    context.Fail("expected true or false");
    return false;
  }
  out = json.get<bool>();
  return true;
}

bool ReadSigned(const nlohmann::json& json, std::int64_t min, std::int64_t max, std::int64_t& out,
                ReadContext& context) {
  std::int64_t value = 0;
  // This test has to come first, because the library's is_number_integer is also true for unsigned
  // numbers. Comparing before the cast stops a value above the int64 range from wrapping to a
  // negative one.
  if (json.is_number_unsigned()) {
    const auto number = json.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(max)) {
      context.Fail("number out of range");
      return false;
    }
    value = static_cast<std::int64_t>(number);
  } else if (json.is_number_integer()) {
    value = json.get<std::int64_t>();
  } else if (json.is_number_float()) {
    const double number = json.get<double>();
    // Whole numbers written with a point are accepted: 5.0 equals its truncation and gives 5,
    // while 5.5 is refused.
    if (!std::isfinite(number) || number != std::trunc(number)) {
      context.Fail("expected an integer");
      return false;
    }
    // Casting a double outside the int64 range is undefined, so this must precede the cast. The
    // lower bound is inclusive, as -2^63 is itself a valid int64.
    if (number < -kTwoTo63 || number >= kTwoTo63) {
      context.Fail("number out of range");
      return false;
    }
    value = static_cast<std::int64_t>(number);
  } else {
    context.Fail("expected an integer");
    return false;
  }
  // Narrows to the field's own type: for an int8 field, -200 passes the steps above and is refused
  // here.
  if (value < min || value > max) {
    context.Fail("number out of range");
    return false;
  }
  out = value;
  return true;
}

bool ReadUnsigned(const nlohmann::json& json, std::uint64_t max, std::uint64_t& out, ReadContext& context) {
  std::uint64_t value = 0;
  if (json.is_number_unsigned()) {
    value = json.get<std::uint64_t>();
  } else if (json.is_number_integer()) {
    context.Fail("number out of range");  // a negative integer
    return false;
  } else if (json.is_number_float()) {
    const double number = json.get<double>();
    if (!std::isfinite(number) || number != std::trunc(number)) {
      context.Fail("expected an integer");
      return false;
    }
    // A negative zero is not below 0, so -0.0 is accepted and becomes 0.
    if (number < 0 || number >= kTwoTo64) {
      context.Fail("number out of range");
      return false;
    }
    value = static_cast<std::uint64_t>(number);
  } else {
    context.Fail("expected an integer");
    return false;
  }
  if (value > max) {
    context.Fail("number out of range");
    return false;
  }
  out = value;
  return true;
}

bool ReadFloat(const nlohmann::json& json, float& out, ReadContext& context) {
  if (!json.is_number()) {
    context.Fail("expected a number");
    return false;
  }
  // Read as a double first so that the range can be judged before narrowing; a direct float read
  // would lose the difference between too large and infinite.
  const double value = json.get<double>();
  if (!fitsFloat(value)) {
    context.Fail("number out of range");
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

bool ReadDouble(const nlohmann::json& json, double& out, ReadContext& context) {
  if (!json.is_number()) {
    context.Fail("expected a number");
    return false;
  }
  // Takes integers too; those beyond 2^53 may be rounded to the nearest double.
  out = json.get<double>();
  return true;
}

bool ReadString(const nlohmann::json& json, std::string& out, ReadContext& context) {
  if (!json.is_string()) {
    context.Fail("expected a text");
    return false;
  }
  out = json.get_ref<const std::string&>();
  return true;
}

bool ReadMath(const nlohmann::json& json, Vector2& out, ReadContext& context) {
  // The slots point straight into `out`, and their order is the element order of the array form.
  const std::array<FloatSlot, 2> slots{{{"x", &out.x}, {"y", &out.y}}};
  return readFloats(json, slots, 2, "expected a vector {\"x\",\"y\"} or [x,y]", context);
}

bool ReadMath(const nlohmann::json& json, Vector3& out, ReadContext& context) {
  const std::array<FloatSlot, 3> slots{{{"x", &out.x}, {"y", &out.y}, {"z", &out.z}}};
  return readFloats(json, slots, 3, "expected a vector {\"x\",\"y\",\"z\"} or [x,y,z]", context);
}

bool ReadMath(const nlohmann::json& json, Quaternion& out, ReadContext& context) {
  const std::array<FloatSlot, 4> slots{{{"x", &out.x}, {"y", &out.y}, {"z", &out.z}, {"w", &out.w}}};
  return readFloats(json, slots, 4, "expected a rotation {\"x\",\"y\",\"z\",\"w\"} or [x,y,z,w]", context);
}

bool ReadMath(const nlohmann::json& json, Color& out, ReadContext& context) {
  constexpr std::string_view kExpected = "expected a colour {\"r\",\"g\",\"b\",\"a\"}, [r,g,b(,a)] or \"#RRGGBB(AA)\"";
  if (json.is_string()) {
    const auto color = Color::FromHtml(json.get_ref<const std::string&>());
    if (!color) {
      context.Fail(kExpected);
      return false;
    }
    out = *color;
    return true;
  }
  const std::array<FloatSlot, 4> slots{{{"r", &out.r}, {"g", &out.g}, {"b", &out.b}, {"a", &out.a}}};
  // The minimum of 3 makes alpha optional in the array form.
  return readFloats(json, slots, 3, kExpected, context);
}

Object* ResolveRef(const nlohmann::json& json, bool& empty, ReadContext& context) {
  // A nullptr result has two meanings, told apart by this flag: true for an empty path, which
  // clears the Ref, and false for a failure, which keeps it.
  empty = false;
  if (!json.is_string()) {
    context.Fail("expected a path text");
    return nullptr;
  }
  const auto& path = json.get_ref<const std::string&>();
  if (path.empty()) {
    empty = true;
    return nullptr;
  }
  // Calling an empty std::function throws, so a missing resolver is turned into an ordinary fault.
  if (!context.options().resolve) {
    context.Fail("no resolver for path '" + path + "'");
    return nullptr;
  }
  Object* target = context.options().resolve(path);
  if (target == nullptr) context.Fail("path '" + path + "' does not resolve");
  return target;
}

// ReadMap calls this before it opens a scope for the entry, so the path in a report is the map's
// and the message itself has to name the key. On false that entry is left out and the rest of the
// map is still read.
bool ReadKey(std::string_view name, std::int64_t min, std::int64_t max, std::int64_t& out, ReadContext& context) {
  const auto key = NumberText::ParseInt64(name);
  if (!key) {
    context.Fail("key '" + std::string(name) + "' is not an integer");
    return false;
  }
  if (*key < min || *key > max) {
    context.Fail("key '" + std::string(name) + "' is out of range");
    return false;
  }
  out = *key;
  return true;
}

// `json` must be an object, since key() throws on the iterators of other kinds.
void ReportUnknownMembers(const nlohmann::json& json, const std::string_view* names, std::size_t count,
                          ReadContext& context) {
  for (auto it = json.begin(); it != json.end(); ++it) {
    bool known = false;
    for (std::size_t i = 0; i < count && !known; ++i) known = names[i] == it.key();
    if (!known) context.FailUnknown(it.key());
  }
}

namespace {

// Reads a text again for the position of a fault that the library reports
// without one (a number beyond double's range); builds nothing.
class FaultFinder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Returning true from an event tells the parser to go on; the scan runs until the text ends or
  // parse_error is called.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // With position 12 and a refused token of 5 characters, the token covers bytes 8 to 12 and the
  // fault is placed at 8. Returning false ends the scan.
  bool parse_error(std::size_t position, const std::string& lastToken, const nlohmann::detail::exception& ex) override {
    // `position` counts the bytes read, the refused token included: point at its first byte.
    fault.byte = position >= lastToken.size() ? position - lastToken.size() + 1 : 1;
    fault.what = ex.what();
    return false;
  }

  ParseFault fault;
};

}  // namespace

bool ParseText(std::string_view text, nlohmann::json& out, ParseFault& fault) {
  try {
    // A failing parse throws before the assignment, so `out` keeps its old content.
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // This handler must stand before the general one, because parse_error derives from
    // nlohmann::json::exception and would be caught there without its position.
    fault.byte = e.byte;
    fault.what = e.what();
  } catch (const nlohmann::json::exception& e) {
    // The rest of the family carries no position: a second pass finds it.
    fault.byte = 0;
    // Set before the second pass so that a message remains even if that pass finds nothing.
    fault.what = e.what();
    FaultFinder finder;
    try {
      nlohmann::json::sax_parse(text.begin(), text.end(), &finder);
    } catch (const nlohmann::json::exception&) {
    }
    // The finder sets positions from 1 up, so 0 means it met no fault and the first message stays.
    if (finder.fault.byte != 0) fault = std::move(finder.fault);
  }
  return false;
}

bool ParseText(std::string_view text, nlohmann::json& out, std::string* error) {
  ParseFault fault;
  // `error` is written only on failure and may be null when the caller needs just the result.
  if (ParseText(text, out, fault)) return true;
  if (error != nullptr)
    *error = "at byte " + NumberText::Int(static_cast<std::int64_t>(fault.byte)) + ": " + fault.what;
  return false;
}

Object* FirstComponentOn(Object* target, const std::function<bool(const Object*)>& matches) {
  // The cast also gives nullptr for a null `target`, so both cases end at the check below.
  auto* object = dynamic_cast<GameObject*>(target);
  if (object == nullptr) return nullptr;
  // Components are tried in their stored order and the first match wins. The pointer returned is
  // borrowed from the object.
  for (const auto& c : object->components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

}  // namespace engine::json_detail
