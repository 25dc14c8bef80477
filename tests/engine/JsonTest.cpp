/*
 * Pins the exact text that ToJson produces and the rules by which ParseJson and FromJson fill
 * records whose members are listed with ENGINE_FIELDS. The writer tests compare whole strings, the
 * round-trip tests feed that text back in, and the reader tests run tables of small inputs over a
 * record with known defaults. ParseJson takes text and can hand back one error string, while
 * FromJson takes an already parsed nlohmann tree plus options for strictness, an error list and a
 * path resolver. Many reader checks look at the result through ToJson, so a writer fault can show
 * up as reader failures too. Table rows start from a fresh record, so no row depends on an earlier
 * one.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace {

using namespace engine;

// The gap between 0 and 3 shows that an enum travels as its underlying integer: Angry is written
// as 3, not as its position 1 or its name.
enum class Mood : std::uint8_t { Calm = 0, Angry = 3 };

// Has to stay an aggregate, because the tests build it with braces in member order: {301, 2} means
// uid 301 and lv 2. Swapping the members would swap those values without a compile error.
struct Item {
  int uid = 0;
  int lv = 1;
  ENGINE_FIELDS(Item, uid, lv)
};

struct Room {
  int id = 0;
  std::vector<Item> items;
  std::map<int, Item> byUid;
  ENGINE_FIELDS(Room, id, items, byUid)
};

// The scalar defaults differ from what MakeSave assigns, so a member that the reader skips shows
// up as a difference in the round trip.
struct Save {
  int id = 7;
  bool open = true;
  float speed = 1.5f;
  double money = 50;
  long long saveTime = 0;  ///< Unix seconds
  std::string name = "a";
  Mood mood = Mood::Calm;
  std::vector<std::vector<int>> grid;
  std::vector<bool> seen;
  std::map<int, Room> rooms;
  std::map<long long, int> stamps;
  std::map<std::string, bool> flags;
  Vector3 pos;
  Quaternion turn;
  Color tint;
  // The order of this list is the order of members in the text, so moving a name here changes the
  // string that ExactTextInDeclarationOrder expects.
  ENGINE_FIELDS(Save, id, open, speed, money, saveTime, name, mood, grid, seen, rooms, stamps, flags, pos, turn, tint)
};

// Base members come before the record's own, giving uid, lv, tag in one flat object rather than a
// nested one.
struct DerivedItem : Item {
  std::string tag;
  ENGINE_FIELDS_BASE(DerivedItem, Item, tag)
};

Save MakeSave() {
  Save save;
  save.id = -3;
  save.open = false;
  save.speed = 0.1f;
  save.money = 1234.5;
  // One more than the largest 32-bit int, so any narrowing on the way out or back changes the
  // value. The key in stamps does the same for map keys.
  save.saveTime = 2147483648LL;
  save.name = "say \"hi\"\n\t学生\\";
  save.mood = Mood::Angry;
  save.grid = {{1, 2}, {}, {3}};
  save.seen = {true, false};
  Room room;
  room.id = 3;
  room.items = {{301, 2}, {302, 1}};
  room.byUid[301] = {301, 2};
  save.rooms[3] = room;
  // Keys 3 and 10 tell numeric order from text order: the map yields 3 first, whereas sorting the
  // keys as strings would put "10" before "3".
  save.rooms[10] = Room{};
  save.stamps[4102444800LL] = 1;
  save.flags["isDelResearch"] = true;
  save.pos = {1.5f, -2, 0.25f};
  save.turn = {0, 0.5f, 0, 1};
  save.tint = {1, 0.5f, 0, 1};
  return save;
}

// The text is compact, and whole floating values carry no decimal point, so -2.0f appears as -2.
// An empty list or map is still written, as [] or {}.
TEST(JsonWriter, ExactTextInDeclarationOrder) {
  EXPECT_EQ(
      ToJson(MakeSave()),
      R"({"id":-3,"open":false,"speed":0.1,"money":1234.5,"saveTime":2147483648,)"
      R"("name":"say \"hi\"\n\t学生\\","mood":3,"grid":[[1,2],[],[3]],"seen":[true,false],)"
      R"("rooms":{"3":{"id":3,"items":[{"uid":301,"lv":2},{"uid":302,"lv":1}],"byUid":{"301":{"uid":301,"lv":2}}},)"
      R"("10":{"id":0,"items":[],"byUid":{}}},"stamps":{"4102444800":1},"flags":{"isDelResearch":true},)"
      R"("pos":{"x":1.5,"y":-2,"z":0.25},"turn":{"x":0,"y":0.5,"z":0,"w":1},"tint":{"r":1,"g":0.5,"b":0,"a":1}})");
}

TEST(JsonWriter, TopLevelListsMapsAndDerivedRecords) {
  const std::vector<Item> list{{1, 2}, {3, 4}};
  EXPECT_EQ(ToJson(list), R"([{"uid":1,"lv":2},{"uid":3,"lv":4}])");
  const std::map<int, Item> byId{{-1, {5, 6}}, {2, {7, 8}}};
  EXPECT_EQ(ToJson(byId), R"({"-1":{"uid":5,"lv":6},"2":{"uid":7,"lv":8}})");
  EXPECT_EQ(ToJson(std::vector<Item>{}), "[]");
  DerivedItem derived;
  // lv is left alone on purpose: the expected text still holds "lv":1, so members at their default
  // are written and not dropped.
  derived.uid = 9;
  derived.tag = "t";
  EXPECT_EQ(ToJson(derived), R"({"uid":9,"lv":1,"tag":"t"})");
}

struct NumberCase {
  const char* name;
  double money;
  float speed;
  const char* text;
};

// The two floating types have different forms. A double gets at most 15 significant digits and an
// exponent such as E-05, while a float gets a short text that identifies it, with a lowercase e.
TEST(JsonWriter, NumberFormsInsideRecords) {
  struct Numbers {
    double money = 0;
    float speed = 0;
    ENGINE_FIELDS(Numbers, money, speed)
  };
  // DBL_MAX is the delicate row. Its digits run 1.7976931348623157, so plain rounding to 15 digits
  // would end in 232 and exceed the range of double; the expected text ends in 231 so that it can
  // be parsed again.
  const NumberCase cases[] = {
      {"small double in E form", 0.00001, 1e-5f, R"({"money":1E-05,"speed":1e-05})"},
      {"large double in E form", 1.5e16, 1e20f, R"({"money":1.5E+16,"speed":1e+20})"},
      {"15 significant digits", 123456789012345678.0, 16777216.0f,
       R"({"money":1.23456789012346E+17,"speed":16777216})"},
      {"largest double reads back", DBL_MAX, FLT_MAX, R"({"money":1.79769313486231E+308,"speed":3.4028235e+38})"},
      {"NaN writes 0", std::nan(""), std::nanf(""), R"({"money":0,"speed":0})"},
      {"infinities write 0", HUGE_VAL, -HUGE_VALF, R"({"money":0,"speed":0})"},
  };
  for (const auto& c : cases) {
    const std::string text = ToJson(Numbers{c.money, c.speed});
    EXPECT_EQ(text, c.text) << c.name;
    // and reads back to the same text (NaN as the 0 it was written as)
    Numbers back;
    std::string error;
    EXPECT_TRUE(ParseJson(text, back, &error)) << c.name << ": " << error;
    // Texts are compared instead of values because a rounded double, a NaN or an infinity does not
    // come back equal to what was written, yet writing it a second time must change nothing.
    EXPECT_EQ(ToJson(back), text) << c.name;
  }
}

struct StringCase {
  const char* name;
  // A std::string rather than a char pointer, because one case holds a NUL byte and passes its
  // length of 3 explicitly.
  std::string value;
  const char* text;
};

TEST(JsonWriter, StringEscapes) {
  // In the malformed rows each bad byte is replaced separately: the two bytes E5 AD give two
  // U+FFFD and the three surrogate bytes give three. The literal with \xff is split before the b,
  // since b is a hex digit and would otherwise be read as part of the escape.
  const StringCase cases[] = {
      {"quote and backslash", "a\"b\\c", R"("a\"b\\c")"},
      {"named controls", "\n\r\t\b\f", R"("\n\r\t\b\f")"},
      {"other controls as \\u00XX", std::string("\x01\x1f\0", 3), R"("\u0001\u001f\u0000")"},
      {"UTF-8 stays as is", "学生 é 🎓", "\"学生 é 🎓\""},
      {"slash and DEL are not escaped", "a/b\x7f", "\"a/b\x7f\""},
      {"stray byte becomes U+FFFD",
       "a\xff"
       "b",
       "\"a\xEF\xBF\xBD"
       "b\""},
      {"cut sequence becomes U+FFFD", "\xE5\xAD", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"overlong form becomes U+FFFD", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"surrogate becomes U+FFFD", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
  };
  for (const auto& c : cases) {
    const std::string text = ToJson(c.value);
    EXPECT_EQ(text, c.text) << c.name;
    // Whatever the string held, the text reads back.
    std::string back;
    std::string error;
    // Only success is required here, not equality, because replaced bytes cannot be recovered from
    // the text.
    EXPECT_TRUE(ParseJson(text, back, &error)) << c.name << ": " << error;
  }
}

TEST(JsonRoundTrip, NestedRecordReadsBackUnchanged) {
  const Save original = MakeSave();
  const std::string text = ToJson(original);
  Save back;
  std::string error;
  // Stops the test on failure, since the at() calls below would throw if rooms or stamps had not
  // been read.
  ASSERT_TRUE(ParseJson(text, back, &error)) << error;
  // Comparing the rewritten text covers every listed member at once without needing an equality
  // operator on the records.
  EXPECT_EQ(ToJson(back), text);
  EXPECT_EQ(back.name, original.name);
  EXPECT_EQ(back.saveTime, 2147483648LL);
  EXPECT_EQ(back.rooms.at(3).byUid.at(301).lv, 2);
  EXPECT_EQ(back.stamps.at(4102444800LL), 1);
  EXPECT_EQ(back.speed, 0.1f);

  const std::map<int, Room> rooms = original.rooms;
  std::map<int, Room> roomsBack;
  ASSERT_TRUE(ParseJson(ToJson(rooms), roomsBack, &error)) << error;
  EXPECT_EQ(ToJson(roomsBack), ToJson(rooms));
}

TEST(JsonRoundTrip, DoubleRoundedTo15DigitsReadsBackAsTheRoundedValue) {
  struct Money {
    double money = 0;
    ENGINE_FIELDS(Money, money)
  };
  Money back;
  ASSERT_TRUE(ParseJson(ToJson(Money{1234567890123456.0}), back, nullptr));
  // The input has 16 digits, 1234567890123456, and loses the last one to rounding, so the value
  // read is 4 higher than the one written.
  EXPECT_EQ(back.money, 1234567890123460.0);  // written as 1.23456789012346E+15
  // The smallest subnormal must survive as itself: reading it as 0 or refusing it as out of range
  // would both fail here.
  ASSERT_TRUE(ParseJson(ToJson(Money{std::numeric_limits<double>::denorm_min()}), back, nullptr));
  EXPECT_EQ(back.money, std::numeric_limits<double>::denorm_min());
}

// The reader's rules, one member at a time: each case reads `input` over a
// default Probe and expects every member at its default except `member`.
struct Probe {
  int count = 1;
  std::uint8_t level = 2;
  float speed = 0.5f;
  double money = 50;
  bool open = true;
  Mood mood = Mood::Calm;
  std::string name = "n";
  // Starts non-empty so that replacing differs from appending: reading [1,2] must give [1,2] and
  // not [7,1,2]. The map below has an entry for the same reason.
  std::vector<int> list{7};
  std::map<int, int> byId{{1, 1}};
  // Both members are 5 rather than Item's own 0 and 1, which proves that {"lv":9} is read over the
  // existing item: uid stays 5 instead of falling back to 0.
  Item item{5, 5};
  Vector2 at{1, 2};
  Vector3 pos{1, 2, 3};
  Color tint{1, 1, 1, 1};
  ENGINE_FIELDS(Probe, count, level, speed, money, open, mood, name, list, byId, item, at, pos, tint)
};

struct ReadCase {
  const char* name;
  const char* input;
  const char* member;    ///< the member that changes, or "" for none
  const char* expected;  ///< its JSON after the read
};

TEST(JsonReader, LenientRules) {
  // Two rows sit on either side of the float limit. 3.4028235e+38, read as a double, is slightly
  // above FLT_MAX but still rounds to it, so a plain comparison with FLT_MAX would wrongly refuse
  // it; 3.4028236e+38 rounds past it. A bad list element becomes 0 and keeps its place, so 4 stays
  // at index 3. Vectors read from an array change completely or not at all, while objects change
  // member by member. In the HTML colour, 80 is 128/255, hence 0.5019608.
  const ReadCase cases[] = {
      {"empty object keeps every default", "{}", "", ""},
      {"unknown members are ignored", R"({"spede":3,"count":{"x":1}})", "", ""},
      {"null is absent", R"({"count":null,"name":null,"list":null,"item":null,"at":null})", "", ""},
      {"integer", R"({"count":-4})", "count", "-4"},
      {"whole number with a point reads as integer", R"({"count":5.0})", "count", "5"},
      {"fraction into integer keeps default", R"({"count":2.5})", "", ""},
      {"text into integer keeps default", R"({"count":"5"})", "", ""},
      {"integer beyond int keeps default", R"({"count":2147483648})", "", ""},
      {"integer beyond uint8 keeps default", R"({"level":256})", "", ""},
      {"negative into unsigned keeps default", R"({"level":-1})", "", ""},
      {"float from integer", R"({"speed":2})", "speed", "2"},
      {"float from the largest float's own text", R"({"speed":3.4028235e+38})", "speed", "3.4028235e+38"},
      {"float beyond range keeps default", R"({"speed":3.4028236e+38})", "", ""},
      {"double from E form", R"({"money":1.5E+16})", "money", "1.5e16"},
      {"text into double keeps default", R"({"money":"50"})", "", ""},
      {"bool", R"({"open":false})", "open", "false"},
      {"number into bool keeps default", R"({"open":0})", "", ""},
      {"enum from its integer", R"({"mood":3})", "mood", "3"},
      {"text", R"({"name":"学生"})", "name", R"("学生")"},
      {"number into text keeps default", R"({"name":5})", "", ""},
      {"list replaces the field", R"({"list":[1,2]})", "list", "[1,2]"},
      {"empty list replaces the field", R"({"list":[]})", "list", "[]"},
      {"wrong or null list element stays default", R"({"list":[1,"x",null,4]})", "list", "[1,0,0,4]"},
      {"object into list keeps default", R"({"list":{"0":1}})", "", ""},
      {"int-keyed map replaces the field", R"({"byId":{"3":30,"-2":20}})", "byId", R"({"-2":20,"3":30})"},
      {"non-integer map key is skipped", R"({"byId":{"x":1,"4":40,"1.5":2}})", "byId", R"({"4":40})"},
      {"map key beyond int is skipped", R"({"byId":{"2147483648":1}})", "byId", "{}"},
      {"nested record keeps its missing members", R"({"item":{"lv":9}})", "item", R"({"uid":5,"lv":9})"},
      {"array into record keeps default", R"({"item":[1,2]})", "", ""},
      {"Vector2 from object", R"({"at":{"y":4}})", "at", R"({"x":1,"y":4})"},
      {"Vector2 from array", R"({"at":[3,4]})", "at", R"({"x":3,"y":4})"},
      {"Vector2 from a short array keeps default", R"({"at":[3]})", "", ""},
      {"Vector3 from array", R"({"pos":[4,5,6]})", "pos", R"({"x":4,"y":5,"z":6})"},
      {"Vector3 array with a text keeps default", R"({"pos":[4,"5",6]})", "", ""},
      {"Color from object", R"({"tint":{"g":0}})", "tint", R"({"r":1,"g":0,"b":1,"a":1})"},
      {"Color from 3-array keeps alpha", R"({"tint":[0,0.5,1]})", "tint", R"({"r":0,"g":0.5,"b":1,"a":1})"},
      {"Color from 4-array", R"({"tint":[0,0,0,0]})", "tint", R"({"r":0,"g":0,"b":0,"a":0})"},
      {"Color from HTML text", R"({"tint":"#FF000080"})", "tint", R"({"r":1,"g":0,"b":0,"a":0.5019608})"},
      {"Color from bad HTML text keeps default", R"({"tint":"#GG0000"})", "", ""},
  };
  const nlohmann::json defaults = nlohmann::json::parse(ToJson(Probe{}));
  for (const auto& c : cases) {
    Probe probe;
    std::vector<std::string> errors;
    JsonReadOptions options;
    options.errors = &errors;  // not strict: nothing may be reported
    FromJson(nlohmann::json::parse(c.input), probe, options);
    nlohmann::json expected = defaults;
    // The check on member is needed because rows that change nothing have an empty expected text,
    // which nlohmann would reject with an exception.
    if (*c.member != '\0') expected[c.member] = nlohmann::json::parse(c.expected);
    // Parsed trees are compared, so number spelling and member order do not matter: 1.5e16 in the
    // table equals the 1.5E+16 that the writer produces. The whole record is covered, which also
    // catches a read that touches a neighbouring member.
    EXPECT_EQ(nlohmann::json::parse(ToJson(probe)), expected) << c.name << "\n  got " << ToJson(probe);
    // Calling front() is fine although the list is normally empty, since gtest evaluates the
    // streamed message only when the check fails.
    EXPECT_TRUE(errors.empty()) << c.name << ": lenient mode reported " << errors.front();
  }
}

TEST(JsonReader, StrictModeNamesEachFault) {
  struct Case {
    const char* name;
    const char* input;
    std::vector<std::string> errors;
  };
  // The raw string uses the delimiter m because the text itself contains a closing parenthesis
  // followed by a quote, which would end a plain raw string early.
  const std::string colourExpected = R"m(expected a colour {"r","g","b","a"}, [r,g,b(,a)] or "#RRGGBB(AA)")m";
  // Order matters, as the lists are compared exactly. Faults in listed members follow the
  // declaration, then unknown names come sorted: aaa before zzz although the input has zzz first.
  // A bad map value is reported under its own path, byId.4, but a bad key is reported against the
  // map, since it has no usable entry to name.
  const Case cases[] = {
      {"clean input reports nothing", R"({"count":2,"at":[1,1],"item":{"uid":1}})", {}},
      {"unknown field", R"({"spede":3})", {"unknown field 'spede'"}},
      {"wrong type", R"({"speed":"fast"})", {"field 'speed': expected a number"}},
      {"fraction into integer", R"({"count":2.5})", {"field 'count': expected an integer"}},
      {"out of range", R"({"level":300})", {"field 'level': number out of range"}},
      {"bool", R"({"open":"yes"})", {"field 'open': expected true or false"}},
      {"text", R"({"name":1})", {"field 'name': expected a text"}},
      {"list element", R"({"list":[1,"b"]})", {"field 'list[1]': expected an integer"}},
      {"list kind", R"({"list":3})", {"field 'list': expected a list"}},
      {"map key and value",
       R"({"byId":{"x":1,"4":"a"}})",
       {"field 'byId.4': expected an integer", "field 'byId': key 'x' is not an integer"}},
      {"nested unknown and wrong type",
       R"({"item":{"lv":"high","colour":1}})",
       {"field 'item.lv': expected an integer", "unknown field 'item.colour'"}},
      {"vector member", R"({"at":{"x":"1","q":2}})", {"field 'at.x': expected a number", "unknown field 'at.q'"}},
      {"colour text", R"({"tint":"red"})", {"field 'tint': " + colourExpected}},
      {"faults in declaration order, unknown members last",
       R"({"zzz":1,"name":2,"count":"3","aaa":1})",
       {"field 'count': expected an integer", "field 'name': expected a text", "unknown field 'aaa'",
        "unknown field 'zzz'"}},
  };
  for (const auto& c : cases) {
    Probe probe;
    std::vector<std::string> errors;
    JsonReadOptions options;
    options.strict = true;
    options.errors = &errors;
    FromJson(nlohmann::json::parse(c.input), probe, options);
    EXPECT_EQ(errors, c.errors) << c.name;
  }
}

TEST(JsonReader, StrictModeInNestedLists) {
  std::vector<std::string> errors;
  JsonReadOptions options;
  options.strict = true;
  options.errors = &errors;
  Save save;
  FromJson(nlohmann::json::parse(R"({"rooms":{"3":{"items":[{"uid":1},{"lvl":2}]}}})"), save, options);
  // The path joins each level on the way down: member rooms, map key 3, member items, index 1,
  // then the unknown name. Strict mode reports the fault but goes on reading, so the first item's
  // uid is still filled.
  EXPECT_EQ(errors, std::vector<std::string>{"unknown field 'rooms.3.items[1].lvl'"});
  EXPECT_EQ(save.rooms.at(3).items.at(0).uid, 1);
}

// Refs read from relative slash paths through the resolver.
struct Thing : Object {};
// Shares only the Object base with Thing, so the resolver can return a live object that a
// Ref<Thing> must still refuse.
struct OtherThing : Object {};

struct Binding {
  Ref<Thing> target;
  std::vector<Ref<Thing>> more;
  ENGINE_FIELDS(Binding, target, more)
};

TEST(JsonReader, RefsResolveThroughTheResolver) {
  Thing gun;
  Thing preset;
  OtherThing other;
  // The transparent std::less<> lets find take the string_view directly; with the default
  // comparator that call would not compile.
  const std::map<std::string, Object*, std::less<>> scene{{"Body/Gun", &gun}, {"Body/Other", &other}};
  const auto resolve = [&](std::string_view path) -> Object* {
    const auto it = scene.find(path);
    return it == scene.end() ? nullptr : it->second;
  };
  struct Case {
    const char* name;
    const char* input;
    bool withResolver;
    Thing* target;  ///< expected target; `preset` is the value before the read
    std::vector<std::string> errors;
  };
  // Only an empty path clears the Ref. Null and every kind of failure leave it on preset, which is
  // why the expected target there is &preset and not nullptr.
  const Case cases[] = {
      {"path resolves", R"({"target":"Body/Gun"})", true, &gun, {}},
      {"empty path empties the Ref", R"({"target":""})", true, nullptr, {}},
      {"null keeps the Ref", R"({"target":null})", true, &preset, {}},
      {"path leads nowhere",
       R"({"target":"Body/Nowhere"})",
       true,
       &preset,
       {"field 'target': path 'Body/Nowhere' does not resolve"}},
      {"path leads to another type",
       R"({"target":"Body/Other"})",
       true,
       &preset,
       {"field 'target': path 'Body/Other' leads to an object of another type"}},
      {"no resolver", R"({"target":"Body/Gun"})", false, &preset, {"field 'target': no resolver for path 'Body/Gun'"}},
      {"not a text", R"({"target":5})", true, &preset, {"field 'target': expected a path text"}},
  };
  for (const auto& c : cases) {
    Binding binding;
    // Set before the read so that a kept Ref and an emptied one can be told apart.
    binding.target = &preset;
    std::vector<std::string> errors;
    JsonReadOptions options;
    options.strict = true;
    options.errors = &errors;
    if (c.withResolver) options.resolve = resolve;
    FromJson(nlohmann::json::parse(c.input), binding, options);
    EXPECT_EQ(binding.target.Get(), c.target) << c.name;
    EXPECT_EQ(errors, c.errors) << c.name;
  }

  // A list of Refs keeps its indices: the unresolved one stays empty.
  Binding binding;
  JsonReadOptions options;
  options.resolve = resolve;
  // New list elements have no earlier target to keep, so the path to the wrong type leaves an
  // empty Ref at index 1, and the third path still lands at index 2.
  FromJson(nlohmann::json::parse(R"({"more":["Body/Gun","Body/Other","Body/Gun"]})"), binding, options);
  ASSERT_EQ(binding.more.size(), 3u);
  EXPECT_EQ(binding.more[0].Get(), &gun);
  EXPECT_EQ(binding.more[1].Get(), nullptr);
  EXPECT_EQ(binding.more[2].Get(), &gun);
}

TEST(JsonReader, MalformedTextFailsWithPositionAndLeavesTheRecord) {
  struct Case {
    const char* name;
    std::string text;
    const char* errorPart;  ///< expected inside the message
  };
  // Byte positions count from 1 and may lie one past the end: the cut text has 10 bytes and fails
  // at 11. For the oversized number the position is where the number starts. The last two rows are
  // valid JSON of the wrong kind for a record, which ParseJson also treats as failure, unlike a
  // wrong kind inside a member.
  const Case cases[] = {
      {"trailing comma", R"({"count":1,})", "at byte 12"},
      {"cut short", R"({"count":1)", "at byte 11"},
      {"empty text", "", "at byte 1"},
      {"garbage after the value", R"({"count":1} x)", "at byte 13"},
      {"invalid UTF-8 in a text", "{\"name\":\"\xff\"}", "at byte 10"},
      {"number beyond double", R"({"money":1e500})", "at byte 10: [json.exception.out_of_range.406] number overflow"},
      {"array for a record", "[1,2]", "expected an object"},
      {"text for a record", R"("x")", "expected an object"},
  };
  const std::string defaults = ToJson(Probe{});
  for (const auto& c : cases) {
    Probe probe;
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, probe, &error)) << c.name;
    // Matches a fragment only, leaving the rest of the message free to change.
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(ToJson(probe), defaults) << c.name;
    // The error pointer is optional, and leaving it out must not turn a failure into success.
    EXPECT_FALSE(ParseJson(c.text, probe, nullptr)) << c.name << " without an error text";
  }
}

TEST(JsonReader, NullTextIsAbsent) {
  Probe probe;
  // Moved off its default of 1 so that a read which resets the record would be noticed. A
  // top-level null counts as success and changes nothing, whereas empty text is an error.
  probe.count = 9;
  std::string error;
  EXPECT_TRUE(ParseJson("null", probe, &error));
  EXPECT_EQ(probe.count, 9);
  EXPECT_TRUE(error.empty());
}

}  // namespace
