/*
 * Collects log messages into a shared list and draws that list in two developer windows. OnStarted
 * hooks LogCallBack into the engine's log and fills the label styles; from then on messages become
 * entries, and DrawWindow turns the entries into coloured labels. The buttons and Switch change
 * shared flags and the shared list, so they act on all consoles, while IsShowDebug, the window
 * places and the scroll positions belong to one console.
 */
#include "shell/DebugManager.h"

#include "engine/Engine.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(DebugManager)
ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "DebugManager", [] { DebugManager::ResetShared(); })

namespace {

constexpr float kButtonWidth = 100;  ///< GUI pixels
constexpr float kButtonHeight = 50;  ///< GUI pixels
constexpr float kScrollHeight = 600;
constexpr float kLabelWidth = 800;
// A height far beyond a usual list stands for the end, so the content need not be measured.
constexpr engine::Vector2 kScrollToEnd{0, 1000000};

// Hands out a reference to a shared style, so the styles must outlive the label call; Assert is
// drawn white like a plain message.
const engine::GuiStyle& StyleOf(engine::LogType type) {
  switch (type) {
    case engine::LogType::Error:
    case engine::LogType::Exception:
      return DebugManager::RedStyle;
    case engine::LogType::Warning:
      return DebugManager::YellowStyle;
    case engine::LogType::Log:
    case engine::LogType::Assert:
      break;
  }
  return DebugManager::WhiteStyle;
}

}  // namespace

void DebugManager::ResetShared() {
  DebugInfo = false;
  DebugInfo2 = false;
  DebugCount = 0;
  errorInfoList.clear();
  RedStyle = YellowStyle = WhiteStyle = engine::GuiStyle{};
}

void DebugManager::OnStarted() {
  engine::Log::AddReceiver([this](const std::string& text, const std::string& stackTrace,
                                  engine::LogType type) { LogCallBack(text, stackTrace, type); },
                           engine::Ref<engine::Object>(this));  // dropped once this console is gone
  RedStyle = engine::GuiStyle{engine::Color::red()};
  YellowStyle = engine::GuiStyle{engine::Color::yellow()};
  WhiteStyle = engine::GuiStyle{engine::Color::white()};
}

void DebugManager::LogCallBack(const std::string& condtion, const std::string& stackTrace, engine::LogType type) {
  errorInfoList.push_back({type, condtion + "\n" + stackTrace});
}

void DebugManager::Switch() {
  DebugInfo = !DebugInfo;
  // Turning the window off keeps the list, so the second window can still show it.
  if (!DebugInfo) return;
  ++DebugCount;
  errorInfoList.clear();
}

void DebugManager::OnImmediateGui() {
  if (!IsShowDebug) return;
  using engine::DevGuiLayout;
  DevGuiLayout::Space(80);
  // Unlike Switch, this just flips the flag: it neither counts nor empties the list.
  if (DevGuiLayout::Button("ShowError", kButtonWidth, kButtonHeight)) DebugInfo = !DebugInfo;
  DevGuiLayout::Space(100);
  if (DevGuiLayout::Button("Clear", kButtonWidth, kButtonHeight)) errorInfoList.clear();
  DevGuiLayout::Space(120);
  if (DevGuiLayout::Button("ShowError2", kButtonWidth, kButtonHeight)) DebugInfo2 = !DebugInfo2;
  if (DebugInfo) DrawWindow(0, errorInfoWindowRect, "Debug Error Window", errorInfoPos, 600, false);
  // The second window has its own id, rectangle and scroll position, so both can be open and moved
  // independently.
  if (DebugInfo2) DrawWindow(1, errorInfoWindowRect2, "Debug Error Window2", errorInfoPos2, 1920, true);
}

void DebugManager::DrawWindow(int id, engine::Rect& rect, const char* title, engine::Vector2& scroll, float scrollWidth,
                              bool followEnd) {
  using engine::DevGuiLayout;
  // The returned rectangle carries a drag over to the next draw.
  rect = engine::DevGui::Window(id, rect, title, [&](int) {
    scroll = DevGuiLayout::BeginScrollView(scroll, scrollWidth, kScrollHeight);
    DevGuiLayout::Space(30);
    // By index: a message logged while drawing appends to the list.
    for (std::size_t i = 0; i < errorInfoList.size(); ++i) {
      // A copy, because an append during Label can move the vector's storage and would leave a
      // reference dangling.
      const DebugEntry entry = errorInfoList[i];
      DevGuiLayout::Label(entry.text, StyleOf(entry.type), kLabelWidth);
      // Takes effect on the next draw, since BeginScrollView has already used the current
      // position; an empty list leaves the scroll alone.
      if (followEnd) scroll = kScrollToEnd;
    }
    DevGuiLayout::EndScrollView();
  });
}
