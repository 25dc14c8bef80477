// The panel base: the view map's repeated-name rules, the listener helpers and
// their warnings, stretching over the parent, the debug check of required children.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/UiWidgets.h"
#include "shell/UI_ctrl.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Overrides nothing, so the tests that add it see the behaviour of UI_ctrl itself.
class PlainPanel : public UI_ctrl {};

class NeedyPanel : public UI_ctrl {
 public:
  // One name the test's panel has and one it lacks. The check should therefore report Img_Gone and
  // stay silent about Btn_Ok.
  std::vector<std::string> RequiredViews() const override { return {"Btn_Ok", "Img_Gone"}; }
};

class UI_ctrlTest : public TestWorld {
 protected:
  // Gives each node a RectTransform, which the static_casts in the stretching test rely on. A null
  // parent puts the node at the top of the scene.
  GameObject& Node(const std::string& name, GameObject* parent = nullptr) {
    return Scene::Get().CreateObjectWith<RectTransform>(name, parent ? &parent->transform() : nullptr);
  }
};

}  // namespace

TEST_F(UI_ctrlTest, ViewHoldsEveryDescendantByBareNameWithTheRepeatedNameRules) {
  // Panel
  //   A            first A: kept
  //     X          replaced by the deeper X below
  //     B
  //       X        last visited X wins
  //   A            first-level repeat: skipped with its subtree
  //     Y
  //   C
  //     B          deeper repeat of B: replaces the earlier one
  GameObject& panel = Node("Panel");
  GameObject& a1 = Node("A", &panel);
  Node("X", &a1);
  GameObject& b1 = Node("B", &a1);
  GameObject& deepX = Node("X", &b1);
  GameObject& a2 = Node("A", &panel);
  Node("Y", &a2);
  GameObject& c = Node("C", &panel);
  GameObject& b2 = Node("B", &c);

  // The tree has to be complete before this line, because the view is read straight after the
  // component is added, with no further call to fill it.
  PlainPanel& ctrl = panel.AddComponent<PlainPanel>();
  // Turns an absent name into null, so a skipped node can be compared in the same way as a found
  // one.
  const auto at = [&](const char* name) { return ctrl.view.contains(name) ? ctrl.view.at(name).Get() : nullptr; };
  EXPECT_EQ(at("A"), &a1) << "a repeated first-level name keeps the first";
  EXPECT_EQ(at("X"), &deepX) << "below the first level the last visited wins";
  EXPECT_EQ(at("B"), &b2);
  EXPECT_EQ(at("C"), &c);
  EXPECT_EQ(at("Y"), nullptr) << "the skipped child's subtree is not entered";
  EXPECT_EQ(at("Panel"), nullptr) << "the root itself is not in the view";
  // Eight nodes lie below the panel. The second A and its Y are skipped, and X and B are each
  // overwritten once, which leaves A, X, B and C.
  EXPECT_EQ(ctrl.view.size(), 4u);
}

TEST_F(UI_ctrlTest, ListenerHelpersAttachToTheNamedWidgetOrWarnOffThePhones) {
  struct Case {
    RuntimePlatform platform;
    int warnings;  ///< per failed attach
  };
  const Case cases[] = {{RuntimePlatform::LinuxPlayer, 1},
                        {RuntimePlatform::WindowsPlayer, 1},
                        {RuntimePlatform::Android, 0},
                        {RuntimePlatform::IPhonePlayer, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    Application::SetPlatform(c.platform);
    GameObject& canvas = Node("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& panel = Node("Panel", &canvas);
    Node("Btn_Ok", &panel).AddComponent<Button>();
    Node("Slider_Volume", &panel).AddComponent<Slider>();
    Node("Txt_Title", &panel);
    PlainPanel& ctrl = panel.AddComponent<PlainPanel>();

    int clicks = 0;
    // Starts at a value the slider is never set to, so a listener that did not run cannot pass for
    // one that did.
    float changed = -1;
    // A non-zero result means the listener was attached; 0 is the failure result checked further
    // down.
    EXPECT_NE(ctrl.add_button_listener("Btn_Ok", [&] { ++clicks; }), 0);
    EXPECT_NE(ctrl.add_slider_listener("Slider_Volume", [&](float v) { changed = v; }), 0);
    EXPECT_TRUE(Ui::PressWidget("Canvas/Panel/Btn_Ok"));
    // The listener has to run inside SetValue, as the result is read without a frame step. 0.25 is
    // exact in binary, so plain equality works on the float.
    panel.transform().Find("Slider_Volume")->GetComponent<Slider>()->SetValue(0.25f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(changed, 0.25f);

    // The log keeps growing from one platform to the next, so only entries from this index on
    // belong to the failed attaches below.
    const int before = static_cast<int>(logs().size());
    // Three failures follow: a child without a button, a name that is not in the panel, and a
    // button where a slider is wanted. Two go through the button helper and one through the slider
    // helper.
    EXPECT_EQ(ctrl.add_button_listener("Txt_Title", [&] { ++clicks; }), 0) << "no button there: nothing added";
    EXPECT_EQ(ctrl.add_button_listener("Btn_Missing", [&] { ++clicks; }), 0);
    EXPECT_EQ(ctrl.add_slider_listener("Btn_Ok", [&](float) {}), 0);
    int buttonWarnings = 0;
    int sliderWarnings = 0;
    for (std::size_t i = static_cast<std::size_t>(before); i < logs().size(); ++i) {
      if (logs()[i].type != LogType::Warning) continue;
      buttonWarnings += logs()[i].text == "UI_manager add_button_listener: not Button Component!" ? 1 : 0;
      sliderWarnings += logs()[i].text == "UI_manager add_slider_listener: not Slider Component!" ? 1 : 0;
    }
    // On LinuxPlayer this expects 2 * 1 = 2 warnings, on Android 2 * 0 = 0.
    EXPECT_EQ(buttonWarnings, 2 * c.warnings);
    EXPECT_EQ(sliderWarnings, c.warnings);
    // Removes the tree at once, so the next round's path "Canvas/Panel/Btn_Ok" can only meet the
    // new button, and the listeners go before the locals they capture by reference.
    Scene::Get().DestroyImmediate(canvas);
  }
}

TEST_F(UI_ctrlTest, SetUISizeStretchesThePanelOverItsParent) {
  GameObject& parent = Node("Layer");
  auto& parentRect = static_cast<RectTransform&>(parent.transform());
  parentRect.SetSizeDelta({800, 600});
  GameObject& panel = Node("Panel", &parent);
  auto& rect = static_cast<RectTransform&>(panel.transform());
  // Size and offset both start away from the expected result, so SetUISize has to change each of
  // them for the checks to pass.
  rect.SetSizeDelta({120, 40});
  rect.SetAnchoredPosition({30, -20});

  panel.AddComponent<PlainPanel>().SetUISize();
  EXPECT_EQ(rect.rect().width, 800.0f);
  EXPECT_EQ(rect.rect().height, 600.0f);
  EXPECT_EQ(rect.anchoredPosition(), Vector2(0, 0));
  EXPECT_EQ(rect.localPosition(), Vector3::zero());
}

#ifndef NDEBUG
TEST_F(UI_ctrlTest, DebugBuildsReportARequiredChildThePanelLacks) {
  GameObject& panel = Node("Needy");
  Node("Btn_Ok", &panel);
  // Announced before the component is added, because the check runs during AddComponent.
  ExpectError("has no child \"Img_Gone\"");
  panel.AddComponent<NeedyPanel>();
  EXPECT_EQ(CountLogs(LogType::Error, "has no child"), 1) << "Btn_Ok is there";
}
#endif
