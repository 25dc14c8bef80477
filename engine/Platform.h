#pragma once
// Small device stand-ins: the social network's SDK, the Android activity
// bridge, the system clipboard and the URL opener. Each records the calls the
// game makes, for tests; none of them runs a shell or any other process.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Object.h"

namespace engine {

/// The social network's SDK: only initialisation and app activations.
class SocialSdk {
 public:
  static bool IsInitialized();
  /// Completes at the start of step 5 (never inside the call): in this frame
  /// when called before it, else in the next. `onInitialized` runs only when
  /// the initialisation succeeds; with an owner, only while it lives.
  static void Initialize(std::function<void()> onInitialized, Ref<Object> owner = {});
  /// Reports an app activation; before the initialisation it is dropped with a warning.
  static void ActivateApp();

  // tests
  static void SetInitializeSucceeds(bool succeeds);  ///< true by default
  static int initializeCalls();
  static int activations();  ///< activations taken (made while initialised)

  static void Reset();
};

/// A value handed to an activity method.
using AndroidValue = std::variant<bool, int, std::int64_t, float, double, std::string>;

struct AndroidCall {
  std::string method;
  std::vector<AndroidValue> args;
};

/// The current Android activity. The stand-in's activity offers no methods of
/// its own: a call is recorded and returns.
class AndroidBridge {
 public:
  /// Calls `method` on the current activity with `args`; never throws.
  static void CallActivityMethod(std::string_view method, std::vector<AndroidValue> args = {}) noexcept;
  /// A short toast on the activity's UI thread; never throws.
  static void ShowToast(std::string_view text) noexcept;

  // records (tests)
  static const std::vector<AndroidCall>& calls();
  static const std::vector<std::string>& toasts();

  static void Reset();
};

/// The system clipboard, as text.
class Clipboard {
 public:
  static void SetText(std::string text);
  static std::string GetText();

  // records (tests)
  static const std::vector<std::string>& history();  ///< every text set, in order

  static void Reset();
};

/// The device's URL opener. Only http and https addresses with a host open;
/// anything else is refused with a logged error. An address is never handed
/// to a shell: the stand-in records it and logs it as plain text.
class UrlOpener {
 public:
  /// True when the address was opened.
  static bool Open(std::string_view url);
  /// Whether Open would take the address: "http" or "https" (any case), "://",
  /// a host of letters, digits, '-' and '.' with an optional ":port", then
  /// nothing or a path, query or fragment; no spaces or control characters.
  static bool IsOpenable(std::string_view url);

  // records (tests)
  static const std::vector<std::string>& opened();

  static void Reset();
};

}  // namespace engine
