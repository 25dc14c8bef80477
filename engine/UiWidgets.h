#pragma once
// UI widgets: components on scene objects with a RectTransform, under a
// canvas, so that panels find them by object name.
//
//   canvases   Canvas (root: the screen; nested: a layer), CanvasGroup
//   graphics   Image, Text (rich text with inline sprites)
//   controls   Button, Slider, Toggle, ToggleGroup, ScrollRect
//   layout     HorizontalLayoutGroup, VerticalLayoutGroup, ContentSizeFitter
//
// Every widget is registered by type name and has a field list, so templates
// set its fields ("fields": {"text": "OK", "color": "#FFFFFF"}). Enums are
// written as their numbers. A property whose change has effects (a slider's
// value, a toggle's isOn, an image's fill) is a pair of methods; the others are
// plain fields.
//
// Listeners (UiEvent) are std::function values added with a returned token.
// A call runs over a copy of the list: a listener removed during it still runs
// that time, one added during it does not. An exception thrown by a listener
// is caught and logged as an exception, and the next listener runs.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/UiEvents.h"

namespace engine {

class Camera;
class ToggleGroup;
namespace detail {
void CheckMeasuredImages();
}  // namespace detail

/// Where content sits in its rectangle: rows from the top, columns from the left.
enum class TextAnchor : std::uint8_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// ---------------------------------------------------------------------------
// listeners

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// `label` names the event in the log ("Button.onClick").
  explicit UiEvent(const char* label) : label_(label) {}

  /// A token (positive) for RemoveListener; an empty function is refused with 0.
  int AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.push_back({nextToken_, std::move(listener)});
    return nextToken_++;
  }
  /// False when no listener has that token.
  bool RemoveListener(int token) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
      if (it->token == token) {
        listeners_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) {
    // Over a copy: a listener may add or remove listeners, or destroy the widget.
    const std::vector<Entry> copy = listeners_;
    const char* label = label_;  // the widget may be gone once a listener returns
    for (const Entry& e : copy) {
      try {
        e.fn(args...);
      } catch (const std::exception& ex) {
        Log::Exception(std::string(label) + " listener threw: " + ex.what());
      } catch (...) {
        Log::Exception(std::string(label) + " listener threw an unknown exception");
      }
    }
  }

 private:
  struct Entry {
    int token;
    Listener fn;
  };
  const char* label_;
  std::vector<Entry> listeners_;
  int nextToken_ = 1;
};

// ---------------------------------------------------------------------------
// canvases

enum class RenderMode : std::uint8_t {
  ScreenSpaceOverlay = 0,  ///< drawn over everything; world space is the screen's pixels
  ScreenSpaceCamera = 1,   ///< a plane planeDistance in front of worldCamera, filling its view
};

/// A root canvas (no canvas above it) makes its object's rectangle the screen
/// in canvas units and places it in the world; a nested canvas is a layer of
/// its own when it overrides the sorting, otherwise it draws in place. A
/// disabled canvas draws nothing below it and takes no pointer.
class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;       ///< camera mode: the camera showing the canvas; empty: drawn as an overlay
  float planeDistance = 100.0f;  ///< camera mode: world units in front of the camera
  int sortingOrder = 0;          ///< root canvases and overriding nested ones: higher draws later, on top
  bool overrideSorting = false;  ///< a nested canvas: sorted by its own sortingOrder
  // scaling (root canvas)
  Vector2 referenceResolution;   ///< the screen size the layout was made for; zero: one canvas unit per pixel
  float matchWidthOrHeight = 0;  ///< 0 scales by the width ratio, 1 by the height ratio, between blends them

  bool isRootCanvas() const;
  const Canvas& rootCanvas() const;
  /// Pixels per canvas unit: from the reference resolution, else 1 (the root canvas's for a nested one).
  float scaleFactor() const;
  /// The root canvas's size in canvas units: the screen's.
  Vector2 size() const;
  /// The camera for conversions and pointer events: nullptr for an overlay (and a camera mode without camera).
  Camera* eventCamera() const;

  ~Canvas() override;
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

  ENGINE_FIELDS(Canvas, renderMode, worldCamera, planeDistance, sortingOrder, overrideSorting, referenceResolution,
                matchWidthOrHeight)

 private:
  friend class RectTransform;
  /// A root canvas's rectangle and world pose.
  void Drive(RectTransform& rect) const;
};

/// Fades, locks or lets the pointer through everything below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;               ///< 0..1: multiplies the alpha of everything below
  bool interactable = true;         ///< false: no selectable below is interactable
  bool blocksRaycasts = true;       ///< false: nothing below is a pointer target; the pointer passes through
  bool ignoreParentGroups = false;  ///< the groups above no longer count from here down

  /// What the enabled groups at and above an object allow it (up to one that ignores its parents).
  static float GroupAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);

  ENGINE_FIELDS(CanvasGroup, alpha, interactable, blocksRaycasts, ignoreParentGroups)
};

// ---------------------------------------------------------------------------
// graphics

class Graphic : public Component {
 public:
  Color color = Color::white();  ///< the tint; tweens fade through its alpha
  bool raycastTarget = true;     ///< a pointer target: it takes the pointer and hides what is drawn below

  /// nullptr on an object with a plain Transform (drawn nowhere, never a target).
  RectTransform* rectTransform() const;
  /// The nearest canvas at or above this object; nullptr: not drawn.
  Canvas* canvas() const;

 protected:
  Graphic() = default;
  static constexpr auto GraphicFields() {
    return std::make_tuple(MakeField("color", &Graphic::color), MakeField("raycastTarget", &Graphic::raycastTarget));
  }
};

enum class ImageType : std::uint8_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
enum class FillMethod : std::uint8_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

class Image : public Graphic {
 public:
  std::string sprite;  ///< store path of a manifest entry; empty: a plain rectangle of the colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool preserveAspect = false;

  /// 0..1 (set values are clamped); a Filled image shows that part of itself.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }

  /// The sprite's pixel size: its manifest entry's "width" and "height"; nothing when either is missing.
  std::optional<Vector2> nativeSize() const;
  /// Closes the anchors on anchorMin and sizes the rectangle to the sprite; nothing when the size is unknown.
  void SetNativeSize();

  void OnCreated() override { SetFillAmount(fillAmount_); }
  void OnActivated() override;  ///< a layout that sizes by it relays
  void OnDeactivated() override;

  static constexpr auto Fields() {
    return std::tuple_cat(GraphicFields(),
                          std::make_tuple(MakeField("sprite", &Image::sprite), MakeField("type", &Image::type),
                                          MakeField("fillMethod", &Image::fillMethod),
                                          MakeField("fillAmount", &Image::fillAmount_),
                                          MakeField("preserveAspect", &Image::preserveAspect)));
  }

  /// nativeSize as layout groups and fitters read it: the sprite is
  /// remembered, and a later change of it relays them at the next step-6 pass.
  std::optional<Vector2> LayoutSize() const;

 private:
  friend void detail::CheckMeasuredImages();
  float fillAmount_ = 1.0f;
  mutable std::string measuredSprite_;  ///< the sprite a layout last sized by (checked at each step-6 pass)
  mutable bool measured_ = false;
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;  ///< canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;  ///< false: tags are shown as they are

  std::vector<TextRun> runs() const;  ///< one plain run when richText is off
  /// What is shown, tags removed: sprites as "[sprite=N]" or "[sprite=name]".
  std::string visibleText() const;
  /// Characters shown: code points of the text, one per inline sprite.
  int characterCount() const;

  static constexpr auto Fields() {
    return std::tuple_cat(GraphicFields(),
                          std::make_tuple(MakeField("text", &Text::text), MakeField("fontSize", &Text::fontSize),
                                          MakeField("alignment", &Text::alignment),
                                          MakeField("richText", &Text::richText)));
  }
};

// ---------------------------------------------------------------------------
// controls

/// The base of the controls. A selectable takes the pointer's down and up, so
/// it stops them even when it is not interactable (and then does nothing).
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable = true;

  /// Interactable, active and enabled, and no CanvasGroup above forbids it.
  bool IsInteractable() const;

  void OnPointerDown(const PointerEventData& /*eventData*/) override {}
  void OnPointerUp(const PointerEventData& /*eventData*/) override {}

 protected:
  Selectable() = default;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick{"Button.onClick"};

  /// Runs onClick when interactable (tests and front-ends); whether it ran.
  bool Press();
  void OnPointerClick(const PointerEventData& eventData) override;

  static constexpr auto Fields() { return std::make_tuple(MakeField("interactable", &Button::interactable)); }
};

/// A value between minValue and maxValue, dragged from left to right over the slider's rectangle.
class Slider : public Selectable, public IDragHandler {
 public:
  UiEvent<float> onValueChanged{"Slider.onValueChanged"};  ///< the new value, on every change

  float value() const { return value_; }
  /// Clamped into the range (and rounded to a whole number when asked); notifies when it changes.
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  float minValue() const { return minValue_; }
  void SetMinValue(float minValue);  ///< the value is clamped again, with notice
  float maxValue() const { return maxValue_; }
  void SetMaxValue(float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);
  /// 0..1 within the range (0 when the range is empty).
  float normalizedValue() const;
  void SetNormalizedValue(float normalized);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnCreated() override;  ///< a template's value is brought into range without notice

  static constexpr auto Fields() {
    return std::make_tuple(MakeField("interactable", &Slider::interactable), MakeField("minValue", &Slider::minValue_),
                           MakeField("maxValue", &Slider::maxValue_), MakeField("wholeNumbers", &Slider::wholeNumbers_),
                           MakeField("value", &Slider::value_));
  }

 private:
  void Set(float value, bool notify);
  float Constrain(float value) const;
  void SetFromPointer(const PointerEventData& eventData);

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
};

/// On or off; in a ToggleGroup at most one member is on.
class Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged{"Toggle.onValueChanged"};  ///< the new state, on every change
  Ref<Graphic> graphic;                                   ///< the mark: enabled while the toggle is on

  bool isOn() const { return isOn_; }
  /// Switching on in a group switches the other members off first (their
  /// listeners run before this one's). In a group that does not allow it, the
  /// one member that is on cannot be switched off: nothing happens.
  void SetIsOn(bool on) { Set(on, true); }
  void SetIsOnWithoutNotify(bool on) { Set(on, false); }
  ToggleGroup* group() const;
  /// Joins a group (nullptr: none); a toggle that is on switches the group's others off.
  void SetGroup(ToggleGroup* group);

  /// A click flips it when interactable.
  void OnPointerClick(const PointerEventData& eventData) override;
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;

  static constexpr auto Fields() {
    return std::make_tuple(MakeField("interactable", &Toggle::interactable), MakeField("isOn", &Toggle::isOn_),
                           MakeField("group", &Toggle::group_), MakeField("graphic", &Toggle::graphic));
  }

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void ShowMark();

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

/// The toggles that name it as their group, while they are active.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;  ///< false: clicking the member that is on leaves it on

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;       ///< the members that are on, in joining order
  void SetAllTogglesOff(bool sendCallback = true);  ///< whatever allowSwitchOff says
  /// Switches every member but `toggle` off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);

  ENGINE_FIELDS(ToggleGroup, allowSwitchOff)

 private:
  friend class Toggle;
  void Register(Toggle& toggle);
  void Unregister(Toggle& toggle);

  std::vector<Ref<Toggle>> toggles_;
};

/// Content moved inside a view by dragging; no elasticity or inertia: the
/// content stops at its edges, and does not move along an axis where it is no
/// larger than the view. Normalized positions run from 0 (content's lower or
/// left edge on the view's) to 1 (its upper or right edge on the view's); for
/// content no larger than the view, setting 1 aligns its upper or right edge
/// with the view's, and the position reads 1 only while the content reaches
/// below or left of the view, else 0.
class ScrollRect : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< empty: the scroll view's own rectangle
  bool horizontal = true;
  bool vertical = true;
  /// normalizedPosition, from the step-6 pass of a frame in which the content or
  /// the view moved or resized, however it was moved.
  UiEvent<Vector2> onValueChanged{"ScrollRect.onValueChanged"};

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float position);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float position);

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

  ENGINE_FIELDS(ScrollRect, content, viewport, horizontal, vertical)

 private:
  friend class Ui;
  struct Bounds {
    Rect view;     ///< in the view's own space
    Rect content;  ///< the content's rectangle in that same space
  };
  /// What the last measure saw of the two rectangles: when it all holds, they did not move.
  struct Seen {
    InstanceId content = 0, view = 0;
    std::uint64_t contentStamp = 0, viewStamp = 0, contentRect = 0, viewRect = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen SeenNow() const;
  RectTransform* View() const;
  std::optional<Bounds> Measure() const;
  float Normalized(int axis) const;
  void SetNormalized(int axis, float position);
  void ReportIfMoved();  ///< the step-6 pass

  bool dragging_ = false;
  Vector2 lastPointer_;  ///< the drag's last point in the view's space
  bool measured_ = false;
  Bounds last_;
  Seen seen_;
};

// ---------------------------------------------------------------------------
// layout

/// Space kept free inside a rectangle's edges, in canvas units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  ENGINE_FIELDS(RectOffset, left, right, top, bottom)
};

/// Places its active child rectangles in a row (horizontal) or a column
/// (vertical, from the top) inside its padding, `spacing` apart, in sibling
/// order, at each step-6 pass while it is enabled (or on Rebuild). A placed
/// child's anchors become its parent's upper-left corner.
///
/// Per axis, a child's preferred size is its own size when the group does not
/// control that axis; when it does, it is the child's own layout group's
/// preferred size, else its image's sprite size, else 0. Force-expand makes the
/// child flexible: the row's spare room is shared out equally among flexible
/// children (their size grows when controlled, their cell only when not). A
/// row narrower than the group is placed by childAlignment; across the row each
/// child takes the inner height when controlled and flexible, otherwise its
/// preferred height, placed in the inner height by childAlignment.
class HorizontalOrVerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;  ///< canvas units between neighbours
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;

  /// Places the children now.
  void Rebuild();
  /// Padding plus the children's preferred sizes (and spacing along the row).
  Vector2 preferredSize() const;
  bool isVertical() const { return vertical_; }
  /// Relays at the next step-6 pass. Changes of its settings, its rectangle,
  /// its children (coming, going, order, activity, rectangles) and of what
  /// sizes them are noticed without it.
  void SetLayoutDirty() { layoutDirty_ = true; }

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

  ENGINE_FIELDS(HorizontalOrVerticalLayoutGroup, padding, spacing, childAlignment, childControlWidth,
                childControlHeight, childForceExpandWidth, childForceExpandHeight)

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  friend class Ui;
  friend class ContentSizeFitter;
  struct Settings {
    int left = 0, right = 0, top = 0, bottom = 0;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool controlWidth = false, controlHeight = false, expandWidth = false, expandHeight = false;
    bool operator==(const Settings&) const = default;
  };
  Settings SettingsNow() const;
  bool NeedsRebuild() const { return layoutDirty_ || !(built_ == SettingsNow()); }

  struct Totals {
    float min = 0, preferred = 0, flexible = 0;
  };
  std::vector<RectTransform*> Children() const;
  Totals Measure(int axis, const std::vector<RectTransform*>& children) const;
  void PlaceAlong(int axis, const std::vector<RectTransform*>& children);

  bool vertical_;
  struct RectChildren {
    std::vector<RectTransform*> rects;            ///< the children that are rectangles, in sibling order
    std::uint64_t hierarchy = ~std::uint64_t{0};  ///< Transform::hierarchyVersion when listed
  };
  mutable RectChildren rectChildren_;
  bool layoutDirty_ = true;
  Settings built_;  ///< the settings of the last rebuild
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

enum class FitMode : std::uint8_t { Unconstrained = 0, PreferredSize = 1 };

/// Sizes its rectangle to its layout group's preferred size (or its image's
/// sprite size) at each step-6 pass, so that a list's content grows with its rows.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit();
  /// Fits at the next step-6 pass (changes of what it fits to are noticed without it).
  void SetLayoutDirty() { layoutDirty_ = true; }

  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;

  ENGINE_FIELDS(ContentSizeFitter, horizontalFit, verticalFit)

 private:
  friend class Ui;
  bool NeedsFit() const;

  bool layoutDirty_ = true;
  FitMode fittedHorizontal_ = FitMode::Unconstrained;  ///< the modes of the last fit
  FitMode fittedVertical_ = FitMode::Unconstrained;
};

}  // namespace engine
