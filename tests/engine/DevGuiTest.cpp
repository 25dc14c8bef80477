// The immediate-mode GUI: recorded passes, queued presses and drags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DevGui.h"
#include "engine/Scene.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

/// A small log console: a toggle button, a draggable window with a scroll view of lines.
class Console : public Component {
 public:
  bool showWindow = false;
  int clears = 0;
  // Fed to Window in each pass and overwritten with what it returns. Without that assignment a
  // drag would be lost in the next pass.
  Rect windowRect{40, 40, 100, 100};
  Vector2 scroll;
  std::vector<std::string> lines{"first", "second"};

  // The toggle is handled before the check of showWindow, so the press that opens the window also
  // draws it in the same pass. The buttons come first and keep their places whether the window is
  // open or not.
  void OnImmediateGui() override {
    DevGuiLayout::Space(80);
    if (DevGuiLayout::Button("ShowError", 100, 50)) showWindow = !showWindow;
    DevGuiLayout::Space(100);
    if (DevGuiLayout::Button("Clear", 100, 50)) ++clears;
    if (!showWindow) return;
    windowRect = DevGui::Window(1, windowRect, "Debug Error Window", [this](int) {
      // The scroll position goes in and comes back, like the window's rect, because the component
      // is what keeps it between passes.
      scroll = DevGuiLayout::BeginScrollView(scroll, 600, 600);
      DevGuiLayout::Space(30);
      for (const std::string& line : lines) DevGuiLayout::Label(line, {Color::red()}, 800);
      DevGuiLayout::EndScrollView();
    });
  }
};

using DevGuiTest = TestWorld;

}  // namespace

TEST_F(DevGuiTest, QueuedPressMakesThatButtonReturnTrueInTheNextPassOnly) {
  auto& console = CreateObject("Console").AddComponent<Console>();
  Step();
  const GuiItem* show = DevGui::Find(GuiItemKind::Button, "ShowError");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->rect, Rect(0, 80, 100, 50)) << "rows stack from the top-left, after the gap";
  const GuiItem* clear = DevGui::Find(GuiItemKind::Button, "Clear");
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->rect.y, 230.0f) << "80 + 50 + 100";
  EXPECT_EQ(DevGui::Find(GuiItemKind::Window, "Debug Error Window"), nullptr);

  DevGui::Press("ShowError");
  DevGui::Press("Nothing by that name");
  EXPECT_FALSE(console.showWindow) << "a press waits for the next pass";
  Step();
  EXPECT_TRUE(console.showWindow);
  // Looked up again instead of read through show, because each pass makes its own record: the flag
  // is set here and clear again after the next steps.
  EXPECT_TRUE(DevGui::Find(GuiItemKind::Button, "ShowError")->pressed);
  EXPECT_EQ(console.clears, 0) << "a press reaches only the button of its text";
  ASSERT_NE(DevGui::Find(GuiItemKind::Window, "Debug Error Window"), nullptr) << "drawn in the same pass";

  Step(2);
  EXPECT_TRUE(console.showWindow) << "one press, one true";
  EXPECT_FALSE(DevGui::Find(GuiItemKind::Button, "ShowError")->pressed);

  DevGui::Press("Clear");
  DevGui::Press("Clear");
  Step();
  EXPECT_EQ(console.clears, 1) << "one button call takes one press; the other is dropped";
  Step();
  EXPECT_EQ(console.clears, 1);
}

TEST_F(DevGuiTest, DraggedWindowKeepsItsNewRectAndCarriesItsContents) {
  auto& console = CreateObject("Console").AddComponent<Console>();
  // Opened by hand, so that the very first pass already draws the window that the queued drag
  // names.
  console.showWindow = true;
  DevGui::Drag("Debug Error Window", {10, 5});
  Step();
  // The start of 40, 40 plus the drag of 10, 5 gives 50, 45; the size stays as it was.
  EXPECT_EQ(console.windowRect, Rect(50, 45, 100, 100));
  DevGui::Drag("1", {0, 100});  // by id
  // Two passes for one drag: the first moves y from 45 to 145, and the second would show 245 if
  // the drag were applied again.
  Step(2);
  EXPECT_EQ(console.windowRect, Rect(50, 145, 100, 100)) << "moved once per drag, then kept";

  const auto& items = DevGui::items();
  // Kept as an index, since an item names its parent by its place in this same list.
  int window = -1;
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].kind == GuiItemKind::Window) window = static_cast<int>(i);
  ASSERT_GE(window, 0);
  const GuiItem* label = DevGui::Find(GuiItemKind::Label, "second");
  ASSERT_NE(label, nullptr);
  const GuiItem& scrollView = items[static_cast<std::size_t>(label->parent)];
  EXPECT_EQ(scrollView.kind, GuiItemKind::ScrollView);
  EXPECT_EQ(scrollView.parent, window);
  // Adds up from the top: the window at 145, its title bar, the gap of 30 and one line for
  // "first", which stands above "second".
  EXPECT_EQ(label->rect, Rect(50, 145 + DevGui::kTitleHeight + 30 + DevGui::kLineHeight, 800, DevGui::kLineHeight))
      << "rows inside a window start below its title bar";
  EXPECT_EQ(label->style.textColor, Color::red());
}

TEST_F(DevGuiTest, CallsOutsideAPassAreRefused) {
  ExpectError("outside OnImmediateGui");
  // With a press for OK waiting, the false below comes from the refusal and not from a lack of
  // presses.
  DevGui::Press("OK");
  EXPECT_FALSE(DevGui::Button({0, 0, 10, 10}, "OK"));
  const Rect rect{1, 2, 3, 4};
  EXPECT_EQ(DevGui::Window(7, rect, "W", [](int) { ADD_FAILURE() << "contents ran outside a pass"; }), rect);
  EXPECT_EQ(CountLogs(LogType::Error, "outside OnImmediateGui"), 1) << "one error, not one per call";
}
