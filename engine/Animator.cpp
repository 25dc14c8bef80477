/*
 * Moves the animation clocks once per frame and sends clip events as messages to the owning game
 * object. An Animator resolves its controller into parameters, layers and index-based transitions,
 * then per layer picks a transition, advances the state's time and fires the events passed. An
 * Animation plays one clip at a time from a list and has no transitions. Both share AnyDue and
 * FireEvents, whose handlers may destroy the component, switch the clip or replace the controller.
 * Generation and build counters, together with weak references, tell the code after a handler
 * whether its state is still valid.
 */
#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include "engine/ComponentRoster.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Messages.h"
#include "engine/Registry.h"
#include "engine/Time.h"

namespace engine {

REGISTER_COMPONENT(Animator)
REGISTER_COMPONENT(Animation)

namespace {

// Play times are held in ticks as doubles, while clip lengths and event times are given in
// seconds; this factor converts between them.
constexpr double kTicks = static_cast<double>(Time::kTicksPerSecond);

/// The animators in creation order, by plain pointer: each one leaves its slot
/// empty in its destructor, so the frame step reads no handle; the gaps close
/// after the walk that finds one.
struct AnimatorList {
  // Position i belongs to the animator whose slot_ is i. A null entry marks one destroyed since
  // the last compaction.
  std::vector<Animator*> entries;
  std::size_t holes = 0;
};
// The list is built on first use, so an Animator can register itself whatever the order in which
// static objects are initialised.
AnimatorList& animators() {
  static AnimatorList list;
  return list;
}
detail::Roster<Animation>& animations() {
  static detail::Roster<Animation> roster;
  return roster;
}

// Empties both lists without touching the components. An Animator that outlives this keeps an old
// slot_, which is why its destructor checks the slot before clearing it.
void ResetAnimation() {
  animators().entries.clear();
  animators().holes = 0;
  animations().Clear();
}

/// Whether an event of a clip whose time moved from t0 to t1 is due (the window
/// of FireEvents below): most frames none is, and nothing needs copying then.
bool AnyDue(const std::vector<AnimationEvent>& events, double lengthTicks, bool loop, double t0, double t1,
            bool inclusiveStart) {
  if (events.empty()) return false;
  const bool passes = loop && lengthTicks > 0;
  const double firstPass = passes ? std::floor(t0 / lengthTicks) : 0;
  const double lastPass = passes ? std::floor(t1 / lengthTicks) : 0;
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    for (const AnimationEvent& e : events) {
      const double at = pass * lengthTicks + static_cast<double>(e.time) * kTicks;
      const bool after = inclusiveStart ? at >= t0 : at > t0;
      if (!after || at > t1) continue;
      if (!passes && lengthTicks >= 0 && at > lengthTicks) continue;
      return true;
    }
  }
  return false;
}

/// Fires the events of a clip whose time moved from t0 to t1 (ticks, t0 <= t1):
/// those in (t0, t1], or [t0, t1] right after entering, pass by pass for a
/// looping clip. `stillCurrent` says whether the clip still plays after a
/// handler ran; `noReceiver` is told of an event nobody answered.
void FireEvents(GameObject& object, const std::vector<AnimationEvent>& events, double lengthTicks, bool loop, double t0,
                double t1, bool inclusiveStart, const std::function<bool()>& stillCurrent,
                const std::function<void(const AnimationEvent&)>& noReceiver) {
  if (events.empty()) return;
  // Sorts indices rather than the events, leaving the caller's list as it is. The stable sort
  // keeps events with equal times in list order.
  std::vector<std::size_t> order(events.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return events[a].time < events[b].time; });

  const bool passes = loop && lengthTicks > 0;
  // Times of a looping clip may run past its length, so each pass shifts the events by one length.
  // With a 1 s loop going from 0.9 s to 1.2 s, passes 0 and 1 are walked: an event at 0.95 fires
  // in pass 0, then one at 0.1 fires at 1.1 in pass 1. A one-shot clip has the single pass 0.
  const double firstPass = passes ? std::floor(t0 / lengthTicks) : 0;
  const double lastPass = passes ? std::floor(t1 / lengthTicks) : 0;
  Ref<GameObject> target(&object);
  for (double pass = firstPass; pass <= lastPass; ++pass) {
    for (std::size_t index : order) {
      const AnimationEvent& e = events[index];
      const double at = pass * lengthTicks + static_cast<double>(e.time) * kTicks;
      // The open start keeps an event that sat exactly on the previous frame's end from firing
      // twice. Right after entering there was no previous frame, so an event at time 0 needs the
      // closed start.
      const bool after = inclusiveStart ? at >= t0 : at > t0;
      if (!after || at > t1) continue;
      if (!passes && lengthTicks >= 0 && at > lengthTicks) continue;  // past the end of a one-shot clip
      // An earlier handler may have destroyed the object, so the reference is resolved again
      // before every message.
      GameObject* live = target.Get();
      if (live == nullptr) return;
      const std::string function = e.function;  // the handler may replace the clip list
      if (SendMessage(*live, function) == 0) noReceiver(e);
      // Drops the remaining due events once a handler has switched or stopped the clip; they
      // belong to a playback that no longer exists.
      if (!stillCurrent()) return;
    }
  }
}

}  // namespace

// A layer with nothing to switch to and nothing to call: only its time moves, as in AdvanceLayer.
void Animator::AdvanceTime(Layer& layer, double deltaTicks) const {
  if (layer.state < 0) return;
  // The two speeds multiply: 2 and 0.5 give normal speed. A negative product runs the state
  // backwards until its time stops at 0.
  const double step = deltaTicks * static_cast<double>(speed) * static_cast<double>(layer.stateSpeed);
  layer.ticks = std::max(0.0, layer.ticks + step);
  layer.entered = false;
}

// Fast path for a built animator with one layer and neither transitions nor events. Returning
// false means nothing was changed, so the caller can still run the full Advance with the same
// delta.
bool Animator::AdvanceTimeOnly(double deltaTicks) {
  if (!built_ || layers_.size() != 1) return false;
  Layer& layer = layers_[0];
  if (layer.transitions || layer.events) return false;
  AdvanceTime(layer, deltaTicks);
  return true;
}

void detail::AdvanceAnimators() {
  const double delta = static_cast<double>(Time::deltaTicks());
  AnimatorList& list = animators();
  const std::size_t n = list.entries.size();  // those that join during the walk wait for the next one
  for (std::size_t i = 0; i < n; ++i) {
    Animator* a = list.entries[i];  // by index: a handler may add animators
    // A handler run earlier in this walk may have destroyed or disabled a later animator, so each
    // entry is tested when its turn comes.
    if (a == nullptr || !a->isActiveAndEnabled() || a->IsDestroying()) continue;
    if (!a->AdvanceTimeOnly(delta)) a->Advance(delta);
  }
  // Gaps are closed after the walk because erasing during it would shift entries under the index.
  // Every slot_ is then renumbered, or a later destructor would miss its own entry.
  if (list.holes > 0) {
    std::erase(list.entries, nullptr);
    for (std::size_t i = 0; i < list.entries.size(); ++i) list.entries[i]->slot_ = i;
    list.holes = 0;
  }
  animations().ForEachRunning([delta](Animation& a) { a.Advance(delta); });
}

ENGINE_FRAME_HOOK(FramePhase::Advance, 20, "Animator", &detail::AdvanceAnimators)
ENGINE_FRAME_HOOK(FramePhase::Reset, 20, "Animator", &ResetAnimation)

// ---------------------------------------------------------------------------
// Animator

Animator::Animator() {
  slot_ = animators().entries.size();
  animators().entries.push_back(this);
}

Animator::~Animator() {
  AnimatorList& list = animators();
  // The slot must still hold this object: after a reset the list may be empty or the position
  // taken by a newer animator, which must not be cleared.
  if (slot_ < list.entries.size() && list.entries[slot_] == this) {
    list.entries[slot_] = nullptr;
    ++list.holes;
  }
}

void Animator::OnCreated() { EnsureBuilt(); }

// Clearing built_ forces a full rebuild, so states, parameter values and times start again from
// the new controller. Warnings already given stay recorded and are not repeated.
void Animator::SetController(AnimatorController replacement) {
  controller = std::move(replacement);
  built_ = false;
  EnsureBuilt();
}

void Animator::EnsureBuilt() const {
  if (!built_) Build();
}

// Derives the runtime tables from the controller. Parameters and layers come before transitions,
// which refer to them by index. Raising builds_ tells an event loop still running on the old
// tables to stop.
void Animator::Build() const {
  built_ = true;
  ++builds_;
  ++paramsVersion_;
  params_.clear();
  transitions_.clear();
  layers_.Reset(0);
  const std::string where = "Animator on \"" + name() + "\": ";
  BuildParameters(where);
  BuildLayers(where);
  for (const AnimatorTransition& t : controller.transitions) BuildTransition(t, where);
  // Flags layers from the transitions that were accepted, so a layer whose transitions were all
  // rejected can still take the time-only path.
  for (const Transition& t : transitions_) layers_[static_cast<std::size_t>(t.layer)].transitions = true;
  for (std::size_t i = 0; i < layers_.size(); ++i) Remember(layers_[i]);
}

// Caches what the time-only path needs, so that path does not look up the state. It must run after
// every change of layer.state, or the old state's speed and event flag would stay in use.
void Animator::Remember(Layer& layer) const {
  if (layer.state < 0) return;
  const AnimatorState& s = controller.states[static_cast<std::size_t>(layer.state)];
  layer.events = !s.events.empty();
  layer.stateSpeed = s.speed;
}

void Animator::BuildParameters(const std::string& where) const {
  for (const AnimatorParameterDef& def : controller.parameters) {
    Param p{def.name, AnimatorParameterType::Bool};
    if (def.type == "bool" || def.type == "trigger") {
      p.type = def.type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
      p.b = def.value != 0;
    } else if (def.type == "int") {
      p.type = AnimatorParameterType::Int;
      p.i = static_cast<int>(std::lround(def.value));
    } else if (def.type == "float") {
      p.type = AnimatorParameterType::Float;
      p.f = def.value;
    } else {
      // The parameter is skipped, so transitions that test it are rejected later with an error of
      // their own.
      Log::Error(where + "parameter \"" + def.name + "\" has the unknown type \"" + def.type + "\"");
      continue;
    }
    // The first declaration wins; a second one with the same name changes neither its type nor its
    // value.
    if (std::any_of(params_.begin(), params_.end(), [&](const Param& q) { return q.name == p.name; })) {
      Log::Error(where + "parameter \"" + def.name + "\" is declared twice");
      continue;
    }
    params_.push_back(std::move(p));
  }
}

void Animator::BuildLayers(const std::string& where) const {
  int layers = 1;
  // There is at least one layer, even without states, and the highest number sets the count:
  // states on layers 0 and 2 give three layers, with layer 1 left without a state.
  for (const AnimatorState& s : controller.states) layers = std::max(layers, s.layer + 1);
  layers_.Reset(static_cast<std::size_t>(layers));
  for (std::size_t i = 0; i < controller.states.size(); ++i) {
    const AnimatorState& s = controller.states[i];
    if (s.layer < 0) {
      Log::Error(where + "state \"" + s.name + "\" has the negative layer " + std::to_string(s.layer));
      continue;
    }
    Layer& layer = layers_[static_cast<std::size_t>(s.layer)];
    const bool isDefault = !controller.defaultState.empty() && s.name == controller.defaultState;
    // A layer starts in its first listed state unless one bearing the default name is on it. Other
    // layers keep their first state.
    if (layer.state < 0 || isDefault) layer.state = static_cast<int>(i);
  }
  if (!controller.defaultState.empty() && FindState(controller.defaultState, -1) < 0)
    Log::Error(where + "the default state \"" + controller.defaultState + "\" does not exist");
}

void Animator::BuildTransition(const AnimatorTransition& t, const std::string& where) const {
  const std::string what = where + "transition \"" + t.from + "\" -> \"" + t.to + "\": ";
  // The target is searched on all layers and the first match decides the layer. The source must
  // then be on that same layer, since a transition changes the state of one layer.
  const int to = FindState(t.to, -1);
  if (to < 0) {
    Log::Error(what + "no state \"" + t.to + "\"");
    return;
  }
  const int layer = controller.states[static_cast<std::size_t>(to)].layer;
  // An empty source is stored as -1 and means any state; a named source that is not found is an
  // error instead.
  const int from = t.from.empty() ? -1 : FindState(t.from, layer);
  if (!t.from.empty() && from < 0) {
    Log::Error(what + "no state \"" + t.from + "\" on layer " + std::to_string(layer));
    return;
  }
  Transition resolved{from, to, layer, {}};
  for (const AnimatorCondition& c : t.conditions) {
    const auto p = std::find_if(params_.begin(), params_.end(), [&](const Param& q) { return q.name == c.parameter; });
    if (p == params_.end()) {
      Log::Error(what + "no parameter \"" + c.parameter + "\"");
      return;
    }
    const bool flag = p->type == AnimatorParameterType::Bool || p->type == AnimatorParameterType::Trigger;
    Mode mode{};
    bool fits = false;
    if (c.mode == "if" || c.mode == "ifNot") {
      mode = c.mode == "if" ? Mode::If : Mode::IfNot;
      fits = flag;
    } else if (c.mode == "greater" || c.mode == "less") {
      mode = c.mode == "greater" ? Mode::Greater : Mode::Less;
      fits = !flag;
    } else if (c.mode == "equals" || c.mode == "notEqual") {
      mode = c.mode == "equals" ? Mode::Equals : Mode::NotEqual;
      fits = p->type == AnimatorParameterType::Int;
    }
    // A mode that does not suit the type, or an unknown one, leaves fits false. The whole
    // transition is dropped, because without the bad condition it would fire more often than its
    // definition allows.
    if (!fits) {
      Log::Error(what + "the mode \"" + c.mode + "\" does not apply to parameter \"" + c.parameter + "\"");
      return;
    }
    resolved.conditions.push_back({static_cast<int>(p - params_.begin()), mode, c.threshold});
  }
  transitions_.push_back(std::move(resolved));
}

int Animator::layerCount() const {
  EnsureBuilt();
  return static_cast<int>(layers_.size());
}

// A negative layer searches all of them and returns the first match in controller order. States
// with a negative layer are never found, so the layer of a result is a valid index.
int Animator::FindState(std::string_view stateName, int layer) const {
  for (std::size_t i = 0; i < controller.states.size(); ++i) {
    const AnimatorState& s = controller.states[i];
    if (s.name == stateName && s.layer >= 0 && (layer < 0 || s.layer == layer)) return static_cast<int>(i);
  }
  return -1;
}

void Animator::Enter(int layerIndex, int state, double normalizedTime) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  const AnimatorState& s = controller.states[static_cast<std::size_t>(state)];
  layer.state = state;
  // Normalised time is a fraction of the state's length: 0.5 in a 2 s state starts at 1 s.
  // Negative values start at 0.
  layer.ticks = std::max(0.0, normalizedTime) * static_cast<double>(s.length) * kTicks;
  layer.entered = true;
  // Raised even when the same state is entered again, so an event loop under way stops instead of
  // continuing with the old playback.
  ++layer.generation;
  Remember(layer);
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  EnsureBuilt();
  const int index = FindState(state, layer);
  if (index < 0) {
    const std::string text(state);
    WarnOnce("state " + text, "Animator on \"" + name() + "\": no state \"" + text + "\"" +
                                  (layer >= 0 ? " on layer " + std::to_string(layer) : std::string()));
    return;
  }
  const int target = controller.states[static_cast<std::size_t>(index)].layer;
  // With kKeepTime a request for the current state leaves it running, and another state starts at
  // 0. Any other value restarts even the current state at that time.
  const bool keep = normalizedTime == kKeepTime;
  if (keep && layers_[static_cast<std::size_t>(target)].state == index) return;
  Enter(target, index, keep ? 0.0 : static_cast<double>(normalizedTime));
}

// Does not blend: the duration is ignored and the state switches at once, under the rules of Play.
void Animator::CrossFade(std::string_view state, float /*normalizedDuration*/, int layer, float normalizedTimeOffset) {
  Play(state, layer, normalizedTimeOffset);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  EnsureBuilt();
  AnimatorStateInfo info;
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    WarnOnce("layer " + std::to_string(layer), "Animator on \"" + name() + "\": no layer " + std::to_string(layer));
    return info;
  }
  const Layer& l = layers_[static_cast<std::size_t>(layer)];
  if (l.state < 0) return info;
  const AnimatorState& s = controller.states[static_cast<std::size_t>(l.state)];
  info.name = s.name;
  info.length = s.length;
  info.speed = s.speed;
  info.loop = s.loop;
  const double lengthTicks = static_cast<double>(s.length) * kTicks;
  // The time is not wrapped or cut at the end, so 2.5 means halfway through the third pass of a
  // loop, and a one-shot state goes beyond 1 after finishing. A state without length reports 1.
  info.normalizedTime = lengthTicks > 0 ? static_cast<float>(l.ticks / lengthTicks) : 1.0f;
  return info;
}

// parameters

Animator::Param* Animator::FindParam(std::string_view paramName, AnimatorParameterType wanted, const char* call) const {
  EnsureBuilt();
  for (Param& p : params_) {
    if (p.name != paramName) continue;
    const bool flag = wanted == AnimatorParameterType::Bool || wanted == AnimatorParameterType::Trigger;
    const bool isFlag = p.type == AnimatorParameterType::Bool || p.type == AnimatorParameterType::Trigger;
    // Bool and trigger parameters share the field b and are accepted for each other. Int and float
    // must match exactly; a mismatch warns once and returns null, on which setters do nothing and
    // getters return false or 0.
    if (p.type == wanted || (flag && isFlag)) return &p;
    const std::string text(paramName);
    WarnOnce("type " + text,
             "Animator on \"" + name() + "\": " + call + ": parameter \"" + text + "\" is of another type");
    return nullptr;
  }
  const std::string text(paramName);
  WarnOnce("param " + text, "Animator on \"" + name() + "\": " + call + ": parameter \"" + text + "\" does not exist");
  return nullptr;
}

bool Animator::HasParameter(std::string_view paramName) const {
  EnsureBuilt();
  return std::any_of(params_.begin(), params_.end(), [&](const Param& p) { return p.name == paramName; });
}

std::vector<AnimatorParameter> Animator::parameters() const {
  EnsureBuilt();
  std::vector<AnimatorParameter> out;
  out.reserve(params_.size());
  for (const Param& p : params_) out.push_back({p.name, p.type});
  return out;
}

void Animator::SetBool(std::string_view n, bool value) {
  if (Param* p = FindParam(n, AnimatorParameterType::Bool, "SetBool")) Change(p->b, value);
}
bool Animator::GetBool(std::string_view n) const {
  const Param* p = FindParam(n, AnimatorParameterType::Bool, "GetBool");
  return p != nullptr && p->b;
}
void Animator::SetInteger(std::string_view n, int value) {
  if (Param* p = FindParam(n, AnimatorParameterType::Int, "SetInteger")) Change(p->i, value);
}
int Animator::GetInteger(std::string_view n) const {
  const Param* p = FindParam(n, AnimatorParameterType::Int, "GetInteger");
  return p != nullptr ? p->i : 0;
}
void Animator::SetFloat(std::string_view n, float value) {
  if (Param* p = FindParam(n, AnimatorParameterType::Float, "SetFloat")) Change(p->f, value);
}
float Animator::GetFloat(std::string_view n) const {
  const Param* p = FindParam(n, AnimatorParameterType::Float, "GetFloat");
  return p != nullptr ? p->f : 0.0f;
}
void Animator::SetTrigger(std::string_view n) {
  if (Param* p = FindParam(n, AnimatorParameterType::Trigger, "SetTrigger")) Change(p->b, true);
}
void Animator::ResetTrigger(std::string_view n) {
  if (Param* p = FindParam(n, AnimatorParameterType::Trigger, "ResetTrigger")) Change(p->b, false);
}

void Animator::WarnOnce(const std::string& key, const std::string& text) const {
  if (warned_.insert(key).second) Log::Warning(text);
}

// advancing

bool Animator::Holds(const Transition& t) const {
  for (const Condition& c : t.conditions) {
    const Param& p = params_[static_cast<std::size_t>(c.param)];
    const float value = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
    bool holds = false;
    switch (c.mode) {
      case Mode::If:
        holds = p.b;
        break;
      case Mode::IfNot:
        holds = !p.b;
        break;
      case Mode::Greater:
        holds = value > c.threshold;
        break;
      case Mode::Less:
        holds = value < c.threshold;
        break;
      case Mode::Equals:
        // The threshold is rounded to the nearest integer here, so 2.6 matches 3. Greater and less
        // compare with the unrounded threshold.
        holds = p.i == static_cast<int>(std::lround(c.threshold));
        break;
      case Mode::NotEqual:
        holds = p.i != static_cast<int>(std::lround(c.threshold));
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Advance(double deltaTicks) {
  EnsureBuilt();
  const Ref<Animator> self(this);
  // Taken before the layers are walked, to detect a rebuild caused by a handler in one of them.
  const std::uint32_t builds = builds_;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    Layer& layer = layers_[static_cast<std::size_t>(i)];
    if (!layer.transitions && !layer.events) {
      AdvanceTime(layer, deltaTicks);
      continue;
    }
    // Only an event handler can destroy it or replace the controller.
    if (AdvanceLayer(i, deltaTicks) && (self.Get() == nullptr || builds_ != builds)) return;
  }
}

bool Animator::AdvanceLayer(int layerIndex, double deltaTicks) {
  Layer& layer = layers_[static_cast<std::size_t>(layerIndex)];
  // transitions: any state first, then the current state's; the first that holds fires.
  // They read only the parameters and the state: unchanged since a scan that fired none, none fires.
  const bool unchanged = layer.scannedParams == paramsVersion_ && layer.scannedState == layer.state;
  if (!unchanged) {
    layer.scannedParams = paramsVersion_;
    // Records the state before any transition fires. After a move to a different state the two
    // differ, so the next frame scans again.
    layer.scannedState = layer.state;
  }
  for (int pass = 0; pass < 2 && !unchanged; ++pass) {
    bool fired = false;
    for (const Transition& t : transitions_) {
      if (t.layer != layerIndex) continue;
      // An any-state transition into the current state is skipped; otherwise it would restart that
      // state as long as its conditions held.
      if (pass == 0 ? (t.from != -1 || t.to == layer.state) : (t.from == -1 || t.from != layer.state)) continue;
      if (!Holds(t)) continue;
      // Firing uses up the triggers it tested. Until then a trigger stays set across frames,
      // unless ResetTrigger clears it.
      for (const Condition& c : t.conditions)
        if (params_[static_cast<std::size_t>(c.param)].type == AnimatorParameterType::Trigger)
          Change(params_[static_cast<std::size_t>(c.param)].b, false);
      Enter(layerIndex, t.to, 0);
      fired = true;
      break;
    }
    if (fired) break;
  }
  if (layer.state < 0) return false;

  const AnimatorState& s = controller.states[static_cast<std::size_t>(layer.state)];
  const double step = deltaTicks * static_cast<double>(speed) * static_cast<double>(s.speed);
  const double t0 = layer.ticks;
  const double t1 = std::max(0.0, t0 + step);
  const bool inclusive = layer.entered;
  // Time is stored before handlers run, so a Play inside one sets the final time and is not
  // overwritten. A state entered just above also gets this frame's full step.
  layer.ticks = t1;
  layer.entered = false;
  if (t1 < t0) return false;  // played backwards: no events
  const double lengthTicks = static_cast<double>(s.length) * kTicks;
  if (!AnyDue(s.events, lengthTicks, s.loop, t0, t1, inclusive)) return false;

  const std::uint32_t generation = layer.generation;
  const std::uint32_t builds = builds_;
  Ref<Animator> self(this);
  const std::string stateName = s.name;
  const std::vector<AnimationEvent> events = s.events;  // a handler may replace the controller
  FireEvents(
      gameObject(), events, lengthTicks, s.loop, t0, t1, inclusive,
      [&] {
        // The null test comes first because the other members may be read only while the animator
        // exists. The build count is next, since a rebuild may leave fewer layers than layerIndex
        // needs.
        return self.Get() != nullptr && builds_ == builds &&
               layers_[static_cast<std::size_t>(layerIndex)].generation == generation;
      },
      [&](const AnimationEvent& e) {
        if (self.Get() == nullptr) return;
        WarnOnce("event " + e.function, "Animator on \"" + name() + "\": the event \"" + e.function + "\" of state \"" +
                                            stateName + "\" has no receiver");
      });
  // True means handlers may have run, so the caller must check that the animator and its tables
  // survived.
  return true;
}

// ---------------------------------------------------------------------------
// Animation

Animation::Animation() { animations().Add(this); }

void Animation::AddClip(AnimationClip c) {
  const int index = Find(c.name);
  if (index >= 0) {
    // The new clip takes the old one's index. Stopping first keeps the old play time from being
    // applied to it and lets a later Play start it from 0.
    if (index == playing_) Stop();
    clips[static_cast<std::size_t>(index)] = std::move(c);
  } else {
    clips.push_back(std::move(c));
  }
}

int Animation::Find(std::string_view clipName) const {
  for (std::size_t i = 0; i < clips.size(); ++i)
    if (clips[i].name == clipName) return static_cast<int>(i);
  return -1;
}

// The pointer leads into the clips list, so it must not be kept across AddClip, which may
// overwrite or move the entry.
const AnimationClip* Animation::GetClip(std::string_view clipName) const {
  const int index = Find(clipName);
  return index >= 0 ? &clips[static_cast<std::size_t>(index)] : nullptr;
}

const AnimationClip* Animation::defaultClip() const {
  // A named default that is missing gives null; the first clip is used only when no name is set.
  if (!clip.empty()) return GetClip(clip);
  return clips.empty() ? nullptr : &clips.front();
}

float Animation::GetClipLength(std::string_view clipName) const {
  const AnimationClip* c = GetClip(clipName);
  return c != nullptr ? c->length : 0.0f;
}

bool Animation::Play() {
  const AnimationClip* c = defaultClip();
  return c != nullptr && Play(c->name);
}

bool Animation::Play(std::string_view clipName) {
  const int index = Find(clipName);
  if (index < 0) {
    const std::string text(clipName);
    if (warned_.insert(text).second) Log::Warning("Animation on \"" + name() + "\": no clip \"" + text + "\"");
    return false;
  }
  // Asking for the clip already playing succeeds without restarting it; Rewind does that.
  if (index == playing_) return true;
  playing_ = index;
  ticks_ = 0;
  entered_ = true;
  ++generation_;
  return true;
}

void Animation::Stop() {
  playing_ = -1;
  ticks_ = 0;
  ++generation_;
}

void Animation::Stop(std::string_view clipName) {
  if (IsPlaying(clipName)) Stop();
}

void Animation::Rewind() {
  // A one-shot clip that has ended was stopped, so it no longer counts as playing and is not
  // rewound.
  if (playing_ < 0) return;
  ticks_ = 0;
  entered_ = true;
}

bool Animation::IsPlaying(std::string_view clipName) const {
  return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)].name == clipName;
}

float Animation::time() const { return playing_ >= 0 ? static_cast<float>(ticks_ / kTicks) : 0.0f; }

void Animation::OnActivated() {
  if (playAutomatically) Play();
}

void Animation::OnDeactivated() { Stop(); }

void Animation::Advance(double deltaTicks) {
  if (playing_ < 0) return;
  const AnimationClip& c = clips[static_cast<std::size_t>(playing_)];
  const double lengthTicks = static_cast<double>(c.length) * kTicks;
  const double t0 = ticks_;
  const double t1 = t0 + deltaTicks;
  const bool inclusive = entered_;
  ticks_ = t1;
  entered_ = false;
  // Without due events no handler can run, so the clip is finished off here without copies or weak
  // references.
  if (!AnyDue(c.events, lengthTicks, c.loop, t0, t1, inclusive)) {
    if (c.loop) {
      // Keeps the time within one pass: in a 2 s loop, 1.5 s plus 0.75 s becomes 0.25 s. A zero
      // length is left out because fmod by zero gives NaN.
      if (lengthTicks > 0) ticks_ = std::fmod(ticks_, lengthTicks);
    } else if (ticks_ >= lengthTicks) {
      Stop();
    }
    return;
  }

  const std::uint32_t generation = generation_;
  Ref<Animation> self(this);
  const std::string clipName = c.name;
  const bool loop = c.loop;
  const std::vector<AnimationEvent> events = c.events;  // a handler may replace the clip
  FireEvents(
      gameObject(), events, lengthTicks, loop, t0, t1, inclusive,
      [&] { return self.Get() != nullptr && generation_ == generation; },
      [&](const AnimationEvent& e) {
        if (self.Get() == nullptr) return;
        if (warned_.insert("event " + e.function).second)
          Log::Warning("Animation on \"" + name() + "\": the event \"" + e.function + "\" of clip \"" + clipName +
                       "\" has no receiver");
      });
  // If a handler stopped the clip or started another, ticks_ no longer belongs to this one and
  // must not be wrapped or stopped. The reference c may be stale by now, so the copied loop and
  // length are used.
  if (self.Get() == nullptr || generation_ != generation) return;
  if (loop) {
    if (lengthTicks > 0) ticks_ = std::fmod(ticks_, lengthTicks);
  } else if (ticks_ >= lengthTicks) {
    // The stop follows the events, so one placed exactly at the clip's end still fires.
    Stop();
  }
}

}  // namespace engine
