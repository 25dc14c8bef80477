/*
 * Records tracked events in call order in one process-wide list, which the frame's Reset phase
 * empties through a hook.
 */
#include "engine/Attribution.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace engine {
namespace {

std::vector<AttributionEvent>& tracked() {
  static std::vector<AttributionEvent> events;
  return events;
}

}  // namespace

void AttributionEvent::AddCallbackParameter(std::string key, std::string value) {
  parameters_.push_back({std::move(key), std::move(value)});
}

void Attribution::TrackEvent(const AttributionEvent& event) {
  if (event.eventToken().empty()) {
    Log::Error("Attribution::TrackEvent: an event without an event token is not sent");
    return;
  }
  // Stores a copy, so parameters added to the caller's event afterwards do not appear; growing the
  // list can invalidate references to its elements.
  tracked().push_back(event);
}

const std::vector<AttributionEvent>& Attribution::trackedEvents() { return tracked(); }

void Attribution::Reset() { tracked().clear(); }

ENGINE_FRAME_HOOK(FramePhase::Reset, 0, "Attribution", Attribution::Reset)

}  // namespace engine
