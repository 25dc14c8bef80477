// Template tween components animating UI properties.
#include <gtest/gtest.h>

#include "engine/Template.h"
#include "engine/TweenComponent.h"
#include "engine/Ui.h"
#include "support/TestWorld.h"

using namespace engine;

using UiTweenTest = TestWorld;

// Parses one panel template with three half-second linear tweens, instantiates it, then samples
// the widgets in mid-run and again after the end. No call starts the tweens: stepping frames is
// enough.
TEST_F(UiTweenTest, FadeSizeAndTextKindsDriveTheirWidgets) {
  constexpr const char* kPanel = R"({
    "name": "Tips", "rect": {}, "components": [
      {"type": "CanvasGroup"},
      {"type": "TweenComponent", "fields": {"id": "show", "kind": "fade", "useFrom": true, "from": [0, 0, 0],
                                            "to": [1, 0, 0], "duration": 0.5, "ease": "Linear"}}],
    "children": [
      {"name": "Img_Bar", "rect": {}, "components": [{"type": "Image"},
        {"type": "TweenComponent", "fields": {"kind": "size", "to": [300, 40, 0], "duration": 0.5, "ease": "Linear"}}]},
      {"name": "Txt_Tips", "rect": {}, "components": [{"type": "Text"},
        {"type": "TweenComponent", "fields": {"kind": "text", "text": "提示：双手", "duration": 0.5, "ease": "Linear"}}]}
    ]})";
  auto tmpl = Template::Parse(kPanel, "Tips.json");
  ASSERT_NE(tmpl, nullptr);
  GameObject* root = Instantiate(*tmpl);
  ASSERT_NE(root, nullptr);
  auto* group = root->GetComponent<CanvasGroup>();
  // The cast yields null unless the node's transform is a RectTransform, which the template
  // requests with its "rect" member.
  auto* bar = dynamic_cast<RectTransform*>(&root->transform().Find("Img_Bar")->transform());
  auto* tips = root->transform().Find("Txt_Tips")->gameObject().GetComponent<Text>();
  Step(15);  // a quarter second: halfway
  EXPECT_NEAR(group->alpha, 0.5f, 0.05f);
  // With no "from" given, the tween starts at the current width: 200 halfway to 300 implies a
  // start of 100.
  EXPECT_NEAR(bar->sizeDelta().x, 200.0f, 5.0f);
  // Each character takes three UTF-8 bytes, so cutting at half the bytes, 7 of 15, would split the
  // third.
  EXPECT_EQ(tips->text, "提示") << "under half of five characters, cut between characters";
  // Now 45 frames, or 0.75 seconds, have run, so the end values must hold without overshoot.
  Step(30);
  EXPECT_FLOAT_EQ(group->alpha, 1.0f);
  EXPECT_EQ(bar->sizeDelta(), Vector2(300, 40));
  EXPECT_EQ(tips->text, "提示：双手");
}
