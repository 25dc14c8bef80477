// Canvases, canvas groups and graphics (image, text, rich text).
#include "engine/UiWidgets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UiDraw.h"

namespace engine {

// Places root canvases in the world, answers what canvas groups allow, and gives images and texts
// their sizes and runs. Scale, size and camera are read from the topmost canvas, so nested ones
// share its values, and Drive combines them into the pose of a root canvas's rectangle. Group
// questions share one walk up the parents, ForEachGroup. Each canvas enters a registry when
// created, and LiveCanvases drops the dead entries when it is asked for the list.
REGISTER_COMPONENT(Canvas)
REGISTER_COMPONENT(CanvasGroup)
REGISTER_COMPONENT(Image)
REGISTER_COMPONENT(Text)

namespace {

std::vector<Ref<Canvas>>& canvasRegistry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

void ResetCanvases() { canvasRegistry().clear(); }

ENGINE_FRAME_HOOK(FramePhase::Reset, 40, "Ui.Canvases", &ResetCanvases)

float SafeDivide(float a, float b) { return b != 0 ? a / b : a; }

// Bitwise equality lets a NaN match itself, so Drive does not write it again each time; 0 and -0
// differ, which costs one more write.
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }
bool SameBits(Quaternion a, Quaternion b) {
  return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

}  // namespace

// canvases

std::vector<Canvas*> detail::LiveCanvases() {
  auto& all = canvasRegistry();
  // Pruned before collecting, so the returned pointers are not null. They are raw and hold only
  // until a canvas is destroyed.
  std::erase_if(all, [](const Ref<Canvas>& c) { return c.Get() == nullptr; });
  std::vector<Canvas*> out;
  out.reserve(all.size());
  for (const Ref<Canvas>& c : all) out.push_back(c.Get());
  return out;
}

void Canvas::OnCreated() {
  canvasRegistry().emplace_back(this);
  detail::CanvasesChanged();
}

Canvas::~Canvas() { detail::CanvasesChanged(); }
// Switching a canvas leaves the registry as it is, so this is reported as a UI change and not as a
// change of the canvases.
void Canvas::OnActivated() { detail::UiChanged(); }
void Canvas::OnDeactivated() { detail::UiChanged(); }
void Canvas::OnDestroyed() { detail::CanvasesChanged(); }

bool Canvas::isRootCanvas() const {
  // Any canvas above counts, enabled or not.
  for (const GameObject* o = gameObject().parentObject(); o != nullptr; o = o->parentObject())
    if (o->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

const Canvas& Canvas::rootCanvas() const {
  // The walk does not stop at the first canvas found: each one met replaces the last, so the
  // topmost wins, or this canvas when there is none above.
  const Canvas* root = this;
  for (const GameObject* o = gameObject().parentObject(); o != nullptr; o = o->parentObject())
    if (const Canvas* c = o->GetComponent<Canvas>()) root = c;
  return *root;
}

float Canvas::scaleFactor() const {
  const Canvas& root = rootCanvas();
  const Vector2 reference = root.referenceResolution;
  // Also keeps the divisions and logarithms below away from zero and negative sizes.
  if (reference.x <= 0 || reference.y <= 0) return 1.0f;
  // Blended on a log scale, so that a screen twice as wide and half as high keeps the scale at an even match.
  const float logWidth = std::log2(static_cast<float>(Screen::width()) / reference.x);
  const float logHeight = std::log2(static_cast<float>(Screen::height()) / reference.y);
  // A 1000 by 1000 reference on a 2000 by 500 screen gives the logs 1 and -1; a match of 0.5
  // blends them to 0, so the scale is 1, where averaging the ratios 2 and 0.5 would give 1.25.
  const float blended = logWidth + (logHeight - logWidth) * Mathf::Clamp01(root.matchWidthOrHeight);
  return std::exp2(blended);
}

Vector2 Canvas::size() const {
  const float scale = scaleFactor();
  return {static_cast<float>(Screen::width()) / scale, static_cast<float>(Screen::height()) / scale};
}

Camera* Canvas::eventCamera() const {
  const Canvas& root = rootCanvas();
  // A camera left assigned in overlay mode is ignored.
  return root.renderMode == RenderMode::ScreenSpaceCamera ? root.worldCamera.Get() : nullptr;
}

void Canvas::Drive(RectTransform& rect) const {
  const float scale = scaleFactor();
  const float width = static_cast<float>(Screen::width());
  const float height = static_cast<float>(Screen::height());
  const Vector2 units(width / scale, height / scale);
  const Vector2 pivot = rect.pivot_;
  // The rectangle's fields are written directly, without its setters. With both anchors at zero
  // the size delta is the full size.
  rect.anchorMin_ = Vector2::zero();
  rect.anchorMax_ = Vector2::zero();
  rect.sizeDelta_ = units;
  // Measured from the pivot: 800 by 600 units with a centred pivot start at -400, -300.
  rect.rect_ = Rect(-pivot.x * units.x, -pivot.y * units.y, units.x, units.y);

  // The overlay case, where a world unit is a pixel: the pivot's place on the screen is the
  // position, and the scale turns canvas units into pixels.
  Vector3 position(pivot.x * width, pivot.y * height, 0);
  Quaternion rotation = Quaternion::identity();
  float worldPerUnit = scale;
  if (const Camera* camera = eventCamera()) {
    const Transform& eye = camera->transform();
    // The world height the camera sees, divided by the screen's pixels. An orthographic size is
    // half that height, so size 5 on 1000 pixels gives 0.01; in perspective the height at distance
    // d is 2 * d * tan(fov / 2).
    const float worldPerPixel =
        camera->orthographic ? 2.0f * camera->orthographicSize / height
                             : 2.0f * planeDistance * std::tan(camera->fieldOfView * Mathf::Deg2Rad * 0.5f) / height;
    worldPerUnit = worldPerPixel * scale;
    rotation = eye.rotation();
    const Vector3 centre = eye.position() + eye.forward() * planeDistance;
    // The offset counts from the middle of the view, so a centred pivot adds nothing; it is turned
    // with the camera to keep the canvas facing it.
    position = centre + rotation * Vector3((pivot.x - 0.5f) * width * worldPerPixel,
                                           (pivot.y - 0.5f) * height * worldPerPixel, 0);
  }
  // Written only when they differ: a write would send everything below through its sync again.
  const Transform* parent = rect.parent();
  const Vector3 local = parent != nullptr ? parent->InverseTransformPoint(position) : position;
  if (!SameBits(local, rect.localPosition())) rect.SetLocalPosition(local);
  const Quaternion localRotation = parent != nullptr ? Quaternion::Inverse(parent->rotation()) * rotation : rotation;
  if (!SameBits(localRotation, rect.localRotation())) rect.SetLocalRotation(localRotation);
  const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
  // Divides out the parent's scale so that the world scale comes out as computed; a parent scale
  // of 0 leaves the value undivided.
  const Vector3 localScale(SafeDivide(worldPerUnit, parentScale.x), SafeDivide(worldPerUnit, parentScale.y),
                           SafeDivide(worldPerUnit, parentScale.z));
  if (!SameBits(localScale, rect.localScale())) rect.SetLocalScale(localScale);
  // Read back after the writes above, so both fields match the position the transform now holds.
  rect.anchoredPosition_ = {rect.localPosition().x, rect.localPosition().y};
  rect.lastWritten_ = rect.localPosition();
}

// canvas groups

namespace {

/// Calls `visit` for each enabled group at and above `object`, nearest first,
/// up to and including the first that ignores its parents.
template <class F>
void ForEachGroup(const GameObject& object, F&& visit) {
  for (const GameObject* o = &object; o != nullptr; o = o->parentObject())
    for (const CanvasGroup* group : o->GetComponents<CanvasGroup>()) {
      // A disabled group is passed over completely: its ignoreParentGroups does not end the walk
      // either.
      if (!group->enabled()) continue;
      visit(*group);
      if (group->ignoreParentGroups) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  // Alphas multiply, so 0.5 inside 0.5 shows at 0.25.
  ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha; });
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
  return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool allowed = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
  return allowed;
}

// graphics

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Canvas* Graphic::canvas() const { return gameObject().GetComponentInParent<Canvas>(); }

std::optional<Vector2> Image::nativeSize() const {
  if (sprite.empty()) return std::nullopt;
  const AssetEntry* entry = Resources::FindAsset(sprite);
  if (entry == nullptr) return std::nullopt;
  const auto width = entry->extra.find("width");
  const auto height = entry->extra.find("height");
  // The end tests must come first, since the iterators are dereferenced right after them.
  if (width == entry->extra.end() || height == entry->extra.end() || !width->is_number() || !height->is_number())
    return std::nullopt;
  return Vector2(width->get<float>(), height->get<float>());
}

void Image::SetNativeSize() {
  const std::optional<Vector2> size = nativeSize();
  RectTransform* rect = rectTransform();
  // Both are tested before the first write, so an unknown size leaves the anchors untouched.
  if (!size || rect == nullptr) return;
  rect->SetAnchorMax(rect->anchorMin());
  rect->SetSizeDelta(*size);
}

std::vector<TextRun> Text::runs() const {
  if (richText) return ParseRichText(text);
  // An empty plain text has no runs at all, not one empty run.
  if (text.empty()) return {};
  TextRun plain;
  plain.text = text;
  return {plain};
}

std::string Text::visibleText() const {
  std::string out;
  for (const TextRun& run : runs()) {
    if (!run.isSprite()) {
      out += run.text;
      continue;
    }
    out += "[sprite=";
    // An index of 0 or more wins over the name.
    out += run.spriteIndex >= 0 ? NumberText::Int(run.spriteIndex) : run.spriteName;
    out += "]";
  }
  return out;
}

int Text::characterCount() const {
  int count = 0;
  // Counts code points, not bytes, and a sprite as one, so the result differs from the length of
  // visibleText, which spells sprites out.
  for (const TextRun& run : runs()) count += run.isSprite() ? 1 : CountCodePoints(run.text);
  return count;
}

}  // namespace engine
