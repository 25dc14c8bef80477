#pragma once
// The immediate-mode GUI of developer overlays: labels, buttons, draggable
// windows and scroll views, with fixed rectangles (DevGui) or stacked by an
// automatic layout (DevGuiLayout).
//
// Components call it from OnImmediateGui, which runs once a frame after
// OnLateFrame, between the GuiBegin and GuiEnd hooks: that is one pass. A
// call outside a pass logs one error and returns what it was given (false
// for a button).
//
// Coordinates are GUI pixels from the TOP-LEFT of the screen, y down: here a
// Rect's x and y are its top-left corner. Inside a window or a scroll view
// rectangles are relative to its content, as the layout's rows are.
//
// Nothing is drawn headless. A pass records its calls as GuiItems in call
// order (each naming its enclosing window or scroll view); items() is the
// last finished pass, for tests and for a front-end that draws it.
//
// Input is queued between passes: Press(text) makes the first Button of that
// text in the next pass return true (one press, one button); Drag(window,
// delta) moves the window of that title, or of that id in decimal, by delta
// in the next pass. What the next pass does not use is dropped.
//
// Window(id, rect, title, contents) runs contents(id) at once, inside the
// window, and returns the window's rectangle, moved by a queued drag. Every
// window can be dragged. Scroll views clip nothing and return the scroll
// position they were given. A window or pass left with a scroll view open
// logs one error and closes it.
//
// Layout: rows stack downwards from the top-left of the current area (the
// screen, a window's content below its title bar, a scroll view's content);
// width 0 fills the area's width, height 0 is one line (kLineHeight).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/Rect.h"

namespace engine {

struct GuiStyle {
  Color textColor = Color::white();
  int fontSize = 0;  ///< 0: the default size
};

enum class GuiItemKind : std::uint8_t { Label, Button, Window, ScrollView };

struct GuiItem {
  GuiItemKind kind = GuiItemKind::Label;
  Rect rect;         ///< screen GUI pixels (top-left origin), after layout, drags and scrolling
  std::string text;  ///< label and button text, window title
  int id = 0;        ///< windows
  int parent = -1;   ///< index of the enclosing window or scroll view; -1 on the screen
  GuiStyle style;
  Vector2 scroll;        ///< scroll views: the scroll position
  bool pressed = false;  ///< buttons: returned true
};

class DevGui {
 public:
  static constexpr float kLineHeight = 20;   ///< GUI pixels
  static constexpr float kTitleHeight = 20;  ///< GUI pixels of a window's title bar

  // drawing, inside OnImmediateGui
  static void Label(Rect rect, std::string_view text, const GuiStyle& style = {});
  static bool Button(Rect rect, std::string_view text);
  static Rect Window(int id, Rect rect, std::string_view title, const std::function<void(int id)>& contents);
  static Vector2 BeginScrollView(Rect rect, Vector2 scrollPosition, Rect viewRect);
  static void EndScrollView();

  // input for the next pass (tests, front-ends)
  static void Press(std::string buttonText);
  static void Drag(std::string windowTitleOrId, Vector2 delta);

  // the last finished pass (references stay valid until the next pass ends)
  static const std::vector<GuiItem>& items();
  /// The first item of that kind and text, or nullptr.
  static const GuiItem* Find(GuiItemKind kind, std::string_view text);

  static bool inPass();
};

class DevGuiLayout {
 public:
  static void Space(float pixels);
  static void Label(std::string_view text, const GuiStyle& style = {}, float width = 0, float height = 0);
  static bool Button(std::string_view text, float width = 0, float height = 0);
  static Vector2 BeginScrollView(Vector2 scrollPosition, float width = 0, float height = 0);
  static void EndScrollView();
};

}  // namespace engine
