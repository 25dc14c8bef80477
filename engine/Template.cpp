// Template parsing and the load-time checks: member names and JSON types.
#include "engine/Template.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Json.h"
#include "engine/Log.h"

namespace engine {

namespace detail {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string& error) {
  nlohmann::json doc;
  json_detail::ParseFault fault;
  if (json_detail::ParseText(text, doc, fault)) return doc;
  // `byte` counts from 1 and may point one past the end for a truncated text.
  const std::size_t at = std::min<std::size_t>(fault.byte == 0 ? 0 : fault.byte - 1, text.size());
  const std::string_view before = text.substr(0, at);
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  // Drop nlohmann's "[json.exception...] " tag and its own "parse error at line 1, column 2: ": the position is ours.
  std::string what = fault.what;
  if (what.starts_with('[')) {
    if (const std::size_t tagEnd = what.find("] "); tagEnd != std::string::npos) what.erase(0, tagEnd + 2);
  }
  if (what.starts_with("parse error")) {
    if (const std::size_t colon = what.find(": "); colon != std::string::npos) what.erase(0, colon + 2);
  }
  error = "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1) +
          " (byte " + std::to_string(fault.byte) + "): " + what;
  return std::nullopt;
}

}  // namespace detail

namespace {

using nlohmann::json;

constexpr std::string_view kObjectMembers[] = {"name", "tag",        "layer",    "active",  "transform",
                                               "rect", "components", "children", "template"};
constexpr std::string_view kTransformMembers[] = {"position", "euler", "scale"};
constexpr std::string_view kComponentMembers[] = {"type", "fields"};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::string_view (&names)[N]) {
  return std::find(std::begin(names), std::end(names), key) != std::end(names);
}

// Walks the parsed document once and gathers faults in errors_ instead of stopping at the first,
// so one load reports them all. The read methods hand back whatever they could fill in; the result
// is usable only when errors() is empty.
class Reader {
 public:
  explicit Reader(const std::string& file) : file_(file) {}

  TemplateObject ReadObject(const json& j, const std::string& parentPath, int childIndex);
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void Fail(const std::string& where, const std::string& what) {
    errors_.push_back(file_ + ": " + where + ": " + what);
  }
  void ReadTransform(const json& j, const std::string& where, TemplateObject& out);
  void ReadComponents(const json& j, const std::string& where, TemplateObject& out);
  std::optional<Vector3> ReadVector3(const json& j, const std::string& where, std::string_view member);

  // A reference, not a copy: the string given to the constructor must outlive the reader and stay
  // unmoved while Fail may run.
  const std::string& file_;
  std::vector<std::string> errors_;
};

// null means absent throughout
const json* Member(const json& j, std::string_view key) {
  auto it = j.find(key);
  // The pointer leads into the document itself, so it holds only while the document lives
  // unchanged.
  return it == j.end() || it->is_null() ? nullptr : &*it;
}

// Reads one object and recurses into its children. Its path is settled before the other members
// are read, because their errors and the children's paths are built on it.
TemplateObject Reader::ReadObject(const json& j, const std::string& parentPath, int childIndex) {
  TemplateObject out;
  const std::string prefix = parentPath.empty() ? std::string() : parentPath + "/";
  // Stands in for the path until a name is known: the third child of "Canvas" is
  // "Canvas/children[2]".
  const std::string unnamed = parentPath.empty() ? "(root)" : prefix + "children[" + std::to_string(childIndex) + "]";
  if (!j.is_object()) {
    Fail(unnamed, "an object must be a JSON object");
    return out;
  }
  const json* name = Member(j, "name");
  const json* include = Member(j, "template");
  if (include != nullptr) {
    if (include->is_string() && !include->get<std::string>().empty())
      out.include = include->get<std::string>();
    else
      Fail(prefix + "template", "\"template\" must be a non-empty store path");
    for (const char* key : {"components", "children", "rect"})
      if (Member(j, key) != nullptr)
        Fail(prefix + out.include, std::string("\"") + key + "\" does not go with \"template\"");
  }
  if (name != nullptr && name->is_string()) {
    out.name = name->get<std::string>();
    out.path = prefix + out.name;
  } else if (name == nullptr && !out.include.empty()) {
    out.path = prefix + out.include;  // the included root keeps its own name
  } else {
    out.path = unnamed;
    Fail(out.path, name == nullptr ? "no \"name\"" : "\"name\" must be a string");
  }
  // Goes over the raw keys rather than through Member, so an unknown member fails even when its
  // value is null.
  for (const auto& [key, value] : j.items())
    if (!IsOneOf(key, kObjectMembers)) Fail(out.path, "unknown member \"" + key + "\"");

  if (const json* tag = Member(j, "tag")) {
    if (tag->is_string())
      out.tag = tag->get<std::string>();
    else
      Fail(out.path, "\"tag\" must be a string");
  }
  if (const json* layer = Member(j, "layer")) {
    // The type test must come first, as get throws on a string or an object. Reading 64 bits lets
    // 2147483648 be seen as too large instead of being cut to an int; an unsigned value beyond the
    // signed range turns negative and fails the lower bound. A float such as 5.0 is refused.
    const bool fits = layer->is_number_integer() && layer->get<std::int64_t>() >= 0 &&
                      layer->get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (fits)
      out.layer = layer->get<int>();
    else
      Fail(out.path, "\"layer\" must be a non-negative integer");
  }
  if (const json* active = Member(j, "active")) {
    if (active->is_boolean())
      out.active = active->get<bool>();
    else
      Fail(out.path, "\"active\" must be true or false");
  }
  const json* transform = Member(j, "transform");
  const json* rect = Member(j, "rect");
  // Both are still read after this error, so faults inside them are reported in the same load.
  if (transform != nullptr && rect != nullptr) Fail(out.path, "give \"transform\" or \"rect\", not both");
  if (transform != nullptr) ReadTransform(*transform, out.path, out);
  if (rect != nullptr) {
    if (rect->is_object()) {
      out.hasRect = true;
      // Copied unread: what is inside gets checked only when the transform kind binds it at
      // instantiation.
      out.rect = *rect;
    } else {
      Fail(out.path, "\"rect\" must be an object");
    }
  }
  if (const json* components = Member(j, "components")) ReadComponents(*components, out.path, out);
  if (const json* children = Member(j, "children")) {
    if (children->is_array()) {
      int index = 0;
      // The index moves on for faulty children too, so it matches the position in the file.
      for (const json& child : *children) out.children.push_back(ReadObject(child, out.path, index++));
    } else {
      Fail(out.path, "\"children\" must be an array of objects");
    }
  }
  return out;
}

void Reader::ReadTransform(const json& j, const std::string& where, TemplateObject& out) {
  if (!j.is_object()) {
    Fail(where, "\"transform\" must be an object");
    return;
  }
  for (const auto& [key, value] : j.items())
    if (!IsOneOf(key, kTransformMembers)) Fail(where, "unknown member \"transform." + key + "\"");
  out.position = ReadVector3(j, where, "position");
  out.euler = ReadVector3(j, where, "euler");
  out.scale = ReadVector3(j, where, "scale");
}

// Gives nullopt both for an absent member and for a faulty one; only the faulty one adds an error.
// An absent member thus stays distinct from a given [0, 0, 0].
std::optional<Vector3> Reader::ReadVector3(const json& j, const std::string& where, std::string_view member) {
  const json* v = Member(j, member);
  if (v == nullptr) return std::nullopt;
  // The array and size tests guard the element reads below, which assume three numbers.
  const bool sound =
      v->is_array() && v->size() == 3 && std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_number(); });
  if (!sound) {
    Fail(where, "\"transform." + std::string(member) + "\" must be an array of three numbers");
    return std::nullopt;
  }
  return Vector3{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

void Reader::ReadComponents(const json& j, const std::string& where, TemplateObject& out) {
  if (!j.is_array()) {
    Fail(where, "\"components\" must be an array of objects");
    return;
  }
  int index = 0;
  for (const json& c : j) {
    // Counted before any check can skip the entry, so later indices stay right. Once the type is
    // known it is appended, giving "Canvas components[0] (MainUI_UICtrl)" in the errors that
    // follow.
    std::string at = where + " components[" + std::to_string(index++) + "]";
    if (!c.is_object()) {
      Fail(at, "a component must be an object with \"type\"");
      continue;
    }
    TemplateComponent component;
    const json* type = Member(c, "type");
    if (type != nullptr && type->is_string()) {
      component.type = type->get<std::string>();
      at += " (" + component.type + ")";
    } else {
      Fail(at, type == nullptr ? "no \"type\"" : "\"type\" must be a string");
    }
    for (const auto& [key, value] : c.items())
      if (!IsOneOf(key, kComponentMembers)) Fail(at, "unknown member \"" + key + "\"");
    if (const json* fields = Member(c, "fields")) {
      if (fields->is_object())
        component.fields = *fields;
      else
        Fail(at, "\"fields\" must be an object");
    }
    // Added even when its type or fields were faulty; the recorded error makes Parse discard the
    // whole tree.
    out.components.push_back(std::move(component));
  }
}

}  // namespace

// Works in two stages: a syntax fault ends the load with a single error, while faults of structure
// are collected over the whole tree and logged together. Either way the caller gets nullptr, never
// a partial template.
std::shared_ptr<const Template> Template::Parse(std::string_view text, std::string file) {
  std::string parseError;
  std::optional<json> doc = detail::ParseJson(text, parseError);
  if (!doc) {
    Log::Error("Template " + file + ": " + parseError);
    return nullptr;
  }
  Reader reader(file);
  // The empty parent path marks the root, for which the child index is not used.
  TemplateObject root = reader.ReadObject(*doc, {}, 0);
  if (!reader.errors().empty()) {
    for (const std::string& e : reader.errors()) Log::Error("Template " + e);
    return nullptr;
  }
  auto t = std::make_shared<Template>();
  // Moved only now, since the reader refers to this string and its last error has been built.
  t->file = std::move(file);
  t->root = std::move(root);
  return t;
}

}  // namespace engine
