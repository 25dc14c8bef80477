#pragma once
// The on-screen log console, a developer tool that a scene may hold (no code
// creates it). From its start it collects every message of the engine's log
// through a receiver it owns (dropped with the console) and, while
// IsShowDebug is set, draws with the developer GUI: the buttons "ShowError",
// "Clear" and "ShowError2" and two draggable windows over the same list, the
// second always scrolled to its end.
//
// The list and the window flags are shared by every console (process-wide,
// emptied by the test world's reset); two consoles in a scene would enter each
// message twice. The list has no bound: only "Clear" and Switch() empty it.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/DevGui.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Rect.h"

/// One collected message.
struct DebugEntry {
  engine::LogType type = engine::LogType::Log;
  std::string text;  ///< the message, "\n", its stack trace
};

class DebugManager : public engine::Component {
 public:
  // shared by every console
  static inline bool DebugInfo = false;                 ///< the first window is shown
  static inline bool DebugInfo2 = false;                ///< the second window is shown
  static inline int DebugCount = 0;                     ///< how often Switch() turned the first window on
  static inline std::vector<DebugEntry> errorInfoList;  ///< every message received, in arrival order
  static inline engine::GuiStyle RedStyle, YellowStyle, WhiteStyle;

  // this console
  engine::Rect errorInfoWindowRect{40, 40, 100, 100};   ///< GUI pixels; follows drags
  engine::Rect errorInfoWindowRect2{40, 40, 100, 100};  ///< GUI pixels; follows drags
  bool IsShowDebug = false;                             ///< the console is drawn at all
  engine::Vector2 errorInfoPos;                         ///< scroll position of the first window
  engine::Vector2 errorInfoPos2;                        ///< scroll position of the second window

  /// Registers the receiver and makes the label styles.
  void OnStarted() override;
  /// The receiver: appends one entry, whatever the type.
  void LogCallBack(const std::string& condtion, const std::string& stackTrace, engine::LogType type);
  void OnImmediateGui() override;

  void ShowDebug() { IsShowDebug = !IsShowDebug; }
  /// Toggles the first window; turning it on counts and empties the list.
  static void Switch();

  /// The shared state back to its start (the test world's reset).
  static void ResetShared();

 private:
  void DrawWindow(int id, engine::Rect& rect, const char* title, engine::Vector2& scroll, float scrollWidth,
                  bool followEnd);
};
