#pragma once
// A tween set in a template and driven by name: panels restart it, play it
// forwards or backwards, or pause it, through the component on the object
// (or every component of an id under an object).
//
//   { "type": "TweenComponent", "fields": { "id": "show", "kind": "localMove", "to": [0, 120, 0],
//     "duration": 0.3, "ease": "OutBack", "autoPlay": false } }
//
// Kinds. Built in, on the target object's transform: "move" (world position),
// "localMove", "scale", "rotate", "localRotate" (Euler degrees, `rotateMode`),
// "punchPosition", "punchRotation", "punchScale" (`to` is the punch;
// `vibrato`, `elasticity`), "shakePosition", "shakeRotation", "shakeScale"
// (`to` is the strength; `vibrato`, `randomness`; fading out). Other layers
// add kinds at start-up: RegisterPropertyKind binds a property of the target
// object (the UI layer registers "fade", "color", "size", "anchorPos" and the
// typing text this way); RegisterKind builds any tween. Values come from the
// fields by the property's type: float `to.x`, Vector2 `to.x, to.y`, Vector3
// `to`, Color `toColor`, text `text` (typed out from ""), and the same for the
// `from` fields when `useFrom` is set. An unknown kind, ease, loop type or
// rotate mode, or a target path that leads nowhere, is an error naming the
// object (at creation, and once when the tween would be built).
//
// Lifetime. The tween is built when first needed: on the first activation of
// the component's object when `autoPlay` is set (and played), else on the
// first DO... call (paused until a call plays it). Start values are taken when
// it first advances and kept by DORestart; once auto-killed or killed, the
// next call builds it again from the target's values then. It keeps running
// while its object is inactive and is killed, silently, with the component.
// ChangeEndValue / ChangeEndText / ChangeDuration rebuild an existing tween at
// its start, keeping its callbacks and whether it was playing; handles taken
// before then read inactive.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/Tween.h"

namespace engine {

class GameObject;

/// A property of an object that a component kind tweens (see RegisterPropertyKind).
template <class T>
struct TweenProperty {
  Object* owner = nullptr;  ///< the component holding the value: the tween dies with it
  std::function<T()> get;   ///< not needed for text
  std::function<void(T)> set;
};

/// The value types a component kind may tween.
template <class T>
concept TweenPropertyValue = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Color> || std::is_same_v<T, std::string>;

class TweenComponent : public Component {
 public:
  // template fields
  std::string id;      ///< name for the ById helpers and Tweens::Kill
  std::string target;  ///< slash path to the tweened object: "" this one, "Img_Icon", "../Bg"
  std::string kind;    ///< see above
  Vector3 from;        ///< start value with useFrom (numbers: x; 2D values: x, y)
  Vector3 to;          ///< end value, the offset when relative, the punch or the shake strength
  Color fromColor = Color::white();
  Color toColor = Color::white();
  std::string text;  ///< end text of typing kinds
  bool useFrom = false;
  float duration = 1.0f;  ///< seconds of one loop
  float delay = 0.0f;     ///< seconds
  std::string ease = "OutQuad";
  std::vector<EaseKey> easeCurve;  ///< replaces `ease` when it has keys
  int loops = 1;                   ///< -1: infinite
  std::string loopType = "Restart";
  std::string rotateMode = "FastBeyond360";
  int vibrato = 10;          ///< punches and shakes
  float elasticity = 1.0f;   ///< punches, 0..1
  float randomness = 90.0f;  ///< shakes, degrees
  bool autoPlay = true;
  bool autoKill = false;  ///< kept by default, so that it can be played backwards and restarted
  bool relative = false;
  bool unscaled = false;  ///< unscaled time
  ENGINE_FIELDS(TweenComponent, id, target, kind, from, to, fromColor, toColor, text, useFrom, duration, delay, ease,
                easeCurve, loops, loopType, rotateMode, vibrato, elasticity, randomness, autoPlay, autoKill, relative,
                unscaled)

  // driving (each builds the tween first when needed)
  void DOPlay();
  void DOPlayForward();
  void DOPlayBackwards();
  void DORestart();
  void DOPause();
  void DOKill();
  void DOGoto(float seconds, bool andPlay = false);
  /// The tween, built when needed; inactive when it cannot be built.
  Tween tween();
  /// `easeCurve` as a curve (callers ease their own tweens with it).
  EaseCurve curve() const { return EaseCurve(easeCurve); }

  // changing the settings of a built tween (see above)
  void ChangeEndValue(Vector3 end);
  void ChangeEndValue(Color end);
  void ChangeEndText(std::string end);
  void ChangeDuration(float seconds);

  // every tween component of this id on `root` and below, inactive ones too; how many
  static int DOPlayById(GameObject& root, std::string_view id);
  static int DOPlayForwardById(GameObject& root, std::string_view id);
  static int DOPlayBackwardsById(GameObject& root, std::string_view id);
  static int DORestartById(GameObject& root, std::string_view id);
  static int DOPauseById(GameObject& root, std::string_view id);
  static int DOKillById(GameObject& root, std::string_view id);

  // kinds (registered at start-up; a name given twice is refused with an error)
  /// Builds the tween of a kind for `component` on `targetObject`; the component
  /// then applies ease, delay, loops, auto-kill, time and id. Returns an inactive
  /// tween (and logs why) when it cannot.
  using KindFactory = std::function<Tween(TweenComponent& component, GameObject& targetObject)>;
  static bool RegisterKind(std::string name, KindFactory factory);
  /// A kind that tweens one property: `bind` finds it on the target object
  /// (nothing when the object lacks it, which is an error naming both).
  template <TweenPropertyValue T>
  static bool RegisterPropertyKind(std::string name,
                                   std::function<std::optional<TweenProperty<T>>(GameObject& targetObject)> bind);
  static bool HasKind(std::string_view name);

  // hooks
  void OnCreated() override;
  void OnActivated() override;
  void OnDestroyed() override;

  /// "Canvas/Panel/Img_Light": this component's object, for messages.
  std::string ObjectPath() const;

 private:
  bool Ensure();  ///< the tween is alive (built now if needed)
  Tween Build();
  bool CheckSettings(bool report);
  void Rebuild();
  template <class F>
  static int ForEachWithId(GameObject& root, std::string_view id, F&& call);

  Tween tween_;
  bool autoPlayed_ = false;
  bool reported_ = false;  ///< a settings error has been logged once
};

}  // namespace engine
