#pragma once
// Pointer events of the UI: the handler interfaces that components implement,
// the event data they receive, and the entry points of tests and front-ends.
//
// Routing. In step 3, after input is latched (Input.h), one pointer is routed:
// the first finger that goes down while none is followed, or, with no finger
// on the screen, mouse button 0. The pointer is a finger: it hovers only while
// it is down. Each event goes to the topmost pointer target under the pointer
// (UiDraw.h: drawing order; a target is an enabled Graphic with
// raycastTarget under an enabled canvas, not below a CanvasGroup with
// blocksRaycasts off), then bubbles up from that object to the nearest object,
// itself included, with an active and enabled component implementing the
// event's interface; every such component of that object receives it. A
// full-screen image therefore stops the pointer reaching what is drawn below.
//
//   press      enter (the hit object and its ancestors not entered yet, deepest
//              first), then down; the object that took the down (else the
//              click handler) is the pressed object, the drag handler the
//              dragged one
//   move       exit / enter as the object under the pointer changes; once the
//              pointer is kPixelDragThreshold or more from where it went down,
//              begin-drag and then a drag each frame it moves. When the dragged
//              object is not the pressed one, the pressed object gets its up
//              at once and no click follows (a list row dragged scrolls its
//              list instead of clicking)
//   release    up to the pressed object; click when the click handler under
//              the pointer is the pressed object; end-drag; exit everything
//              entered. The movement of the release frame drags nothing. A
//              canceled touch releases without a click.
//
// Selectables (Button, Toggle, Slider) take the down and up themselves, so a
// non-interactable one stops the events and does nothing with them: it
// receives nothing and what lies below it receives nothing either.
// Handlers run inside the routing call; an exception thrown by one is caught
// and logged as an exception, and the others still run.

#include <string_view>

#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {

class Camera;
class GameObject;

/// What a handler learns of the pointer. Positions are screen pixels from the bottom-left.
struct PointerEventData {
  int pointerId = -1;             ///< the finger's id; -1 for the mouse (and for the test entry points)
  Vector2 position;               ///< where the pointer is now
  Vector2 delta;                  ///< pixels moved since the previous frame
  Vector2 pressPosition;          ///< where it went down
  bool dragging = false;          ///< a drag has begun
  bool eligibleForClick = false;  ///< a release over the pressed object clicks it
  Ref<GameObject> pointerEnter;   ///< the topmost pointer target under the pointer (empty: none)
  Ref<GameObject> pointerPress;   ///< the pressed object
  Ref<GameObject> pointerDrag;    ///< the dragged object
  Ref<Camera> pressEventCamera;   ///< the camera of the canvas it went down on; empty for an overlay canvas
};

// handler interfaces: a component implements the ones it wants
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

/// The UI's entry points for tests and front-ends, and its frame passes.
class Ui {
 public:
  static constexpr float kPixelDragThreshold = 10.0f;  ///< screen pixels from the press before a drag begins

  // pressing (synchronous: handlers and listeners run before these return)
  /// Press, release and click on the object at this scene path (Scene::Find),
  /// as a finger that goes down and up on it; drawing order is not consulted.
  /// Nothing happens, and false comes back, when the object is missing (a
  /// warning), inactive, scaled to nothing, under a disabled canvas or none,
  /// or below a CanvasGroup that lets the pointer through. True when a
  /// handler took one of the events: a component that is not a Selectable,
  /// or an interactable Selectable.
  static bool PressWidget(std::string_view path);
  /// Press and release at a screen point, routed as above; true as for PressWidget.
  static bool ClickAt(Vector2 screenPoint);
  /// The topmost pointer target at a screen point, or nullptr.
  static GameObject* RaycastAt(Vector2 screenPoint);

  /// The step-6 pass, now: rectangles brought up to date, content sizes fitted
  /// (deepest first), layout groups' children placed (outermost first), then
  /// each scroll view whose content or view moved or resized since the last
  /// pass reports its normalized position. Only objects active under a root canvas.
  static void Refresh();
};

}  // namespace engine
