/*
 * Turns settings stored on a component (kind, target path, end value, ease, loops and so on) into
 * a live tween, and drives that tween by calls, by id or on activation. A process-wide table maps
 * each kind name to a factory; built-in transform kinds enter it during static initialization,
 * property kinds through RegisterPropertyKind. The tween is made on demand: the play, pause and
 * goto calls go through Ensure, which calls Build when no live tween exists, and Build checks the
 * settings, resolves the target, runs the factory and returns the tween paused. Changing an end
 * value, text or duration replaces a live tween with a new one.
 */
#include "engine/TweenComponent.h"

#include <map>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/TweenCore.h"

namespace engine {
namespace {

// The table is a local static, built on first use, so registrations made by static initializers in
// other source files work in whatever order those run. std::less<> lets a string_view be looked up
// without building a string.
std::map<std::string, TweenComponent::KindFactory, std::less<>>& kinds() {
  static std::map<std::string, TweenComponent::KindFactory, std::less<>> registry;
  return registry;
}

/// The object a slash path leads to from `from`: child names, "." and "..".
GameObject* Resolve(GameObject& from, std::string_view path) {
  // An empty path gives `from` itself. Paths are always relative: a leading or doubled slash
  // yields an empty part, which is skipped. "../Panel/Icon" goes to the parent, then its child
  // Panel, then that one's child Icon.
  Transform* at = &from.transform();
  while (!path.empty() && at != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Going above a root leaves `at` null, which ends the loop and makes the result null.
      at = at->parent();
      continue;
    }
    // Among children of the same name the first one wins; with no match `next` stays null and the
    // walk fails.
    Transform* next = nullptr;
    for (Transform* child : at->children())
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    at = next;
  }
  return at != nullptr ? &at->gameObject() : nullptr;
}

// All number kinds share the one Vector3 field `to`: a float tween reads x, a Vector2 tween x and
// y. Colors have a field of their own.
template <class T>
T EndOf(const TweenComponent& c) {
  if constexpr (std::is_same_v<T, float>) return c.to.x;
  if constexpr (std::is_same_v<T, Vector2>) return Vector2(c.to.x, c.to.y);
  if constexpr (std::is_same_v<T, Vector3>) return c.to;
  if constexpr (std::is_same_v<T, Color>) return c.toColor;
}

template <class T>
T StartOf(const TweenComponent& c) {
  if constexpr (std::is_same_v<T, float>) return c.from.x;
  if constexpr (std::is_same_v<T, Vector2>) return Vector2(c.from.x, c.from.y);
  if constexpr (std::is_same_v<T, Vector3>) return c.from;
  if constexpr (std::is_same_v<T, Color>) return c.fromColor;
}

/// The start value, the relative flag and the target: what every value kind shares.
template <class T>
Tween Shape(Tween tween, const TweenComponent& c, Object* owner) {
  // A factory may have failed and returned an empty handle, which is passed on for Build to
  // notice.
  if (!tween.IsActive()) return tween;
  // `owner` is null for the transform kinds, whose shortcuts already set the transform as target.
  if (owner != nullptr) tween.SetTarget(*owner);
  tween.SetRelative(c.relative);
  // From applies the start value at once, so with useFrom the object jumps as soon as the tween is
  // built, even though Build leaves it paused.
  if (c.useFrom) tween.From(StartOf<T>(c));
  return tween;
}

Tween TransformMove(TweenComponent& c, GameObject& o, Tween (*make)(Transform&, Vector3, float)) {
  return Shape<Vector3>(make(o.transform(), c.to, c.duration), c, nullptr);
}

Tween TransformRotate(TweenComponent& c, GameObject& o, Tween (*make)(Transform&, Vector3, float, RotateMode)) {
  // Build has already checked that rotateMode parses, so this initial value is only a placeholder.
  RotateMode mode = RotateMode::FastBeyond360;
  ParseRotateMode(c.rotateMode, mode);
  return Shape<Vector3>(make(o.transform(), c.to, c.duration, mode), c, nullptr);
}

// `to` serves as the punch vector. A punch returns to where it began, so `from`, useFrom and
// relative are not read.
Tween TransformPunch(TweenComponent& c, GameObject& o, Tween (*make)(Transform&, Vector3, float, int, float)) {
  return make(o.transform(), c.to, c.duration, c.vibrato, c.elasticity);
}

// Here `to` is the strength per axis, and the shake always fades out.
Tween TransformShake(TweenComponent& c, GameObject& o, Tween (*make)(Transform&, float, Vector3, int, float, bool)) {
  return make(o.transform(), c.duration, c.to, c.vibrato, c.randomness, true);
}

bool RegisterBuiltIns() {
  using C = TweenComponent;
  // Selects the Vector3 overload of DOScale; the other takes a float.
  Tween (*scale)(Transform&, Vector3, float) = &DOScale;
  C::RegisterKind("move", [](C& c, GameObject& o) { return TransformMove(c, o, &DOMove); });
  C::RegisterKind("localMove", [](C& c, GameObject& o) { return TransformMove(c, o, &DOLocalMove); });
  C::RegisterKind("scale", [scale](C& c, GameObject& o) { return TransformMove(c, o, scale); });
  C::RegisterKind("rotate", [](C& c, GameObject& o) { return TransformRotate(c, o, &DORotate); });
  C::RegisterKind("localRotate", [](C& c, GameObject& o) { return TransformRotate(c, o, &DOLocalRotate); });
  C::RegisterKind("punchPosition", [](C& c, GameObject& o) { return TransformPunch(c, o, &DOPunchPosition); });
  C::RegisterKind("punchRotation", [](C& c, GameObject& o) { return TransformPunch(c, o, &DOPunchRotation); });
  C::RegisterKind("punchScale", [](C& c, GameObject& o) { return TransformPunch(c, o, &DOPunchScale); });
  C::RegisterKind("shakePosition", [](C& c, GameObject& o) { return TransformShake(c, o, &DOShakePosition); });
  C::RegisterKind("shakeRotation", [](C& c, GameObject& o) { return TransformShake(c, o, &DOShakeRotation); });
  C::RegisterKind("shakeScale", [](C& c, GameObject& o) { return TransformShake(c, o, &DOShakeScale); });
  return true;
}

// Exists for its initializer, which fills the table.
const bool kBuiltInKinds = RegisterBuiltIns();

}  // namespace

REGISTER_COMPONENT(TweenComponent)

// ---------------------------------------------------------------------------
// kinds

bool TweenComponent::RegisterKind(std::string name, KindFactory factory) {
  if (name.empty() || !factory) {
    Log::Error("TweenComponent::RegisterKind: a kind needs a name and a factory");
    return false;
  }
  // The first registration of a name stays; a later one is refused and does not replace it.
  if (kinds().contains(name)) {
    Log::Error("TweenComponent::RegisterKind: the kind '" + name + "' is registered twice");
    return false;
  }
  kinds().emplace(std::move(name), std::move(factory));
  return true;
}

template <TweenPropertyValue T>
bool TweenComponent::RegisterPropertyKind(std::string name,
                                          std::function<std::optional<TweenProperty<T>>(GameObject&)> bind) {
  if (!bind) {
    Log::Error("TweenComponent::RegisterPropertyKind: the kind '" + name + "' needs a binder");
    return false;
  }
  // Copied before `name` is moved into RegisterKind, since the factory needs the name for its
  // messages.
  const std::string kindName = name;
  return RegisterKind(std::move(name), [bind = std::move(bind), kindName](TweenComponent& c, GameObject& o) {
    // The binder runs on each build, against the object the target path led to at that time.
    std::optional<TweenProperty<T>> property = bind(o);
    if (!property || !property->set) {
      Log::Error("TweenComponent on '" + c.ObjectPath() + "': kind '" + kindName + "' finds nothing to tween on '" +
                 o.name() + "'");
      return Tween();
    }
    // Text is typed out from an empty string, so it needs no getter and ignores useFrom, `from`
    // and relative.
    if constexpr (std::is_same_v<T, std::string>) {
      Tween typing =
          Tweens::Typing([set = property->set](const std::string& shown) { set(shown); }, c.text, c.duration);
      if (property->owner != nullptr) typing.SetTarget(*property->owner);
      return typing;
    } else {
      if (!property->get) {
        Log::Error("TweenComponent on '" + c.ObjectPath() + "': kind '" + kindName + "' has no getter");
        return Tween();
      }
      return Shape<T>(Tweens::To<T>(property->get, property->set, EndOf<T>(c), c.duration), c, property->owner);
    }
  });
}

// The template's body is in this source file, so other files can link only against the value types
// instantiated here. A new value type needs a line here as well as a branch in EndOf and StartOf.
template bool TweenComponent::RegisterPropertyKind<float>(
    std::string, std::function<std::optional<TweenProperty<float>>(GameObject&)>);
template bool TweenComponent::RegisterPropertyKind<Vector2>(
    std::string, std::function<std::optional<TweenProperty<Vector2>>(GameObject&)>);
template bool TweenComponent::RegisterPropertyKind<Vector3>(
    std::string, std::function<std::optional<TweenProperty<Vector3>>(GameObject&)>);
template bool TweenComponent::RegisterPropertyKind<Color>(
    std::string, std::function<std::optional<TweenProperty<Color>>(GameObject&)>);
template bool TweenComponent::RegisterPropertyKind<std::string>(
    std::string, std::function<std::optional<TweenProperty<std::string>>(GameObject&)>);

bool TweenComponent::HasKind(std::string_view name) { return kinds().find(name) != kinds().end(); }

// ---------------------------------------------------------------------------
// building

std::string TweenComponent::ObjectPath() const {
  // Gives the names from the root down, such as "Canvas/Panel/Icon", for log messages.
  std::string path = gameObject().name();
  for (const Transform* t = transform().parent(); t != nullptr; t = t->parent())
    path = t->gameObject().name() + "/" + path;
  return path;
}

// Stops at the first fault, in the order kind, ease, loop type, rotate mode. Each is checked even
// if the kind makes no use of it. reported_ is shared with the target check in Build, so repeated
// attempts do not log the same component again.
bool TweenComponent::CheckSettings(bool report) {
  std::string fault;
  Ease easeValue;
  LoopType loopValue;
  RotateMode modeValue;
  if (!HasKind(kind)) {
    fault = "unknown kind '" + kind + "'";
  } else if (!ParseEase(ease, easeValue)) {
    fault = "unknown ease '" + ease + "'";
  } else if (!ParseLoopType(loopType, loopValue)) {
    fault = "unknown loop type '" + loopType + "'";
  } else if (!ParseRotateMode(rotateMode, modeValue)) {
    fault = "unknown rotate mode '" + rotateMode + "'";
  }
  if (fault.empty()) return true;
  if (report && !reported_) Log::Error("TweenComponent on '" + ObjectPath() + "': " + fault);
  reported_ = true;
  return false;
}

Tween TweenComponent::Build() {
  if (!CheckSettings(true)) return Tween();
  GameObject* targetObject = Resolve(gameObject(), target);
  if (targetObject == nullptr) {
    if (!reported_) Log::Error("TweenComponent on '" + ObjectPath() + "': target '" + target + "' leads nowhere");
    reported_ = true;
    return Tween();
  }
  // The lookup cannot miss, because CheckSettings has confirmed the kind.
  Tween built = kinds().find(kind)->second(*this, *targetObject);
  if (!built.IsActive()) return built;
  Ease easeValue = Ease::OutQuad;
  LoopType loopValue = LoopType::Restart;
  ParseEase(ease, easeValue);
  ParseLoopType(loopType, loopValue);
  // Keys in easeCurve take precedence over the named ease. One of the two is set for every kind,
  // so it also replaces the linear default of punches and shakes.
  if (easeCurve.empty()) {
    built.SetEase(easeValue);
  } else {
    built.SetEase(curve());
  }
  built.SetDelay(delay).SetLoops(loops, loopValue).SetAutoKill(autoKill).SetUpdate(unscaled).SetId(id);
  // Building must not start playback: the callers decide whether to play, rewind or jump.
  built.Pause();
  return built;
}

// A tween that completed with auto-kill is no longer active, so the next DOPlay builds a new one
// from the current settings. With autoKill off the finished tween stays, and DOPlay leaves it at
// its end; DORestart runs it again.
bool TweenComponent::Ensure() {
  if (tween_.IsActive()) return true;
  tween_ = Build();
  return tween_.IsActive();
}

// Replaces a live tween after a setting changed. The new one starts over with its full delay and
// duration, and without useFrom from the value reached so far: a linear move from 0 to 10 over 2
// s, changed to end at 20 after 1 s, then runs from 5 to 20 in 2 s.
void TweenComponent::Rebuild() {
  auto old = detail::CoreOf(tween_);
  if (old == nullptr || old->killed) return;  // built later with the new settings
  const bool wasPlaying = tween_.IsPlaying();
  // Callbacks belong to the tween, not to the component's settings, so they are carried across by
  // hand.
  auto callbacks = std::make_tuple(old->onStart, old->onUpdate, old->onStepComplete, old->onComplete, old->onKill);
  old->Kill(false);
  tween_ = Build();
  auto fresh = detail::CoreOf(tween_);
  if (fresh == nullptr) return;
  std::tie(fresh->onStart, fresh->onUpdate, fresh->onStepComplete, fresh->onComplete, fresh->onKill) = callbacks;
  // A paused or completed tween is replaced by a paused one.
  if (wasPlaying) tween_.Play();
}

// Builds the tween if needed, so a caller can attach callbacks before anything plays. The handle
// is inactive if the build fails, and goes stale when Rebuild replaces the tween.
Tween TweenComponent::tween() {
  Ensure();
  return tween_;
}

// ---------------------------------------------------------------------------
// driving

void TweenComponent::DOPlay() {
  if (Ensure()) tween_.Play();
}

void TweenComponent::DOPlayForward() {
  if (Ensure()) tween_.PlayForward();
}

void TweenComponent::DOPlayBackwards() {
  if (Ensure()) tween_.PlayBackwards();
}

void TweenComponent::DORestart() {
  if (Ensure()) tween_.Restart();
}

void TweenComponent::DOPause() {
  if (Ensure()) tween_.Pause();
}

// Does not go through Ensure: building a tween just to kill it could already move the object
// through useFrom.
void TweenComponent::DOKill() { tween_.Kill(); }

void TweenComponent::DOGoto(float seconds, bool andPlay) {
  if (Ensure()) tween_.Goto(seconds, andPlay);
}

// The field is written first because Build reads it. With no live tween that is all that happens,
// and the next build picks it up.
void TweenComponent::ChangeEndValue(Vector3 end) {
  to = end;
  Rebuild();
}

void TweenComponent::ChangeEndValue(Color end) {
  toColor = end;
  Rebuild();
}

void TweenComponent::ChangeEndText(std::string end) {
  text = std::move(end);
  Rebuild();
}

void TweenComponent::ChangeDuration(float seconds) {
  duration = seconds;
  Rebuild();
}

template <class F>
int TweenComponent::ForEachWithId(GameObject& root, std::string_view id, F&& call) {
  // by handle: a call may destroy components (DOKill's OnKill callbacks)
  std::vector<Ref<TweenComponent>> matches;
  for (TweenComponent* c : root.GetComponentsInChildren<TweenComponent>(true))
    if (c->id == id) matches.emplace_back(c);
  int n = 0;
  for (const auto& ref : matches)
    if (TweenComponent* c = ref.Get()) {
      // The count covers the components called, including those whose tween could not be built,
      // but not those destroyed by an earlier call.
      call(*c);
      ++n;
    }
  return n;
}

int TweenComponent::DOPlayById(GameObject& root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenComponent& c) { c.DOPlay(); });
}
int TweenComponent::DOPlayForwardById(GameObject& root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenComponent& c) { c.DOPlayForward(); });
}
int TweenComponent::DOPlayBackwardsById(GameObject& root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenComponent& c) { c.DOPlayBackwards(); });
}
int TweenComponent::DORestartById(GameObject& root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenComponent& c) { c.DORestart(); });
}
int TweenComponent::DOPauseById(GameObject& root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenComponent& c) { c.DOPause(); });
}
int TweenComponent::DOKillById(GameObject& root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenComponent& c) { c.DOKill(); });
}

// ---------------------------------------------------------------------------
// hooks

void TweenComponent::OnCreated() { CheckSettings(true); }

void TweenComponent::OnActivated() {
  if (!autoPlay || autoPlayed_) return;
  // Set before building, so autoPlay acts on the first activation alone; deactivating and
  // activating again does not replay the tween.
  autoPlayed_ = true;
  if (Ensure()) tween_.Play();
}

void TweenComponent::OnDestroyed() {
  // The tween may move another object, reached through the target path, that outlives this
  // component, so it has to be ended here. It stops where it is, without jumping to its end.
  if (auto core = detail::CoreOf(tween_)) core->Kill(false);
}

}  // namespace engine
