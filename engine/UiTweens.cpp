// The UI properties that template tween components can animate.
#include "engine/RectTransform.h"
#include "engine/TweenComponent.h"
#include "engine/UiWidgets.h"

namespace engine {
namespace {

// A canvas group fades its whole panel; otherwise the object's own graphic fades.
std::optional<TweenProperty<float>> BindFade(GameObject& o) {
  // The closures hold a raw pointer to the component, here and in the binders below, so they may
  // be called only while it lives.
  if (auto* group = o.GetComponent<CanvasGroup>())
    return TweenProperty<float>{group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }};
  if (auto* g = o.GetComponent<Graphic>())
    return TweenProperty<float>{g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }};
  // Returning nothing tells the caller that this object has no such property.
  return std::nullopt;
}

// Writes the whole colour including its alpha, so on an object without a canvas group it touches
// the same value as a fade.
std::optional<TweenProperty<Color>> BindColor(GameObject& o) {
  auto* g = o.GetComponent<Graphic>();
  if (g == nullptr) return std::nullopt;
  return TweenProperty<Color>{g, [g] { return g->color; }, [g](Color c) { g->color = c; }};
}

std::optional<TweenProperty<Vector2>> BindSize(GameObject& o) {
  // An object with a plain Transform has no size delta, so nothing is bound.
  auto* r = dynamic_cast<RectTransform*>(&o.transform());
  if (r == nullptr) return std::nullopt;
  return TweenProperty<Vector2>{r, [r] { return r->sizeDelta(); }, [r](Vector2 v) { r->SetSizeDelta(v); }};
}

std::optional<TweenProperty<Vector2>> BindAnchorPos(GameObject& o) {
  auto* r = dynamic_cast<RectTransform*>(&o.transform());
  if (r == nullptr) return std::nullopt;
  return TweenProperty<Vector2>{r, [r] { return r->anchoredPosition(); },
                                [r](Vector2 v) { r->SetAnchoredPosition(v); }};
}

std::optional<TweenProperty<float>> BindFill(GameObject& o) {
  auto* image = o.GetComponent<Image>();
  if (image == nullptr) return std::nullopt;
  // The setter clamps to 0..1, so a curve that overshoots to 1.1 leaves the image at 1.
  return TweenProperty<float>{image, [image] { return image->fillAmount(); },
                              [image](float f) { image->SetFillAmount(f); }};
}

std::optional<TweenProperty<std::string>> BindText(GameObject& o) {
  auto* text = o.GetComponent<Text>();
  if (text == nullptr) return std::nullopt;
  // The getter stays empty, unlike in the other kinds, so a text has no start value to read from
  // here.
  return TweenProperty<std::string>{text, {}, [text](std::string s) { text->text = std::move(s); }};
}

// Registers the binders during static initialisation; the constant exists only to run the lambda.
// Each template argument must match the value type of its binder.
const bool kRegistered = [] {
  TweenComponent::RegisterPropertyKind<float>("fade", BindFade);
  TweenComponent::RegisterPropertyKind<Color>("color", BindColor);
  TweenComponent::RegisterPropertyKind<Vector2>("size", BindSize);
  TweenComponent::RegisterPropertyKind<Vector2>("anchorPos", BindAnchorPos);
  TweenComponent::RegisterPropertyKind<float>("fill", BindFill);
  TweenComponent::RegisterPropertyKind<std::string>("text", BindText);
  return true;
}();

}  // namespace
}  // namespace engine
