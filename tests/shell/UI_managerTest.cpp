// The panel manager: the layout check and the template variants it selects,
// pooling and the hook counts, the always-destroyed names, handles to panels
// destroyed by others, failures that name the panel and its path, the shared
// popup, hiding the layers and the camera flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "UiRootScene.h"
#include "engine/Audio.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Ui.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEff_Star_UICtrl.h"
#include "shell/UIEventConst.h"
#include "shell/UI_manager.h"
#include "support/Calls.h"
#include "support/TestWorld.h"
#include "world/RoleCamera.h"
#include "world/SelectData.h"
#include "world/SelectUIOne_UICtrl.h"

using namespace engine;

/// Ends a camera flight's steps, which the stand-in camera never calls back.
struct UI_managerTestAccess {
  // Stands for the camera reaching its target. The flight test calls it first and ShowCanvas
  // second, which stands for the camera being back at the avatar.
  static void MoveOver(UI_manager& m) { m.MoveOver(); }
  static void ShowCanvas(UI_manager& m) { m.ShowCanvas(); }
};

namespace {

/// A panel that counts its hooks.
class ProbePanel_UICtrl : public UI_ctrl {
 public:
  void OnInit() override { ++init; }
  void OnCreated() override {
    UI_ctrl::OnCreated();
    ++created;
  }
  void OnActivated() override { ++activated; }
  void OnClosed() override {
    ++closed;
    ++closedEver;
  }

  int init = 0;
  int created = 0;
  int activated = 0;
  int closed = 0;
  static inline int closedEver = 0;  ///< across instances, for destroyed ones
};

/// The probe under another controller name (registered while a test runs).
ComponentType ProbeTypeNamed(std::string name) {
  // Only the registered name differs. The factory still builds a ProbePanel_UICtrl, so Probe()
  // recognises the panel and its counters can be read.
  return {std::move(name), [] { return std::unique_ptr<Component>(new ProbePanel_UICtrl()); }, {}, nullptr, {}};
}

/// A registered controller that is no panel.
class NotAPanel_UICtrl : public Component {};

/// Counts the popup's close event.
struct StarEffEar {
  // Counts calls and ignores the event's arguments, so it shows how often the event was sent but
  // not with what.
  int heard = 0;
  void Hear(const std::string&, const std::any&) { ++heard; }
};

}  // namespace

// A panel's controller is looked up as the panel name plus "_UICtrl", so this registration is what
// lets ShowUIView("ProbePanel") find its class.
REGISTER_COMPONENT(ProbePanel_UICtrl)
REGISTER_COMPONENT(NotAPanel_UICtrl)

namespace {

class UI_managerTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // Panel templates and sprites are loaded from the test fixtures, so the variants hold just
    // what these tests need.
    Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/shell/fixtures");
    // The counter is static and would otherwise carry closes over from an earlier test.
    ProbePanel_UICtrl::closedEver = 0;
  }

  /// The interface scene on a screen of this size, then the launcher's managers.
  UI_manager& Start(int width, int height) {
    // The resolution comes first because the layout check reads the screen to pick the canvas.
    // UI_manager is added last, when the interface scene and the other managers already exist;
    // callers use its canvas and layers as soon as this returns.
    Screen::SetResolution(width, height);
    // An EXPECT, not an ASSERT: gtest's fatal assertions return without a value, which a function
    // returning a reference cannot do.
    EXPECT_NE(LoadUiRoot(), nullptr);
    GameObject& launcher = CreateObject("GameLanch");
    LauncherOwned::Add<ResMgr>(launcher);
    LauncherOwned::Add<EffectMgr>(launcher);
    LauncherOwned::Add<SoundMgr>(launcher);
    LauncherOwned::Add<EventMgr>(launcher);
    return LauncherOwned::Add<UI_manager>(launcher);
  }

  // Gives null for a null panel and for a panel with another controller, so callers can use it to
  // ask whether the probe's counters are available.
  static ProbePanel_UICtrl* Probe(UI_ctrl* ctrl) { return dynamic_cast<ProbePanel_UICtrl*>(ctrl); }
  static bool Open(const UI_manager& ui, const UI_ctrl* ctrl) {
    // Open panels are keyed by the instance ID of their game object, not by name, so two panels of
    // the same name can be told apart.
    return ctrl != nullptr && ui.m_UIDic.contains(ctrl->gameObject().GetInstanceID());
  }
  /// Which template variant a panel was built from (its marker child).
  static std::string Variant(const UI_ctrl* ctrl) {
    // Null is accepted so that a failed open shows up as "none" in the comparison instead of
    // crashing. "?" means a panel was built but carries no known marker.
    if (ctrl == nullptr) return "none";
    for (const char* v : {"Hor", "Ver", "Ipad"})
      if (ctrl->view.contains(std::string("Layout_") + v)) return v;
    return "?";
  }
};

}  // namespace

// --- layout ----------------------------------------------------------------------

struct LayoutCase {
  // Also becomes the last part of the generated test name, where gtest allows only letters, digits
  // and underscores. That is why 1.4 is written 1_4.
  const char* what;
  int width, height;
  bool horizontal;
  const char* canvas;
  const char* mainUi;  ///< MainUI's variant
  const char* probe;   ///< an ordinary panel's variant
};

// gtest finds this overload by argument and prints the case's name in failures instead of the raw
// bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class UI_managerLayoutTest : public UI_managerTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(UI_managerLayoutTest, LayoutCheckChoosesCanvasOrientationAndTemplateVariants) {
  const LayoutCase& c = GetParam();
  UI_manager& ui = Start(c.width, c.height);
  EXPECT_EQ(ui.isHorizontal, c.horizontal);
  ASSERT_TRUE(ui.canvas);
  EXPECT_EQ(ui.canvas->name(), c.canvas);
  EXPECT_EQ(IsLandscape(Screen::orientation()), c.horizontal) << "the screen turns with the interface";
  EXPECT_FALSE(ui.IsIpadAndNoHor()) << "a tablet-shaped screen never keeps the portrait layout";

  // the layers are the chosen canvas's, and TwoCanvas's first child is switched on
  for (const Ref<Transform>* layer : {&ui.ItemCanvas, &ui.OneCanvas, &ui.TwoCanvas, &ui.ThreeCanvas}) {
    // Stops the test on an empty layer handle, since the next line dereferences it.
    ASSERT_TRUE(*layer);
    EXPECT_EQ((*layer)->parent(), &ui.canvas->transform());
  }
  EXPECT_TRUE(ui.TwoCanvas->GetChild(0)->gameObject().activeSelf());
  EXPECT_TRUE(ui.UICamera);
  EXPECT_TRUE(ui.FreeViewBox);

#ifndef NDEBUG
  // Has to be announced before MainUI is opened. The required-children check runs in debug builds
  // only, hence the same NDEBUG guard.
  ExpectError("MainUI_UICtrl: panel \"MainUI\" has no child");  // the variants here carry only their marker
#endif
  // The two panels are opened on the same screen because they can differ: on a tablet MainUI gets
  // its Ipad variant while an ordinary panel gets Hor.
  UI_ctrl* main = ui.ShowUIView("MainUI");
  UI_ctrl* probe = ui.ShowUIView("ProbePanel");
  EXPECT_EQ(Variant(main), c.mainUi);
  EXPECT_EQ(Variant(probe), c.probe);
  // The null check can wait until here because Variant() accepts null; the lines below dereference
  // the panel.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->gameObject().name(), "MainUI") << "named after the panel, not its variant's file";
  EXPECT_EQ(main->transform().parent(), &ui.canvas->transform());
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UI_managerLayoutTest,
    ::testing::Values(LayoutCase{"phoneLandscape", 1920, 1080, true, "Canvas", "Hor", "Hor"},
                      LayoutCase{"landscapeAt1_4IsATablet", 1400, 1000, true, "Canvas", "Ipad", "Hor"},
                      LayoutCase{"tabletLandscape", 2048, 1536, true, "Canvas", "Ipad", "Hor"},
                      LayoutCase{"phonePortraitEveryPanelPortrait", 1080, 1920, false, "Canvas_Ver", "Ver", "Ver"},
                      LayoutCase{"portraitAt0_6", 600, 1000, false, "Canvas_Ver", "Ver", "Ver"},
                      LayoutCase{"portraitTabletAt0_75TurnsLandscape", 1536, 2048, true, "Canvas", "Ipad", "Hor"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.what); });

TEST_F(UI_managerTest, NotchedScreensByModelOrByShape) {
  struct Case {
    const char* model;
    int width, height;
    bool notched;
  };
  // Either test is enough. iPhone13,4 counts as notched although 1920 x 1080 is an ordinary shape,
  // so the model alone decides there. For the unknown model "headless" the shape decides: 1920 /
  // 1080 is about 1.78 and not notched, 2340 / 1080 is about 2.17 and notched.
  const Case cases[] = {{"iPhone11,2", 1125, 2436, true},
                        {"iPhone13,4", 1920, 1080, true},
                        {"iPhone9,1", 1080, 1920, false},
                        {"headless", 1080, 1920, false},
                        {"headless", 1080, 2340, true}};
  UI_manager& ui = Start(1920, 1080);  // the test reads the screen at each call
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    SystemInfo::SetDeviceModel(c.model);
    Screen::SetResolution(c.width, c.height);
    EXPECT_EQ(ui.isLiuhai(), c.notched);
  }
}

// --- pooling ---------------------------------------------------------------------

TEST_F(UI_managerTest, PooledPanelComesBackAsTheSameObjectWithFreshOnInitOnly) {
  UI_manager& ui = Start(1920, 1080);
  ProbePanel_UICtrl* first = Probe(ui.ShowUIView("ProbePanel"));
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Open(ui, first));
  EXPECT_TRUE(first->gameObject().activeSelf());
  EXPECT_EQ(first->view.size(), 2u) << "the view is filled before OnInit";
  // Moved away from where it was opened, so the later parent check can tell a kept place from a
  // default one.
  first->transform().SetParent(ui.OneCanvas.Get(), false);  // the opener places it

  ui.RemoveUIView(first);
  EXPECT_FALSE(Open(ui, first));
  EXPECT_FALSE(first->gameObject().activeSelf());
  // The first close already took the panel out of m_UIDic, so this call must not run OnClosed
  // again or put the panel into the pool a second time. A double entry would hand one object to
  // two openers.
  ui.RemoveUIView(first);  // closing twice is ignored
  EXPECT_EQ(first->closed, 1);

  // Reopening runs OnInit and OnActivated again but not OnCreated. One-time setup therefore
  // belongs in OnCreated, and state that must be fresh on each open belongs in OnInit.
  UI_ctrl* again = ui.ShowUIView("ProbePanel");
  EXPECT_EQ(again, first);
  EXPECT_EQ(first->created, 1);
  EXPECT_EQ(first->init, 2);
  EXPECT_EQ(first->activated, 2);
  EXPECT_EQ(first->closed, 1);
  EXPECT_TRUE(Open(ui, first));
  EXPECT_EQ(first->transform().parent(), ui.OneCanvas.Get()) << "it keeps the place it was closed in";

  // The only pooled panel is in use again at this point, so the pool has nothing to offer and a
  // new object is built.
  ProbePanel_UICtrl* second = Probe(ui.ShowUIView("ProbePanel"));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first) << "a second open while one is open makes a second panel";
  EXPECT_TRUE(Open(ui, first) && Open(ui, second));
}

TEST_F(UI_managerTest, AlwaysDestroyedNamesAreNewOnEveryOpenAndNeverGetOnInit) {
  UI_manager& ui = Start(1920, 1080);
  for (const char* name : {"FatherUI", "Item_Task", "UIEff_Buff", "VideoUI"}) {
    SCOPED_TRACE(name);
    // Names whose controller is not built yet get the probe, so OnInit can be counted.
    const std::string controller = std::string(name) + "_UICtrl";
    // An existing controller is left in place; only a missing one is replaced by the probe. That
    // makes the counter checks below conditional.
    if (ComponentRegistry::Find(controller) == nullptr) ComponentRegistry::Register(ProbeTypeNamed(controller));
    // Reset for each name, so the expected single OnClosed belongs to this panel alone.
    ProbePanel_UICtrl::closedEver = 0;

    UI_ctrl* first = ui.ShowUIView(name);
    ASSERT_NE(first, nullptr);
    if (auto* probe = Probe(first)) {
      EXPECT_EQ(probe->init, 0);
    }
    // Remembered now because the first pointer must not be used once Step has destroyed the
    // object.
    const bool probed = Probe(first) != nullptr;
    const Ref<GameObject> firstObject = &first->gameObject();
    ui.RemoveUIView(first);
    // Closing only marks the object. The handle still resolves here and becomes empty after the
    // Step below.
    EXPECT_TRUE(firstObject->IsDestroying());
    Step();
    EXPECT_FALSE(firstObject) << "destroyed on close";
    if (probed) {
      EXPECT_EQ(ProbePanel_UICtrl::closedEver, 1) << "OnClosed runs as it is destroyed";
    }

    UI_ctrl* second = ui.ShowUIView(name);
    ASSERT_NE(second, nullptr);
    // The handle is empty by now but still gives the ID it was made with, which is what allows
    // this comparison with a destroyed object.
    EXPECT_NE(second->gameObject().GetInstanceID(), firstObject.id());
    if (auto* probe = Probe(second)) {
      EXPECT_EQ(probe->init, 0);
    }
    // Accepts a pool without an entry for the name as well as an empty entry, since neither can
    // hand out a panel.
    EXPECT_TRUE(!ui.m_UIPool.contains(name) || ui.m_UIPool.at(name).empty()) << "never pooled";
  }
}

TEST_F(UI_managerTest, PanelDestroyedWhilePooledIsNeverHandedOutAgain) {
  UI_manager& ui = Start(1920, 1080);
  ProbePanel_UICtrl* gone = Probe(ui.ShowUIView("ProbePanel"));
  // Both are opened before either is closed. Closing the first one earlier would make this open
  // return the same object from the pool.
  ProbePanel_UICtrl* dying = Probe(ui.ShowUIView("ProbePanel"));
  ASSERT_TRUE(gone && dying);
  const Ref<GameObject> goneObject = &gone->gameObject();
  ui.RemoveUIView(gone);
  ui.RemoveUIView(dying);

  // One goes with the layer it was closed under ...
  Destroy(*goneObject.Get());
  // Destruction finishes in this step, so the pool is left holding a panel whose object no longer
  // exists.
  Step();
  ASSERT_FALSE(goneObject);
  // OnClosed ran once for each of the two RemoveUIView calls and once more when the pooled object
  // was destroyed: 1 + 1 + 1 = 3.
  EXPECT_EQ(ProbePanel_UICtrl::closedEver, 3) << "two closes, then OnClosed again as it was destroyed";
  // ... the other is destroyed in the very frame of the next open.
  const Ref<UI_ctrl> dyingCtrl = dying;
  const Ref<GameObject> dyingObject = &dying->gameObject();
  // No Step follows before the next open, so the pooled object is marked as destroying but still
  // reachable. Checking for an empty handle alone would hand it out, and it would vanish at the
  // end of the frame.
  Destroy(*dyingObject.Get());

  UI_ctrl* fresh = ui.ShowUIView("ProbePanel");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh->gameObject().GetInstanceID(), goneObject.id());
  EXPECT_NE(fresh->gameObject().GetInstanceID(), dyingObject.id());
  EXPECT_EQ(Probe(fresh)->created, 1);
  Step();
  EXPECT_FALSE(dyingObject);
  // The handle became empty in the step above. The call must return quietly and leave the panel
  // that is really open alone.
  ui.RemoveUIView(dyingCtrl);  // a handle of a destroyed panel: ignored
  EXPECT_TRUE(Open(ui, fresh));
}

TEST_F(UI_managerTest, PanelWithoutUsableTemplateOrControllerLogsNameAndPathAndOpensNothing) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"Nowhere", "GUI/UI_Prefabs/Nowhere.json"},            // no template
      {"Malformed", "GUI/UI_Prefabs/Malformed.json"},        // not JSON
      {"BadComponent", "GUI/UI_Prefabs/BadComponent.json"},  // an unknown component type
      {"NoController", "GUI/UI_Prefabs/NoController.json"},  // no NoController_UICtrl
      {"NotAPanel", "GUI/UI_Prefabs/NotAPanel.json"},        // NotAPanel_UICtrl is no UI_ctrl
  };
  UI_manager& ui = Start(1920, 1080);
  // BadComponent's controller exists, so only the template can be at fault.
  if (ComponentRegistry::Find("BadComponent_UICtrl") == nullptr)
    ComponentRegistry::Register(ProbeTypeNamed("BadComponent_UICtrl"));
  // Counted before the first failure. Some cases fail only after the template has been found, so a
  // half-built panel left behind would raise the number.
  const int objects = static_cast<int>(Scene::Get().ObjectCount());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Announces the error before the call that causes it.
    ExpectError(c.name);
    EXPECT_EQ(ui.ShowUIView(c.name), nullptr);
    // The log still holds the errors of earlier cases. Searching for the name in quotes together
    // with its path counts only the entries of this one.
    int named = 0;
    for (const auto& e : logs())
      named += e.type == LogType::Error && e.text.find(std::string("\"") + c.name + "\"") != std::string::npos &&
                       e.text.find(c.path) != std::string::npos
                   ? 1
                   : 0;
    EXPECT_EQ(named, 1) << "one error names the panel and its path";
  }
  EXPECT_EQ(static_cast<int>(Scene::Get().ObjectCount()), objects) << "nothing is left in the scene";
  EXPECT_TRUE(ui.m_UIDic.empty());
}

TEST_F(UI_managerTest, PanelFolderIsASetting) {
  GameSettings settings;
  settings.resources.panelFolder = "GUI/WalkCheck/";
  // Set before the manager is created, so the changed folder is in force for everything it does.
  GameSettings::Set(settings);
  // A portrait phone, which makes the manager choose the panel's vertical variant.
  UI_manager& ui = Start(1080, 1920);
  UI_ctrl* panel = ui.ShowUIView("WalkGood");  // its vertical/WalkGood_Ver; the controller is PanelTemplatesTest's
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->view.contains("Pan_Body"));
}

// --- popup -----------------------------------------------------------------------

TEST_F(UI_managerTest, PopupOpensOnceAndOnlyItsOwnerClosesItButTheStarEffectAlwaysEnds) {
  UI_manager& ui = Start(1920, 1080);
  StarEffEar ear;
  // Registered after Start(), which is where the EventMgr is created.
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_CloseStarEff, &ear, &StarEffEar::Hear);

  ui.ShowStar(3);
  // OneLeave sends the close event before or without any popup. The ShowStar above has nothing to
  // reach either, and neither call may open a popup by itself.
  ui.OneLeave(0);
  EXPECT_FALSE(ui.SelectUIOne) << "no popup yet: nothing forwarded, nothing opened";
  EXPECT_EQ(ear.heard, 1);

  const SelectData request;
  // The last argument is the owner's ID, which ends up in InsID. The next request brings 42 and
  // takes the popup over from 41 without opening a second one.
  ui.ShowOne({1, 2, 3}, request, 41);
  ASSERT_TRUE(ui.SelectUIOne);
  EXPECT_EQ(ui.SelectUIOne->ScenePos, Vector3(1, 2, 3));
  ui.ShowOne({4, 5, 6}, request, 42);
  EXPECT_EQ(ui.SelectUIOne->gameObject().name(), "SelectUIOne");
  EXPECT_EQ(ui.m_UIDic.size(), 1u) << "opened once";
  EXPECT_EQ(ui.InsID, 42);
  EXPECT_EQ(ui.SelectUIOne->ScenePos, Vector3(4, 5, 6)) << "the second request reached the same popup";
  EXPECT_TRUE(ui.SelectUIOne->isAddCom) << "its bubble waits for a confirmation";

  // 41 does not match the stored 42, so the popup keeps its state. The event is sent regardless
  // and raises the count from 1 to 2.
  ui.OneLeave(41);
  EXPECT_TRUE(ui.SelectUIOne->isAddCom) << "41 no longer owns the popup";
  EXPECT_EQ(ear.heard, 2) << "the star effect ends all the same";
  ui.OneLeave(42);
  EXPECT_FALSE(ui.SelectUIOne->isAddCom) << "left";
  EXPECT_EQ(ear.heard, 3);

  // Switches on the first argument's worth of stars: 2 of the 3 toggles are on afterwards.
  ui.ShowStar(2);
  const auto& stars = ui.SelectUIOne->StarToggles;
  ASSERT_EQ(stars.size(), 3u);
  EXPECT_TRUE(ui.SelectUIOne->Emp_Star->activeSelf());
  EXPECT_EQ(std::count_if(stars.begin(), stars.end(), [](const auto& t) { return t->isOn(); }), 2);

  // The flying star is sent to the star slot of its count.
  GameObject& starPanel = CreateObject("UIEff_Star");
  // The child is attached before the controller is added, because a panel's view is filled from
  // its children at that moment.
  CreateObject("Img_Star").transform().SetParent(&starPanel.transform(), false);
  auto& star = starPanel.AddComponent<UIEff_Star_UICtrl>();
  // An empty panel handle is ignored, so a caller whose star panel is already gone needs no check
  // of its own.
  ui.ShowStarEff({}, 3);  // no panel: nothing to send
  ui.ShowStarEff(&star, 3);
  EXPECT_EQ(star.count, 3);
  // The count starts at 1 and the toggles at 0, so a count of 3 aims at stars[2]. Only x and y of
  // the slot are passed on.
  const Vector3 slot = stars[2]->transform().position();
  EXPECT_EQ(star.pos, Vector2(slot.x, slot.y));
}

// --- hiding the interface ----------------------------------------------------------

TEST_F(UI_managerTest, CloseOrOpenTouchesThreeCanvasOnlyWhenAskedAndTwoCanvasNever) {
  UI_manager& ui = Start(1920, 1080);
  // Opens the popup first, because CloseOrOpen has to scale it along with the layers.
  ui.ShowOne(Vector3::zero(), SelectData{}, 1);
  // Hiding works through the scale, one for shown and zero for hidden. The objects stay active, so
  // activeSelf would not reveal it.
  const auto shown = [&](const Ref<Transform>& t) { return t->localScale() == Vector3::one(); };
  const auto hidden = [&](const Ref<Transform>& t) { return t->localScale() == Vector3::zero(); };
  const Ref<Transform> popup = &ui.SelectUIOne->transform();

  ui.CloseOrOpen(false, false);
  EXPECT_TRUE(hidden(ui.OneCanvas) && hidden(ui.ItemCanvas) && hidden(popup));
  EXPECT_TRUE(shown(ui.ThreeCanvas)) << "(false, false) leaves the top layer visible";
  EXPECT_TRUE(shown(ui.TwoCanvas));
  ui.CloseOrOpen(true, false);
  EXPECT_TRUE(shown(ui.OneCanvas) && shown(ui.ItemCanvas) && shown(popup));

  // The first flag chooses show or hide, the second whether ThreeCanvas is included.
  ui.CloseOrOpen(false, true);
  EXPECT_TRUE(hidden(ui.ThreeCanvas) && hidden(ui.OneCanvas));
  EXPECT_TRUE(shown(ui.TwoCanvas));
  // Whoever hides with (false, true) has to show again with (true, true). This call brings
  // OneCanvas back but leaves ThreeCanvas at scale zero.
  ui.CloseOrOpen(true, false);
  EXPECT_TRUE(hidden(ui.ThreeCanvas)) << "(true, false) does not touch the top layer";
  EXPECT_TRUE(shown(ui.OneCanvas));
}

TEST_F(UI_managerTest, CameraFlightHidesTheInterfaceUntilTheCameraIsBackAndRunsOneAtATime) {
  UI_manager& ui = Start(1920, 1080);
  GameObject& spot = CreateObject("Spot");
  GameObject& other = CreateObject("Other");

  RoleCamera& camera = RoleCamera::Instance();
  ui.CameraMove(&spot.transform(), 3.0f);
  // Must change neither the target nor the stay time, so the checks below still expect Spot and 3
  // seconds, not Other and 1.
  ui.CameraMove(&other.transform(), 1.0f);  // ignored: one runs
  EXPECT_EQ(camera.MoveTarget.Get(), &spot.transform());
  EXPECT_TRUE(camera.isMove && camera.isOther);
  EXPECT_FALSE(camera.isAutoBack);
  EXPECT_FLOAT_EQ(camera.stayTimeTotal, 3);
  EXPECT_EQ(ui.ThreeCanvas->localScale(), Vector3::zero());
  EXPECT_EQ(ui.OneCanvas->localScale(), Vector3::zero());

  // First half of the ending: the camera has finished at the target and is sent back, while the
  // interface stays hidden.
  UI_managerTestAccess::MoveOver(ui);
  EXPECT_TRUE(camera.isMove && camera.isAutoBack) << "the camera flies back to the avatar";
  EXPECT_EQ(camera.MoveTarget.Get(), camera.role.Get());
  EXPECT_EQ(ui.OneCanvas->localScale(), Vector3::zero()) << "hidden while the camera flies back";
  // Second half of the ending. It restores both layers and releases the camera, and only after it
  // is a new CameraMove accepted.
  UI_managerTestAccess::ShowCanvas(ui);
  EXPECT_FALSE(camera.isOther) << "plain following again";
  EXPECT_EQ(ui.ThreeCanvas->localScale(), Vector3::one());
  EXPECT_EQ(ui.OneCanvas->localScale(), Vector3::one());

  ui.CameraMove(&other.transform(), 1.0f);
  EXPECT_EQ(camera.MoveTarget.Get(), &other.transform()) << "the next flight may start";
}

TEST_F(UI_managerTest, HideAndShowAllScaleOnlyOpenPanels) {
  UI_manager& ui = Start(1920, 1080);
  UI_ctrl* closed = ui.ShowUIView("ProbePanel");
  // Opened before the first one is closed, so there are two separate panels, one open and one
  // pooled.
  UI_ctrl* open = ui.ShowUIView("ProbePanel");
  ui.RemoveUIView(closed);
  ui.HideAllUI();
  EXPECT_EQ(open->transform().localScale(), Vector3::zero());
  // A closed panel is no longer in m_UIDic and keeps scale one. Were it scaled to zero, it could
  // come back from the pool invisible.
  EXPECT_EQ(closed->transform().localScale(), Vector3::one());
  ui.ShowAllUI();
  EXPECT_EQ(open->transform().localScale(), Vector3::one());
}

// --- resources -------------------------------------------------------------------

TEST_F(UI_managerTest, SpritesComeFromTheInterfaceFolderAndEffectsGoOnTheTopLayer) {
  UI_manager& ui = Start(1920, 1080);
  // The type is the folder and the second argument the file, as the path checked below shows. A
  // missing sprite gives null.
  const auto gold = ui.GetSprite("TreasureBox", "gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->path, "AssetsPackage/GUI/UIRes/TreasureBox/gold");
  EXPECT_EQ(ui.GetSprite("TreasureBox", "silver"), nullptr);
  EXPECT_EQ(ui.GetSprite("gold"), nullptr) << "without a type: straight below GUI/UIRes/";

  ui.ShowNorEff();
  // The sound is played as a one-shot on the first source, which therefore must not be set to
  // loop.
  EXPECT_EQ(SoundMgr::Instance().soundSource(0)->activeOneShots(), 1) << "the level-up sound, once";
  EXPECT_FALSE(SoundMgr::Instance().soundSource(0)->loop);
  // Stops here if the effect is missing, as the lines below read the first child. The layer also
  // has to hold nothing else.
  ASSERT_EQ(ui.ThreeCanvas->childCount(), 1);
  EXPECT_EQ(ui.ThreeCanvas->GetChild(0)->gameObject().name(), "effects_4_Hor");
  EXPECT_EQ(ui.ThreeCanvas->GetChild(0)->localPosition(), Vector3::zero());
}
