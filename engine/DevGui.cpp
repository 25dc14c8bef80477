/*
 * Runs one immediate-mode pass per frame and turns its calls into a list of GuiItems. BeginPass
 * takes over the queued input and opens the screen's area; calls then place their rectangles
 * against the top of the area stack and record items; EndPass closes leftovers and publishes the
 * list. Windows and scroll views push an area while their content is open, and that area supplies
 * both the origin and the parent index of what is recorded inside. Drawing calls go through Guard
 * first, since the stack is set up only for a pass.
 */
#include "engine/DevGui.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"

namespace engine {
namespace {

/// Where rows go and what relative rectangles are relative to.
struct Area {
  Vector2 origin;    ///< screen GUI pixels of the content's top-left corner
  float width = 0;   ///< what a row of width 0 fills
  float cursor = 0;  ///< the next row's top, from the origin
  int item = -1;     ///< the window or scroll view item; -1 for the screen
  // Lets PopScroll tell a scroll view's area, which it may close, from a window's or the screen's,
  // which it may not.
  bool scroll = false;
};

struct QueuedDrag {
  std::string window;
  Vector2 delta;
};

// One instance serves DevGui and DevGuiLayout. Input has two stages: the pending lists can fill at
// any time, and BeginPass moves them to the lists that the running pass consumes.
struct GuiState {
  bool inPass = false;
  std::vector<GuiItem> building;
  std::vector<GuiItem> finished;
  std::vector<Area> areas;
  std::vector<std::string> pendingPresses, presses;
  std::vector<QueuedDrag> pendingDrags, drags;
  bool warnedOutside = false;
  bool warnedUnbalanced = false;
};

GuiState& state() {
  static GuiState s;
  return s;
}

// Logs for the first stray call only; the flag is shared by all the calls, so a different function
// misused later stays silent until a reset.
bool Guard(const char* call) {
  auto& s = state();
  if (s.inPass) return true;
  if (!s.warnedOutside) {
    s.warnedOutside = true;
    Log::Error(std::string("DevGui::") + call + " called outside OnImmediateGui; ignored");
  }
  return false;
}

Area& current() { return state().areas.back(); }

// The parent comes from the area open at this moment, so a window or scroll view must be recorded
// before its own area is pushed.
int Record(GuiItem item) {
  auto& s = state();
  item.parent = current().item;
  s.building.push_back(std::move(item));
  return static_cast<int>(s.building.size()) - 1;
}

Rect Absolute(Rect relative) {
  const Area& a = current();
  return {a.origin.x + relative.x, a.origin.y + relative.y, relative.width, relative.height};
}

/// The next row of the current area, and moves the cursor below it.
Rect NextRow(float width, float height) {
  Area& a = current();
  const float h = height > 0 ? height : DevGui::kLineHeight;
  const Rect row{a.origin.x, a.origin.y + a.cursor, width > 0 ? width : a.width, h};
  a.cursor += h;
  return row;
}

void PushScroll(Rect absolute, Vector2 scrollPosition, float contentWidth) {
  GuiItem item;
  item.kind = GuiItemKind::ScrollView;
  item.rect = absolute;
  item.scroll = scrollPosition;
  const int index = Record(std::move(item));
  // Scrolling shifts the origin back: a view at y 100 scrolled by 30 has its content start at 70,
  // so a row at 30 shows at 100.
  state().areas.push_back(
      {{absolute.x - scrollPosition.x, absolute.y - scrollPosition.y}, contentWidth, 0, index, true});
}

void PopScroll(const char* call) {
  if (!Guard(call)) return;
  auto& s = state();
  if (!current().scroll) {
    Log::Error(std::string("DevGui::") + call + " without an open scroll view");
    return;
  }
  s.areas.pop_back();
}

/// Closes what was left open above `depth`, with one error per run.
void Unwind(std::size_t depth) {
  auto& s = state();
  if (s.areas.size() <= depth) return;
  if (!s.warnedUnbalanced) {
    s.warnedUnbalanced = true;
    Log::Error("DevGui: a scroll view was left open; closed");
  }
  s.areas.resize(depth);
}

void BeginPass() {
  auto& s = state();
  s.inPass = true;
  s.building.clear();
  s.areas.assign(1, Area{{0, 0}, static_cast<float>(Screen::width()), 0, -1, false});
  // Presses made during the pass go to the emptied pending list and wait for the next one.
  s.presses = std::move(s.pendingPresses);
  s.pendingPresses.clear();
  s.drags = std::move(s.pendingDrags);
  s.pendingDrags.clear();
}

void EndPass() {
  auto& s = state();
  Unwind(1);
  s.inPass = false;
  s.finished = std::move(s.building);
  s.building.clear();
  s.presses.clear();
  s.drags.clear();
}

void ResetGui() { state() = GuiState{}; }

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::GuiBegin, 0, "DevGui", &BeginPass)
ENGINE_FRAME_HOOK(FramePhase::GuiEnd, 0, "DevGui", &EndPass)
ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "DevGui", &ResetGui)

// fixed rectangles

void DevGui::Label(Rect rect, std::string_view text, const GuiStyle& style) {
  if (!Guard("Label")) return;
  GuiItem item;
  item.kind = GuiItemKind::Label;
  item.rect = Absolute(rect);
  item.text = std::string(text);
  item.style = style;
  Record(std::move(item));
}

bool DevGui::Button(Rect rect, std::string_view text) {
  if (!Guard("Button")) return false;
  auto& presses = state().presses;
  const auto press = std::find(presses.begin(), presses.end(), text);
  const bool pressed = press != presses.end();
  // Erasing one entry uses up one press, so a second button of the same text needs a second Press.
  if (pressed) presses.erase(press);
  GuiItem item;
  item.kind = GuiItemKind::Button;
  item.rect = Absolute(rect);
  item.text = std::string(text);
  item.pressed = pressed;
  Record(std::move(item));
  return pressed;
}

Rect DevGui::Window(int id, Rect rect, std::string_view title, const std::function<void(int id)>& contents) {
  if (!Guard("Window")) return rect;
  auto& s = state();
  const std::string idText = std::to_string(id);
  // Matching drags add up and are consumed: (5, 0) and (0, 3) move a window at (10, 10) to (15,
  // 13), and a later window of the same title in this pass stays put.
  for (auto it = s.drags.begin(); it != s.drags.end();) {
    if (it->window == title || it->window == idText) {
      rect.x += it->delta.x;
      rect.y += it->delta.y;
      it = s.drags.erase(it);
    } else {
      ++it;
    }
  }
  GuiItem item;
  item.kind = GuiItemKind::Window;
  item.rect = rect;  // windows live on the screen wherever they are called from
  item.text = std::string(title);
  item.id = id;
  const int index = Record(std::move(item));

  const std::size_t depth = s.areas.size();
  s.areas.push_back({{rect.x, rect.y + kTitleHeight}, rect.width, 0, index, false});
  struct Close {
    std::size_t depth;
    ~Close() {
      // depth was taken before the window's area was pushed, so depth + 1 closes only scroll views
      // left open inside, and the resize then removes the window's own area.
      Unwind(depth + 1);
      state().areas.resize(depth);  // also when the contents threw
    }
  } close{depth};
  if (contents) contents(id);
  return rect;
}

Vector2 DevGui::BeginScrollView(Rect rect, Vector2 scrollPosition, Rect viewRect) {
  if (!Guard("BeginScrollView")) return scrollPosition;
  // Only the width of viewRect matters, as the default width of layout rows inside.
  PushScroll(Absolute(rect), scrollPosition, viewRect.width);
  return scrollPosition;
}

void DevGui::EndScrollView() { PopScroll("EndScrollView"); }

// input

void DevGui::Press(std::string buttonText) { state().pendingPresses.push_back(std::move(buttonText)); }

void DevGui::Drag(std::string windowTitleOrId, Vector2 delta) {
  state().pendingDrags.push_back({std::move(windowTitleOrId), delta});
}

// results

const std::vector<GuiItem>& DevGui::items() { return state().finished; }

const GuiItem* DevGui::Find(GuiItemKind kind, std::string_view text) {
  for (const GuiItem& item : state().finished)
    if (item.kind == kind && item.text == text) return &item;
  return nullptr;
}

bool DevGui::inPass() { return state().inPass; }

// layout

void DevGuiLayout::Space(float pixels) {
  if (!Guard("Space")) return;
  current().cursor += pixels;
}

void DevGuiLayout::Label(std::string_view text, const GuiStyle& style, float width, float height) {
  if (!Guard("Label")) return;
  GuiItem item;
  item.kind = GuiItemKind::Label;
  item.rect = NextRow(width, height);
  item.text = std::string(text);
  item.style = style;
  Record(std::move(item));
}

bool DevGuiLayout::Button(std::string_view text, float width, float height) {
  if (!Guard("Button")) return false;
  const Rect row = NextRow(width, height);
  const Area& a = current();
  // DevGui::Button adds the area's origin again, so it is taken off here: with the origin at y
  // 120, a row at 140 is passed as 20.
  return DevGui::Button({row.x - a.origin.x, row.y - a.origin.y, row.width, row.height}, text);
}

Vector2 DevGuiLayout::BeginScrollView(Vector2 scrollPosition, float width, float height) {
  if (!Guard("BeginScrollView")) return scrollPosition;
  const Rect row = NextRow(width, height);
  PushScroll(row, scrollPosition, row.width);
  return scrollPosition;
}

void DevGuiLayout::EndScrollView() { PopScroll("EndScrollView"); }

}  // namespace engine
