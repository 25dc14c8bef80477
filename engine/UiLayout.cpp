// Horizontal and vertical layout groups and the content size fitter.
#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/UiDraw.h"
#include "engine/UiWidgets.h"

namespace engine {

// Sizes and places rectangles in rows and columns, and fits a rectangle to its content. A change
// marks the layouts it can affect by climbing the parents from the changed rectangle; Fit and
// Rebuild do the work later and clear the marks. Fit asks the group for its preferred size, which
// Measure adds up from the children, and Rebuild gives one list of children to PlaceAlong for each
// axis. The shared `building` pointer keeps a layout's own writes from marking it again. Sprite
// sizes have no change event, so images that were measured are kept in a list and compared by
// CheckMeasuredImages.
REGISTER_COMPONENT(HorizontalLayoutGroup)
REGISTER_COMPONENT(VerticalLayoutGroup)
REGISTER_COMPONENT(ContentSizeFitter)

namespace {

using detail::Coord;
using detail::CoordOf;

// The minimum equals the preferred size for a child that keeps its own size, and stays 0 for a
// controlled one, which may therefore be squeezed to nothing.
struct ChildSize {
  float min = 0, preferred = 0, flexible = 0;
};

/// A child's preferred size along an axis that its group controls.
float ControlledPreferredSize(const RectTransform& child, int axis) {
  const GameObject& o = child.gameObject();
  // An enabled group wins over an image on the same object. Its preferredSize measures its own
  // children, so controlled nested groups are measured recursively from here.
  if (const auto* group = o.GetComponent<HorizontalOrVerticalLayoutGroup>(); group != nullptr && group->enabled())
    return CoordOf(group->preferredSize(), axis);
  // Asked through LayoutSize rather than nativeSize, so that the sprite is recorded and a later
  // change of it can be noticed.
  if (const auto* image = o.GetComponent<Image>(); image != nullptr && image->enabled())
    if (const std::optional<Vector2> size = image->LayoutSize()) return CoordOf(*size, axis);
  return 0;
}

/// The layout being placed or fitted now: its own changes are no news to it.
const Component* building = nullptr;

// Sets `building` for the length of a scope and puts the former value back on every way out, so
// one layout may start inside another. While the inner one runs, the outer one is not recognised
// as building.
struct Building {
  explicit Building(const Component& c) : previous(building) { building = &c; }
  ~Building() { building = previous; }
  const Component* previous;
};

}  // namespace

// change notes

void detail::LayoutChanged(RectTransform& rect) {
  // The climb starts at the parent: the rectangle's own layouts are the business of LayoutResized.
  // An object without a parent has nobody to tell.
  if (GameObject* parent = rect.gameObject().parentObject()) ChildrenChanged(*parent);
}

// Marks the fitter and group on each object on the way up. With a row inside a column inside a
// plain panel, a change in the row marks the row and the column, then ends at the panel, whose
// size does not follow its children.
void detail::ChildrenChanged(GameObject& parent) {
  // Up from the parent while each object's preferred size follows its children.
  for (GameObject* o = &parent; o != nullptr; o = o->parentObject()) {
    auto* group = o->GetComponent<HorizontalOrVerticalLayoutGroup>();
    // The group being placed moves its own children, and each move may be reported here. Without
    // this return it would be marked dirty by every rebuild. Its fitter and the objects above are
    // left unmarked too.
    if (group != nullptr && group == building) return;
    if (auto* fitter = o->GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter != building)
      fitter->SetLayoutDirty();
    // Tested after the fitter, so that a fitter on an object without a group is still marked
    // before the climb ends.
    if (group == nullptr) return;
    group->SetLayoutDirty();
  }
}

void detail::LayoutResized(RectTransform& rect) {
  GameObject& o = rect.gameObject();
  // Only layouts on the same object are marked, as they depend on its rectangle; the one now
  // building is skipped because it caused the change itself.
  if (auto* group = o.GetComponent<HorizontalOrVerticalLayoutGroup>(); group != nullptr && group != building)
    group->SetLayoutDirty();
  if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter != nullptr && fitter != building)
    fitter->SetLayoutDirty();
}

namespace {

/// Images whose size a layout read: their sprites are checked at each pass.
std::vector<Ref<Image>>& measuredImages() {
  static std::vector<Ref<Image>> images;
  return images;
}

void ResetMeasured() { measuredImages().clear(); }

ENGINE_FRAME_HOOK(FramePhase::Reset, 43, "Ui.Layout", &ResetMeasured)

/// A layout component came, went or was switched: the lists change, and what it sizes relays.
void LayoutComponentChanged(Component& c) {
  detail::UiChanged();
  if (auto* rect = dynamic_cast<RectTransform*>(&c.transform())) {
    // First the layouts beside the component, such as a fitter that reads the group's size, then
    // those above, whose totals include this rectangle.
    detail::LayoutResized(*rect);
    detail::LayoutChanged(*rect);
  }
}

}  // namespace

std::optional<Vector2> Image::LayoutSize() const {
  // The flag keeps an image in the list once, however many layouts read it. The cast is needed
  // because the list holds mutable references, through which CheckMeasuredImages updates the
  // remembered sprite.
  if (!measured_) {
    measured_ = true;
    measuredImages().emplace_back(const_cast<Image*>(this));
  }
  // Stored even when the size turns out to be unknown, so an image that gets a usable sprite later
  // still relays its layouts.
  measuredSprite_ = sprite;
  return nativeSize();
}

void detail::CheckMeasuredImages() {
  auto& images = measuredImages();
  // Dead references must go first: the loop below uses each pointer without a null test.
  std::erase_if(images, [](const Ref<Image>& ref) { return ref.Get() == nullptr; });
  // The calls in this loop only set dirty flags. Nothing measures an image here, so the list
  // cannot grow under the iteration.
  for (const Ref<Image>& ref : images) {
    Image* image = ref.Get();
    if (image->sprite == image->measuredSprite_) continue;
    // Updated here and not left to the next LayoutSize call, because a relaid group that does not
    // control its children never reads the image, and the difference would mark it again at each
    // check.
    image->measuredSprite_ = image->sprite;
    if (auto* rect = dynamic_cast<RectTransform*>(&image->transform())) {
      LayoutResized(*rect);
      LayoutChanged(*rect);
    }
  }
}

void Image::OnActivated() {
  // Layouts skip a disabled image, so switching it makes its size appear or vanish although the
  // sprite stays the same.
  if (auto* rect = dynamic_cast<RectTransform*>(&transform())) {
    detail::LayoutResized(*rect);
    detail::LayoutChanged(*rect);
  }
}

void Image::OnDeactivated() { OnActivated(); }

void HorizontalOrVerticalLayoutGroup::OnCreated() { LayoutComponentChanged(*this); }
void HorizontalOrVerticalLayoutGroup::OnActivated() { LayoutComponentChanged(*this); }
void HorizontalOrVerticalLayoutGroup::OnDeactivated() { LayoutComponentChanged(*this); }
void HorizontalOrVerticalLayoutGroup::OnDestroyed() { LayoutComponentChanged(*this); }
void ContentSizeFitter::OnCreated() { LayoutComponentChanged(*this); }
void ContentSizeFitter::OnActivated() { LayoutComponentChanged(*this); }
void ContentSizeFitter::OnDeactivated() { LayoutComponentChanged(*this); }
void ContentSizeFitter::OnDestroyed() { LayoutComponentChanged(*this); }

HorizontalOrVerticalLayoutGroup::Settings HorizontalOrVerticalLayoutGroup::SettingsNow() const {
  // Filled by position, so the order must match the members of Settings; swapping two values of
  // the same type would compile and compare the wrong fields.
  return {padding.left,   padding.right,     padding.top,        padding.bottom,        spacing,
          childAlignment, childControlWidth, childControlHeight, childForceExpandWidth, childForceExpandHeight};
}

bool ContentSizeFitter::NeedsFit() const {
  // The fit modes are plain fields without a setter to mark the fitter, so they are compared with
  // those of the last fit.
  if (layoutDirty_ || horizontalFit != fittedHorizontal_ || verticalFit != fittedVertical_) return true;
  // Its group's settings are plain fields: the group notices their change only after the fitters ran.
  const auto* group = GetComponent<HorizontalOrVerticalLayoutGroup>();
  // A disabled group does not count, since Fit ignores it as well.
  return group != nullptr && group->enabled() && !(group->built_ == group->SettingsNow());
}

std::vector<RectTransform*> HorizontalOrVerticalLayoutGroup::Children() const {
  // The list of rectangles is rebuilt only when the hierarchy version moves. It includes inactive
  // children; activity is tested on each call below.
  if (rectChildren_.hierarchy != Transform::hierarchyVersion()) {
    rectChildren_.rects.clear();
    for (Transform* child : transform().children())
      if (auto* rect = dynamic_cast<RectTransform*>(child)) rectChildren_.rects.push_back(rect);
    rectChildren_.hierarchy = Transform::hierarchyVersion();
  }
  std::vector<RectTransform*> out;
  out.reserve(rectChildren_.rects.size());
  for (RectTransform* rect : rectChildren_.rects)
    if (rect->gameObject().activeSelf()) out.push_back(rect);
  return out;
}

namespace {

ChildSize SizeOf(const RectTransform& child, int axis, bool controlled, bool forceExpand) {
  // A child 80 wide that is not controlled gets minimum 80 and preferred 80 and is never squeezed;
  // a controlled one with an 80 wide sprite gets minimum 0 and preferred 80.
  ChildSize s;
  if (!controlled) {
    s.min = s.preferred = CoordOf(child.sizeDelta(), axis);
  } else {
    s.preferred = ControlledPreferredSize(child, axis);
  }
  if (forceExpand) s.flexible = std::max(s.flexible, 1.0f);
  return s;
}

// Compares bits, not values: a NaN equals itself and is not written again at every pass, while 0
// and -0 count as different and cost one extra write.
bool SameBits(Vector2 a, Vector2 b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

/// Pins a child to its parent's upper-left corner and places it `pos` in from that edge along `axis`.
/// A value already in place is not set again: most children of a relaid group stay where they are.
void PlaceChild(RectTransform& child, int axis, float pos, std::optional<float> size) {
  // With both anchors on one point the size delta is the child's whole size, which the extent
  // below relies on.
  const Vector2 corner(0, 1);
  if (!SameBits(child.anchorMin(), corner)) child.SetAnchorMin(corner);
  if (!SameBits(child.anchorMax(), corner)) child.SetAnchorMax(corner);
  Vector2 delta = child.sizeDelta();
  if (size) {
    Coord(delta, axis) = *size;
    if (!SameBits(child.sizeDelta(), delta)) child.SetSizeDelta(delta);
  }
  const float extent = CoordOf(delta, axis);
  const Vector2 pivot = child.pivot();
  Vector2 anchored = child.anchoredPosition();
  // The anchored position is that of the pivot, and y grows upwards. At pos 10 with pivot 0.5, a
  // child 100 wide gets x = 60 and one 40 high gets y = -30. The other axis keeps its value.
  Coord(anchored, axis) = axis == 0 ? pos + extent * pivot.x : -pos - extent * (1.0f - pivot.y);
  if (!SameBits(child.anchoredPosition(), anchored)) child.SetAnchoredPosition(anchored);
}

}  // namespace

HorizontalOrVerticalLayoutGroup::Totals HorizontalOrVerticalLayoutGroup::Measure(
    int axis, const std::vector<RectTransform*>& children) const {
  const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  // True when the axis runs across the layout: the height of a row or the width of a column.
  const bool across = vertical_ != (axis == 1);
  // Starting from the padding makes an empty group exactly as large as its padding.
  Totals t{combinedPadding, combinedPadding, 0};
  for (const RectTransform* child : children) {
    const ChildSize s = SizeOf(*child, axis, controlled, expand);
    if (across) {
      t.min = std::max(s.min + combinedPadding, t.min);
      t.preferred = std::max(s.preferred + combinedPadding, t.preferred);
      t.flexible = std::max(s.flexible, t.flexible);
    } else {
      t.min += s.min + spacing;
      t.preferred += s.preferred + spacing;
      t.flexible += s.flexible;
    }
  }
  // The loop added a spacing after each child, one too many. Padding 20, spacing 5 and children of
  // 30 and 40 give 20 + 35 + 45 - 5 = 95. An empty group added none, so none is taken off.
  if (!across && !children.empty()) {
    t.min -= spacing;
    t.preferred -= spacing;
  }
  t.preferred = std::max(t.min, t.preferred);
  return t;
}

Vector2 HorizontalOrVerticalLayoutGroup::preferredSize() const {
  const std::vector<RectTransform*> children = Children();
  return {Measure(0, children).preferred, Measure(1, children).preferred};
}

void HorizontalOrVerticalLayoutGroup::PlaceAlong(int axis, const std::vector<RectTransform*>& children) {
  const auto* self = dynamic_cast<const RectTransform*>(&transform());
  if (self == nullptr) return;
  const float size = CoordOf(self->rect().size(), axis);
  const bool controlled = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  const int anchor = static_cast<int>(childAlignment);
  // The enum counts rows of three, so the remainder is the column and the quotient the row:
  // MiddleRight is 5, giving 1.0 across and 0.5 down.
  const float alignment = axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
  const float leading = static_cast<float>(axis == 0 ? padding.left : padding.top);
  const float combinedPadding = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
  // Where content of this extent (without padding) starts, aligned in the spare room.
  const auto startOffset = [&](float extent) { return leading + (size - (extent + combinedPadding)) * alignment; };

  const auto place = [&](RectTransform& child, float pos, float cell) {
    if (controlled) {
      PlaceChild(child, axis, pos, cell);
    } else {
      // A child that keeps its size is aligned inside its cell: 60 wide in a cell of 100 at
      // alignment 0.5, it starts 20 in.
      const float offsetInCell = (cell - CoordOf(child.sizeDelta(), axis)) * alignment;
      PlaceChild(child, axis, pos + offsetInCell, std::nullopt);
    }
  };

  if (vertical_ != (axis == 1)) {  // across the row: each child on its own
    const float inner = size - combinedPadding;
    for (RectTransform* child : children) {
      const ChildSize s = SizeOf(*child, axis, controlled, expand);
      // With size 100 and padding 20 the inner room is 80: a flexible child gets a cell of 80, a
      // rigid one that prefers 50 gets 50, and one with a minimum of 120 keeps 120 and overflows.
      const float upper = s.flexible > 0 ? size : s.preferred;
      const float cell = inner < s.min ? s.min : (inner > upper ? upper : inner);
      place(*child, startOffset(cell), cell);
    }
    return;
  }

  const Totals totals = Measure(axis, children);
  float pos = leading;
  float perFlexible = 0;
  const float surplus = size - totals.preferred;
  // Spare room either shifts the whole row by the alignment or, when some child is flexible, is
  // shared out: size 200, preferred 140 and two flexible children give 30 each. Without a surplus
  // the row starts at the leading padding.
  if (surplus > 0) {
    if (totals.flexible == 0)
      pos = startOffset(totals.preferred - combinedPadding);
    else
      perFlexible = surplus / totals.flexible;
  }
  float minToPreferred = 0;
  // Equal totals would divide by zero, and the blend below then needs no factor. Otherwise
  // children shrink together: preferred sizes 60 and 100 with minimum 0 in a size of 80 give 0.5,
  // so 30 and 50.
  if (totals.min != totals.preferred)
    minToPreferred = Mathf::Clamp01((size - totals.min) / (totals.preferred - totals.min));
  for (RectTransform* child : children) {
    const ChildSize s = SizeOf(*child, axis, controlled, expand);
    const float cell = Mathf::Lerp(s.min, s.preferred, minToPreferred) + s.flexible * perFlexible;
    place(*child, pos, cell);
    pos += cell + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::Rebuild() {
  const Building placing(*this);
  // Cleared before placing, so that a mark set while the children are being placed survives for
  // the next pass.
  layoutDirty_ = false;
  built_ = SettingsNow();
  const std::vector<RectTransform*> children = Children();
  PlaceAlong(0, children);
  PlaceAlong(1, children);
}

void ContentSizeFitter::Fit() {
  const Building fitting(*this);
  layoutDirty_ = false;
  fittedHorizontal_ = horizontalFit;
  fittedVertical_ = verticalFit;
  auto* rect = dynamic_cast<RectTransform*>(&transform());
  // The marks are already cleared, so an object with a plain Transform is not asked to fit again
  // and again.
  if (rect == nullptr) return;
  const FitMode modes[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (modes[axis] != FitMode::PreferredSize) continue;
    float size = 0;
    // The same precedence as in ControlledPreferredSize: an enabled group first, then an enabled
    // image with a known size.
    if (const auto* group = GetComponent<HorizontalOrVerticalLayoutGroup>(); group != nullptr && group->enabled()) {
      size = CoordOf(group->preferredSize(), axis);
    } else if (const auto* image = GetComponent<Image>(); image != nullptr && image->enabled() && image->LayoutSize()) {
      size = CoordOf(*image->LayoutSize(), axis);
    } else {
      continue;  // nothing here has a preferred size: the rectangle keeps its own
    }
    if (CoordOf(rect->rect().size(), axis) != size) rect->SetSizeWithCurrentAnchors(static_cast<Axis>(axis), size);
  }
}

}  // namespace engine
