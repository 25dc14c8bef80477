// The log wrapper silent on the phones, and the on-screen console: collecting
// every message, its DevGui buttons and windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/DevGui.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "shell/DebugManager.h"
#include "shell/Debugger.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using DebuggerTest = TestWorld;

// Puts the console on a scene object, sends messages through the engine's log and reads the
// outcome in two places: the static errorInfoList and the items DevGui drew in the latest frame.
// Presses and drags need a Step before their effect is checked, because the console has to run a
// frame first. The list and the window flags are static, so they belong to no single console and
// remain when its object is destroyed. The Debugger test needs no console; it switches the
// platform and counts log lines.
class DebugManagerTest : public TestWorld {
 protected:
  DebugManager& MakeConsole() {
    DebugManager& console = CreateObject("Console").AddComponent<DebugManager>();
    // Without this step the console would miss whatever a test logs before its first frame.
    Step();  // OnStarted registers the receiver
    return console;
  }

  /// The labels drawn inside the window of that title, in order.
  static std::vector<const GuiItem*> LabelsIn(std::string_view title) {
    // The pointers refer to DevGui's own items, so use them before the next frame draws a new set.
    std::vector<const GuiItem*> out;
    const auto& items = DevGui::items();
    for (const GuiItem& item : items) {
      if (item.kind != GuiItemKind::Label) continue;
      // Climbs the parent indices until a negative one, so a label nested in other items inside
      // the window is found as well as a direct child.
      for (int p = item.parent; p >= 0; p = items[static_cast<std::size_t>(p)].parent)
        if (items[static_cast<std::size_t>(p)].kind == GuiItemKind::Window &&
            items[static_cast<std::size_t>(p)].text == title)
          out.push_back(&item);
    }
    return out;
  }

  static std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const DebugEntry& e : DebugManager::errorInfoList) out.push_back(e.text);
    return out;
  }
};

}  // namespace

TEST_F(DebuggerTest, WritesAtItsLevelExceptOnThePhones) {
  struct Case {
    RuntimePlatform platform;
    bool silent;
    const char* name;
  };
  const Case cases[] = {
      {RuntimePlatform::LinuxPlayer, false, "Linux"},  {RuntimePlatform::WindowsPlayer, false, "Windows"},
      {RuntimePlatform::OSXPlayer, false, "OSX"},      {RuntimePlatform::Android, true, "Android"},
      {RuntimePlatform::IPhonePlayer, true, "iPhone"},
  };
  for (const Case& c : cases) {
    Application::SetPlatform(c.platform);
    const std::string tag = std::string("on ") + c.name;
    // An error is announced only for the platforms that write it; on the silent ones none may
    // appear.
    if (!c.silent) ExpectError(tag + " error");
    Debugger::Log(tag + " plain");
    Debugger::LogWarning(tag + " warning");
    Debugger::LogError(tag + " error");
    const int expected = c.silent ? 0 : 1;
    EXPECT_EQ(CountLogs(LogType::Log, tag + " plain"), expected) << c.name;
    EXPECT_EQ(CountLogs(LogType::Warning, tag + " warning"), expected) << c.name;
    EXPECT_EQ(CountLogs(LogType::Error, tag + " error"), expected) << c.name;
  }
}

TEST_F(DebugManagerTest, CollectsEveryMessageInOrderEvenWhileHidden) {
  DebugManager& console = MakeConsole();
  ExpectError("broken");
  ExpectError("thrown");
  Log::Info("hello");
  Log::Warning("careful");
  Log::Error("broken");
  Log::Exception("thrown", "at Frame()");
  Step();
  // An entry is the message, a line break and then the stack trace. The first three have no trace
  // and so end with the break, while the exception carries "at Frame()" after it.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"hello\n", "careful\n", "broken\n", "thrown\nat Frame()"}));
  EXPECT_EQ(DebugManager::errorInfoList[3].type, LogType::Exception);
  EXPECT_FALSE(console.IsShowDebug);
  EXPECT_TRUE(DevGui::items().empty()) << "hidden, the console draws nothing";

  // Its receiver goes with it.
  Destroy(console.gameObject());
  Step();
  Log::Info("after");
  EXPECT_EQ(DebugManager::errorInfoList.size(), 4u);
}

TEST_F(DebugManagerTest, ButtonsOpenBothWindowsOverOneListAndClearEmptiesBoth) {
  DebugManager& console = MakeConsole();
  console.ShowDebug();
  Log::Info("plain");
  Log::Warning("warned");
  Log::Assertion("asserted");
  ExpectError("failed");
  ExpectError("asserted");
  Log::Error("failed");
  Step();
  for (const char* text : {"ShowError", "Clear", "ShowError2"}) {
    const GuiItem* button = DevGui::Find(GuiItemKind::Button, text);
    ASSERT_NE(button, nullptr) << text;
    EXPECT_EQ(button->rect.width, 100) << text;
    EXPECT_EQ(button->rect.height, 50) << text;
  }
  // The top gap of 80, a button of 50 and the gap of 100 put Clear at y = 230. Another button of
  // 50 and the gap of 120 put ShowError2 at 400.
  EXPECT_EQ(DevGui::Find(GuiItemKind::Button, "Clear")->rect.y, 80 + 50 + 100) << "gaps of 80, 100, 120";
  EXPECT_EQ(DevGui::Find(GuiItemKind::Button, "ShowError2")->rect.y, 80 + 50 + 100 + 50 + 120);
  EXPECT_EQ(DevGui::Find(GuiItemKind::Window, "Debug Error Window"), nullptr);

  DevGui::Press("ShowError");
  DevGui::Press("ShowError2");
  Step();
  EXPECT_TRUE(DebugManager::DebugInfo);
  EXPECT_TRUE(DebugManager::DebugInfo2);
  for (const char* title : {"Debug Error Window", "Debug Error Window2"}) {
    const std::vector<const GuiItem*> labels = LabelsIn(title);
    ASSERT_EQ(labels.size(), 4u) << title;
    // Colours follow the type in the order logged: plain white, warning yellow, assertion white,
    // error red.
    const Color colours[] = {Color::white(), Color::yellow(), Color::white(), Color::red()};
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_EQ(labels[i]->text, DebugManager::errorInfoList[i].text) << title << " label " << i;
      EXPECT_EQ(labels[i]->style.textColor, colours[i]) << title << " label " << i << " has the wrong colour";
      EXPECT_EQ(labels[i]->rect.width, 800) << title;
    }
  }
  EXPECT_EQ(console.errorInfoPos, Vector2(0, 0));
  EXPECT_EQ(console.errorInfoPos2, Vector2(0, 1000000)) << "the second window follows the end of the list";

  DevGui::Drag("Debug Error Window", {15, 5});
  DevGui::Press("Clear");
  Step();
  EXPECT_TRUE(DebugManager::errorInfoList.empty());
  // The drag by (15, 5) ends at (55, 45), so the window began at (40, 40); its size of 100 by 100
  // is untouched.
  EXPECT_EQ(console.errorInfoWindowRect, Rect(55, 45, 100, 100)) << "a drag moves the first window's rectangle";
  // The frame that handles Clear may already have drawn labels from the old list, so one more
  // frame is needed before checking that both windows are empty.
  Step();
  EXPECT_TRUE(LabelsIn("Debug Error Window").empty());
  EXPECT_TRUE(LabelsIn("Debug Error Window2").empty()) << "one list: both windows are empty";
}

TEST_F(DebugManagerTest, SwitchEmptiesTheListOnlyWhenItTurnsTheWindowOn) {
  MakeConsole();
  Log::Info("kept");
  // Turning on throws away "kept" and raises the count from 0 to 1. Turning off later changes
  // neither the count nor the list, so "after on" remains readable.
  DebugManager::Switch();
  EXPECT_TRUE(DebugManager::DebugInfo);
  EXPECT_EQ(DebugManager::DebugCount, 1);
  EXPECT_TRUE(DebugManager::errorInfoList.empty());
  Log::Info("after on");
  DebugManager::Switch();
  EXPECT_FALSE(DebugManager::DebugInfo);
  EXPECT_EQ(DebugManager::DebugCount, 1) << "turning it off does not count";
  EXPECT_EQ(Texts(), (std::vector<std::string>{"after on\n"})) << "nor empty the list";
}
