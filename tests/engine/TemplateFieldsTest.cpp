// Template fields bound through a component's field list, clones copying them.
#include <gtest/gtest.h>

#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// The target of the panel's handle. Its level is bound from the template as well, which lets the
// panel check that another object's fields are ready.
class StarIcon : public Component {
 public:
  int level = 0;
  ENGINE_FIELDS(StarIcon, level)
};
REGISTER_COMPONENT(StarIcon)

class StarPanel : public Component {
 public:
  // The defaults differ from the template's values, so a field that was not bound is noticed.
  float speed = 1;
  std::string title = "none";
  Vector3 offset;
  std::vector<int> steps;
  // Both handles get the same text, "Img_Star", in the template; the type of the field decides
  // whether it becomes the object or a component on it.
  Ref<StarIcon> icon;
  Ref<GameObject> body;
  bool sawIconAtCreation = false;
  // Level 3 comes only from the template, so this is true only if the handle was resolved and the
  // child's own fields were bound before the panel's OnCreated ran.
  void OnCreated() override { sawIconAtCreation = icon.Get() != nullptr && icon->level == 3; }
  // sawIconAtCreation is left out because it is a result of OnCreated, not something a template
  // sets.
  ENGINE_FIELDS(StarPanel, speed, title, offset, steps, icon, body)
};
REGISTER_COMPONENT(StarPanel)

constexpr const char* kPanel = R"({
  "name": "StarUI",
  "components": [ { "type": "StarPanel", "fields": {
      "speed": 2.5, "title": "升星", "offset": [1, 2, 3], "steps": [1, 2], "icon": "Img_Star", "body": "Img_Star" } } ],
  "children": [ { "name": "Img_Star", "components": [ { "type": "StarIcon", "fields": { "level": 3 } } ] } ]
})";

using TemplateFieldsTest = TestWorld;

}  // namespace

TEST_F(TemplateFieldsTest, FieldsBindThroughTheFieldListBeforeOnCreated) {
  auto tmpl = Template::Parse(kPanel, "StarUI.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* root = Instantiate(*tmpl);
  ASSERT_NE(root, nullptr);
  auto* panel = root->GetComponent<StarPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_FLOAT_EQ(panel->speed, 2.5f);
  EXPECT_EQ(panel->title, "升星");
  EXPECT_EQ(panel->offset, Vector3(1, 2, 3));
  EXPECT_EQ(panel->steps, (std::vector<int>{1, 2}));
  EXPECT_EQ(panel->icon.Get(), root->transform().Find("Img_Star")->gameObject().GetComponent<StarIcon>())
      << "a handle to a component takes the named object's component of that type";
  EXPECT_EQ(panel->body.Get(), &root->transform().Find("Img_Star")->gameObject());
  EXPECT_TRUE(panel->sawIconAtCreation);

  // The source is now the live object and not the parsed template, so the listed values have to be
  // carried over from the component.
  GameObject* clone = Instantiate(*root);
  ASSERT_NE(clone, nullptr);
  auto* copy = clone->GetComponent<StarPanel>();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->title, "升星");
  EXPECT_EQ(copy->steps, panel->steps);
}

// Parsing accepts all three texts; a bad field shows only when Instantiate binds it to the
// component type.
TEST_F(TemplateFieldsTest, UnknownOrMistypedFieldNamesTheFileAndLeavesNothing) {
  struct Case {
    const char* name;
    const char* fields;
    const char* error;
  };
  const Case cases[] = {
      {"misspelt field", R"({"spede": 2})", "spede"},
      {"wrong type", R"({"speed": "fast"})", "speed"},
      {"path to nothing", R"({"icon": "Nope"})", "icon"},
  };
  for (const auto& c : cases) {
    // Wraps the case's fields in a one-object template; the closing "}]}" ends the component, the
    // list and the object.
    const std::string text =
        std::string(R"({"name": "Bad", "components": [{"type": "StarPanel", "fields": )") + c.fields + "}]}";
    auto tmpl = Template::Parse(text, "Bad.json");
    ASSERT_NE(tmpl, nullptr) << c.name;
    const std::size_t before = Scene::Get().ObjectCount();
    ExpectError(c.error);
    EXPECT_EQ(Instantiate(*tmpl), nullptr) << c.name;
    // Destroyed objects stay until the end of the frame, so one frame has to pass before the count
    // can be compared with the one taken before.
    Step(1);
    EXPECT_EQ(Scene::Get().ObjectCount(), before) << c.name << ": a failed template leaves nothing";
    EXPECT_GE(CountLogs(LogType::Error, "Bad.json"), 1) << c.name;
  }
}
