// Pointer routing (step 3), the test and front-end entry points, and the step-6 pass.
#include "engine/UiEvents.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Hooks.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/UiDraw.h"
#include "engine/UiWidgets.h"

namespace engine {
namespace {

constexpr int kMousePointer = -1;
constexpr int kUiPointerOrder = kInputLatchOrder + 100;  ///< after the latch
constexpr int kUiLayoutOrder = 900;                      ///< after the tweens of step 6

/// Whether a receiver takes the event: everything but a selectable that is not interactable.
bool Accepts(const Component& c) {
  const auto* selectable = dynamic_cast<const Selectable*>(&c);
  return selectable == nullptr || selectable->IsInteractable();
}

template <class Handler>
bool Handles(const GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<Handler*>(c.get()) != nullptr && c->isActiveAndEnabled()) return true;
  return false;
}

/// The nearest object, `start` included, with a component that handles the event.
template <class Handler>
GameObject* FindHandler(GameObject* start) {
  for (GameObject* o = start; o != nullptr; o = o->parentObject())
    if (Handles<Handler>(*o)) return o;
  return nullptr;
}

/// Calls every active, enabled component of `target` implementing Handler; how many took it.
template <class Handler, class Call>
int Execute(GameObject* target, const char* hook, Call&& call) {
  if (target == nullptr) return 0;
  // Over handles taken first: a handler may add, remove or destroy components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : target->components())
    if (dynamic_cast<Handler*>(c.get()) != nullptr) receivers.emplace_back(c.get());
  int accepted = 0;
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    if (Accepts(*c)) ++accepted;
    auto* handler = dynamic_cast<Handler*>(c);
    detail::GuardHook(hook, *c, [&] { call(*handler); });
  }
  return accepted;
}

/// One pointer's press, moves and release.
class PointerSession {
 public:
  PointerEventData data;
  bool down = false;
  int accepted = 0;  ///< receivers that took a down, up or click

  void Press(Vector2 position, GameObject* hit, Camera* camera, int pointerId) {
    data = PointerEventData{};
    data.pointerId = pointerId;
    data.position = data.pressPosition = position;
    data.pointerEnter = hit;
    data.pressEventCamera = camera;
    data.eligibleForClick = true;
    down = true;
    HoverTo(hit);
    GameObject* pressed = FindHandler<IPointerDownHandler>(hit);
    data.pointerPress = pressed;
    data.pointerDrag = FindHandler<IDragHandler>(hit);
    if (pressed != nullptr) {
      accepted += Execute<IPointerDownHandler>(pressed, "OnPointerDown",
                                               [this](IPointerDownHandler& h) { h.OnPointerDown(data); });
    } else {
      data.pointerPress = FindHandler<IPointerClickHandler>(hit);
    }
  }

  void Move(Vector2 position, GameObject* hit) {
    MoveTo(position, hit);
    GameObject* dragged = data.pointerDrag.Get();
    if (dragged == nullptr || (data.delta.x == 0 && data.delta.y == 0)) return;
    if (!data.dragging &&
        (position - data.pressPosition).sqrMagnitude() >= Ui::kPixelDragThreshold * Ui::kPixelDragThreshold) {
      Execute<IBeginDragHandler>(dragged, "OnBeginDrag", [this](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
    if (!data.dragging) return;
    if (GameObject* pressed = data.pointerPress.Get(); pressed != dragged) {
      // The drag takes over: the pressed object is let go and will not be clicked.
      accepted +=
          Execute<IPointerUpHandler>(pressed, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data); });
      data.eligibleForClick = false;
      data.pointerPress.Reset();
    }
    Execute<IDragHandler>(dragged, "OnDrag", [this](IDragHandler& h) { h.OnDrag(data); });
  }

  void Release(Vector2 position, GameObject* hit, bool canClick) {
    MoveTo(position, hit);  // the release frame's movement drags nothing
    GameObject* pressed = data.pointerPress.Get();
    accepted +=
        Execute<IPointerUpHandler>(pressed, "OnPointerUp", [this](IPointerUpHandler& h) { h.OnPointerUp(data); });
    if (canClick && data.eligibleForClick && pressed != nullptr && pressed == FindHandler<IPointerClickHandler>(hit)) {
      accepted += Execute<IPointerClickHandler>(pressed, "OnPointerClick",
                                                [this](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (GameObject* dragged = data.pointerDrag.Get(); dragged != nullptr && data.dragging)
      Execute<IEndDragHandler>(dragged, "OnEndDrag", [this](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.pointerPress.Reset();
    data.pointerDrag.Reset();
    data.dragging = false;
    data.eligibleForClick = false;
    HoverTo(nullptr);  // a finger leaves with its release
    down = false;
  }

 private:
  void MoveTo(Vector2 position, GameObject* hit) {
    data.delta = position - data.position;
    data.position = position;
    data.pointerEnter = hit;
    HoverTo(hit);
  }

  /// Exits the objects left (deepest first), then enters the new ones (deepest first).
  void HoverTo(GameObject* hit) {
    std::vector<GameObject*> chain;
    for (GameObject* o = hit; o != nullptr; o = o->parentObject()) chain.push_back(o);
    const std::vector<Ref<GameObject>> before = hovered_;
    hovered_.assign(chain.begin(), chain.end());
    for (const Ref<GameObject>& ref : before)
      if (GameObject* o = ref.Get(); o != nullptr && std::find(chain.begin(), chain.end(), o) == chain.end())
        Execute<IPointerExitHandler>(o, "OnPointerExit", [this](IPointerExitHandler& h) { h.OnPointerExit(data); });
    for (GameObject* o : chain)
      if (std::find(before.begin(), before.end(), Ref<GameObject>(o)) == before.end())
        Execute<IPointerEnterHandler>(o, "OnPointerEnter", [this](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
  }

  std::vector<Ref<GameObject>> hovered_;  ///< the object under the pointer and its ancestors, deepest first
};

struct RouterState {
  PointerSession session;
  int pointerId = kMousePointer;  ///< the followed finger, or the mouse
};

RouterState& router() {
  static RouterState s;
  return s;
}

std::optional<Touch> FindTouch(int fingerId) {
  for (int i = 0; i < Input::touchCount(); ++i)
    if (Touch t = Input::GetTouch(i); t.fingerId == fingerId) return t;
  return std::nullopt;
}

void FollowPointer(RouterState& r) {
  PointerSession& s = r.session;
  if (r.pointerId != kMousePointer) {
    const std::optional<Touch> touch = FindTouch(r.pointerId);
    if (!touch) {
      s.Release(s.data.position, detail::RaycastTop(s.data.position).object, false);
      return;
    }
    GameObject* hit = detail::RaycastTop(touch->position).object;
    if (touch->phase == TouchPhase::Ended)
      s.Release(touch->position, hit, true);
    else if (touch->phase == TouchPhase::Canceled)
      s.Release(touch->position, hit, false);
    else
      s.Move(touch->position, hit);
    return;
  }
  const Vector2 position(Input::mousePosition());
  GameObject* hit = detail::RaycastTop(position).object;
  if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0))
    s.Release(position, hit, true);
  else
    s.Move(position, hit);
}

void RoutePointer() {
  RouterState& r = router();
  if (r.session.down) {
    detail::SyncCanvases();
    FollowPointer(r);
  }
  if (r.session.down) return;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch t = Input::GetTouch(i);
    if (t.phase != TouchPhase::Began) continue;
    detail::SyncCanvases();
    const detail::UiHit hit = detail::RaycastTop(t.position);
    r.pointerId = t.fingerId;
    r.session.Press(t.position, hit.object, hit.camera, t.fingerId);
    return;
  }
  // The mouse only without fingers: fingers drive a simulated mouse of their own.
  if (Input::touchCount() == 0 && Input::GetMouseButtonDown(0)) {
    const Vector2 position(Input::mousePosition());
    detail::SyncCanvases();
    const detail::UiHit hit = detail::RaycastTop(position);
    r.pointerId = kMousePointer;
    r.session.Press(position, hit.object, hit.camera, kMousePointer);
  }
}

void ResetRouter() { router() = RouterState{}; }

ENGINE_FRAME_HOOK(FramePhase::Input, kUiPointerOrder, "Ui.Pointer", &RoutePointer)
ENGINE_FRAME_HOOK(FramePhase::Advance, kUiLayoutOrder, "Ui.Layout", &Ui::Refresh)
ENGINE_FRAME_HOOK(FramePhase::Reset, 41, "Ui.Pointer", &ResetRouter)

/// Objects under `o` that are active, children after their parent (pre) or before it (post).
template <class Pre, class Post>
void WalkActive(GameObject& o, Pre&& pre, Post&& post) {
  if (!o.activeSelf()) return;
  pre(o);
  for (Transform* child : o.transform().children()) WalkActive(child->gameObject(), pre, post);
  post(o);
}

}  // namespace

bool Ui::PressWidget(std::string_view path) {
  GameObject* o = Scene::Get().Find(path);
  if (o == nullptr) {
    Log::Warning("Ui::PressWidget: no active object at \"" + std::string(path) + "\"");
    return false;
  }
  detail::SyncCanvases();
  if (!detail::IsPointerReachable(*o)) return false;
  const Canvas* canvas = o->GetComponentInParent<Canvas>();
  Camera* camera = canvas != nullptr ? canvas->eventCamera() : nullptr;
  Vector3 centre = o->transform().position();
  if (const auto* rect = dynamic_cast<const RectTransform*>(&o->transform()))
    centre = rect->TransformPoint(Vector3(rect->rect().center()));
  const Vector2 point = RectTransformUtility::WorldToScreenPoint(camera, centre);
  PointerSession session;
  session.Press(point, o, camera, kMousePointer);
  session.Release(point, o, true);
  return session.accepted > 0;
}

bool Ui::ClickAt(Vector2 screenPoint) {
  detail::SyncCanvases();
  const detail::UiHit hit = detail::RaycastTop(screenPoint);
  PointerSession session;
  session.Press(screenPoint, hit.object, hit.camera, kMousePointer);
  session.Release(screenPoint, hit.object, true);
  return session.accepted > 0;
}

GameObject* Ui::RaycastAt(Vector2 screenPoint) {
  detail::SyncCanvases();
  return detail::RaycastTop(screenPoint).object;
}

namespace {

/// The layout components under the active root canvases, kept until the UI's tree changes.
struct LayoutLists {
  std::uint64_t epoch = 0, hierarchy = 0;                    ///< 0: never built
  std::vector<Ref<ContentSizeFitter>> fitters;               ///< deepest first
  std::vector<Ref<HorizontalOrVerticalLayoutGroup>> groups;  ///< outermost first
  std::vector<Ref<ScrollRect>> scrolls;
};

LayoutLists& layoutLists() {
  static LayoutLists lists;
  return lists;
}

void ResetLayoutLists() { layoutLists() = LayoutLists{}; }

ENGINE_FRAME_HOOK(FramePhase::Reset, 44, "Ui.LayoutLists", &ResetLayoutLists)

const LayoutLists& CurrentLayoutLists() {
  LayoutLists& lists = layoutLists();
  const std::vector<Canvas*>& roots = detail::RootCanvases();
  if (lists.epoch == detail::UiEpoch() && lists.hierarchy == Transform::hierarchyVersion()) return lists;
  lists.fitters.clear();
  lists.groups.clear();
  lists.scrolls.clear();
  for (Canvas* canvas : roots) {
    WalkActive(
        canvas->gameObject(),
        [&](GameObject& o) {
          for (auto* g : o.GetComponents<HorizontalOrVerticalLayoutGroup>())
            if (g->enabled()) lists.groups.emplace_back(g);
          for (auto* s : o.GetComponents<ScrollRect>())
            if (s->enabled()) lists.scrolls.emplace_back(s);
        },
        [&](GameObject& o) {
          for (auto* f : o.GetComponents<ContentSizeFitter>())
            if (f->enabled()) lists.fitters.emplace_back(f);
        });
  }
  lists.epoch = detail::UiEpoch();
  lists.hierarchy = Transform::hierarchyVersion();
  return lists;
}

}  // namespace

void Ui::Refresh() {
  detail::SyncCanvases();
  detail::CheckMeasuredImages();
  const LayoutLists& current = CurrentLayoutLists();
  const bool layoutDue = std::any_of(current.fitters.begin(), current.fitters.end(),
                                     [](const auto& f) {
                                       const auto* p = f.Get();
                                       return p != nullptr && p->NeedsFit();
                                     }) ||
                         std::any_of(current.groups.begin(), current.groups.end(), [](const auto& g) {
                           const auto* p = g.Get();
                           return p != nullptr && p->NeedsRebuild();
                         });
  if (!layoutDue && current.scrolls.empty()) return;  // a still UI: no copy, nothing to place
  // Copied: a listener or a relayout may change the tree, and the lists with it.
  const LayoutLists lists = current;
  if (layoutDue) {
    // Layout changes no screen or canvas setting: the roots checked above hold throughout.
    const detail::RootsCheckedScope checked;
    // Sizes from the leaves up, then places from the top down; each only where something changed.
    for (const auto& f : lists.fitters)
      if (ContentSizeFitter* fitter = f.Get(); fitter != nullptr && fitter->NeedsFit()) fitter->Fit();
    for (const auto& g : lists.groups)
      if (HorizontalOrVerticalLayoutGroup* group = g.Get(); group != nullptr && group->NeedsRebuild()) group->Rebuild();
  }
  for (const auto& s : lists.scrolls)
    if (ScrollRect* scroll = s.Get()) scroll->ReportIfMoved();
}

}  // namespace engine
