#pragma once
// The engine's log. Game code writes plain, warning and error messages; the
// engine itself reports assertions and exceptions caught in hooks and routines.
// Receivers get each message logged on the main thread with its text, stack
// trace (may be empty) and type; messages from other threads are printed only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Object.h"

namespace engine {

enum class LogType : std::uint8_t { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

using LogReceiver = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Assertion(std::string_view text);
  static void Exception(std::string_view text, std::string_view stackTrace = {});
  static void Write(LogType type, std::string_view text, std::string_view stackTrace = {});

  /// Adds a receiver; one owned by an object is dropped once that object is
  /// gone. Returns a token for RemoveReceiver.
  static int AddReceiver(LogReceiver receiver, Ref<Object> owner = {});
  static void RemoveReceiver(int token);

  /// Whether messages are also printed to stderr (the app's default; tests turn it off).
  static void SetEcho(bool echo);
  /// The calling thread becomes the main thread.
  static void BindMainThread();
  /// Drops every receiver (the test world's reset).
  static void Reset();
};

}  // namespace engine
