// Selectables (button, slider, toggle), toggle groups and scroll views.
#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/UiDraw.h"
#include "engine/UiWidgets.h"

namespace engine {

REGISTER_COMPONENT(Button)
REGISTER_COMPONENT(Slider)
REGISTER_COMPONENT(Toggle)
REGISTER_COMPONENT(ToggleGroup)
REGISTER_COMPONENT(ScrollRect)

namespace {

using detail::Coord;
using detail::CoordOf;

}  // namespace

// Asked afresh at each press, click or drag, so disabling the control or a canvas group takes
// effect even in the middle of a drag. Setting a slider's or toggle's value from code does not go
// through it.
bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// button

bool Button::Press() {
  // A press from code passes the same check as a click, and the result tells the caller whether
  // the listeners were invoked.
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Button::OnPointerClick(const PointerEventData& /*eventData*/) { Press(); }

// slider

float Slider::Constrain(float value) const {
  // Limits first and rounds afterwards. With whole numbers, 2.5 becomes 2 and 3.5 becomes 4.
  if (value < minValue_)
    value = minValue_;
  else if (value > maxValue_)
    value = maxValue_;
  if (wholeNumbers_) value = std::nearbyint(value);  // halves to even, as the engine's rounding does
  return value;
}

// Compares after constraining, so dragging beyond the end raises no repeated events: at 10 of 10,
// a request for 12 changes nothing. The value is stored before the listeners run, so they read the
// new one.
void Slider::Set(float value, bool notify) {
  const float constrained = Constrain(value);
  if (constrained == value_) return;
  value_ = constrained;
  if (notify) onValueChanged.Invoke(value_);
}

// A changed limit puts the current value through the constraint again, and listeners hear of it
// only if the value moves. Raising the minimum to 5 with the value at 2 sets 5 and notifies.
void Slider::SetMinValue(float minValue) {
  if (minValue == minValue_) return;
  minValue_ = minValue;
  Set(value_, true);
}

void Slider::SetMaxValue(float maxValue) {
  if (maxValue == maxValue_) return;
  maxValue_ = maxValue;
  Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  // An empty range has no meaningful fraction, so it reports 0 instead of dividing by nearly
  // nothing.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) { SetValue(Mathf::Lerp(minValue_, maxValue_, normalized)); }

// Brings the initial value into range directly, without an event.
void Slider::OnCreated() { value_ = Constrain(value_); }

// Converts the pointer into the slider's own rectangle and uses only its horizontal part. The
// camera of the press is used for drags as well, and a failed conversion leaves the value alone.
void Slider::SetFromPointer(const PointerEventData& eventData) {
  if (!IsInteractable()) return;
  const auto* rect = dynamic_cast<const RectTransform*>(&transform());
  Vector2 local;
  if (rect == nullptr ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, eventData.position,
                                                                eventData.pressEventCamera.Get(), local))
    return;
  const Rect r = rect->rect();
  if (r.width <= 0) return;
  // Measured from the left edge: with x at -50 and a width of 100, a local x of 25 gives 75 / 100
  // = 0.75. Clamping holds the slider at its end when the pointer leaves the rectangle.
  SetNormalizedValue(Mathf::Clamp01((local.x - r.x) / r.width));
}

void Slider::OnPointerDown(const PointerEventData& eventData) { SetFromPointer(eventData); }

void Slider::OnDrag(const PointerEventData& eventData) { SetFromPointer(eventData); }

// toggle

ToggleGroup* Toggle::group() const { return group_.Get(); }

// Leaves the old group before joining the new one. An inactive toggle only remembers the group and
// is registered by OnActivated. One that joins while on switches the other members off.
void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.Get() == group) return;
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group;
  if (group == nullptr || !isActiveAndEnabled()) return;
  group->Register(*this);
  if (isOn_) group->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  ToggleGroup* group = group_.Get();
  const bool grouped = group != nullptr && isActiveAndEnabled();
  // In a group that must keep one toggle on, switching off is refused unless another member is on.
  if (!on && grouped && !group->allowSwitchOff) {
    const auto others = group->ActiveToggles();
    if (std::none_of(others.begin(), others.end(), [this](const Toggle* t) { return t != this; })) return;
  }
  // Must come before the group is told. The others are switched off through this same method and
  // look for another active toggle: when B turns on while A is on, A may go off only because B
  // already counts as on. A's listeners therefore run before B's.
  isOn_ = on;
  if (on && grouped) group->NotifyToggleOn(*this, notify);
  ShowMark();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowMark() {
  if (Graphic* mark = graphic.Get()) mark->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& /*eventData*/) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// Matches the mark to the initial state, which has not passed through Set.
void Toggle::OnCreated() { ShowMark(); }

// Joins the group on every activation, as OnDeactivated leaves it. A toggle that comes back
// switched on takes over from the one that is on now.
void Toggle::OnActivated() {
  ToggleGroup* group = group_.Get();
  if (group == nullptr) return;
  group->Register(*this);
  if (isOn_) group->NotifyToggleOn(*this);
}

void Toggle::OnDeactivated() {
  if (ToggleGroup* group = group_.Get()) group->Unregister(*this);
}

// toggle group

void ToggleGroup::Register(Toggle& toggle) {
  // Drops entries whose toggle is gone, then adds this one only if it is absent, so registering
  // twice is harmless.
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return t.Get() == nullptr; });
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(&toggle)) == toggles_.end())
    toggles_.emplace_back(&toggle);
}

void ToggleGroup::Unregister(Toggle& toggle) { std::erase(toggles_, Ref<Toggle>(&toggle)); }

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Lists the members that are on, in the order they joined. Inactive toggles have left the group
// and do not count.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (const Ref<Toggle>& ref : toggles_)
    if (Toggle* t = ref.Get(); t != nullptr && t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Over a copy: a member's listener may join or leave the group.
  const std::vector<Ref<Toggle>> members = toggles_;
  // Skips the toggle that was just switched on. Each Ref is resolved when its turn comes, since an
  // earlier listener may have destroyed a later member.
  for (const Ref<Toggle>& ref : members)
    if (Toggle* t = ref.Get(); t != nullptr && t != &toggle) t->Set(false, sendCallback);
}

// Lifts the rule that one must stay on while it works, since the last active toggle would
// otherwise refuse to go off, and then restores the setting.
void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  const bool allowed = allowSwitchOff;
  allowSwitchOff = true;
  const std::vector<Ref<Toggle>> members = toggles_;
  for (const Ref<Toggle>& ref : members)
    if (Toggle* t = ref.Get()) t->Set(false, sendCallback);
  allowSwitchOff = allowed;
}

// scroll view

RectTransform* ScrollRect::View() const {
  // Without a viewport, the scroll view's own rectangle serves as the window.
  if (RectTransform* v = viewport.Get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

// Expresses the content in the view's local space so the two can be compared directly. Taking the
// least and greatest of the corners gives an upright box even when the content is scaled or
// rotated.
std::optional<ScrollRect::Bounds> ScrollRect::Measure() const {
  RectTransform* view = View();
  RectTransform* moved = content.Get();
  if (view == nullptr || moved == nullptr) return std::nullopt;
  Bounds b;
  b.view = view->rect();
  Vector2 lo(0, 0);
  Vector2 hi(0, 0);
  bool first = true;
  for (const Vector3& corner : moved->GetWorldCorners()) {
    const Vector3 p = view->InverseTransformPoint(corner);
    lo = first ? Vector2(p.x, p.y) : Vector2(std::min(lo.x, p.x), std::min(lo.y, p.y));
    hi = first ? Vector2(p.x, p.y) : Vector2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    first = false;
  }
  b.content = Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  return b;
}

// 0 means the lower edges of view and content meet, 1 the upper ones. With the view from 0 to 100
// and content of size 300 starting at -50, 200 is hidden and the result is 50 / 200 = 0.25.
float ScrollRect::Normalized(int axis) const {
  const std::optional<Bounds> b = Measure();
  if (!b) return 0;
  const float viewMin = CoordOf(b->view.position(), axis);
  const float contentMin = CoordOf(b->content.position(), axis);
  const float hidden = CoordOf(b->content.size(), axis) - CoordOf(b->view.size(), axis);
  // Content that fits has nothing to divide by, so the answer is only which side its lower edge
  // lies on.
  if (hidden <= 0 || Mathf::Approximately(hidden, 0)) return viewMin > contentMin ? 1.0f : 0.0f;
  return (viewMin - contentMin) / hidden;
}

// The inverse of Normalized. In a view starting at 0 with 200 hidden, position 0.5 wants the
// content to start at -100, so content at -50 shifts by -50. The position is not clamped here;
// OnDrag does that itself.
void ScrollRect::SetNormalized(int axis, float position) {
  const std::optional<Bounds> b = Measure();
  RectTransform* moved = content.Get();
  if (!b || moved == nullptr) return;
  const float hidden = CoordOf(b->content.size(), axis) - CoordOf(b->view.size(), axis);
  const float wantedMin = CoordOf(b->view.position(), axis) - position * hidden;
  const float shift = wantedMin - CoordOf(b->content.position(), axis);
  if (std::fabs(shift) <= 0.01f) return;
  // The shift is in the view's space; the content moves in its parent's.
  const RectTransform* view = View();
  Vector2 step(0, 0);
  Coord(step, axis) = shift;
  // Converting two points and subtracting them leaves a pure displacement: the origins cancel,
  // while rotation and scale are still applied.
  const Vector3 from = view->TransformPoint(Vector3::zero());
  const Vector3 to = view->TransformPoint(Vector3(step));
  const Transform* frame = moved->parent();
  const Vector3 delta =
      frame != nullptr ? frame->InverseTransformPoint(to) - frame->InverseTransformPoint(from) : to - from;
  moved->SetAnchoredPosition(moved->anchoredPosition() + Vector2(delta.x, delta.y));
}

Vector2 ScrollRect::normalizedPosition() const { return {Normalized(0), Normalized(1)}; }

// Each axis measures anew, so the second call sees the content where the first has put it.
void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalized(0, position.x);
  SetNormalized(1, position.y);
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
void ScrollRect::SetHorizontalNormalizedPosition(float position) { SetNormalized(0, position); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }
void ScrollRect::SetVerticalNormalizedPosition(float position) { SetNormalized(1, position); }

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  RectTransform* view = View();
  if (view == nullptr) return;
  // If the press cannot be converted, the drag does not start and OnDrag ignores the moves that
  // follow.
  dragging_ = RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                       eventData.pressEventCamera.Get(), lastPointer_);
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  RectTransform* view = View();
  Vector2 now;
  if (!dragging_ || view == nullptr ||
      !RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                eventData.pressEventCamera.Get(), now))
    return;
  const Vector2 moved = now - lastPointer_;
  lastPointer_ = now;
  const bool enabled[2] = {horizontal, vertical};
  for (int axis = 0; axis < 2; ++axis) {
    // Measured inside the loop because the horizontal step may already have moved the content.
    const std::optional<Bounds> b = Measure();
    if (!enabled[axis] || !b) continue;
    const float hidden = CoordOf(b->content.size(), axis) - CoordOf(b->view.size(), axis);
    if (hidden <= 0) continue;  // nothing to reveal along this axis
    // Content follows the finger: dragging up shows what lies below, lowering the position.
    SetNormalized(axis, Mathf::Clamp01(Normalized(axis) - CoordOf(moved, axis) / hidden));
  }
}

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) { dragging_ = false; }

// A cheap fingerprint of both rectangles that needs no corner conversion. The instance ids are
// part of it, so swapping the content or viewport counts as a change too.
ScrollRect::Seen ScrollRect::SeenNow() const {
  Seen seen;
  const RectTransform* view = View();
  const RectTransform* moved = content.Get();
  if (view == nullptr || moved == nullptr) return seen;
  return {moved->GetInstanceID(), view->GetInstanceID(), moved->poseStamp(),
          view->poseStamp(),      moved->rectVersion(),  view->rectVersion()};
}

void ScrollRect::ReportIfMoved() {
  // Neither rectangle written, moved from above or resized since: nothing to measure.
  if (measured_ && seen_ == SeenNow()) return;
  const std::optional<Bounds> b = Measure();
  if (!b) return;
  // The stamps can change while the rectangles end up the same, so the measured bounds decide. The
  // first measurement only sets the baseline and raises no event.
  const bool moved = measured_ && (b->view != last_.view || b->content != last_.content);
  measured_ = true;
  last_ = *b;
  // Recorded before the listeners run, so if one of them moves the content, the next call notices
  // and measures again.
  seen_ = SeenNow();
  if (moved) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnCreated() { detail::UiChanged(); }
void ScrollRect::OnActivated() { detail::UiChanged(); }
void ScrollRect::OnDeactivated() { detail::UiChanged(); }
void ScrollRect::OnDestroyed() { detail::UiChanged(); }

}  // namespace engine
