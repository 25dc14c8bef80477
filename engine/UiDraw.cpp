/*
 * Builds the order in which the UI is painted and answers pointer hits by reading that order
 * backwards. Live canvases are filtered and sorted into roots, each root's tree is walked into
 * batches, and the batches are sorted by sortingOrder. Both lists live in one static cache keyed
 * on uiEpoch and the transform hierarchy version, so a change that moves neither goes unseen,
 * except in the sorting fields, which are compared directly. RaycastTop reads rectangles as they
 * stand, so SyncCanvases has to run before it.
 */
#include "engine/UiDraw.h"

#include <algorithm>
#include <map>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/UiWidgets.h"

namespace engine::detail {
namespace {

// Starts at 1 so that a cache stamped 0 can never match and is built on first use.
std::uint64_t uiEpoch = 1;
std::uint64_t canvasEpoch = 1;
int rootsChecked = 0;  ///< RootsCheckedScope depth

/// Lists kept until the UI's tree changes.
struct DrawCache {
  std::uint64_t epoch = 0, hierarchy = 0;  ///< 0: never built
  std::vector<Canvas*> roots;
  std::uint64_t orderEpoch = 0, orderHierarchy = 0;
  std::vector<std::pair<int, bool>> sorting;  ///< every live canvas's sortingOrder and overrideSorting
  std::vector<DrawBatch> order;
};

DrawCache& cache() {
  static DrawCache c;
  return c;
}

void ResetDrawCache() {
  cache() = DrawCache{};
  rootsChecked = 0;
  // The epochs move on instead of returning to 1, so an epoch remembered from before the reset
  // does not match by accident.
  ++uiEpoch;
  ++canvasEpoch;
}

ENGINE_FRAME_HOOK(FramePhase::Reset, 42, "Ui.DrawOrder", &ResetDrawCache)

bool ScaledToNothing(const GameObject& o) {
  const Vector3 s = o.transform().localScale();
  return s.x == 0 || s.y == 0;
}

/// Sibling indices from the scene root down: the hierarchy order of objects.
std::vector<int> HierarchyKey(const GameObject& o, const std::map<const GameObject*, int>& rootIndex) {
  std::vector<int> key;
  const GameObject* at = &o;
  for (; at->parentObject() != nullptr; at = at->parentObject()) key.push_back(at->transform().GetSiblingIndex());
  const auto it = rootIndex.find(at);
  key.push_back(it == rootIndex.end() ? 0 : it->second);
  // Collected leaf to root, then turned round: sibling 3 under sibling 0 of root 2 gathers 3, 0, 2
  // and becomes {2, 0, 3}. Lexicographic comparison then puts a parent, {2, 0}, before its
  // children.
  std::reverse(key.begin(), key.end());
  return key;
}

void Walk(GameObject& o, int depth, const Canvas& batchCanvas, DrawBatch& batch, std::vector<Canvas*>& nested) {
  if (!o.activeSelf() || ScaledToNothing(o)) return;
  // The batch's own canvas is exempt: an overriding canvas would otherwise queue itself in nested
  // again and Collect would never end. A nested canvas without overrideSorting falls through and
  // is drawn as part of this batch.
  if (Canvas* c = o.GetComponent<Canvas>(); c != nullptr && c != &batchCanvas) {
    if (!c->enabled()) return;
    if (c->overrideSorting) {
      nested.push_back(c);
      return;
    }
  }
  batch.objects.push_back({&o, depth});
  for (Transform* child : o.transform().children()) Walk(child->gameObject(), depth + 1, batchCanvas, batch, nested);
}

void Collect(Canvas& canvas, std::vector<DrawBatch>& out) {
  DrawBatch batch{&canvas, {}};
  std::vector<Canvas*> nested;
  Walk(canvas.gameObject(), 0, canvas, batch, nested);
  // Goes in before the nested batches, so with equal sortingOrder the stable sort keeps a nested
  // canvas on top of the one that holds it. A canvas scaled to nothing still adds a batch, with no
  // objects.
  out.push_back(std::move(batch));
  for (Canvas* c : nested) Collect(*c, out);
}

}  // namespace

// A depth, not a flag, so an inner scope that ends does not cancel an outer one.
bool RootsChecked() { return rootsChecked > 0; }
RootsCheckedScope::RootsCheckedScope() { ++rootsChecked; }
RootsCheckedScope::~RootsCheckedScope() { --rootsChecked; }

void UiChanged() { ++uiEpoch; }
std::uint64_t UiEpoch() { return uiEpoch; }
void CanvasesChanged() {
  ++canvasEpoch;
  ++uiEpoch;
}
std::uint64_t CanvasEpoch() { return canvasEpoch; }

// The reference points into the cache and a later call may refill it, so copy the list before
// running anything that can change the tree.
const std::vector<Canvas*>& RootCanvases() {
  DrawCache& k = cache();
  if (k.epoch == uiEpoch && k.hierarchy == Transform::hierarchyVersion()) return k.roots;
  k.epoch = uiEpoch;
  k.hierarchy = Transform::hierarchyVersion();
  std::vector<Canvas*>& roots = k.roots;
  roots.clear();
  for (Canvas* c : LiveCanvases())
    if (c->isRootCanvas() && c->enabled() && c->gameObject().activeInHierarchy()) roots.push_back(c);
  // One root or none needs no order, which saves building the index and the keys.
  if (roots.size() < 2) return roots;
  std::map<const GameObject*, int> rootIndex;
  int index = 0;
  for (GameObject* root : Scene::Get().Roots()) rootIndex[root] = index++;
  std::vector<std::pair<std::vector<int>, Canvas*>> keyed;
  for (Canvas* c : roots) keyed.emplace_back(HierarchyKey(c->gameObject(), rootIndex), c);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  roots.clear();
  for (auto& [key, c] : keyed) roots.push_back(c);
  return roots;
}

const std::vector<DrawBatch>& DrawOrder() {
  DrawCache& k = cache();
  // A canvas's sorting settings are plain fields: compared each time.
  std::vector<std::pair<int, bool>> sorting;
  for (Canvas* c : LiveCanvases()) sorting.emplace_back(c->sortingOrder, c->overrideSorting);
  // The sorting list covers every live canvas, so an edit to any of them rebuilds the order even
  // when no epoch moved.
  if (k.orderEpoch == uiEpoch && k.orderHierarchy == Transform::hierarchyVersion() && k.sorting == sorting)
    return k.order;
  std::vector<DrawBatch> batches;
  for (Canvas* root : RootCanvases()) Collect(*root, batches);
  // Stable, so ties keep walk order. A root at 0 with nested canvases at -1 and 0 draws as -1,
  // root, nested 0.
  std::stable_sort(batches.begin(), batches.end(), [](const DrawBatch& a, const DrawBatch& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  k.order = std::move(batches);
  k.orderEpoch = uiEpoch;
  k.orderHierarchy = Transform::hierarchyVersion();
  k.sorting = std::move(sorting);
  return k.order;
}

void SyncCanvases() {
  // Copied: a root canvas that catches up may not change the list, but a pass must not lean on that.
  const std::vector<Canvas*> roots = RootCanvases();
  for (Canvas* c : roots)
    if (auto* rect = dynamic_cast<RectTransform*>(&c->transform())) rect->Current();
  SyncPendingRects();
}

UiHit RaycastTop(Vector2 screenPoint) {
  const std::vector<DrawBatch>& batches = DrawOrder();
  // Last drawn is topmost, so batches and their objects are both read from the back and the first
  // one accepted wins. A target refused by its CanvasGroup does not end the search; what lies
  // behind it is tried next.
  for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
    Camera* camera = batch->canvas->eventCamera();
    for (auto it = batch->objects.rbegin(); it != batch->objects.rend(); ++it) {
      GameObject& o = *it->object;
      bool target = false;
      for (const auto& c : o.components())
        if (const auto* g = dynamic_cast<const Graphic*>(c.get());
            g != nullptr && g->raycastTarget && g->isActiveAndEnabled()) {
          target = true;
          break;
        }
      if (!target) continue;
      const auto* rect = dynamic_cast<const RectTransform*>(&o.transform());
      // The point first: it is the cheaper test, and the groups above are asked only of what it hits.
      if (rect == nullptr || !RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, camera)) continue;
      if (CanvasGroup::AllowsRaycasts(o)) return {&o, camera};
    }
  }
  return {};
}

bool IsPointerReachable(const GameObject& object) {
  if (!object.activeInHierarchy()) return false;
  const GameObject* rootCanvasObject = nullptr;
  for (const GameObject* o = &object; o != nullptr; o = o->parentObject())
    if (const Canvas* c = o->GetComponent<Canvas>()) {
      if (!c->enabled()) return false;
      // Overwritten at each canvas on the way up, so it ends as the outermost one, while a
      // disabled canvas at any level has already returned false.
      rootCanvasObject = o;
    }
  if (rootCanvasObject == nullptr) return false;
  // The root canvas's own scale is driven; below it a zero scale hides everything.
  for (const GameObject* o = &object; o != rootCanvasObject; o = o->parentObject())
    if (ScaledToNothing(*o)) return false;
  return CanvasGroup::AllowsRaycasts(object);
}

}  // namespace engine::detail
