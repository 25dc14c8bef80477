// The resource store (text assets, manifest, templates) and instantiation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Hook calls of all probes in the order they ran. Tests that build objects with probes first clear
// it again, so that the hooks of their own setup do not count.
std::vector<std::string> gTrace;
class ResProbe;
std::function<void(ResProbe&)> gOnCreated;  ///< lets a test look at the tree from inside OnCreated

// Makes hook order visible: templates attach it by its type name and each hook leaves one line
// with the object's name. OnCreated pushes its line before calling gOnCreated, so a callback that
// finds gTrace.size() == 1 knows it is inside the first OnCreated of the run.
class ResProbe : public Component {
 public:
  void OnCreated() override {
    gTrace.push_back("Created " + name());
    if (gOnCreated) gOnCreated(*this);
  }
  void OnActivated() override { gTrace.push_back("Activated " + name()); }
  void OnDestroyed() override { gTrace.push_back("Destroyed " + name()); }
};
REGISTER_COMPONENT(ResProbe)

/// A component with a hand-written binder: a reference and a number.
class ResLink : public Component {
 public:
  Ref<GameObject> target;
  float speed = 0;
};

// Turns the "fields" object of a template component into members of a ResLink. Paths go through
// resolve, which maps a reference to an object of the instance being built. Problems are collected
// in errors and the loop goes on, so one pass can report several bad fields; the binderError case
// below relies on such an entry making the instantiation fail.
void BindLink(Component& c, const nlohmann::json& fields, const std::function<Object*(std::string_view)>& resolve,
              std::vector<std::string>& errors) {
  // Valid because this binder is registered for ResLink alone, next to the factory that creates
  // one.
  auto& link = static_cast<ResLink&>(c);
  for (const auto& [key, value] : fields.items()) {
    if (key == "target" && value.is_string()) {
      // dynamic_cast maps both a null result and an object of another type to null, so a reference
      // that leads nowhere leaves target empty without an entry in errors.
      link.target = dynamic_cast<GameObject*>(resolve(value.get<std::string>()));
    } else if (key == "speed" && value.is_number()) {
      link.speed = value.get<float>();
    } else {
      errors.push_back("unknown field \"" + key + "\"");
    }
  }
}

// Registers by hand what the type needs: name, factory, binder, type identity and copy hook. It
// runs during static initialization, before any test. The copy hook carries over speed but not
// target, so a clone does not inherit the reference of its original; the enabled flag is not the
// hook's concern either, yet the clone test expects it to be copied.
const bool kLinkRegistered = ComponentRegistry::Register(
    {"ResLink", [] { return std::unique_ptr<Component>(new ResLink()); }, &BindLink, &typeid(ResLink),
     [](const Component& from, Component& to) {
       static_cast<ResLink&>(to).speed = static_cast<const ResLink&>(from).speed;
     }});

// Deliberately kept out of the registry: the clone test puts one on an object and expects the copy
// to go without it, with a warning.
class Unregistered : public Component {};

std::filesystem::path Fixtures() { return std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/engine/fixtures"; }

// Binary mode keeps "\n" as one byte on every platform, so loaded text compares equal to what was
// written. The temporary stream is closed at the end of its statement, so the file is complete on
// return and can be loaded at once.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

int CountObjects(const Transform& t) {
  int n = 1;
  for (const Transform* child : t.children()) n += CountObjects(*child);
  return n;
}

// Runs each test with the fixture directory as the store root. Tests that need files of their own
// write them below tempDir() and call SetRoot again.
class ResourcesTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    gTrace.clear();
    gOnCreated = nullptr;
    Resources::SetRoot(Fixtures());
  }
  void TearDown() override {
    // The callback may hold references to locals of the test body, which are gone by now, so it is
    // dropped before the world is torn down.
    gOnCreated = nullptr;
    TestWorld::TearDown();
  }
  /// Whether one error line holds every part (file, position and what is wrong together).
  bool HasError(const std::vector<std::string>& parts) const {
    for (const auto& e : logs()) {
      if (e.type != LogType::Error) continue;
      // Starts true and is cleared by the first part that is absent. The search begins anew for
      // each log entry, so parts spread over two errors do not add up to a match.
      bool all = true;
      for (const auto& p : parts) all = all && e.text.find(p) != std::string::npos;
      if (all) return true;
    }
    return false;
  }
};

}  // namespace

// text assets

TEST_F(ResourcesTest, TextAssetsAreFoundByExtensionThenManifest) {
  struct Case {
    const char* path;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"Texts/hello", "hello text\n"},             // .txt comes before the .json of the same name
      {"Texts/table", "id,name\n1,floor\n"},       // .csv
      {"Texts/notes", "named by the manifest\n"},  // no file of that name: the manifest's file
      {"Texts/none", std::nullopt},
      {"Texts/a..b", std::nullopt},  // dots inside a name are no traversal
  };
  // The expected value is an optional, so a missing asset (nullopt) stays distinct from an empty
  // text.
  for (const Case& c : cases) EXPECT_EQ(Resources::LoadText(c.path), c.text) << c.path;
  // The message is evaluated only when the check fails, that is when logs() has an entry, so
  // front() is never called on an empty list.
  EXPECT_TRUE(logs().empty()) << "a missing asset is the caller's business: " << logs().front().text;
}

TEST_F(ResourcesTest, PathsReachingOutsideTheRootAreRefused) {
  // A real file just outside the root, so a traversal that slipped through would read it.
  const std::filesystem::path store = tempDir() / "store";
  // One secret as .txt and one as .json, so that both the text loader and the template loader
  // would have something to find.
  WriteFile(tempDir() / "secret.txt", "secret");
  WriteFile(store / "Texts/ok.txt", "ok");
  WriteFile(tempDir() / "secret.json", R"({"name": "Secret"})");
  Resources::SetRoot(store);
  ExpectError("refused store path");

  const std::string absolute = (tempDir() / "secret").string();
  // Covers a climb at the start, a climb behind a valid folder, a bare "..", an absolute path,
  // backslashes as separators and the empty path. The absolute one needs its own check because
  // std::filesystem drops the left side when the right side of / is absolute, so joining it to the
  // root would not keep it below the root.
  const std::string refused[] = {"../secret", "Texts/../../secret", "..", absolute, "Texts\\..\\..\\secret", ""};
  for (const std::string& path : refused) {
    // The log grows over the whole loop, so the count is taken as a difference per path: LoadText,
    // LoadTemplate and LoadTextAsync add one error each, 3 in all.
    const int before = CountLogs(LogType::Error, "refused store path");
    EXPECT_EQ(Resources::LoadText(path), std::nullopt) << path;
    EXPECT_EQ(Resources::LoadTemplate(path), nullptr) << path;
    TextRequest request = Resources::LoadTextAsync(path);
    EXPECT_EQ(CountLogs(LogType::Error, "refused store path") - before, 3) << path << ": one error per call";
    // A refused request still has to complete, with no text, or a routine awaiting it would wait
    // forever.
    Step(1);
    EXPECT_TRUE(request.done()) << path;
    EXPECT_EQ(request.result(), std::nullopt) << path;
  }
  // Shows that the refusals come from the paths and not from a root that cannot be read at all.
  EXPECT_EQ(Resources::LoadText("Texts/ok"), "ok");
}

namespace {

// Written by the routine and its callback through a raw pointer, so it has to outlive both. An
// issuedFrame of -1 means that no load has been issued yet.
struct AsyncTrace {
  int issuedFrame = -1;
  std::vector<std::string> events;  ///< "callback@frame.step", "resumed@frame.step"
  std::optional<std::string> callbackText;
  std::optional<std::string> awaitedText;
  TextRequest request;
};

std::string At(const char* what) {
  return std::string(what) + "@" + std::to_string(Time::frameCount()) + "." + std::to_string(Engine::currentStep());
}

// Issues one load and observes it in both ways, by callback and by co_await, so their order can be
// compared. The path is taken by value because a coroutine copies such parameters into its own
// frame; a reference could dangle once the routine is suspended. The request is kept in the trace
// so that the test can ask done() from outside.
Routine AwaitText(AsyncTrace* t, std::string path) {
  t->issuedFrame = Time::frameCount();
  t->request = Resources::LoadTextAsync(path, [t](const std::optional<std::string>& text) {
    t->events.push_back(At("callback"));
    t->callbackText = text;
  });
  t->awaitedText = co_await t->request;
  t->events.push_back(At("resumed"));
}

/// Issues its load from OnFrame (step 4), so a completion in the same frame's step 5 would show.
class Loader : public Component {
 public:
  // Must be set before the first frame, since OnFrame dereferences it without a check.
  AsyncTrace* trace = nullptr;
  std::string path;
  void OnFrame() override {
    // issuedFrame doubles as the guard against a second load: the routine sets it when it starts,
    // so later frames skip this line.
    if (trace->issuedFrame < 0) StartRoutine(AwaitText(trace, path));
  }
};

}  // namespace

TEST_F(ResourcesTest, AsyncLoadsCompleteAtStep5OfTheNextFrame) {
  struct Case {
    const char* path;
    std::optional<std::string> text;
  };
  // A missing file has to follow the same timetable as an existing one and differ in the result
  // alone.
  const Case cases[] = {{"Texts/hello", "hello text\n"}, {"Texts/none", std::nullopt}};
  for (const Case& c : cases) {
    AsyncTrace trace;
    Loader& loader = CreateObject("loader").AddComponent<Loader>();
    loader.trace = &trace;
    loader.path = c.path;
    Step(1);  // frame 1: started, then issued in OnFrame
    ASSERT_EQ(trace.issuedFrame, Time::frameCount()) << c.path;
    EXPECT_FALSE(trace.request.done()) << c.path << ": completed in the frame it was issued";
    Step(1);
    // A load issued in frame 8 is expected to finish at "9.5": next frame, step 5.
    const std::string next = std::to_string(trace.issuedFrame + 1) + ".5";
    EXPECT_EQ(trace.events, (std::vector<std::string>{"callback@" + next, "resumed@" + next}))
        << c.path << ": the callback runs at the start of step 5, before the routines";
    EXPECT_EQ(trace.callbackText, c.text) << c.path;
    EXPECT_EQ(trace.awaitedText, c.text) << c.path;
    // The loader points at this turn's trace, which goes out of scope here, so it must not see
    // another frame.
    Scene::Get().DestroyImmediate(loader.gameObject());
  }
}

// Destroys the owner between issuing the load and the step that completes it. The request itself
// must still finish with its text; the callback alone is dropped, because it could touch members
// of the destroyed owner.
TEST_F(ResourcesTest, AsyncCallbackIsSkippedOnceItsOwnerIsGone) {
  GameObject& panel = CreateObject("panel");
  Component& owner = panel.AddComponent<ResProbe>();
  bool called = false;
  TextRequest request = Resources::LoadTextAsync(
      "Texts/hello", [&](const std::optional<std::string>&) { called = true; }, &owner);
  Scene::Get().DestroyImmediate(panel);
  Step(1);
  EXPECT_TRUE(request.done());
  EXPECT_EQ(request.result(), "hello text\n");
  EXPECT_FALSE(called);
}

// manifest

TEST_F(ResourcesTest, ManifestLookup) {
  const AssetEntry* click = Resources::FindAsset("Audio/click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->kind, "audio");
  EXPECT_EQ(click->file, "Audio/click.ogg");
  EXPECT_DOUBLE_EQ(click->length, 0.42);
  const AssetEntry* atlas = Resources::FindAsset("UI/Atlas/Common");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->sprites, (std::vector<std::string>{"btn_ok", "btn_close"}));
  const AssetEntry* material = Resources::FindAsset("Materials/Floor");
  ASSERT_NE(material, nullptr);
  // value() falls back to "" for an absent key, so a lost member shows up as a failed comparison.
  EXPECT_EQ(material->extra.value("shader", ""), "Unlit") << "members of other services are kept";
  EXPECT_EQ(Resources::FindAsset("Audio/none"), nullptr);

  // The entry pointers fetched above are not used past this point, as they belong to the manifest
  // that is dropped here.
  Resources::SetRoot(Resources::DefaultRoot());  // the shipped manifest reads cleanly
  EXPECT_EQ(Resources::FindAsset("Audio/click"), nullptr) << "SetRoot drops the cached manifest";
}

TEST_F(ResourcesTest, ManifestErrorsNameTheEntryAndKeepTheRest) {
  ExpectError("manifest.json");
  const std::filesystem::path store = tempDir() / "store";
  // One good entry among three faulty ones: a length that is no number, a file outside the root
  // and a missing kind. Each must be reported under its own quoted name without costing "Good" its
  // place.
  WriteFile(store / "manifest.json", R"({ "entries": {
      "Good": { "kind": "sprite", "file": "Good.png" },
      "BadLength": { "kind": "audio", "length": "long" },
      "Escape": { "kind": "sprite", "file": "../outside.png" },
      "NoKind": { "file": "a.png" } } })");
  Resources::SetRoot(store);
  EXPECT_NE(Resources::FindAsset("Good"), nullptr);
  for (const char* bad : {"BadLength", "Escape", "NoKind"}) {
    EXPECT_EQ(Resources::FindAsset(bad), nullptr) << bad;
    EXPECT_TRUE(HasError({"manifest.json", std::string("\"") + bad + "\""})) << bad;
  }

  WriteFile(store / "manifest.json", "{ \"entries\": {\n  \"A\": { \"kind\": } } }");
  // The root is the same as before, but the call is still needed: it drops the cached manifest so
  // that the rewritten file is read.
  Resources::SetRoot(store);
  EXPECT_EQ(Resources::FindAsset("A"), nullptr);
  // Column 18 of the second line is the closing brace standing where the value of "kind" should
  // be. Unlike a faulty entry, a syntax error leaves no entries to look up.
  EXPECT_TRUE(HasError({"manifest.json", "line 2, column 18"}));
}

// templates

TEST_F(ResourcesTest, TemplateTreeExistsWithItsFieldsBeforeTheFirstOnCreated) {
  GameObject& outer = CreateObject("Outer");
  bool sawTree = false;
  gOnCreated = [&](ResProbe& probe) {
    if (gTrace.size() != 1) return;  // the first OnCreated only
    // Searching from the topmost object, which is Outer, succeeds only if the new tree already
    // hangs below it.
    const Transform* panel = probe.transform().root()->Find("Panel");
    // Inside the lambda a failed ASSERT leaves just the lambda. sawTree then stays false, and the
    // test body fails on it as well.
    ASSERT_NE(panel, nullptr) << "the tree is attached to its parent before the hooks";
    const Transform* star = panel->Find("Body/Img_Star");
    const ResLink* link = panel->Find("Header")->gameObject().GetComponent<ResLink>();
    // The order of the operands matters: star and link are tested for null before the last
    // comparison dereferences them.
    sawTree = star != nullptr && panel->Find("Footer") != nullptr && link != nullptr &&
              link->target.Get() == &star->gameObject();
  };
  std::shared_ptr<const Template> tmpl = Resources::LoadTemplate("Templates/Panel");
  ASSERT_NE(tmpl, nullptr);
  // Comparing two shared_ptr compares addresses, so equality means the same parsed object and not
  // merely an equal one.
  EXPECT_EQ(Resources::LoadTemplate("Templates/Panel"), tmpl) << "parsed once, cached";

  GameObject* panel = Instantiate(*tmpl, &outer.transform());
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(sawTree) << "OnCreated of the root must see every object and bound field";
  // Each object gets Created and then Activated before its children have their turn. Body is
  // inactive, so it is created without being activated.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Created Panel", "Activated Panel", "Created Header", "Activated Header",
                                              "Created Txt_Title", "Activated Txt_Title", "Created Body"}))
      << "pre-order, OnActivated only for active objects";

  EXPECT_EQ(panel->transform().parent(), &outer.transform());
  EXPECT_EQ(panel->tag(), "UI");
  EXPECT_EQ(panel->layer(), 5);
  EXPECT_EQ(panel->transform().localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(panel->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(panel->transform().localEulerAngles().y, 90.0f, 1e-3f);
  GameObject* title = Scene::Get().Find("Outer/Panel/Header/Txt_Title");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(panel->transform().Find("Body")->gameObject().activeSelf());
  const auto* footerLink = panel->transform().Find("Footer")->gameObject().GetComponent<ResLink>();
  EXPECT_EQ(footerLink->target.Get(), title) << "a leading / starts from the template root";
  EXPECT_FLOAT_EQ(panel->transform().Find("Header")->gameObject().GetComponent<ResLink>()->speed, 2.5f);

  // A second instance binds to its own objects, not the first one's.
  GameObject* second = Instantiate("Templates/Panel");
  ASSERT_NE(second, nullptr);
  const auto* secondLink = second->transform().Find("Header")->gameObject().GetComponent<ResLink>();
  EXPECT_EQ(secondLink->target.Get(), &second->transform().Find("Body/Img_Star")->gameObject());
}

TEST_F(ResourcesTest, ReferencesResolveFromTheComponentsObject) {
  struct Case {
    const char* ref;
    const char* expected;  ///< path below the template root ("" the root), or nullptr for nothing
  };
  // The link sits on A in a tree Root { A { A1 }, B }. A plain path starts at A, so "A1/.." goes
  // down and back up to A; a leading slash starts at Root. A climb beyond Root has to resolve to
  // nothing.
  const Case cases[] = {
      {"A1", "A/A1"},       {"../B", "B"},      {"", "A"},        {".", "A"},
      {"A1/..", "A"},       {"/", ""},          {"/B", "B"},      {"/A/A1", "A/A1"},
      {"Missing", nullptr}, {"../..", nullptr}, {"/..", nullptr},
  };
  // Gives Root a real parent. Without it "../.." and "/.." would find nothing in any case; with it
  // they would reach Outer if the climb were not stopped at the template root.
  GameObject& outer = CreateObject("Outer");
  for (const Case& c : cases) {
    // The reference is spliced into the JSON as it is, which works because none of the cases holds
    // a quote or a backslash.
    const std::string text = R"({"name": "Root", "children": [
        {"name": "A", "components": [{"type": "ResLink", "fields": {"target": ")" +
                             std::string(c.ref) + R"("}}], "children": [{"name": "A1"}]},
        {"name": "B"}]})";
    std::shared_ptr<const Template> tmpl = Template::Parse(text, "Refs.json");
    ASSERT_NE(tmpl, nullptr) << c.ref;
    GameObject* root = Instantiate(*tmpl, &outer.transform());
    ASSERT_NE(root, nullptr) << c.ref;
    const GameObject* target = root->transform().Find("A")->gameObject().GetComponent<ResLink>()->target.Get();
    // Looked up in the instance just built, so the comparison is by object identity and not by
    // name.
    const Transform* expected = c.expected ? root->transform().Find(c.expected) : nullptr;
    EXPECT_EQ(target, expected ? &expected->gameObject() : nullptr)
        << "\"" << c.ref << "\" resolved to " << (target ? target->name() : "nothing");
    Scene::Get().DestroyImmediate(*root);
  }
}

TEST_F(ResourcesTest, MalformedTemplateNamesFileAndPosition) {
  ExpectError("malformed JSON");
  EXPECT_EQ(Resources::LoadTemplate("Templates/Broken"), nullptr);
  EXPECT_TRUE(HasError({"Templates/Broken.json", "line 3, column 41"}));
  // The text stops after the closing quote of "Cut", which is column 15 of the second line. The
  // reported column 16 is therefore one past the last character.
  EXPECT_EQ(Template::Parse("{\n  \"name\": \"Cut\"", "Cut.json"), nullptr);
  EXPECT_TRUE(HasError({"Cut.json", "line 2, column 16"})) << "a truncated text points at its end";
}

TEST_F(ResourcesTest, ANumberBeyondDoubleIsAMalformedTextWithItsPosition) {
  // The library refuses such a number with an exception of its own kind, not a syntax error.
  ExpectError("number overflow");
  const std::filesystem::path store = tempDir() / "store";
  struct Case {
    const char* name;
    const char* file;  ///< below the store
    const char* text;
    // A callable and not a result, because the load must wait until the loop has written the file
    // and set the root.
    std::function<bool()> loaded;
    const char* position;
  };
  // The largest double is about 1.8e308, so all three numbers overflow. The expected column is the
  // first character of the number, sign included: in the manifest case column 37 is the minus.
  // Between them the cases cover a plain template member, a component field and a manifest entry.
  const Case cases[] = {
      {"template", "Templates/Huge.json", "{\"name\": \"R\",\n  \"layer\": 1e999}",
       [] { return Resources::LoadTemplate("Templates/Huge") != nullptr; }, "line 2, column 12"},
      {"template field", "Templates/HugeField.json",
       "{\"name\": \"R\", \"components\": [{\"type\": \"ResLink\",\n \"fields\": {\"speed\": 2e400}}]}",
       [] { return Resources::LoadTemplate("Templates/HugeField") != nullptr; }, "line 2, column 22"},
      {"manifest", "manifest.json", "{ \"entries\": {\n  \"A\": { \"kind\": \"audio\", \"length\": -1e999 } } }",
       [] { return Resources::FindAsset("A") != nullptr; }, "line 2, column 37"},
  };
  for (const Case& c : cases) {
    WriteFile(store / c.file, c.text);
    // Set again in each turn, after the file is written, so that nothing cached from an earlier
    // turn answers for it.
    Resources::SetRoot(store);
    EXPECT_FALSE(c.loaded()) << c.name;
    EXPECT_TRUE(HasError({c.file, c.position, "number overflow"})) << c.name;
  }
}

TEST_F(ResourcesTest, TemplateErrorsNameFileAndPositionAndLeaveNothing) {
  struct Case {
    const char* name;
    const char* json;
    std::vector<std::string> expect;  ///< parts of one error line, besides the file
  };
  // The expected parts show how a position is spelled: names joined by slashes from the root
  // ("R/C"), an index where a child has no name ("R/children[0]"), and the component's index with
  // its type once that is known ("R components[0] (ResProbe)"). In unknownType valid probes come
  // before the bad component, so a build that ran hooks as it went along would leave lines in
  // gTrace.
  const Case cases[] = {
      {"unknownMember",
       R"({"name": "R", "children": [{"name": "C", "colour": 1}]})",
       {"R/C:", "unknown member \"colour\""}},
      {"noName", R"({"name": "R", "children": [{"tag": "x"}]})", {"R/children[0]:", "no \"name\""}},
      {"wrongType", R"({"name": "R", "active": "yes"})", {"R:", "\"active\" must be"}},
      {"shortVector", R"({"name": "R", "transform": {"position": [1, 2]}})", {"R:", "three numbers"}},
      {"transformAndRect", R"({"name": "R", "transform": {}, "rect": {}})", {"R:", "not both"}},
      {"typeNotText",
       R"({"name": "R", "components": [{"type": 5}]})",
       {"R components[0]:", "\"type\" must be a string"}},
      {"notAnObject", "[1, 2]", {"(root)", "must be a JSON object"}},
      {"unknownType",
       R"({"name": "R", "components": [{"type": "ResProbe"}],
           "children": [{"name": "Btn", "components": [{"type": "ResProbe"}, {"type": "NoSuchType"}]}]})",
       {"R/Btn components[1] (NoSuchType)", "unknown component type"}},
      {"fieldsWithoutList",
       R"({"name": "R", "components": [{"type": "ResProbe", "fields": {"speed": 1}}]})",
       {"R components[0] (ResProbe)", "field \"speed\"", "no field list"}},
      {"binderError",
       R"({"name": "R", "components": [{"type": "ResLink", "fields": {"sped": 1}}]})",
       {"R components[0] (ResLink)", "unknown field \"sped\""}},
  };
  const std::filesystem::path store = tempDir() / "store";
  Resources::SetRoot(store);
  ExpectError("Cases/");
  for (const Case& c : cases) {
    WriteFile(store / "Cases" / (std::string(c.name) + ".json"), c.json);
    // Taken anew for each case, so a leftover object is blamed on the case that left it.
    const std::size_t before = Scene::Get().ObjectCount();
    gTrace.clear();
    // Faults in the JSON and faults found while building come out the same way for the caller: a
    // null result.
    EXPECT_EQ(Instantiate(std::string("Cases/") + c.name), nullptr) << c.name;
    EXPECT_EQ(Scene::Get().ObjectCount(), before) << c.name << ": a failed instantiation left objects";
    EXPECT_TRUE(gTrace.empty()) << c.name << ": a hook ran: " << gTrace.front();
    std::vector<std::string> parts = c.expect;
    // The file name joins the expected parts, so it has to appear in the same error line as the
    // position and the fault.
    parts.push_back("Cases/" + std::string(c.name) + ".json");
    EXPECT_TRUE(HasError(parts)) << c.name << ": no error line holds the file, the position and the fault";
  }
}

TEST_F(ResourcesTest, CloneCopiesTheTreeThenRunsHooks) {
  GameObject& enemy = CreateObject("Enemy");
  enemy.SetTag("Foe");
  enemy.SetLayer(3);
  enemy.transform().SetLocalPosition({1, 2, 3});
  enemy.transform().SetLocalEulerAngles({0, 45, 0});
  enemy.transform().SetLocalScale({2, 2, 2});
  enemy.AddComponent<ResProbe>();
  // Added by type name, which returns a plain Component pointer; the registered factory creates a
  // ResLink, so the cast holds.
  auto* link = static_cast<ResLink*>(enemy.AddComponent("ResLink"));
  link->speed = 3;
  link->SetEnabled(false);
  enemy.AddComponent<Unregistered>();
  GameObject& gun = CreateObject("Gun", &enemy.transform());
  gun.transform().SetLocalPosition({0, 1, 0});
  gun.SetActive(false);
  gun.AddComponent<ResProbe>();
  CreateObject("Hat", &enemy.transform());
  GameObject& holder = CreateObject("Holder");
  holder.transform().SetLocalPosition({10, 0, 0});

  // Building the original ran its hooks too; without this the size check below would never see 1.
  gTrace.clear();
  bool sawHat = false;
  gOnCreated = [&](ResProbe&) {
    // Hat is the last child of Enemy, so finding it during the first hook means the whole copy is
    // in place and already attached to holder.
    if (gTrace.size() == 1) sawHat = holder.transform().Find("Enemy/Hat") != nullptr;
  };
  GameObject* clone = Instantiate(enemy, &holder.transform());
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(sawHat) << "hooks run once the whole clone is built";
  // Gun is inactive in the original and in the copy, so its clone is created but not activated.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Created Enemy", "Activated Enemy", "Created Gun"}));

  EXPECT_NE(clone, &enemy);
  EXPECT_EQ(clone->transform().parent(), &holder.transform());
  EXPECT_EQ(clone->name(), "Enemy");
  EXPECT_EQ(clone->tag(), "Foe");
  EXPECT_EQ(clone->layer(), 3);
  // Holder stands at x = 10. The clone keeps the local (1, 2, 3) and so moves with its new parent,
  // instead of being adjusted to stay where the original is in the world.
  EXPECT_EQ(clone->transform().localPosition(), (Vector3{1, 2, 3})) << "the local pose, under the new parent";
  EXPECT_EQ(clone->transform().localScale(), (Vector3{2, 2, 2}));
  EXPECT_NEAR(clone->transform().localEulerAngles().y, 45.0f, 1e-3f);
  ASSERT_EQ(clone->childObjectCount(), 2);
  EXPECT_EQ(clone->childObject(0).name(), "Gun");
  EXPECT_EQ(clone->childObject(1).name(), "Hat");
  EXPECT_FALSE(clone->childObject(0).activeSelf());
  EXPECT_EQ(clone->childObject(0).transform().localPosition(), (Vector3{0, 1, 0}));
  const auto* clonedLink = clone->GetComponent<ResLink>();
  ASSERT_NE(clonedLink, nullptr);
  EXPECT_FLOAT_EQ(clonedLink->speed, 3.0f) << "fields through the type's copy hook";
  EXPECT_FALSE(clonedLink->enabled());
  EXPECT_EQ(clone->GetComponent<Unregistered>(), nullptr);
  // Leaving out a component that cannot be created is reported once, as a warning, and does not
  // make the clone fail.
  EXPECT_EQ(CountLogs(LogType::Warning, "unregistered"), 1);
  EXPECT_EQ(enemy.childObjectCount(), 2) << "the original is left as it was";
}

TEST_F(ResourcesTest, IncludedTemplatesBuildInPlaceWithTheirOwnReferences) {
  const std::filesystem::path store = tempDir() / "store";
  WriteFile(store / "Parts/Card.json", R"({"name": "Card", "active": true, "components": [{"type": "ResProbe"}],
      "children": [{"name": "Icon"}, {"name": "Label", "components": [{"type": "ResLink",
        "fields": {"target": "/Icon", "speed": 1}}]}]})");
  // Includes the same card twice, the second time with its own name, active flag and position.
  // These replace what Card.json says, including its "active": true, while components and children
  // still come from the card.
  WriteFile(store / "Parts/Board.json", R"({"name": "Board", "children": [
      {"name": "Icon"},
      {"template": "Parts/Card"},
      {"template": "Parts/Card", "name": "Hidden", "active": false, "transform": {"position": [4, 0, 0]}},
      {"name": "Link", "components": [{"type": "ResLink", "fields": {"target": "/Hidden/Icon"}}]}]})");
  // The cycle runs through two files, so comparing a template with its direct parent would not be
  // enough to detect it.
  WriteFile(store / "Parts/Loop.json", R"({"name": "Loop", "children": [{"template": "Parts/Loop2"}]})");
  WriteFile(store / "Parts/Loop2.json", R"({"name": "Loop2", "children": [{"template": "Parts/Loop"}]})");
  Resources::SetRoot(store);

  GameObject* board = Instantiate("Parts/Board");
  ASSERT_NE(board, nullptr);
  const Transform* card = board->transform().Find("Card");
  const Transform* hidden = board->transform().Find("Hidden");
  ASSERT_NE(card, nullptr);
  ASSERT_NE(hidden, nullptr);
  // "/Icon" inside the card means the card's own icon, not the board's.
  EXPECT_EQ(card->Find("Label")->gameObject().GetComponent<ResLink>()->target.Get(), &card->Find("Icon")->gameObject());
  EXPECT_EQ(hidden->Find("Label")->gameObject().GetComponent<ResLink>()->target.Get(),
            &hidden->Find("Icon")->gameObject());
  // The path uses the name given at the include, Hidden, and not the Card of the included file.
  EXPECT_EQ(board->transform().Find("Link")->gameObject().GetComponent<ResLink>()->target.Get(),
            &hidden->Find("Icon")->gameObject())
      << "the including template reaches into what it included";
  EXPECT_FALSE(hidden->gameObject().activeSelf());
  EXPECT_EQ(hidden->localPosition().x, 4);
  // Hidden gets no Activated line because the override made it inactive; Board and Link carry no
  // probe.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"Created Card", "Activated Card", "Created Hidden"}));

  ExpectError("includes itself");
  EXPECT_EQ(Instantiate("Parts/Loop"), nullptr);
  ExpectError("does not go with");
  // An include takes its children from the other template, so a list of its own next to "template"
  // is refused while parsing.
  EXPECT_EQ(Template::Parse(R"({"template": "Parts/Card", "children": []})", "Bad.json"), nullptr);
  // Parsing does not look up the included file, so a missing one passes here and makes Instantiate
  // fail instead.
  const auto missing = Template::Parse(R"({"name": "M", "children": [{"template": "Parts/None"}]})", "M.json");
  ASSERT_NE(missing, nullptr);
  ExpectError("no template at");
  ExpectError("no usable template");
  EXPECT_EQ(Instantiate(*missing), nullptr);
  // The include has no name of its own, so the error gives its template path as the last part of
  // the position, behind the root's name M.
  EXPECT_TRUE(HasError({"M.json", "M/Parts/None", "Parts/None"}));
}

TEST_F(ResourcesTest, ASceneFileOfRootsMakesEachChildARootBeforeAnyHook) {
  const std::filesystem::path store = tempDir() / "store";
  WriteFile(store / "Scenes/Start.json", R"({"name": "Start", "children": [
      {"name": "UI", "children": [{"name": "Canvas", "components": [{"type": "ResProbe"}]}]},
      {"name": "Launcher", "components": [{"type": "ResProbe"}]}]})");
  Resources::SetRoot(store);
  CreateObject("Old");
  std::vector<std::string> seen;
  gOnCreated = [&](ResProbe& probe) {
    // Find is asked for "UI/Canvas" and not "Start/UI/Canvas", so it can succeed only if UI is
    // already a root of the scene when the hook runs. Canvas comes first in the order, which makes
    // its line the strictest one.
    seen.push_back(probe.name() + (Scene::Get().Find("UI/Canvas") ? " sees UI/Canvas" : " sees nothing"));
  };
  ASSERT_TRUE(LoadSceneRoots("Scenes/Start"));
  // The result is checked after a full frame, when Old must be gone as well.
  Step(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"Canvas sees UI/Canvas", "Launcher sees UI/Canvas"}));
  EXPECT_EQ(Scene::Get().Find("Old"), nullptr);
  EXPECT_EQ(Scene::Get().Find("Start"), nullptr) << "the grouping root is no object of the scene";
  ASSERT_NE(Scene::Get().Find("Launcher"), nullptr);
  EXPECT_EQ(Scene::Get().Find("Launcher")->transform().parent(), nullptr);
}

TEST_F(ResourcesTest, LoadSceneReplacesTheScene) {
  CreateObject("Old");
  GameObject* root = LoadScene("Templates/Panel");
  ASSERT_NE(root, nullptr);
  Step(1);
  EXPECT_EQ(Scene::Get().Find("Old"), nullptr);
  // The pointer returned before the frame has to be the object that is in the scene after it.
  EXPECT_EQ(Scene::Get().Find("Panel"), root);

  ExpectError("Templates/Missing");
  EXPECT_EQ(LoadScene("Templates/Missing"), nullptr);
  // Gives a replacement that was wrongly started the time to take effect before the old scene is
  // checked.
  Step(1);
  EXPECT_EQ(Scene::Get().Find("Panel"), root) << "a template that cannot load leaves the scene as it was";
}
