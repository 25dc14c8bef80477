// The UI toolkit: rectangles and conversions, pointer routing, controls, layout and panel templates.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Ui.h"
#include "support/TestWorld.h"

using namespace engine;

namespace engine {
// Readable failures (found by gtest through the argument's namespace).
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
inline void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace {

// Built on the source directory given at compile time, so the fixtures are found whatever
// directory the tests are started from.
std::filesystem::path UiFixtures() { return std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/engine/fixtures/ui"; }

/// Records every pointer event its object receives.
class PointerProbe : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
 public:
  // Not owned: the test points it at its own vector, which must stay alive while events can still
  // arrive. Several probes may share one log, which then shows the order of events between
  // objects. While it is null, events are dropped.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { Record("down"); }
  void OnPointerUp(const PointerEventData&) override { Record("up"); }
  void OnPointerClick(const PointerEventData&) override { Record("click"); }
  void OnPointerEnter(const PointerEventData&) override { Record("enter"); }
  void OnPointerExit(const PointerEventData&) override { Record("exit"); }
  void OnBeginDrag(const PointerEventData&) override { Record("begin"); }
  void OnDrag(const PointerEventData&) override { Record("drag"); }
  void OnEndDrag(const PointerEventData&) override { Record("end"); }

 private:
  // An entry is the object's name and the event, as in "PadA down", so a shared log still tells
  // which object heard what.
  void Record(const char* what) {
    if (log != nullptr) log->push_back(gameObject().name() + " " + what);
  }
};

// The separator depends on `out` being non-empty, so nothing is put before the first item and an
// empty list gives an empty string, which makes a missing event easy to see in a failure.
std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& s : items) out += (out.empty() ? "" : ", ") + s;
  return out;
}

/// An 800x600 landscape screen with an overlay canvas at its root: canvas units are pixels,
/// the canvas's local origin is the screen's centre (400, 300).
class UiTest : public TestWorld {
 public:
  // The object's name is the first part of the paths that tests hand to Scene::Find and
  // Ui::PressWidget ("Canvas/..."), so renaming it breaks those lookups. Its children are what
  // tests create and destroy; the canvas itself stays for the whole test.
  void SetUp() override {
    TestWorld::SetUp();
    Screen::SetResolution(800, 600);
    canvasObject_ = &Scene::Get().CreateObjectWith<RectTransform>("Canvas");
    canvas_ = &canvasObject_->AddComponent<Canvas>();
  }

  Canvas& canvas() { return *canvas_; }
  // The cast holds because SetUp creates the object with a RectTransform as its transform.
  RectTransform& canvasRect() { return static_cast<RectTransform&>(canvasObject_->transform()); }

  /// A rectangle pinned to its parent's centre.
  RectTransform& Box(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    GameObject& o = Scene::Get().CreateObjectWith<RectTransform>(name, &parent);
    auto& rect = static_cast<RectTransform&>(o.transform());
    // Anchors and pivot are left at their defaults, so the position runs from the parent's centre
    // to the box's own centre. On the canvas, position (-75, 0) with size 150x100 covers screen x
    // 250..400 and y 250..350. Callers that need other anchors or another pivot set them
    // afterwards.
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
  }

  /// An image with a button that counts its clicks under `name`.
  Button& ClickCounter(const std::string& name, Transform& parent, Vector2 position, Vector2 size) {
    RectTransform& rect = Box(name, parent, position, size);
    // The image is what the pointer hits; the button acts on clicks that reach it. Without the
    // image a click would pass through to whatever lies behind, as the raycastTarget case of the
    // routing test shows.
    rect.gameObject().AddComponent<Image>();
    Button& button = rect.gameObject().AddComponent<Button>();
    // `name` is captured by value because the listener runs long after the caller's string may be
    // gone.
    button.onClick.AddListener([this, name] { clicks_.push_back(name); });
    return button;
  }

  // Names of the clicked counters in click order. Destroying a widget does not remove its entries,
  // so a test that looks at one click at a time has to clear the list first.
  std::vector<std::string> clicks_;

 private:
  GameObject* canvasObject_ = nullptr;
  Canvas* canvas_ = nullptr;
};

/// Where a child lies inside a group: distance from the group's left and top edges, and its size.
Rect InsetIn(const RectTransform& group, const RectTransform& child) {
  // Corner 0 is the lower left and corner 2 the upper right. Taking both into the group's own
  // space keeps the canvas's scale and the group's place on the screen out of the result.
  const auto corners = child.GetWorldCorners();
  const Vector3 lo = group.InverseTransformPoint(corners[0]);
  const Vector3 hi = group.InverseTransformPoint(corners[2]);
  const Rect g = group.rect();
  // Local y points up while the top inset is measured downwards, hence yMax minus the child's
  // upper edge. In a centred 300x100 group, a child from (-140, 25) to (-90, 45) gives -140 + 150
  // = 10 from the left, 50 - 45 = 5 from the top, and 50x20 in size.
  return Rect(lo.x - g.xMin(), g.yMax() - hi.y, hi.x - lo.x, hi.y - lo.y);
}

}  // namespace

// ---------------------------------------------------------------------------
// rectangles and conversions

TEST_F(UiTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  // Centred on the canvas, the parent covers screen x 200..600 and y 200..400; the expected
  // corners below follow from these edges.
  RectTransform& parent = Box("Parent", canvasRect(), {0, 0}, {400, 200});
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect local;      ///< rect() in its own space
    Vector2 corner;  ///< the lower-left world corner: a screen point on the overlay
  };
  // The size is added to the span between the anchors: stretched with (-20, -40), the 400x200
  // parent gives 380x160, and the corner moves in by half of that, to (210, 220). In the
  // upper-left case the anchor is at (200, 400), the pivot lands at (205, 395), and 30 units of
  // height below it put the corner at (205, 365).
  const Case cases[] = {
      {"pinned at the centre", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {360, 295}},
      {"stretched over the parent", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-200, -100, 400, 200}, {200, 200}},
      {"stretched with an inset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {-190, -80, 380, 160}, {210, 220}},
      {"pinned to the upper-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 30}, {0, -30, 50, 30}, {205, 365}},
      {"stretched across only", {0, .5f}, {1, .5f}, {.5f, .5f}, {0, 0}, {-100, 40}, {-150, -20, 300, 40}, {250, 280}},
  };
  for (const Case& c : cases) {
    RectTransform& child = Box(c.name, parent, {0, 0}, {0, 0});
    child.SetAnchorMin(c.anchorMin);
    child.SetAnchorMax(c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetAnchoredPosition(c.position);
    child.SetSizeDelta(c.size);
    EXPECT_EQ(child.rect(), c.local) << c.name;
    EXPECT_EQ(Vector2(child.GetWorldCorners()[0]), c.corner) << c.name;
  }
}

TEST_F(UiTest, ChildrenFollowTheirParentsRectAndOutsideWritesBecomeAnchoredPositions) {
  RectTransform& parent = Box("Parent", canvasRect(), {0, 0}, {400, 200});
  RectTransform& topRight = Box("TopRight", parent, {-10, -10}, {20, 20});
  // Moving the anchors keeps the anchored position and size already given. The parent's
  // upper-right corner is at (600, 400), so (-10, -10) from there is (590, 390).
  topRight.SetAnchorMin({1, 1});
  topRight.SetAnchorMax({1, 1});
  EXPECT_EQ(Vector2(topRight.position()), Vector2(590, 390));

  // Growing from 400 to 600 about its centre moves the parent's right edge from 600 to 700, and
  // the child stays 10 to the left of it. No frame is stepped in between.
  parent.SetSizeDelta({600, 200});
  EXPECT_EQ(Vector2(topRight.position()), Vector2(690, 390)) << "a parent's resize moves its anchored children at once";

  // Local positions count from the parent's centre, anchored ones from the anchor, here (300, 100)
  // in the parent's space: (100, 50) - (300, 100) = (-200, -50). The z has no anchored counterpart
  // and must come through untouched.
  topRight.SetLocalPosition({100, 50, 7});  // through Transform, as a tween or game code may do
  EXPECT_EQ(topRight.anchoredPosition(), Vector2(-200, -50));
  EXPECT_FLOAT_EQ(topRight.localPosition().z, 7);

  // A new parent that keeps the local pose keeps the anchored position; the local position follows.
  RectTransform& other = Box("Other", canvasRect(), {0, 0}, {100, 100});
  // In the 100x100 parent the upper-right anchor is at (50, 50), so the same anchored position now
  // means local (-200 + 50, -50 + 50) = (-150, 0).
  topRight.SetParent(&other, false);
  EXPECT_EQ(topRight.anchoredPosition(), Vector2(-200, -50));
  EXPECT_EQ(Vector2(topRight.localPosition()), Vector2(-150, 0));

  topRight.SetSizeWithCurrentAnchors(Axis::Horizontal, 70);
  EXPECT_FLOAT_EQ(topRight.rect().width, 70);
  // With a width of 70 about x -200 and a height of 20 about y -50, offsetMax is (-165, -40)
  // before this call. The new left edge at -60 lies to the right of that, so the width becomes
  // -105; both offsets must still read back as they are, with no clamping.
  topRight.SetOffsetMin({-60, -60});
  EXPECT_EQ(topRight.offsetMin(), Vector2(-60, -60));
  EXPECT_EQ(topRight.offsetMax(), Vector2(-165, -40)) << "moving the lower-left edge keeps the upper-right one";
}

TEST_F(UiTest, ScreenPointsMapToCanvasPointsInEveryCanvasMode) {
  GameObject& eye = Scene::Get().CreateObject("UICamera");
  eye.transform().SetPosition({0, 0, -100});
  Camera& camera = eye.AddComponent<Camera>();
  camera.orthographic = true;
  camera.orthographicSize = 3;  // 0.01 world units a pixel

  struct Case {
    const char* name;
    RenderMode mode;
    Vector2 reference;
    Vector2 screen;
    Vector2 local;  ///< in the root canvas's space
  };
  // From the centre (400, 300), screen point (500, 350) is (100, 50) pixels away. A 1600x1200
  // reference on the 800x600 screen makes two canvas units a pixel, which gives (200, 100). In the
  // last case (100, 0) is (-300, -300) pixels away, hence (-600, -600).
  const Case cases[] = {
      {"overlay", RenderMode::ScreenSpaceOverlay, {0, 0}, {500, 350}, {100, 50}},
      {"overlay scaled to a reference", RenderMode::ScreenSpaceOverlay, {1600, 1200}, {500, 350}, {200, 100}},
      {"camera", RenderMode::ScreenSpaceCamera, {0, 0}, {500, 350}, {100, 50}},
      {"camera scaled to a reference", RenderMode::ScreenSpaceCamera, {1600, 1200}, {100, 0}, {-600, -600}},
  };
  for (const Case& c : cases) {
    canvas().renderMode = c.mode;
    // Set for the overlay modes as well, so that the check on eventCamera shows an overlay canvas
    // reporting no camera even when one is assigned.
    canvas().worldCamera = &camera;
    canvas().referenceResolution = c.reference;
    Camera* eventCamera = canvas().eventCamera();
    EXPECT_EQ(eventCamera != nullptr, c.mode == RenderMode::ScreenSpaceCamera) << c.name;
    Vector2 local;
    // An assertion rather than an expectation, since the checks that follow read `local`, which
    // means something only after a successful conversion.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(canvasRect(), c.screen, eventCamera, local))
        << c.name;
    EXPECT_NEAR(local.x, c.local.x, 1e-3f) << c.name;
    EXPECT_NEAR(local.y, c.local.y, 1e-3f) << c.name;

    // Back again: a widget placed at that local point shows at that screen point.
    RectTransform& marker = Box(std::string("Marker ") + c.name, canvasRect(), c.local, {10, 10});
    const Vector2 screen = RectTransformUtility::WorldToScreenPoint(eventCamera, marker.position());
    EXPECT_NEAR(screen.x, c.screen.x, 1e-3f) << c.name;
    EXPECT_NEAR(screen.y, c.screen.y, 1e-3f) << c.name;
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(marker, c.screen, eventCamera)) << c.name;
    // Each mode starts again with a bare canvas; the marker was placed for this mode's scale.
    Scene::Get().DestroyImmediate(marker.gameObject());
  }
  // The last case leaves the reference resolution set, so the canvas reports its size in its own
  // units and not as the 800x600 pixels of the screen.
  EXPECT_EQ(canvas().size(), Vector2(1600, 1200));
}

// ---------------------------------------------------------------------------
// pointer routing

TEST_F(UiTest, TheTopmostPointerTargetTakesTheClick) {
  // Back and Front overlap on screen x 350..400; only Back covers 300..350, only Front 450..500.
  struct Case {
    const char* name;
    // Runs once both buttons exist. The fixture is passed in because the lambdas capture nothing
    // and some need the canvas or Box.
    std::function<void(Button& back, Button& front, UiTest& t)> setup;
    std::vector<std::string> overlap, backOnly, frontOnly;  ///< who is clicked at each point
  };
  const Case cases[] = {
      {"later sibling on top", [](Button&, Button&, UiTest&) {}, {"Front"}, {"Back"}, {"Front"}},
      {"front inactive: it neither clicks nor blocks",
       [](Button&, Button& front, UiTest&) { front.gameObject().SetActive(false); },
       {"Back"},
       {"Back"},
       {}},
      {"front not interactable: it blocks and does nothing",
       [](Button&, Button& front, UiTest&) { front.interactable = false; },
       {},
       {"Back"},
       {}},
      {"front's button disabled: its image still blocks",
       [](Button&, Button& front, UiTest&) { front.SetEnabled(false); },
       {},
       {"Back"},
       {}},
      {"front's image no raycast target",
       [](Button&, Button& front, UiTest&) { front.GetComponent<Image>()->raycastTarget = false; },
       {"Back"},
       {"Back"},
       {}},
      {"front's group not interactable",
       [](Button&, Button& front, UiTest&) { front.gameObject().AddComponent<CanvasGroup>().interactable = false; },
       {},
       {"Back"},
       {}},
      {"front's group lets the pointer through",
       [](Button&, Button& front, UiTest&) { front.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
       {"Back"},
       {"Back"},
       {}},
      {"front scaled to nothing",
       [](Button&, Button& front, UiTest&) {
         // A zero x and y scale leaves no area to hit, although the object stays active and
         // interactable.
         front.transform().SetLocalScale({0, 0, 1});
       },
       {"Back"},
       {"Back"},
       {}},
      {"a full-screen blocker drawn last",
       [](Button&, Button&, UiTest& t) {
         // Created after Back and Front and therefore their last sibling, which puts it on top of
         // both.
         RectTransform& blocker = t.Box("Blocker", t.canvasRect(), {0, 0}, {0, 0});
         // With the anchors at the canvas's corners, the box's zero size means no inset, so the
         // blocker covers the whole screen.
         blocker.SetAnchorMin({0, 0});
         blocker.SetAnchorMax({1, 1});
         // A fully transparent image still takes the pointer: routing goes by raycastTarget, not
         // by what can be seen.
         blocker.gameObject().AddComponent<Image>().color = Color::clear();
       },
       {},
       {},
       {}},
      {"a blocker that is no raycast target",
       [](Button&, Button&, UiTest& t) {
         // Covers the screen by its size instead of by its anchors, so the one thing that lets
         // clicks through here is raycastTarget.
         RectTransform& blocker = t.Box("Blocker", t.canvasRect(), {0, 0}, {800, 600});
         blocker.gameObject().AddComponent<Image>().raycastTarget = false;
       },
       {"Front"},
       {"Back"},
       {"Front"}},
      {"back moved on top with its own sorting",
       [](Button& back, Button&, UiTest&) {
         // Back stays the earlier sibling; its nested canvas lifts it by sorting order alone.
         // Without overrideSorting the order set below would not be what decides between the two.
         Canvas& layer = back.gameObject().AddComponent<Canvas>();
         layer.overrideSorting = true;
         layer.sortingOrder = 1;
       },
       {"Back"},
       {"Back"},
       {"Front"}},
      {"the canvas disabled", [](Button&, Button&, UiTest& t) { t.canvas().SetEnabled(false); }, {}, {}, {}},
  };
  for (const Case& c : cases) {
    // Back covers screen x 250..400 and Front 350..600, both y 250..350. So x 375 lies in both,
    // 325 in Back alone and 475 in Front alone.
    Button& back = ClickCounter("Back", canvasRect(), {-75, 0}, {150, 100});
    Button& front = ClickCounter("Front", canvasRect(), {75, 0}, {250, 100});
    c.setup(back, front, *this);
    const std::pair<Vector2, std::vector<std::string>> points[] = {{{375, 300}, c.overlap},
                                                                   {{325, 300}, c.backOnly},
                                                                   {{475, 300}, c.frontOnly}};
    for (const auto& [point, expected] : points) {
      // Cleared for each point, so that an entry left by the previous click cannot pass for this
      // one.
      clicks_.clear();
      // ClickAt presses and releases at once, without the frame loop, so the listeners have run by
      // the time it returns.
      const bool delivered = Ui::ClickAt(point);
      EXPECT_EQ(clicks_, expected) << c.name << " at x " << point.x;
      // The result tells whether something handled the click. A click swallowed by a blocker gives
      // false, the same as one that hits nothing.
      EXPECT_EQ(delivered, !expected.empty()) << c.name << " at x " << point.x;
    }
    // Only the full-screen blocker can cover this corner, and it handles no clicks, so the answer
    // is false in each case.
    EXPECT_EQ(Ui::ClickAt({10, 10}), false) << c.name << ": nothing at the screen's corner";
    // Removed at once: a pair left over from this case would lie under the next one and take its
    // clicks.
    Scene::Get().DestroyImmediate(back.gameObject());
    Scene::Get().DestroyImmediate(front.gameObject());
    // Two of the cases add a blocker. Left in place, it would sit among the widgets of every later
    // case.
    if (GameObject* blocker = Scene::Get().Find("Canvas/Blocker")) Scene::Get().DestroyImmediate(*blocker);
    // Undoes the case that disables the canvas; for the others it changes nothing.
    canvas().SetEnabled(true);
  }
}

TEST_F(UiTest, SiblingMovesChangeWhichWidgetIsOnTop) {
  // Both buttons cover the same square, so sibling order alone decides which one is clicked.
  Button& back = ClickCounter("Back", canvasRect(), {0, 0}, {100, 100});
  ClickCounter("Front", canvasRect(), {0, 0}, {100, 100});
  Ui::ClickAt({400, 300});
  back.transform().SetAsLastSibling();
  Ui::ClickAt({400, 300});
  back.transform().SetAsFirstSibling();
  Ui::ClickAt({400, 300});
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Front", "Back", "Front"}));

  // Root canvases: the higher sorting order is on top whatever their hierarchy order.
  GameObject& later = Scene::Get().CreateObjectWith<RectTransform>("Later");
  later.AddComponent<Canvas>();
  ClickCounter("Later", later.transform(), {0, 0}, {100, 100});
  canvas().sortingOrder = 1;
  Ui::ClickAt({400, 300});
  EXPECT_EQ(clicks_.back(), "Front");
  // With equal sorting orders the root that comes later in the hierarchy is on top, so the click
  // goes to Later again.
  canvas().sortingOrder = 0;
  Ui::ClickAt({400, 300});
  EXPECT_EQ(clicks_.back(), "Later");
}

TEST_F(UiTest, FingersAndTheMouseClickThroughTheFrameLoop) {
  Button& button = ClickCounter("Button", canvasRect(), {0, 0}, {100, 100});
  (void)button;
  // The button covers screen 350..450 by 250..350. The finger's id is deliberately not 0, so the
  // press and release have to be matched by id rather than by a first slot.
  InputFeed::TouchDown(3, {400, 300});
  Step(1);
  EXPECT_TRUE(clicks_.empty()) << "a click needs the release";
  // Ten pixels right and five up is still on the button, and too little movement to matter: the
  // click does not need the exact point of the press.
  InputFeed::TouchUp(3, {410, 305});
  Step(1);
  EXPECT_EQ(clicks_, (std::vector<std::string>{"Button"}));

  InputFeed::TouchDown(3, {400, 300});
  InputFeed::TouchUp(3, {600, 300});  // released off the button
  // Press and release were fed with no frame between them; two frames are stepped so that both are
  // worked through before the count is read.
  Step(2);
  EXPECT_EQ(clicks_.size(), 1u) << "a release away from the pressed button does not click it";

  InputFeed::SetSimulateMouseWithTouches(false);
  // No touch is fed in this block, so the second click can come only from the mouse.
  InputFeed::MouseDown(0, {390, 290});
  InputFeed::MouseUp(0, {390, 290});
  Step(2);
  EXPECT_EQ(clicks_.size(), 2u) << "the mouse clicks when no finger is on the screen";

  // The press lands on the button as before and differs from a click only in ending with a cancel,
  // so the count has to stay at two.
  InputFeed::TouchDown(1, {400, 300});
  InputFeed::TouchCancel(1);
  Step(2);
  EXPECT_EQ(clicks_.size(), 2u) << "a canceled touch does not click";
}

TEST_F(UiTest, PressReleaseDragAndHoverReachTheirHandlers) {
  std::vector<std::string> log;
  for (const char* name : {"PadA", "PadB"}) {
    // The fourth letter of the name picks the side: PadA covers screen x 225..375 and PadB
    // 425..575, with a gap between them. Both probes write to one log, so the order of events
    // across the pads can be checked.
    RectTransform& pad = Box(name, canvasRect(), {name[3] == 'A' ? -100.0f : 100.0f, 0}, {150, 150});
    pad.gameObject().AddComponent<Image>();
    pad.gameObject().AddComponent<PointerProbe>().log = &log;
  }
  // A text on the pad: the events bubble from it to the pad.
  RectTransform& label = Box("Label", Scene::Get().Find("Canvas/PadA")->transform(), {0, 0}, {50, 20});
  label.gameObject().AddComponent<Text>().text = "A";

  // A finger has no hover before it touches: the enter comes with the press and the exit after the
  // release, around the whole sequence.
  InputFeed::TouchDown(0, {300, 300});
  Step(1);
  InputFeed::TouchUp(0, {300, 300});
  Step(1);
  EXPECT_EQ(Join(log), "PadA enter, PadA down, PadA up, PadA click, PadA exit");

  log.clear();
  InputFeed::TouchDown(0, {300, 300});
  Step(1);
  InputFeed::TouchMove(0, {305, 300});  // within the threshold: no drag yet
  Step(1);
  // Thirty pixels from the press passes the threshold, and this one frame brings both the begin
  // and the first drag. The finger also leaves the label here, at x 325, but stays on PadA, so
  // neither an exit nor an enter appears.
  InputFeed::TouchMove(0, {330, 300});
  Step(1);
  InputFeed::TouchMove(0, {340, 300});
  Step(1);
  InputFeed::TouchUp(0, {340, 300});
  Step(1);
  EXPECT_EQ(Join(log),
            "PadA enter, PadA down, PadA begin, PadA drag, PadA drag, PadA up, PadA click, PadA end, PadA exit")
      << "a drag by the pressed object itself still clicks over it";

  log.clear();
  InputFeed::TouchDown(0, {300, 300});
  Step(1);
  // Hover and drag part ways here. PadB gets the enter and later the exit, while the begin, drag,
  // up and end all go to PadA, which took the press. PadA gets no click because the release is
  // over another object.
  InputFeed::TouchMove(0, {500, 300});  // onto PadB
  Step(1);
  InputFeed::TouchUp(0, {500, 300});
  Step(1);
  EXPECT_EQ(Join(log),
            "PadA enter, PadA down, PadA exit, PadB enter, PadA begin, PadA drag, PadA up, PadA end, PadB exit")
      << "the pressed object hears its up, nothing is clicked, hover follows the finger";
}

TEST_F(UiTest, DraggingAListRowScrollsTheListInsteadOfClickingTheRow) {
  // The view is 100 high and its content 300, so 200 units are hidden; the scroll fractions below
  // are parts of that 200.
  RectTransform& view = Box("List", canvasRect(), {0, 0}, {200, 100});  // screen y 250..350
  view.gameObject().AddComponent<Image>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  RectTransform& content = Box("Content", view, {0, 0}, {0, 300});
  // Stretched along the view's top edge with the pivot at its own top, the content's anchored y is
  // the distance scrolled: 0 at the top and 200 at the bottom.
  content.SetAnchorMin({0, 1});
  content.SetAnchorMax({1, 1});
  content.SetPivot({0.5f, 1});
  content.SetAnchoredPosition({0, 0});
  scroll.content = &content;
  scroll.horizontal = false;
  RectTransform& row = Box("Row", content, {0, 0}, {200, 50});
  row.SetAnchorMin({0.5f, 1});
  row.SetAnchorMax({0.5f, 1});
  row.SetPivot({0.5f, 1});
  row.SetAnchoredPosition({0, 0});  // screen y 300..350
  ClickCounter("RowButton", row, {0, 0}, {200, 50});
  std::vector<Vector2> reports;
  scroll.onValueChanged.AddListener([&](Vector2 p) { reports.push_back(p); });
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1) << "the content's top at the view's top";

  InputFeed::TouchDown(0, {400, 325});
  Step(1);
  // Twenty pixels from the press starts the drag, and this position becomes the point that
  // scrolling is measured from. The next move of 20 pixels therefore scrolls by 20, to (200 - 20)
  // / 200 = 0.9; measured from the press it would be 40, or 0.8.
  InputFeed::TouchMove(0, {400, 345});  // the drag begins here
  Step(1);
  InputFeed::TouchMove(0, {400, 365});
  Step(1);
  InputFeed::TouchUp(0, {400, 365});
  Step(1);
  // Scrolled up by 20, the row now spans y 320..370 and still holds the release point at 365. What
  // prevents the click is that the drag went to the list instead of the pressed button; a drag
  // handled by the pressed object itself does click, as the pad test shows.
  EXPECT_TRUE(clicks_.empty());
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.9f, 1e-5f) << "20 pixels of 200 hidden";
  // One report for the one move that changed the position; the frames of the press and of the
  // drag's start add nothing.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NEAR(reports[0].y, 0.9f, 1e-5f);

  // Zero is the bottom and one the top, so this jump scrolls by the full 200 hidden units.
  scroll.SetVerticalNormalizedPosition(0);
  EXPECT_EQ(content.anchoredPosition(), Vector2(0, 200)) << "the bottom of the content at the view's bottom";
  // Press at 300, a short move, then a long one upwards. Moving up asks for content further down,
  // and there is none left, so the position has to hold at 0.
  for (const float y : {300.0f, 310.0f, 400.0f}) {  // up from the bottom: nothing more to reveal
    if (y == 300)
      InputFeed::TouchDown(0, {400, y});
    else
      InputFeed::TouchMove(0, {400, y});
    Step(1);
  }
  InputFeed::TouchUp(0, {400, 400});
  Step(1);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0) << "the content stops at its edge";
  // The second report belongs to the jump. Dragging against the edge changes nothing and so must
  // not report.
  EXPECT_EQ(reports.size(), 2u) << "one report for the frame of the jump";
}

TEST_F(UiTest, PressWidgetPressesByPathRespectingActivityAndInteractability) {
  Button& button = ClickCounter("Btn_Go", canvasRect(), {0, 0}, {100, 100});
  // The text has no click handler of its own; it is there to show that a press given to a child
  // reaches the button above it.
  Box("Txt_Go", button.transform(), {0, 0}, {50, 20}).gameObject().AddComponent<Text>();
  EXPECT_TRUE(Ui::PressWidget("Canvas/Btn_Go"));
  EXPECT_TRUE(Ui::PressWidget("Canvas/Btn_Go/Txt_Go")) << "the press bubbles up to the button";
  EXPECT_EQ(clicks_.size(), 2u);

  // Each obstacle is set alone and undone before the next, so every refused press has a single
  // cause.
  button.interactable = false;
  EXPECT_FALSE(Ui::PressWidget("Canvas/Btn_Go"));
  button.interactable = true;
  button.transform().SetLocalScale({0, 0, 0});
  EXPECT_FALSE(Ui::PressWidget("Canvas/Btn_Go")) << "hidden by a zero scale";
  button.transform().SetLocalScale({1, 1, 1});
  button.gameObject().SetActive(false);
  EXPECT_FALSE(Ui::PressWidget("Canvas/Btn_Go"));
  // A path that leads to no object gives a plain false, the same answer as a widget that cannot be
  // pressed.
  EXPECT_FALSE(Ui::PressWidget("Canvas/Nothing"));
  // Still the two presses from the start: a refused press must not run the listener as well as
  // return false.
  EXPECT_EQ(clicks_.size(), 2u);
}

// ---------------------------------------------------------------------------
// listeners and controls

TEST_F(UiTest, AListenerRemovedDuringAClickStillRunsForThatClick) {
  Button& button = ClickCounter("Btn", canvasRect(), {0, 0}, {100, 100});
  std::vector<std::string> ran;
  // Captured by reference in the first listener, because the id exists only once the second
  // listener has been added, and the first has to come before it to run earlier.
  int second = 0;
  // Changes the listener list from inside a call of that same list, then throws. The call in
  // progress must go on with the listeners it started with.
  button.onClick.AddListener([&] {
    ran.push_back("first");
    button.onClick.RemoveListener(second);
    button.onClick.AddListener([&] { ran.push_back("added"); });
    throw std::runtime_error("boom");
  });
  second = button.onClick.AddListener([&] { ran.push_back("second"); });
  ExpectError("boom");
  // The press counts as done although a listener threw: the exception is logged and does not reach
  // the caller.
  EXPECT_TRUE(button.Press());
  EXPECT_EQ(Join(ran), "first, second") << "the removed one still runs, the added one waits, a throw stops nothing";
  EXPECT_EQ(CountLogs(LogType::Exception, "Button.onClick listener threw: boom"), 1);

  ran.clear();
  EXPECT_TRUE(Ui::PressWidget("Canvas/Btn"));
  // The removed listener is gone and the one added last time takes part. The first listener adds
  // yet another during this press, which again waits, so "added" appears once.
  EXPECT_EQ(Join(ran), "first, added");
  // The id was already removed during the first press, so removing it once more finds nothing and
  // says so.
  EXPECT_FALSE(button.onClick.RemoveListener(second));
}

TEST_F(UiTest, SliderClampsRoundsAndReportsOnlyChanges) {
  RectTransform& rect = Box("Slider", canvasRect(), {0, 0}, {200, 20});  // screen x 300..500
  rect.gameObject().AddComponent<Image>();
  Slider& slider = rect.gameObject().AddComponent<Slider>();
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // Raising the maximum leaves the starting value in range, so nothing is reported for it.
  slider.SetMaxValue(10);
  slider.SetValue(3.4f);
  slider.SetValue(3.4f);
  slider.SetValue(20);
  // Moves the value from 10 to 5 silently; without this the next line would round from 10 and the
  // 5 would show in the list if it were reported.
  slider.SetValueWithoutNotify(5);
  slider.SetWholeNumbers(true);  // 5 stays 5
  // 2.5 goes to 2 and 3.5 to 4. Rounding halves up would give 3 and 4, and the list below would
  // differ.
  slider.SetValue(2.5f);         // halves round to even
  slider.SetValue(3.5f);
  slider.SetMaxValue(3);  // the value follows the range
  // Step by step: 3.4 reports and its repeat does not, 20 is clamped to 10, the silent 5 and its
  // rounding report nothing, 2.5 and 3.5 become 2 and 4, and the new maximum pulls 4 down to 3.
  EXPECT_EQ(changes, (std::vector<float>{3.4f, 10, 2, 4, 3}));
  EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);

  changes.clear();
  // (350 - 300) / 200 = 0.25 of the range 0..3.
  Ui::ClickAt({350, 300});  // a quarter of the way: 0.75, rounded
  EXPECT_EQ(changes, (std::vector<float>{1}));
  slider.interactable = false;
  // One pixel inside the right end. Were the slider interactable, the value would round to 3 and
  // add a second change.
  Ui::ClickAt({500 - 1, 300});
  EXPECT_EQ(changes.size(), 1u) << "a non-interactable slider ignores the pointer";
}

TEST_F(UiTest, ToggleGroupSwitchesTheOthersOff) {
  RectTransform& holder = Box("Group", canvasRect(), {0, 0}, {300, 100});
  ToggleGroup& group = holder.gameObject().AddComponent<ToggleGroup>();
  std::vector<std::string> events;
  std::vector<Toggle*> toggles;
  for (const char* name : {"A", "B", "C"}) {
    // The letters map to -100, 0 and 100, so the toggles are centred at screen x 300, 400 and 500,
    // each 80 wide with gaps between.
    RectTransform& rect = Box(name, holder, {(name[0] - 'B') * 100.0f, 0}, {80, 80});
    rect.gameObject().AddComponent<Image>();
    Toggle& t = rect.gameObject().AddComponent<Toggle>();
    RectTransform& mark = Box("Mark", rect, {0, 0}, {40, 40});
    t.graphic = &mark.gameObject().AddComponent<Image>();
    // A is the one that starts on. The state is set before the toggle joins the group and before
    // the listener is added, so building the set leaves no events.
    t.SetIsOnWithoutNotify(name[0] == 'A');
    t.SetGroup(&group);
    t.onValueChanged.AddListener(
        [&events, name](bool on) { events.push_back(std::string(name) + (on ? " on" : " off")); });
    toggles.push_back(&t);
  }
  Toggle& a = *toggles[0];
  Toggle& b = *toggles[1];

  b.SetIsOn(true);
  EXPECT_EQ(Join(events), "A off, B on") << "the others switch off before the new one reports";
  EXPECT_FALSE(a.isOn());
  EXPECT_FALSE(a.graphic->enabled()) << "the mark follows the state";
  EXPECT_TRUE(b.graphic->enabled());

  events.clear();
  // Pressing a toggle that is on would switch it off, but the group does not allow its last member
  // to go off. The press is still taken, so the result is true although nothing changes.
  EXPECT_TRUE(Ui::PressWidget("Canvas/Group/B"));
  EXPECT_TRUE(b.isOn()) << "the one member that is on stays on";
  EXPECT_TRUE(events.empty());

  group.allowSwitchOff = true;
  // The same press as before; with allowSwitchOff set it now goes through and leaves the group
  // with no toggle on.
  Ui::PressWidget("Canvas/Group/B");
  EXPECT_EQ(Join(events), "B off");
  EXPECT_FALSE(group.AnyTogglesOn());

  events.clear();
  Ui::ClickAt({300, 300});  // on A
  EXPECT_EQ(Join(events), "A on");
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&a}));
}

// ---------------------------------------------------------------------------
// layout

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
  struct Case {
    const char* name;
    bool vertical;
    // Left, right, top, bottom. The rows use {10, 0, 5, 0}, which leaves 290x95 of the 300x100
    // group; the columns use {0, 0, 10, 0}, which leaves 300x90.
    RectOffset padding;
    float spacing;
    // Places the block of children along the main axis and each child across it. Row in the
    // middle: the block is 50 + 4 + 30 = 84 wide, half of the spare 206 is 103, so it starts at 10
    // + 103 = 113; the 20-high child sits at 5 + (95 - 20) / 2 = 42.5.
    TextAnchor alignment;
    // Expanding shares the spare room among the cells; controlling makes each child fill its cell.
    // Expanded alone, the cells are 50 + 103 = 153 and 30 + 103 = 133 wide, so the second starts
    // at 10 + 153 + 4 = 167 and its child stays 30 wide. Controlled as well, both children get
    // (290 - 4) / 2 = 143.
    bool controlWidth, controlHeight, expandWidth, expandHeight;
    // The top inset grows downwards. For the column at the lower right, the block is 20 + 5 + 40 =
    // 65 high in a space of 90, so it starts at 10 + 25 = 35 and the second child follows at 35 +
    // 20 + 5 = 60.
    std::vector<Rect> expected;  ///< left and top insets in the 300x100 group, width, height
  };
  // Two children of 50x20 and 30x40, and an inactive one between them that takes no room.
  const Case cases[] = {
      {"row from the upper left",
       false,
       {10, 0, 5, 0},
       4,
       TextAnchor::UpperLeft,
       false,
       false,
       false,
       false,
       {{10, 5, 50, 20}, {64, 5, 30, 40}}},
      {"row in the middle",
       false,
       {10, 0, 5, 0},
       4,
       TextAnchor::MiddleCenter,
       false,
       false,
       false,
       false,
       {{113, 42.5f, 50, 20}, {167, 32.5f, 30, 40}}},
      {"row with expanded cells",
       false,
       {10, 0, 5, 0},
       4,
       TextAnchor::UpperLeft,
       false,
       false,
       true,
       false,
       {{10, 5, 50, 20}, {167, 5, 30, 40}}},
      {"row with expanded cells, children at their right",
       false,
       {10, 0, 5, 0},
       4,
       TextAnchor::LowerRight,
       false,
       false,
       true,
       false,
       {{113, 80, 50, 20}, {270, 60, 30, 40}}},
      {"row controlling and expanding widths",
       false,
       {10, 0, 5, 0},
       4,
       TextAnchor::UpperLeft,
       true,
       false,
       true,
       false,
       {{10, 5, 143, 20}, {157, 5, 143, 40}}},
      {"row controlling and expanding heights",
       false,
       {10, 0, 5, 0},
       4,
       TextAnchor::UpperLeft,
       false,
       true,
       false,
       true,
       {{10, 5, 50, 95}, {64, 5, 30, 95}}},
      {"column from the top",
       true,
       {0, 0, 10, 0},
       5,
       TextAnchor::UpperLeft,
       false,
       false,
       false,
       false,
       {{0, 10, 50, 20}, {0, 35, 30, 40}}},
      {"column at the lower right",
       true,
       {0, 0, 10, 0},
       5,
       TextAnchor::LowerRight,
       false,
       false,
       false,
       false,
       {{250, 35, 50, 20}, {270, 60, 30, 40}}},
  };
  for (const Case& c : cases) {
    RectTransform& holder = Box(c.name, canvasRect(), {0, 0}, {300, 100});
    HorizontalOrVerticalLayoutGroup& group =
        c.vertical
            ? static_cast<HorizontalOrVerticalLayoutGroup&>(holder.gameObject().AddComponent<VerticalLayoutGroup>())
            : holder.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.padding = c.padding;
    group.spacing = c.spacing;
    group.childAlignment = c.alignment;
    group.childControlWidth = c.controlWidth;
    group.childControlHeight = c.controlHeight;
    group.childForceExpandWidth = c.expandWidth;
    group.childForceExpandHeight = c.expandHeight;
    // The starting offsets, here and on the second child, are ones that no case expects, so a
    // group that failed to move a child would show.
    RectTransform& first = Box("First", holder, {7, 7}, {50, 20});
    // Larger than the group itself: if it were counted, both visible children would land far from
    // their expected places.
    Box("Skipped", holder, {0, 0}, {500, 500}).gameObject().SetActive(false);
    RectTransform& second = Box("Second", holder, {-7, 3}, {30, 40});
    // Lays the group out at once, so no frame is needed before the places are read.
    group.Rebuild();
    EXPECT_EQ(InsetIn(holder, first), c.expected[0]) << c.name << ": first child";
    EXPECT_EQ(InsetIn(holder, second), c.expected[1]) << c.name << ": second child";
    Scene::Get().DestroyImmediate(holder.gameObject());
  }
}

TEST_F(UiTest, LayoutGroupsPlaceEachFrameOnlyWhileEnabled) {
  RectTransform& holder = Box("Row", canvasRect(), {0, 0}, {300, 100});
  auto& group = holder.gameObject().AddComponent<HorizontalLayoutGroup>();
  group.spacing = 10;
  RectTransform& first = Box("First", holder, {0, 0}, {50, 20});
  Step(1);
  EXPECT_FLOAT_EQ(InsetIn(holder, first).x, 0);

  group.SetEnabled(false);
  RectTransform& second = Box("Second", holder, {0, 0}, {30, 20});
  Step(1);
  // The group was off when the child came, so it keeps its centred place: (300 - 30) / 2 = 135.
  EXPECT_FLOAT_EQ(InsetIn(holder, second).x, 135) << "a disabled group leaves a new child where it was put";
  group.SetEnabled(true);
  Step(1);
  // Enabled again, the group puts the child after the first one and the gap: 50 + 10 = 60.
  EXPECT_FLOAT_EQ(InsetIn(holder, second).x, 60);

  // A fitted list grows with its rows.
  auto& column = holder.gameObject().AddComponent<ContentSizeFitter>();
  // Placed on the row itself, the fitter takes the width that the row's own layout group asks for:
  // 50 + 10 + 30 = 90.
  column.horizontalFit = FitMode::PreferredSize;
  Step(1);
  EXPECT_FLOAT_EQ(holder.rect().width, 90);
}

/// A list of two fitted rows of cells, and apart from it a row of its own with
/// a scroll view: the same shape each time it is built, so that a layout
/// changed step by step can be compared with one built in its final state.
struct NestedLayout {
  // References rather than raw pointers: one of the changes destroys a cell, and reading its entry
  // afterwards must give null instead of a dangling address.
  Ref<RectTransform> list;
  Ref<RectTransform> rows[2];
  // Indexed by the row and position at building time. A cell that is moved to another row or to
  // the front keeps its entry here.
  Ref<RectTransform> cells[2][3];
  Ref<RectTransform> other;
  Ref<RectTransform> otherCells[2];
  // Counted by a listener that the test adds; Build itself registers none, so the count stays 0 on
  // a layout that nobody listens to.
  int scrollReports = 0;
};

struct DeepChange {
  const char* name;
  // Called twice, once on a layout already shown and once on a newly built one, so it has to reach
  // everything through its argument and do the same to both.
  std::function<void(NestedLayout&)> apply;
  bool shows = true;  ///< false: the group puts everything back where it was
};

// Lets gtest name the change in its messages instead of dumping the bytes of the struct.
void PrintTo(const DeepChange& c, std::ostream* os) { *os << c.name; }

class UiLayoutChangeTest : public UiTest, public ::testing::WithParamInterface<DeepChange> {
 public:
  // Every build lands on the same place on the canvas whatever its prefix, because the test
  // compares world corners directly. The prefix keeps the object names of two builds apart.
  NestedLayout Build(const std::string& prefix) {
    NestedLayout n;
    RectTransform& list = Box(prefix + "List", canvasRect(), {-100, 0}, {300, 10});
    n.list = &list;
    auto& column = n.list->gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 4;
    column.padding.top = 3;
    n.list->gameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    for (int r = 0; r < 2; ++r) {
      // The width of 10 is a placeholder that the row's fitter replaces; the heights of 30 and 40
      // are kept, and differ so that the rows can be told apart.
      RectTransform& rowRect = Box(prefix + "Row" + std::to_string(r), list, {0, 0}, {10, 30 + 10.0f * r});
      n.rows[r] = &rowRect;
      auto& row = n.rows[r]->gameObject().AddComponent<HorizontalLayoutGroup>();
      row.spacing = 2;
      row.childAlignment = TextAnchor::MiddleLeft;
      n.rows[r]->gameObject().AddComponent<ContentSizeFitter>().horizontalFit = FitMode::PreferredSize;
      // Widths of 20, 25 and 30: since they differ, a change of order moves the neighbours as
      // well. With two gaps of 2, an untouched row is fitted to 79.
      for (int c = 0; c < 3; ++c)
        n.cells[r][c] =
            &Box(prefix + "Cell" + std::to_string(r) + std::to_string(c), rowRect, {0, 0}, {20 + 5.0f * c, 20});
    }
    RectTransform& other = Box(prefix + "Other", canvasRect(), {200, 0}, {150, 50});
    n.other = &other;
    other.gameObject().AddComponent<HorizontalLayoutGroup>().spacing = 5;
    auto& scroll = other.gameObject().AddComponent<ScrollRect>();
    for (int c = 0; c < 2; ++c)
      n.otherCells[c] = &Box(prefix + "OtherCell" + std::to_string(c), other, {0, 0}, {40, 40});
    // The scroll view's content is a cell placed by the group beside it, so a needless new layout
    // that moved this cell could show up as a scroll report.
    scroll.content = n.otherCells[0];
    return n;
  }

  // The order is fixed by building, not by the hierarchy, so the lists of two layouts can be
  // compared entry by entry.
  static std::vector<Ref<RectTransform>> All(const NestedLayout& n) {
    std::vector<Ref<RectTransform>> all{n.list, n.rows[0], n.rows[1], n.other, n.otherCells[0], n.otherCells[1]};
    for (const auto& row : n.cells)
      for (const Ref<RectTransform>& cell : row) all.push_back(cell);
    return all;
  }

  /// World corners: where each rectangle still shown is.
  static std::vector<Vector3> Shown(const std::vector<Ref<RectTransform>>& rects) {
    std::vector<Vector3> out;
    for (const Ref<RectTransform>& ref : rects) {
      const RectTransform* r = ref.Get();
      // A cell that is destroyed or switched off adds no corners. Its layout then gives a shorter
      // list, which differs from the earlier one even if no other rectangle moved.
      if (r == nullptr || !r->gameObject().activeInHierarchy()) continue;
      for (const Vector3& corner : r->GetWorldCorners()) out.push_back(corner);
    }
    return out;
  }
};

TEST_P(UiLayoutChangeTest, AChangeDeepInAListRelaysItsGroupsAndNothingElse) {
  const DeepChange& c = GetParam();
  NestedLayout live = Build("");
  live.other->GetComponent<ScrollRect>()->onValueChanged.AddListener([&live](Vector2) { ++live.scrollReports; });
  Step(2);
  const std::vector<Vector3> before = Shown(All(live));
  const std::vector<Vector3> otherBefore = Shown({live.other, live.otherCells[0], live.otherCells[1]});
  // Reports from the first layout are dropped, so what is counted from here on was caused by the
  // change.
  live.scrollReports = 0;

  c.apply(live);
  Step(2);

  // Built in its final state and laid out from nothing: the same places.
  NestedLayout fresh = Build("Fresh ");
  // Applied before any frame has run on this copy, so its first layout already sees the final
  // state.
  c.apply(fresh);
  Step(2);
  const std::vector<Vector3> now = Shown(All(live));
  EXPECT_EQ(now, Shown(All(fresh))) << c.name;
  // Keeps the comparison above from passing on two layouts that both ignored the change: the
  // places have to differ from before, or be exactly as before where the group is to undo the
  // write.
  EXPECT_EQ(now != before, c.shows) << c.name;
  EXPECT_EQ(Shown({live.other, live.otherCells[0], live.otherCells[1]}), otherBefore) << c.name;
  EXPECT_EQ(live.scrollReports, 0) << c.name << ": a scroll view elsewhere saw nothing move";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UiLayoutChangeTest,
    ::testing::Values(
        DeepChange{"a cell grows",
                   [](NestedLayout& n) {
                     // Row 1 is fitted from 79 to 119 wide; its height stays 40, as the row's
                     // fitter handles the width alone.
                     n.cells[1][0]->SetSizeDelta({60, 25});
                   }},
        DeepChange{"a cell is switched off", [](NestedLayout& n) { n.cells[0][1]->gameObject().SetActive(false); }},
        DeepChange{"a cell moves to the front", [](NestedLayout& n) { n.cells[1][2]->SetAsFirstSibling(); }},
        DeepChange{"a cell moves to the other row",
                   [](NestedLayout& n) { n.cells[0][2]->SetParent(n.rows[1].Get(), false); }},
        DeepChange{"a cell is written through its transform",
                   [](NestedLayout& n) {
                     // The cell's place belongs to its row's group, so after the next layout the
                     // write must have left no trace.
                     n.cells[0][0]->SetLocalPosition({500, 500, 0});
                   },
                   false},
        DeepChange{"a cell is destroyed", [](NestedLayout& n) { Destroy(n.cells[1][1]->gameObject()); }},
        DeepChange{"a cell is added",
                   [](NestedLayout& n) {
                     // The new cell has no entry in NestedLayout, so it shows through the row's
                     // own corners: the fitted width goes from 79 to 79 + 2 + 33 = 114.
                     GameObject& o = Scene::Get().CreateObjectWith<RectTransform>("Added", n.rows[0].Get());
                     static_cast<RectTransform&>(o.transform()).SetSizeDelta({33, 10});
                   }},
        DeepChange{"a row's spacing changes",
                   [](NestedLayout& n) { n.rows[0]->GetComponent<HorizontalLayoutGroup>()->spacing = 12; }},
        DeepChange{"a row grows taller",
                   [](NestedLayout& n) {
                     // Thirty more in height makes the list taller too; the width of 10 is
                     // overwritten by the row's fitter.
                     n.rows[1]->SetSizeDelta({10, 70});
                   }},
        DeepChange{"the list's padding changes",
                   [](NestedLayout& n) { n.list->GetComponent<VerticalLayoutGroup>()->padding.top = 20; }}),
    [](const ::testing::TestParamInfo<DeepChange>& info) {
      // gtest accepts letters, digits and underscores in these names, so "a row's spacing changes"
      // becomes "a_row_s_spacing_changes". A name with another kind of character needs the loop
      // extended, and two names must not become equal.
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ' || ch == '\'') ch = '_';
      return name;
    });

TEST_F(UiTest, GettersFollowAChangeAboveAndTheScreenWithoutAPass) {
  // No frame runs here: every read must see what changed above it.
  RectTransform& panel = Box("Panel", canvasRect(), {0, 0}, {400, 200});
  RectTransform& corner = Box("Corner", panel, {0, 0}, {20, 20});
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  // The panel's upper-right corner is at (600, 400), and the 20x20 box is centred on it, so its
  // own corner lies 10 further out.
  EXPECT_EQ(Vector2(corner.GetWorldCorners()[2]), Vector2(610, 410));
  panel.SetLocalPosition({-100, 0, 0});  // the panel moved by a tween, through its transform
  EXPECT_EQ(Vector2(corner.GetWorldCorners()[2]), Vector2(510, 410));
  // The centre moves from x 400 to 500 and takes the panel, still 100 to its left, back to 400;
  // the corner reads 610 again.
  Screen::SetResolution(1000, 600);  // the canvas widens: its centre moves
  EXPECT_EQ(Vector2(corner.GetWorldCorners()[2]), Vector2(610, 410));
  // Offsets and sizes now count double: the panel's centre is at 500 - 200 = 300, its right edge
  // at 300 + 400 = 700, and the box adds 20, giving 720. Upwards it is 300 + 200 + 20 = 520.
  canvas().referenceResolution = {500, 300};  // twice the pixels per unit
  EXPECT_EQ(Vector2(corner.GetWorldCorners()[2]), Vector2(720, 520));
  EXPECT_EQ(canvasRect().rect().size(), Vector2(500, 300));
}

// ---------------------------------------------------------------------------
// rich text and images

TEST_F(UiTest, RichTextSplitsIntoRunsAndKeepsWhatItDoesNotKnow) {
  // Writes the runs as one line that can be compared with the table: text in quotes, followed by
  // just the attributes that are set. A sprite shows its index, or its name when the index is
  // negative.
  const auto describe = [](const std::vector<TextRun>& runs) {
    std::string out;
    for (const TextRun& r : runs) {
      if (!out.empty()) out += " | ";
      if (r.isSprite()) {
        out += "sprite " + (r.spriteIndex >= 0 ? std::to_string(r.spriteIndex) : r.spriteName);
        continue;
      }
      out += "'" + r.text + "'";
      if (r.color) out += " #" + r.color->ToHtmlRGB();
      if (r.size > 0) out += " size " + std::to_string(r.size);
      if (r.bold) out += " b";
      if (r.italic) out += " i";
    }
    return out;
  };
  struct Case {
    const char* text;
    const char* runs;
    // What a reader would count: a known tag adds nothing, a sprite adds one, and a tag that is
    // kept as text adds all its characters. The Chinese sample counts one for the sprite and one
    // for each of its two characters, not for their UTF-8 bytes.
    int characters;
  };
  const Case cases[] = {
      {"plain", "'plain'", 5},
      {"<color=#FF0000>red</color> x", "'red' #FF0000 | ' x'", 5},
      {"{0}/{1}+<color=#00B703>{2}</color>", "'{0}/{1}+' | '{2}' #00B703", 11},
      {"<b>a<i>b</i></b>c", "'a' b | 'b' b i | 'c'", 3},
      {"<sprite=11><sprite=2>", "sprite 11 | sprite 2", 2},
      {"<sprite name=\"coin\">x", "sprite coin | 'x'", 2},
      {"<size=20>big", "'big' size 20", 3},
      {"a</b>c", "'a</b>c'", 6},
      {"<unknown>t", "'<unknown>t'", 10},
      {"<color=nope>t</color>", "'<color=nope>t</color>'", 21},
      {"1 < 2 > 0", "'1 < 2 > 0'", 9},
      {"<sprite=1>金币", "sprite 1 | '金币'", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(ParseRichText(c.text)), c.runs) << c.text;
    GameObject& o = Scene::Get().CreateObjectWith<RectTransform>("Txt", &canvasRect());
    Text& text = o.AddComponent<Text>();
    text.text = c.text;
    EXPECT_EQ(text.characterCount(), c.characters) << c.text;
    // The same string once more with rich text off: even known tags are then part of the visible
    // text.
    text.richText = false;
    EXPECT_EQ(text.visibleText(), c.text) << "tags show as they are without rich text";
  }
}

TEST_F(UiTest, ImagesTakeTheirSpritesSizeFromTheManifest) {
  Resources::SetRoot(UiFixtures());
  RectTransform& rect = Box("Img", canvasRect(), {0, 0}, {10, 10});
  // Stretched over the 800x600 canvas, the size of 10x10 is added to the span, so the rectangle is
  // 810x610.
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  Image& image = rect.gameObject().AddComponent<Image>();
  image.sprite = "UI/Icons/plain";  // no size in its entry
  // Without a size to take, the call leaves the rectangle alone, anchors included.
  image.SetNativeSize();
  EXPECT_EQ(rect.rect().size(), Vector2(810, 610));
  image.sprite = "UI/Icons/star";
  // Stretched anchors would add the canvas's span to the sprite's 64x48, so they have to be
  // brought together for the rectangle to get exactly that size.
  image.SetNativeSize();
  EXPECT_EQ(rect.rect().size(), Vector2(64, 48));
  EXPECT_EQ(rect.anchorMax(), Vector2(0, 0)) << "the anchors close on anchorMin";
  // Amounts above the full fill are brought back to 1.
  image.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1);
}

// ---------------------------------------------------------------------------
// panel templates

TEST_F(UiTest, APanelTemplateWithEveryWidgetKindInstantiates) {
  Resources::SetRoot(UiFixtures());
  GameObject* panel = Instantiate("Panels/AllWidgets", &canvasRect());
  ASSERT_NE(panel, nullptr);
  // One frame, so that the layout groups and fitters have run before the sizes below are read.
  Step(1);
  // A missing path is recorded as a failure and the panel itself is returned in its place, as a
  // reference is needed. EXPECT is used because gtest's ASSERT macros cannot return from a lambda
  // that has a result.
  const auto find = [&](const char* path) -> GameObject& {
    Transform* t = panel->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t != nullptr ? t->gameObject() : *panel;
  };
  auto* panelRect = dynamic_cast<RectTransform*>(&panel->transform());
  ASSERT_NE(panelRect, nullptr) << "a \"rect\" member makes a RectTransform";
  EXPECT_EQ(panelRect->rect().size(), Vector2(800, 600));
  EXPECT_FLOAT_EQ(panel->GetComponent<CanvasGroup>()->alpha, 0.5f);

  auto& iconRect = static_cast<RectTransform&>(find("Img_Icon").transform());
  EXPECT_EQ(iconRect.anchoredPosition(), Vector2(10, -20));
  EXPECT_EQ(iconRect.pivot(), Vector2(0, 1));
  EXPECT_EQ(iconRect.localScale(), Vector3(2, 2, 1));
  EXPECT_NEAR(iconRect.localEulerAngles().z, 90, 1e-3f);
  const Image& icon = *find("Img_Icon").GetComponent<Image>();
  EXPECT_EQ(icon.sprite, "UI/Icons/star");
  EXPECT_EQ(icon.color, Color(1, 0, 0, 128.0f / 255));
  EXPECT_EQ(icon.type, ImageType::Filled);
  EXPECT_EQ(icon.fillMethod, FillMethod::Horizontal);
  EXPECT_FLOAT_EQ(icon.fillAmount(), 0.25f);
  EXPECT_FALSE(icon.raycastTarget);

  const Text& title = *find("Txt_Title").GetComponent<Text>();
  // A sprite in the text appears in the visible text as a bracketed marker, while the text around
  // it stays as it is.
  EXPECT_EQ(title.visibleText(), "Hi[sprite=3]");
  EXPECT_EQ(title.fontSize, 28);
  EXPECT_EQ(title.alignment, TextAnchor::MiddleCenter);
  EXPECT_FALSE(find("Btn_Ok").GetComponent<Button>()->interactable);
  const Slider& slider = *find("Slider_Bet").GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider.value(), 3) << "a template's value is brought into the whole-number range";
  EXPECT_FLOAT_EQ(slider.maxValue(), 10);

  Toggle& a = *find("Emp_Group/Toggle_A").GetComponent<Toggle>();
  Toggle& b = *find("Emp_Group/Toggle_B").GetComponent<Toggle>();
  EXPECT_EQ(a.group(), find("Emp_Group").GetComponent<ToggleGroup>());
  EXPECT_FALSE(b.graphic->enabled()) << "the mark of a toggle that is off is hidden from the start";
  // Shows that the group link read from the template works, not just that it is set: B going on
  // must switch A off.
  b.SetIsOn(true);
  EXPECT_FALSE(a.isOn());

  const ScrollRect& scroll = *find("ScrollView").GetComponent<ScrollRect>();
  // The reference must lead to the object inside this instance of the panel.
  EXPECT_EQ(scroll.content.Get(), &find("ScrollView/Viewport/Content").transform());
  EXPECT_FALSE(scroll.horizontal);
  auto& content = static_cast<RectTransform&>(find("ScrollView/Viewport/Content").transform());
  // Top padding of 3, three rows of 40 and the two gaps of 4 between them: 131.
  EXPECT_FLOAT_EQ(content.rect().height, 3 + 3 * 40 + 2 * 4) << "the fitter sized the list to its rows";
  // Row2 is the second row: its top inset is 3 + 40 + 4 = 47. Beginning 2 from the left and 198
  // wide, it ends at 200.
  EXPECT_EQ(InsetIn(content, static_cast<RectTransform&>(find("ScrollView/Viewport/Content/Row2").transform())),
            Rect(2, 47, 198, 40));
  EXPECT_EQ(find("Emp_Row").GetComponent<HorizontalLayoutGroup>()->childAlignment, TextAnchor::MiddleLeft);
  const Canvas& top = *find("Canvas_Top").GetComponent<Canvas>();
  EXPECT_TRUE(top.overrideSorting);
  EXPECT_EQ(top.sortingOrder, 5);
  // It sits below the fixture's canvas, so its sorting order counts through overrideSorting rather
  // than as that of a root.
  EXPECT_FALSE(top.isRootCanvas());

  // The group lets the pointer through: nothing in the panel is a target.
  EXPECT_EQ(Ui::RaycastAt({400, 300}), nullptr);
}

TEST_F(UiTest, APanelTemplateWithAnUnknownTypeOrRectMemberFailsNamingTheFile) {
  Resources::SetRoot(UiFixtures());
  struct Case {
    const char* path;
    // The part of the file's name that the error must mention, next to the text of the fault
    // itself.
    const char* file;
    const char* fault;
  };
  const Case cases[] = {
      {"Panels/BadWidget", "BadWidget", "unknown component type \"Buttonn\""},
      {"Panels/BadRect", "BadRect", "anchorMinn"},
  };
  for (const Case& c : cases) {
    // Taken before the attempt and compared right after it with no frame between, so objects built
    // before the fault was met must already be gone.
    const std::size_t before = Scene::Get().ObjectCount();
    ExpectError(c.fault);
    EXPECT_EQ(Instantiate(c.path, &canvasRect()), nullptr) << c.path;
    EXPECT_EQ(Scene::Get().ObjectCount(), before) << c.path << ": a failed panel leaves nothing";
    // Set when one log entry holds both the file and the fault; finding them in two separate
    // entries is not enough, since neither would then tell where the fault is.
    bool named = false;
    for (const auto& e : logs())
      named = named || (e.text.find(c.file) != std::string::npos && e.text.find(c.fault) != std::string::npos);
    EXPECT_TRUE(named) << c.path << ": the error names the file and the fault";
  }
}
