#pragma once
// The attribution and analytics service stand-in: an event is made with the
// service's event token, gets callback parameters (key and text, kept in the
// order added, repeats and empty texts included) and is tracked. Tracking is
// fire and forget; the stand-in records every tracked event for tests.

#include <string>
#include <vector>

namespace engine {

struct AttributionParameter {
  std::string key;
  std::string value;
  friend bool operator==(const AttributionParameter&, const AttributionParameter&) = default;
};

class AttributionEvent {
 public:
  explicit AttributionEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}

  void AddCallbackParameter(std::string key, std::string value);

  const std::string& eventToken() const { return eventToken_; }
  const std::vector<AttributionParameter>& callbackParameters() const { return parameters_; }

 private:
  std::string eventToken_;
  std::vector<AttributionParameter> parameters_;
};

class Attribution {
 public:
  /// Sends the event as it is now (a copy); an event without a token is refused and logged.
  static void TrackEvent(const AttributionEvent& event);

  // records (tests)
  static const std::vector<AttributionEvent>& trackedEvents();

  /// Forgets the tracked events (the test world's reset).
  static void Reset();
};

}  // namespace engine
