#pragma once
// Animation stand-ins. Headless: nothing is posed; what game code reads is
// the state each layer plays, its time and the parameters.
//
// Animator: a controller of named states, each one clip of a length in
// seconds, looping or not, with a speed of its own. States sit on layers (0
// unless named); each layer plays one state at a time and starts in its
// default state. Parameters are bool, int, float or trigger. Transitions
// {from, to, conditions} switch a layer's state when all their conditions
// hold; a transition "from" "" starts from any state of the target's layer
// (never into the state already playing). A template declares it all:
//
//   { "type": "Animator", "fields": { "speed": 1, "controller": {
//       "states": [ { "name": "Idle", "length": 1, "loop": true },
//                   { "name": "Open", "length": 0.5,
//                     "events": [ { "time": 0.5, "function": "OnOpened" } ] } ],
//       "parameters": [ { "name": "Door_On_Off", "type": "bool" },
//                       { "name": "Appear", "type": "trigger" } ],
//       "transitions": [ { "from": "Idle", "to": "Open",
//                          "conditions": [ { "parameter": "Door_On_Off", "mode": "if" } ] } ],
//       "defaultState": "Idle" } } }
//
// Step 6 of the frame (FramePhase::Advance), for every active and enabled
// animator, layer by layer: the first transition whose conditions hold fires
// (any-state transitions first, then those of the current state, each in
// list order; one per layer and frame) and consumes the triggers it tested;
// then the state's time grows by the frame's scaled time x the animator's
// speed x the state's speed, and the events passed on the way fire.
// Play and CrossFade switch at once (no blending), so the state reads as
// switched straight after the call; it still advances in that frame's step 6.
//
// normalizedTime is time / length and keeps growing past 1: the whole part
// of a looping state counts its passes, a finished one-shot stays at 1 or
// more. A state of length 0 reads as finished.
//
// Animation events {time, function} call the method `function` of the
// object's components by name (SendMessage, Messages.h) when the clip's time
// crosses `time`: in time order, once per pass of a looping clip, every pass
// that one long frame crosses included; an event at 0 fires when the state is
// entered. An event with no receiver logs one warning per name and animator.
// An event handler that switches the state ends that layer's events for the
// frame.
//
// Misuse logs one warning per animator and name, and the call does nothing
// (reads give 0/false): a parameter that does not exist or has another type,
// a state that does not exist. A controller with a fault (an unknown
// parameter type, transition state or condition) logs an error naming the
// object and leaves the faulty entry out. The runtime state is built from the
// controller on first use and rebuilt by SetController; it is kept across
// deactivation, and clones start afresh from the controller.
//
// Animation: the legacy clip player. Clips {name, length, loop, events}, one
// playing at a time, scaled time; a clip that does not loop stops and rewinds
// at its end. With playAutomatically it plays its default clip (`clip`, else
// the first) whenever the object becomes active; deactivation stops it.

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {

namespace detail {
void AdvanceAnimators();
}

// Every record member has an initialiser, so code may leave any of them out
// ({.name = "Walk", .loop = true}) without a missing-initialiser warning.

/// A call of a method by name at a time of a clip.
struct AnimationEvent {
  float time = 0;          ///< seconds into the clip
  std::string function{};  ///< the method called on the components of the animated object
  ENGINE_FIELDS(AnimationEvent, time, function)
};

// ---------------------------------------------------------------------------
// Animator

struct AnimatorState {
  std::string name{};
  float length = 1;  ///< seconds of the clip at speed 1
  bool loop = false;
  float speed = 1;  ///< multiplies the animator's speed for this state
  int layer = 0;
  std::vector<AnimationEvent> events{};
  ENGINE_FIELDS(AnimatorState, name, length, loop, speed, layer, events)
};

enum class AnimatorParameterType : std::uint8_t { Float, Int, Bool, Trigger };

/// A parameter as the template declares it.
struct AnimatorParameterDef {
  std::string name{};
  std::string type = "bool";  ///< "bool", "int", "float" or "trigger"
  float value = 0;            ///< the default: non-zero is true for bools, rounded for ints
  ENGINE_FIELDS(AnimatorParameterDef, name, type, value)
};

struct AnimatorCondition {
  std::string parameter{};
  /// "if" / "ifNot" (bool, trigger), "greater" / "less" (int, float), "equals" / "notEqual" (int)
  std::string mode = "if";
  float threshold = 0;
  ENGINE_FIELDS(AnimatorCondition, parameter, mode, threshold)
};

struct AnimatorTransition {
  std::string from{};  ///< a state of the target's layer; "" for any state
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  ///< all must hold
  ENGINE_FIELDS(AnimatorTransition, from, to, conditions)
};

struct AnimatorController {
  std::vector<AnimatorState> states{};
  std::vector<AnimatorParameterDef> parameters{};
  std::vector<AnimatorTransition> transitions{};
  /// The start state of its layer; other layers start in their first listed state.
  std::string defaultState{};
  ENGINE_FIELDS(AnimatorController, states, parameters, transitions, defaultState)
};

struct AnimatorStateInfo {
  std::string name{};        ///< "" when the layer plays nothing
  float normalizedTime = 0;  ///< time / length; grows past 1 (see above)
  float length = 0;          ///< seconds of the clip
  float speed = 1;           ///< the state's own speed
  bool loop = false;

  bool IsName(std::string_view state) const { return !name.empty() && name == state; }
};

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Bool;
};

class Animator : public Component {
 private:
  struct Layer {
    int state = -1;
    double ticks = 0;                   ///< clip time in Time ticks (exact at speed 1)
    bool entered = true;                ///< events at the entry time still fire
    bool transitions = false;           ///< a transition leads into this layer
    bool events = false;                ///< the playing state has events
    float stateSpeed = 1;               ///< the playing state's speed, kept beside its time
    std::uint32_t generation = 0;       ///< changes with each switch of state
    std::uint32_t scannedParams = ~0u;  ///< the parameters' version at the last scan of transitions
    int scannedState = -2;              ///< the state at that scan
  };
  /// The layers, the first one in place: most animators have one, and the
  /// frame step reads it beside `speed`.
  class LayerList {
   public:
    std::size_t size() const { return size_; }
    Layer& operator[](std::size_t i) { return i == 0 ? first_ : rest_[i - 1]; }
    const Layer& operator[](std::size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }
    /// `n` fresh layers.
    void Reset(std::size_t n) {
      first_ = Layer();
      rest_.assign(n > 1 ? n - 1 : 0, Layer());
      size_ = n;
    }

   private:
    std::size_t size_ = 0;
    Layer first_;
    std::vector<Layer> rest_;
  };

 public:
  /// Play's default: a state that is already playing goes on, another one starts at 0.
  static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

  Animator();
  ~Animator() override;

  float speed = 1;  ///< multiplies every state's speed; 0 freezes the animator

 private:
  // What the frame step reads, beside `speed`.
  mutable bool built_ = false;
  mutable std::uint32_t builds_ = 0;  ///< counts rebuilds: an event handler may replace the controller
  mutable LayerList layers_;

 public:
  // controller
  /// Replaces the controller: parameters back to their defaults, layers to their default states.
  void SetController(AnimatorController replacement);
  const AnimatorController& runtimeAnimatorController() const { return controller; }
  int layerCount() const;

  // states
  /// `layer` -1: the first layer holding the state. `normalizedTime` sets the start (0 restarts).
  void Play(std::string_view state, int layer = -1, float normalizedTime = kKeepTime);
  /// Headless there is no blend: switches at once, starting at `normalizedTimeOffset`.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
  /// Empty info (and a warning) for a layer that does not exist.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

  // parameters
  bool HasParameter(std::string_view name) const;
  std::vector<AnimatorParameter> parameters() const;
  void SetBool(std::string_view name, bool value);  ///< also sets or clears a trigger
  bool GetBool(std::string_view name) const;        ///< also reads a trigger
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);  ///< set until a transition consumes it or ResetTrigger
  void ResetTrigger(std::string_view name);

  void OnCreated() override;

  ENGINE_FIELDS(Animator, controller, speed)

 private:
  friend void detail::AdvanceAnimators();

  enum class Mode : std::uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };
  struct Param {
    std::string name;
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Condition {
    int param;
    Mode mode;
    float threshold;
  };
  struct Transition {
    int from;  ///< state index; -1 for any state
    int to;
    int layer;  ///< the layer of `to`, kept beside it: the frame scan reads no state
    std::vector<Condition> conditions;
  };
  void EnsureBuilt() const;
  void Build() const;
  void BuildParameters(const std::string& where) const;
  void BuildLayers(const std::string& where) const;
  void BuildTransition(const AnimatorTransition& t, const std::string& where) const;
  int FindState(std::string_view name, int layer) const;
  void Enter(int layer, int state, double normalizedTime);
  /// The playing state's facts the frame step reads, kept in the layer.
  void Remember(Layer& layer) const;
  Param* FindParam(std::string_view name, AnimatorParameterType wanted, const char* call) const;
  bool Holds(const Transition& t) const;
  void Advance(double deltaTicks);
  /// Advance for the common animator of one layer that only moves its time; false, doing nothing, for any other.
  bool AdvanceTimeOnly(double deltaTicks);
  void AdvanceTime(Layer& layer, double deltaTicks) const;
  /// True when it called out (an event handler ran).
  bool AdvanceLayer(int layerIndex, double deltaTicks);
  void WarnOnce(const std::string& key, const std::string& text) const;

  AnimatorController controller;  ///< as declared; the runtime below is built from it

  mutable std::vector<Param> params_;
  mutable std::uint32_t paramsVersion_ = 0;  ///< bumped by every change of a parameter's value
  template <class T>
  void Change(T& field, T value) const {
    if (field == value) return;
    field = value;
    ++paramsVersion_;
  }
  mutable std::vector<Transition> transitions_;
  mutable std::set<std::string, std::less<>> warned_;
  std::size_t slot_ = 0;  ///< index in the animators' frame list
};

// ---------------------------------------------------------------------------
// Animation (legacy clip player)

struct AnimationClip {
  std::string name{};
  float length = 1;  ///< seconds
  bool loop = false;
  std::vector<AnimationEvent> events{};
  ENGINE_FIELDS(AnimationClip, name, length, loop, events)
};

class Animation : public Component {
 public:
  Animation();

  bool playAutomatically = true;  ///< plays the default clip whenever the object becomes active

  // clips
  void AddClip(AnimationClip clip);                           ///< replaces a clip of the same name
  const AnimationClip* GetClip(std::string_view name) const;  ///< nullptr when there is none
  const AnimationClip* defaultClip() const;          ///< the clip named by `clip`, else the first; nullptr when none
  float GetClipLength(std::string_view name) const;  ///< 0 when there is none
  int GetClipCount() const { return static_cast<int>(clips.size()); }

  // playing
  bool Play();                       ///< the default clip; false when there is none
  bool Play(std::string_view name);  ///< false (and a warning) when there is no such clip; a playing clip goes on
  void Stop();                       ///< stops and rewinds
  void Stop(std::string_view name);  ///< only when that clip plays
  void Rewind();                     ///< the playing clip back to 0
  bool isPlaying() const { return playing_ >= 0; }
  bool IsPlaying(std::string_view name) const;
  float time() const;  ///< seconds into the playing clip

  void OnActivated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(Animation, clips, clip, playAutomatically)

 private:
  friend void detail::AdvanceAnimators();
  void Advance(double deltaTicks);
  int Find(std::string_view name) const;

  std::vector<AnimationClip> clips;
  std::string clip;  ///< the default clip's name; "" for the first

  int playing_ = -1;
  double ticks_ = 0;
  bool entered_ = true;
  std::uint32_t generation_ = 0;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
