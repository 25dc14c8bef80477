#pragma once
// JSON of the records' field lists (Fields.h). Our own writer, so that members
// come in declaration order and numbers in the save store's text forms; the
// reader walks nlohmann::json.
//
// Member types, written and read alike:
//   bool, every integer type, enums (as their integer), float (NumberText::Float),
//   double (NumberText::Double), std::string, nested records, std::vector<X>,
//   std::map<integer, X> (member names are the decimal keys: {"3":...}),
//   std::map<std::string, X>, Vector2/Vector3/Quaternion {"x":..} and
//   Color {"r":..,"g":..,"b":..,"a":..}.
// engine::Ref<T> is read only (templates): ToJson of a record holding a Ref
// does not compile, since a handle is never part of a save record.
//
// Writer: compact (no spaces); strings as UTF-8 as they are, escaping only
// '"', '\' and control characters; an invalid UTF-8 byte is written as U+FFFD
// so that the text always reads back. NaN and infinities are written as 0,
// since JSON has no form for them.
//
// Reader: a member missing from the JSON, or null, keeps the field's value
// (the record's default); unknown members are ignored; a member of the wrong
// JSON type, or a number out of the field's range, keeps the field's value.
// Lists and maps that the JSON holds replace the field's content; a nested
// record is read into the field in place. An integer field accepts a whole
// number written with a point ("5.0"). Vector2/Vector3/Quaternion also read
// from [x,y], [x,y,z], [x,y,z,w] arrays; Color from [r,g,b] or [r,g,b,a] and
// from "#RRGGBB" / "#RRGGBBAA" text.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

struct JsonReadOptions {
  /// Report unknown members and members of the wrong type into `errors`
  /// (the template binder's mode); the reading rules are the same.
  bool strict = false;
  /// Resolves a Ref member's relative slash path ("Body/Gun") to its object.
  std::function<Object*(std::string_view path)> resolve;
  /// Strict mode's messages, one per fault, naming the member:
  /// "unknown field 'spede'", "field 'speed': expected a number".
  std::vector<std::string>* errors = nullptr;
};

// writing

/// Compact JSON of a record, or of a list or map of them (save lists are
/// stored that way), or of any member type above.
template <class T>
std::string ToJson(const T& value);

// reading

/// Reads `json` into `out` by the rules above. A top-level value of the wrong
/// kind leaves `out` as it was (reported in strict mode).
template <class T>
void FromJson(const nlohmann::json& json, T& out, const JsonReadOptions& options = {});

/// Parses `text` and reads it into `out`. Malformed text, or a top-level value
/// of the wrong kind (an array for a record), returns false with a message in
/// `error` (the parser's, with its byte position) and leaves `out` untouched.
/// "null" reads as absent: true, `out` untouched. Member faults follow
/// `options` and do not change the result.
template <class T>
bool ParseJson(std::string_view text, T& out, std::string* error, const JsonReadOptions& options = {});

// ---------------------------------------------------------------------------
// implementation

namespace json_detail {

template <class T>
inline constexpr bool kAlwaysFalse = false;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};

template <class T>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
  using Target = U;
};

template <class T>
concept MathValue = std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion> ||
    std::is_same_v<T, Color>;

// writer helpers (Json.cpp)
void WriteString(std::string& out, std::string_view text);
void WriteSigned(std::string& out, std::int64_t value);
void WriteUnsigned(std::string& out, std::uint64_t value);
void WriteFloat(std::string& out, float value);
void WriteDouble(std::string& out, double value);
void WriteMath(std::string& out, const Vector2& value);
void WriteMath(std::string& out, const Vector3& value);
void WriteMath(std::string& out, const Quaternion& value);
void WriteMath(std::string& out, const Color& value);

template <class T>
void WriteValue(std::string& out, const T& value);

template <class K>
void WriteKey(std::string& out, const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    WriteString(out, key);
  } else if constexpr (std::is_integral_v<K> && !std::is_same_v<K, bool>) {
    out.push_back('"');
    if constexpr (std::is_signed_v<K>) {
      WriteSigned(out, key);
    } else {
      WriteUnsigned(out, key);
    }
    out.push_back('"');
  } else {
    static_assert(kAlwaysFalse<K>, "ToJson: map keys are integers or std::string");
  }
}

template <class T>
void WriteValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out.append(value ? "true" : "false");
  } else if constexpr (std::is_enum_v<T>) {
    WriteValue(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    if constexpr (std::is_signed_v<T>) {
      WriteSigned(out, value);
    } else {
      WriteUnsigned(out, value);
    }
  } else if constexpr (std::is_same_v<T, float>) {
    WriteFloat(out, value);
  } else if constexpr (std::is_same_v<T, double>) {
    WriteDouble(out, value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    WriteString(out, value);
  } else if constexpr (MathValue<T>) {
    WriteMath(out, value);
  } else if constexpr (IsRef<T>::value) {
    static_assert(kAlwaysFalse<T>, "ToJson: a record holding a Ref is not a save record");
  } else if constexpr (IsVector<T>::value) {
    out.push_back('[');
    bool first = true;
    for (const auto& element : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteValue(out, static_cast<const typename T::value_type&>(element));
    }
    out.push_back(']');
  } else if constexpr (IsMap<T>::value) {
    out.push_back('{');
    bool first = true;
    for (const auto& [key, element] : value) {
      if (!first) out.push_back(',');
      first = false;
      WriteKey(out, key);
      out.push_back(':');
      WriteValue(out, element);
    }
    out.push_back('}');
  } else if constexpr (HasFields<T>) {
    out.push_back('{');
    bool first = true;
    ForEachField(value, [&](std::string_view name, const auto& member) {
      if (!first) out.push_back(',');
      first = false;
      WriteString(out, name);
      out.push_back(':');
      WriteValue(out, member);
    });
    out.push_back('}');
  } else {
    static_assert(kAlwaysFalse<T>, "ToJson: unsupported member type");
  }
}

// reader state: the options and, while reporting, the member path.
class ReadContext {
 public:
  explicit ReadContext(const JsonReadOptions& options) : options_(options) {}

  const JsonReadOptions& options() const { return options_; }
  bool Reporting() const { return options_.strict && options_.errors != nullptr; }
  /// "field '<path>': <message>"; at the top level the message is also kept
  /// for ParseJson's result.
  void Fail(std::string_view message);
  void FailUnknown(std::string_view name);
  const std::string& topLevelError() const { return topLevelError_; }

 private:
  friend class PathScope;

  const JsonReadOptions& options_;
  std::string path_;  ///< "move.speed", "rooms.3.items[2]"; kept only while reporting
  int depth_ = 0;     ///< 0 at the top-level value
  std::string topLevelError_;
};

/// Extends the path by a member name or a list index while it lives.
class PathScope {
 public:
  PathScope(ReadContext& context, std::string_view name);
  PathScope(ReadContext& context, std::size_t index);
  ~PathScope();
  PathScope(const PathScope&) = delete;
  PathScope& operator=(const PathScope&) = delete;

 private:
  ReadContext& context_;
  std::size_t oldSize_;
};

// reader helpers (Json.cpp); each returns false when the value was not taken
// (and reports why), leaving `out` as it was.
bool ReadBool(const nlohmann::json& json, bool& out, ReadContext& context);
bool ReadSigned(const nlohmann::json& json, std::int64_t min, std::int64_t max, std::int64_t& out,
                ReadContext& context);
bool ReadUnsigned(const nlohmann::json& json, std::uint64_t max, std::uint64_t& out, ReadContext& context);
bool ReadFloat(const nlohmann::json& json, float& out, ReadContext& context);
bool ReadDouble(const nlohmann::json& json, double& out, ReadContext& context);
bool ReadString(const nlohmann::json& json, std::string& out, ReadContext& context);
bool ReadMath(const nlohmann::json& json, Vector2& out, ReadContext& context);
bool ReadMath(const nlohmann::json& json, Vector3& out, ReadContext& context);
bool ReadMath(const nlohmann::json& json, Quaternion& out, ReadContext& context);
bool ReadMath(const nlohmann::json& json, Color& out, ReadContext& context);
/// The object a Ref path leads to, or nullptr (reported) when it leads nowhere.
/// Sets `empty` for "" (an empty Ref).
Object* ResolveRef(const nlohmann::json& json, bool& empty, ReadContext& context);
/// The first component of a scene object that `matches`, or nullptr (also when `target` is no object).
Object* FirstComponentOn(Object* target, const std::function<bool(const Object*)>& matches);
/// A map member name as an integer key, or false (reported) when it is not one.
bool ReadKey(std::string_view name, std::int64_t min, std::int64_t max, std::int64_t& out, ReadContext& context);
void ReportUnknownMembers(const nlohmann::json& json, const std::string_view* names, std::size_t count,
                          ReadContext& context);
/// Where and why a text is not JSON.
struct ParseFault {
  std::size_t byte = 0;  ///< from 1: where the parser stopped, or the start of the number it refused
  std::string what;      ///< the library's message
};
/// Parses `text`; false with `fault` set for any error of the JSON library
/// (syntax, or a number beyond double's range), which never escapes.
bool ParseText(std::string_view text, nlohmann::json& out, ParseFault& fault);
/// The same with the fault as "at byte N: <message>".
bool ParseText(std::string_view text, nlohmann::json& out, std::string* error);

template <class T>
bool ReadValue(const nlohmann::json& json, T& out, ReadContext& context);

template <class T>
bool ReadInteger(const nlohmann::json& json, T& out, ReadContext& context) {
  if constexpr (std::is_signed_v<T>) {
    std::int64_t value = 0;
    if (!ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), value, context)) {
      return false;
    }
    out = static_cast<T>(value);
  } else {
    std::uint64_t value = 0;
    if (!ReadUnsigned(json, std::numeric_limits<T>::max(), value, context)) return false;
    out = static_cast<T>(value);
  }
  return true;
}

template <class T>
bool ReadRecord(const nlohmann::json& json, T& out, ReadContext& context) {
  if (!json.is_object()) {
    context.Fail("expected an object");
    return false;
  }
  ForEachField(out, [&](std::string_view name, auto& member) {
    const auto it = json.find(name);
    if (it == json.end()) return;
    PathScope scope(context, name);
    ReadValue(*it, member, context);
  });
  if (context.Reporting()) {
    const auto names =
        std::apply([](const auto&... field) { return std::array<std::string_view, sizeof...(field)>{field.name...}; },
                   T::Fields());
    ReportUnknownMembers(json, names.data(), names.size(), context);
  }
  return true;
}

template <class V>
bool ReadVector(const nlohmann::json& json, V& out, ReadContext& context) {
  if (!json.is_array()) {
    context.Fail("expected a list");
    return false;
  }
  V result;
  result.reserve(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    // A null or mistyped element stays a default one, so later indices keep their place.
    typename V::value_type element{};
    PathScope scope(context, i);
    ReadValue(json[i], element, context);
    result.push_back(std::move(element));
  }
  out = std::move(result);
  return true;
}

template <class M>
bool ReadMap(const nlohmann::json& json, M& out, ReadContext& context) {
  using Key = typename M::key_type;
  if (!json.is_object()) {
    context.Fail("expected an object");
    return false;
  }
  M result;
  for (const auto& [name, value] : json.items()) {
    Key key{};
    if constexpr (std::is_same_v<Key, std::string>) {
      key = name;
    } else if constexpr (std::is_integral_v<Key> && !std::is_same_v<Key, bool> &&
                         (std::is_signed_v<Key> || sizeof(Key) < sizeof(std::int64_t))) {
      std::int64_t number = 0;
      if (!ReadKey(name, static_cast<std::int64_t>(std::numeric_limits<Key>::min()),
                   static_cast<std::int64_t>(std::numeric_limits<Key>::max()), number, context)) {
        continue;
      }
      key = static_cast<Key>(number);
    } else {
      static_assert(kAlwaysFalse<Key>, "FromJson: map keys are std::string or integers within int64");
    }
    typename M::mapped_type element{};
    PathScope scope(context, name);
    ReadValue(value, element, context);
    result.insert_or_assign(std::move(key), std::move(element));
  }
  out = std::move(result);
  return true;
}

template <class T>
bool ReadValue(const nlohmann::json& json, T& out, ReadContext& context) {
  if (json.is_null()) return false;  // absent: keep the value
  if constexpr (std::is_same_v<T, bool>) {
    return ReadBool(json, out, context);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> value{};
    if (!ReadInteger(json, value, context)) return false;
    out = static_cast<T>(value);
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(json, out, context);
  } else if constexpr (std::is_same_v<T, float>) {
    return ReadFloat(json, out, context);
  } else if constexpr (std::is_same_v<T, double>) {
    return ReadDouble(json, out, context);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return ReadString(json, out, context);
  } else if constexpr (MathValue<T>) {
    return ReadMath(json, out, context);
  } else if constexpr (IsRef<T>::value) {
    bool empty = false;
    Object* target = ResolveRef(json, empty, context);
    if (empty) {
      out.Reset();
      return true;
    }
    if (target == nullptr) return false;
    using Target = typename IsRef<T>::Target;
    auto* typed = dynamic_cast<Target*>(target);
    if (typed == nullptr) {
      // A path names an object; a handle to a component takes that object's first one of its type.
      typed = dynamic_cast<Target*>(
          FirstComponentOn(target, [](const Object* c) { return dynamic_cast<const Target*>(c) != nullptr; }));
    }
    if (typed == nullptr) {
      context.Fail("path '" + json.template get<std::string>() + "' leads to an object of another type");
      return false;
    }
    out = T(typed);
    return true;
  } else if constexpr (IsVector<T>::value) {
    return ReadVector(json, out, context);
  } else if constexpr (IsMap<T>::value) {
    return ReadMap(json, out, context);
  } else if constexpr (HasFields<T>) {
    return ReadRecord(json, out, context);
  } else {
    static_assert(kAlwaysFalse<T>, "FromJson: unsupported member type");
  }
}

}  // namespace json_detail

template <class T>
std::string ToJson(const T& value) {
  std::string out;
  json_detail::WriteValue(out, value);
  return out;
}

template <class T>
void FromJson(const nlohmann::json& json, T& out, const JsonReadOptions& options) {
  json_detail::ReadContext context(options);
  json_detail::ReadValue(json, out, context);
}

template <class T>
bool ParseJson(std::string_view text, T& out, std::string* error, const JsonReadOptions& options) {
  nlohmann::json json;
  if (!json_detail::ParseText(text, json, error)) return false;
  if (json.is_null()) return true;
  // A value that is not taken is refused before anything is assigned, so
  // `out` is untouched on false.
  json_detail::ReadContext context(options);
  if (!json_detail::ReadValue(json, out, context)) {
    if (error != nullptr) *error = context.topLevelError();
    return false;
  }
  return true;
}

}  // namespace engine
