// The UI event router over the real panel manager and the build's panel
// templates: every key of its table (the panel, its layer, the flags, what the
// stand-in panels were asked), the mentor dialogue's tutorial logs, teacher
// advancement and the curtain that must always lift, the box opened without
// key, the keyboard shortcut, and the two effect panels: the flying star (its
// timing, a forced close, a pooled star reused) and the buff pop-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "characters/Teacher.h"
#include "data/ConfigMgr.h"
#include "data/DClassRoom.h"
#include "data/DayMgr.h"
#include "data/GameConfigDataBase.h"
#include "data/babayy.h"
#include "data/floor.h"
#include "data/itemPay.h"
#include "data/itemPro.h"
#include "data/quest.h"
#include "engine/Ads.h"
#include "engine/Animator.h"
#include "engine/Attribution.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Ui.h"
#include "online/AdMgr.h"
#include "online/AdSDKInit.h"
#include "online/InsertADMgr.h"
#include "progress/QuestMgr.h"
#include "progress/QuestState.h"
#include "rewards/TreasureBoxItem.h"
#include "rewards/TreasureBoxMgr.h"
#include "rewards/TreasureBoxUI_UICtrl.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/EventPayload.h"
#include "shell/GameLanch.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEff_Buff_UICtrl.h"
#include "shell/UIEff_Star_UICtrl.h"
#include "shell/UIEventConst.h"
#include "shell/UIEventMgr.h"
#include "shell/UI_manager.h"
#include "shell/UiRootScene.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/LogServer.h"
#include "support/TestWorld.h"
#include "world/ClassroomCtrl.h"
#include "world/MapCreator.h"
#include "world/MapMgr.h"
#include "world/SelectUIOne_UICtrl.h"

/// Answers the lectern lookup, which the world's stand-in configuration cannot answer yet.
struct UIEventMgrTestAccess {
  // The lookup replaces the router's private findSlot_ and stays there for later frames. Whatever
  // a lambda captures by reference must therefore live until the test has made its last Step.
  static void AnswerLectern(UIEventMgr& router, std::function<MapCreator*(const std::string&, int)> lookup) {
    router.findSlot_ = std::move(lookup);
  }
};

namespace {

// ActionLogs compares request addresses with this text exactly. If the two differed, checks that
// expect a log would fail, while checks that expect none would pass without proving anything.
constexpr const char* kActionLogUrl = "https://logs.test:1030/action_log";

// Mentor lines: id, note, language id, portrait, voice (a clip of the manifest), position.
constexpr const char* kMentorLines =
    "id,cnTextNote,cnText,npcImg,soundFile,textPos\n"
    "编号,注释,文本,头像,语音,位置\n"
    "3,first,6003,Npc_Mentor,3,0\n"
    "4,second,6004,Npc_Mentor,4,0\n"
    "8,last tutorial,6008,Npc_Mentor,4,0\n"
    "9,first after,6009,Npc_Mentor,4,0\n"
    "186,balloon girl,6186,Npc_BallonGirl,186,0\n";

// Floor rows: id, unlock price, unlock level.
constexpr const char* kFloors =
    "id,unlockGold,unlockLevel\n"
    "note,,\n"
    "1,0,0\n2,1000,2\n3,2000,3\n4,3000,4\n5,4000,5\n6,5000,6\n";

/// The interface flags the router sets, and the quest manager's two.
struct Flags {
  // These defaults are the resting values after SetUp, so a table row names only the flags its key
  // changes, and Flags{} means that nothing was touched.
  bool special = false;        ///< UI_manager::IsSpecialIntoQueue
  bool littleGame = false;     ///< UI_manager::IsLittleGameState
  bool eventIsMove = true;     ///< UI_manager::EventIsMove
  bool canNav = true;          ///< QuestMgr::CanNav
  bool fatherTalking = false;  ///< QuestMgr::FatherISTalking

  // Comparing the whole set makes a flag that changed unexpectedly fail a case, not just a missing
  // change.
  friend bool operator==(const Flags&, const Flags&) = default;
  friend std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "{special " << f.special << ", littleGame " << f.littleGame << ", eventIsMove " << f.eventIsMove
              << ", canNav " << f.canNav << ", fatherTalking " << f.fatherTalking << "}";
  }
};

// Fixture for the router tests. It starts a launcher with the real managers, loads small
// configuration tables and then discards what the start-up itself produced. Tests raise an event
// with Emit and read the outcome from the open panels, the flags, the recorded calls, the posted
// logs and the events collected in heard.
class UIEventRouterTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    // Has to come before the launcher starts, because the start-up already posts action logs.
    // ActionLogs reads them back from the same scripted requests.
    testing_world::UseScriptedLogServer();

    engine::Screen::SetResolution(1920, 1080);                     // landscape: panels under "UI/Canvas"
    engine::GameObject& launcher = testing_world::MakeLauncher();  // the interface root, then every manager
    LauncherOwned::Add<TreasureBoxMgr>(launcher);

    // The table has no row 5. The test of a missing mentor line depends on that gap, so a new line
    // needs another id.
    ASSERT_NE(GameConfigDataBase::LoadConfigTable<babayy>("babayy", std::string(kMentorLines)), nullptr);
    // the floor strip reads every floor's row
    ASSERT_NE(GameConfigDataBase::LoadConfigTable<struct floor>("floor", std::string(kFloors)), nullptr);
    // A reference, so the entries go straight into the shared dictionary. Text 6004 contains "/n",
    // which the dialogue must turn into a real line break, as the mentorDialogue row expects.
    auto& texts = ConfigMgr::Instance().languageDic;
    texts[6003] = "Welcome";
    texts[6004] = "Build a desk/nthen a chair";
    texts[6008] = "Well done";
    texts[6009] = "On your own";
    texts[6186] = "Pop the balloons!";
    texts[UIEventMgr::kNeedSecondFloorText] = "Reach floor 2 first";
    texts[UIEff_Buff_UICtrl::kConfirmText] = "OK";

    Step();  // the launcher's start: the gate, and the start-up's own action logs go out
    // The counter is static and keeps the previous test's value, and ActionLogs skips that many
    // entries. Without this reset, two old logs and two new ones would count as zero, and the
    // start-up's logs would then pass for the test's own.
    startLogs_ = 0;
    startLogs_ = ActionLogs().size();
    ui().IsSpecialIntoQueue = false;  // it starts set; the tests watch who sets it
    // The listeners are added after the start-up frame, so events raised during the launcher's
    // start never reach heard.
    Listen(UIEventConst::UIEvent_ShowTips, "tip");
    Listen(UIEventConst::UIEvent_MiniGameLoading, "lift");
    Listen(UIEventConst::UIEvent_ShowFloorProgress, "floorProgress");
    Listen(UIEventConst::UIEvent_ShowFunctionButton, "function");
    Calls::Clear();
  }

  static UI_manager& ui() { return UI_manager::Instance(); }
  static UIEventMgr& router() { return UIEventMgr::Instance(); }
  // Handlers run inside this call, which is why many tests check panels and flags right after it
  // without a Step.
  static void Emit(const char* key, std::any payload = {}) { EventMgr::Instance().Emit(key, std::move(payload)); }

  static Flags CurrentFlags() {
    const UI_manager& m = ui();
    const QuestMgr& q = QuestMgr::Instance();
    // The values are matched by position and all are bool, so a changed order in Flags would
    // compile and silently swap two of them.
    return {m.IsSpecialIntoQueue, m.IsLittleGameState, m.EventIsMove, q.CanNav, q.FatherISTalking};
  }

  /// The open panels of that name.
  static std::vector<UI_ctrl*> Open(const std::string& name) {
    std::vector<UI_ctrl*> out;
    // The dictionary can hold references whose panel is gone, so null is skipped. Matching by
    // object name lets one name return several panels, such as four mentor dialogues.
    for (const auto& [id, ref] : ui().m_UIDic)
      if (UI_ctrl* panel = ref.Get(); panel != nullptr && panel->gameObject().name() == name) out.push_back(panel);
    return out;
  }
  /// Where a panel hangs: a layer's name, "root" for the root canvas.
  static std::string PlaceOf(const UI_ctrl& panel) {
    const engine::Transform* parent = panel.transform().parent();
    if (parent == nullptr) return "scene";
    // The root canvas is recognised by its address, so its object name does not matter. Any other
    // parent is reported by name.
    if (parent == &ui().canvas->transform()) return "root";
    return parent->gameObject().name();
  }
  static bool Stretched(const UI_ctrl& panel) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&panel.transform());
    // Anchors from (0,0) to (1,1) with a zero size delta make the rectangle exactly as large as
    // its parent. A panel with a plain transform counts as not stretched.
    return rect != nullptr && rect->anchorMin() == engine::Vector2(0, 0) &&
           rect->anchorMax() == engine::Vector2(1, 1) && rect->sizeDelta() == engine::Vector2(0, 0);
  }
  // Hidden here means scaled to zero; the layer's active state is not looked at.
  static bool OneCanvasHidden() { return ui().OneCanvas->localScale() == engine::Vector3::zero(); }

 public:  // also for the payload makers of the tables
  /// An item slot of that classroom, named like its item id.
  MapCreator& MakeSlot(const std::string& name, int floor, int classroom) {
    // The slot keeps a pointer to this record. A deque does not move its elements when it grows at
    // the end, so earlier slots stay valid when a test makes a second one; a vector could move
    // them.
    DClassRoom& room = rooms_.emplace_back();
    room.id = classroom;
    room.floor = floor;
    auto& slot = engine::CreateObject(name).AddComponent<MapCreator>();
    slot.ClassRoom = &room;
    return slot;
  }
  /// A built slot of floor 1 that can gain a star (100 gold), in a registered classroom:
  /// the floor star-up has something to offer and stays open.
  void StarUpCandidate() {
    ConfigMgr& config = ConfigMgr::Instance();
    config._itemPro = *GameConfigDataBase::LoadConfigTable<itemPro>(
        "itemPro", std::string("id,floorID,classID,itemGoldType,maxLevel\nnote,,,,\n_1_01_101,1,1,1,4\n"));
    // The two rows give the star to be gained: going from level 1 to level 2 costs 100 gold and
    // raises starLevel from 0 to 1.
    config._itemPay = *GameConfigDataBase::LoadConfigTable<itemPay>(
        "itemPay", std::string("id,itemGoldType,itemLevel,updateGold,starLevel\nnote,,,,\n1_1,1,1,0,0\n"
                               "1_2,1,2,100,1\n"));
    config.InitItemPro();
    config.InitItemPay();
    // The object's name equals the id of the itemPro row above. Renaming one means renaming the
    // other.
    auto& slot = engine::CreateObject("_1_01_101").AddComponent<MapCreator>();
    slot.state = 3;  // built
    slot.Level = 1;
    auto& classroom = engine::CreateObject("_1_01_001").AddComponent<ClassroomCtrl>();
    // The slot is offered through the classroom registered with MapMgr, so it has to be in this
    // list as well as in the scene.
    classroom.mapCreators = {&slot};
    MapMgr::Instance().SetClassroomCtrl(&classroom);
  }
  /// A lectern slot of that classroom, with its teacher figure.
  MapCreator& MakeLectern(int floor, int classroom) {
    // The object's name is fixed, whatever floor and classroom are passed. The teacher's name
    // below returns in the expected arguments of the advancement panel.
    MapCreator& lectern = MakeSlot("_2_03_301", floor, classroom);
    lectern.teacher = &engine::CreateObject("Teacher_203").AddComponent<Teacher>();
    return lectern;
  }

  static inline std::size_t startLogs_ = 0;  ///< the start-up's own action logs, not the test's
  /// The labels of the action-log posts from the `from`-th on (after the start-up's), in order.
  static std::vector<std::string> ActionLogs(std::size_t from = 0) {
    // Callers count from their own first log. Adding the start-up's number turns that into a
    // position in the full list of posts.
    from += startLogs_;
    std::vector<std::string> out;
    // The address is compared before the body is parsed, so posts to other addresses need not be
    // JSON. A log without "msg" appears as "?".
    for (const auto& request : engine::Http::scripted()->requests())
      if (request.url == kActionLogUrl) out.push_back(nlohmann::json::parse(request.body).value("msg", "?"));
    // Capped at the list's size, so an offset beyond the last post gives an empty list instead of
    // erasing past the end.
    out.erase(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(std::min(from, out.size())));
    return out;
  }
  /// The analytics events as "eventId key=value ...", without the A/B tag.
  static std::vector<std::string> Analytics() {
    std::vector<std::string> out;
    for (const auto& event : engine::Attribution::trackedEvents()) {
      std::string line;
      // The event id is written without its key and the ABT tag adds nothing, not even a space.
      // The parameters eventId=popup_window, ABT and type=achievement become "popup_window
      // type=achievement".
      for (const auto& p : event.callbackParameters())
        line += p.key == "eventId" ? p.value : p.key == "ABT" ? "" : " " + p.key + "=" + p.value;
      out.push_back(line);
    }
    return out;
  }

  std::vector<std::string> heard;  ///< "tip <text>", "lift", "floorProgress", "function <name>", in order

 private:
  void Listen(const char* key, std::string label) {
    EventMgr::Instance().AddListener(key, [this, label](const std::string&, const std::any& u) {
      // An event without a payload is noted as the bare label. The curtain tests rely on this: a
      // "lift" that carried anything would be noted with more text and would not match.
      if (!u.has_value()) {
        heard.push_back(label);
        return;
      }
      const std::optional<std::string> text = PayloadText(u);
      // A payload that is not text is noted as "<payload>", so it still shows up in a comparison.
      heard.push_back(label + " " + (text ? *text : std::string("<payload>")));
    });
  }

  std::deque<DClassRoom> rooms_;  ///< classroom records the slots point into
};

}  // namespace

// --- the router's table ----------------------------------------------------------

namespace {

// Payloads carry the address of this row, so it needs static storage. The recorded calls show a
// row that was passed as "record" and an absent one as "none".
const quest kQuestRow{};

// One event key and everything it may cause. The defaults are expectations too: an empty list of
// calls, events or logs requires that there were none.
struct RouteCase {
  const char* name;
  const char* key;
  // A function and not a ready value, because the table is built before any fixture exists, while
  // slots and managers are available only once SetUp has run.
  std::function<std::any(UIEventRouterTest&)> payload;  ///< built before the calls are cleared
  const char* panel;
  const char* place;  ///< the layer, or "root"
  Flags flags{};
  std::vector<std::string> calls{};       ///< everything the stand-ins were asked, in order
  bool curtain = false;                   ///< the mini-game curtain opened as well, under the root canvas
  std::vector<std::string> analytics{};   ///< events sent
  std::vector<std::string> actionLogs{};  ///< action-log labels posted

  // GoogleTest finds this function by argument lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }
};

std::any None(UIEventRouterTest&) { return {}; }

class RouterTableTest : public UIEventRouterTest, public ::testing::WithParamInterface<RouteCase> {};

/// The remote configuration with these two switches.
InsertAdInfo Remote(bool keyPanel, bool boxAgain) {
  InsertAdInfo remote;
  remote.isOpenTheKey = keyPanel;
  remote.isBoxAgain = boxAgain;
  return remote;
}

// The rows whose payload has the wrong type prove that the panel opens all the same and its set-up
// receives "none". A row that leaves out the flags expects them at their resting values.
const RouteCase kRoutes[] = {
    {"balloonGame",
     UIEventConst::UIEvent_ShowMiniGameBallon,
     None,
     "MiniGameBallonUI",
     "TwoCanvas",
     {.special = true, .littleGame = true},
     {"QuestMgr::UpdateInteractionQuest(PlayBallon, none, 1)", "MiniGameLoadingUI_UICtrl::IniData(0)",
      "MiniGameBallonUI_UICtrl::IniData()"},
     true,
     {},
     {"进入打气球小游戏"}},
    {"researchForItsSlot",
     UIEventConst::UIEvent_ShowResearchUI,
     [](UIEventRouterTest& t) { return std::any(engine::Ref<MapCreator>(&t.MakeSlot("_1_00_105", 1, 0))); },
     "ResearchUI",
     "OneCanvas",
     {.special = true, .canNav = false},
     {"ResearchUI_UICtrl::SetData(_1_00_105)"}},
    {"researchWithAPayloadThatIsNoSlot",
     UIEventConst::UIEvent_ShowResearchUI,
     [](UIEventRouterTest&) { return std::any(std::string("_1_00_105")); },
     "ResearchUI",
     "OneCanvas",
     {.special = true, .canNav = false},
     {"ResearchUI_UICtrl::SetData(none)"}},
    {"keyPanelWhenTheRemoteSwitchIsOn",
     UIEventConst::UIEvent_ShowTreasureBoxKey,
     [](UIEventRouterTest&) {
       // This maker is used for its side effect. With the switch off, or before a configuration
       // has arrived, the same key leads to the rewarded video, as BoxWithoutKeyTest shows.
       InsertADMgr::Instance().SetInsertAd(Remote(true, true));
       return std::any();
     },
     "TreasureBoxKeyUI",
     "ThreeCanvas",
     {},
     {}},
    {"floorChange", UIEventConst::UIEvent_ChangeFloor, None, "ChangeSceneUI", "TwoCanvas", {.eventIsMove = false}, {}},
    {"achievements",
     UIEventConst::UIEvent_ShowAchievementUI,
     None,
     "AchievementUI",
     "OneCanvas",
     {.special = true},
     {"AchievementUI_UICtrl::UpdateUI(true)"},
     false,
     {"popup_window type=achievement"}},
    {"rewardDialog",
     UIEventConst::UIEvent_ShowTreasureBox,
     [](UIEventRouterTest&) {
       // The request comes from the router's own maker, so it has the type the handler looks for.
       // The next row sends a plain number and expects "none" in its place.
       return std::any(UIEventMgr::Instance().SetTreasureBoxItem(false, false, 1, {60}, {0}, {24}));
     },
     "TreasureBoxUI",
     "ThreeCanvas",
     {.special = true},
     {"TreasureBoxMgr::PickUpBox()", "TreasureBoxUI_UICtrl::SetData(TreasureBoxItem)"}},
    {"rewardDialogWithAPayloadThatIsNoRequest",
     UIEventConst::UIEvent_ShowTreasureBox,
     [](UIEventRouterTest&) { return std::any(4); },
     "TreasureBoxUI",
     "ThreeCanvas",
     {.special = true},
     {"TreasureBoxMgr::PickUpBox()", "TreasureBoxUI_UICtrl::SetData(none)"}},
    {"floorStarUp",
     UIEventConst::UIEvent_ShowUpStarUI,
     [](UIEventRouterTest& t) {
       t.StarUpCandidate();
       return std::any();
     },
     "UpStarUI",
     "OneCanvas",
     {.special = true},
     {}},
    {"balloonClearance", UIEventConst::UIEvent_ShowBallonClearance, None, "BallonClearanceUI", "TwoCanvas", {}, {}},
    {"mentorDialogue",
     UIEventConst::UIEvent_ShowFatherUI,
     [](UIEventRouterTest&) {
       // The elements are the quest state, the talk id and the quest row. Talk 4 selects the
       // mentor line with text 6004, portrait Npc_Mentor and voice 4, which are the values SetText
       // must receive. As 4 is below nine, the newbie logs follow.
       return std::any(std::vector<std::any>{QuestState::Start, 4, &kQuestRow});
     },
     "FatherUI",
     "OneCanvas",
     {.fatherTalking = true},
     {"FatherUI_UICtrl::SetText(1, Build a desk\nthen a chair, record, Npc_Mentor, 4)"},
     false,
     {"game_guide guideid=guild_id_4"},
     {"新手引导_4"}},
    {"balloonGirlsDialogue",
     UIEventConst::UIEvent_ShowBallonGirlTalk,
     None,
     "FatherUI",
     "OneCanvas",
     {.fatherTalking = true},
     {"FatherUI_UICtrl::SetText(0, Pop the balloons!, none, Npc_BallonGirl, 186)"}},
};

}  // namespace

TEST_P(RouterTableTest, EachKeyOpensItsPanelOnItsLayerWithItsFlagsAndSetUp) {
  const RouteCase& c = GetParam();
  // Built before the calls are cleared, since making slots or setting switches may itself be
  // recorded. The panel checks then follow in the same frame, so a panel that opened a frame late
  // would fail.
  std::any payload = c.payload(*this);
  Calls::Clear();
  Emit(c.key, std::move(payload));

  const std::vector<UI_ctrl*> panels = Open(c.panel);
  // A fatal check, because the lines below read the first element of the list.
  ASSERT_EQ(panels.size(), 1u) << c.panel << " is not open once";
  EXPECT_EQ(PlaceOf(*panels.front()), c.place);
  EXPECT_TRUE(Stretched(*panels.front())) << "not stretched over its layer";
  EXPECT_EQ(CurrentFlags(), c.flags);
  // The complete sequence is compared, so an extra call or a changed order fails as well as a
  // missing one.
  EXPECT_EQ(Calls::Sequence(), c.calls);
  EXPECT_EQ(Analytics(), c.analytics);

  const std::vector<UI_ctrl*> curtains = Open("MiniGameLoadingUI");
  // Checked for rows without a curtain too, where the number must be zero. Only the balloon game's
  // row expects one.
  ASSERT_EQ(curtains.size(), c.curtain ? 1u : 0u);
  if (c.curtain) {
    EXPECT_EQ(PlaceOf(*curtains.front()), "root");
    EXPECT_TRUE(Stretched(*curtains.front()));
  }
  EXPECT_EQ(OneCanvasHidden(), c.curtain) << "only the mini-game clears the screen";
  // Counts panels of any name, which catches one that the searches by name above would miss.
  EXPECT_EQ(ui().m_UIDic.size(), c.curtain ? 2u : 1u) << "another panel opened";
  Step();  // the posts go out from a routine
  EXPECT_EQ(ActionLogs(), c.actionLogs);
}

// The name of a case becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Keys, RouterTableTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UIEventRouterTest, TheFloorChangeWaitsWhileTheMentorSpeaks) {
  QuestMgr::Instance().FatherISTalking = true;
  Emit(UIEventConst::UIEvent_ChangeFloor);
  EXPECT_TRUE(Open("ChangeSceneUI").empty());
  EXPECT_TRUE(ui().EventIsMove) << "a refused floor change still blocked the floor events";

  // Closing the dialogue does not replay the refused request; the event is raised again. Exactly
  // one panel afterwards shows that the first request did not open one as well.
  QuestMgr::Instance().FatherISTalking = false;  // the dialogue closed
  Emit(UIEventConst::UIEvent_ChangeFloor);
  EXPECT_EQ(Open("ChangeSceneUI").size(), 1u);
  EXPECT_FALSE(ui().EventIsMove);
}

TEST_F(UIEventRouterTest, AMissingMentorLineOpensNothingAndLeavesTheFloorChangeFree) {
  // Announces the error the lookup of row 5 will log. Talk 5 is below nine, so it would have been
  // logged as a newbie step had it been shown, which gives the empty log lists below their
  // meaning.
  ExpectError("babayy no key:5");
  Emit(UIEventConst::UIEvent_ShowFatherUI, std::vector<std::any>{QuestState::Start, 5, std::any()});
  EXPECT_TRUE(Open("FatherUI").empty());
  EXPECT_FALSE(QuestMgr::Instance().FatherISTalking);
  EXPECT_TRUE(Calls::Sequence().empty()) << "nothing was shown or played";
  Step();
  EXPECT_TRUE(ActionLogs().empty()) << "a newbie step that was not shown is not logged";
  EXPECT_TRUE(Analytics().empty());

  // The floor change is refused while FatherISTalking is set, so a flag left behind by the failed
  // dialogue would block it here.
  Emit(UIEventConst::UIEvent_ChangeFloor);
  EXPECT_EQ(Open("ChangeSceneUI").size(), 1u);
}

// --- the mentor dialogue's tutorial logs ----------------------------------------

TEST_F(UIEventRouterTest, MentorTalksBelowNineLogTheNewbieGuideOnce) {
  struct Case {
    const char* name;
    const char* key;
    std::any payload;
    std::vector<std::string> actionLogs;
    std::vector<std::string> analytics;
  };
  // Talks 8 and 9 sit on either side of the limit. The "8" sent as text shows that a talk id is
  // also accepted as a string, and 186 shows that the balloon girl's talk is not part of the
  // guide.
  const Case cases[] = {
      {"talk3",
       UIEventConst::UIEvent_ShowFatherUI,
       std::vector<std::any>{QuestState::End, 3, std::any()},
       {"新手引导_3"},
       {"game_guide guideid=guild_id_3"}},
      {"talk8AsText",
       UIEventConst::UIEvent_ShowFatherUI,
       std::vector<std::any>{QuestState::Start, std::string("8"), std::any()},
       {"新手引导_8"},
       {"game_guide guideid=guild_id_8"}},
      {"talk9", UIEventConst::UIEvent_ShowFatherUI, std::vector<std::any>{QuestState::Start, 9, std::any()}, {}, {}},
      {"balloonGirl186", UIEventConst::UIEvent_ShowBallonGirlTalk, std::any(), {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Action logs pile up over the loop, so each case skips those already posted. The analytics
    // events are reset instead.
    const std::size_t sent = ActionLogs().size();
    engine::Attribution::Reset();
    Emit(c.key, c.payload);
    Step();  // the posts go out from a routine
    EXPECT_EQ(ActionLogs(sent), c.actionLogs) << "the English label is never sent";
    EXPECT_EQ(Analytics(), c.analytics);
  }
  // Nothing closes the dialogues during the loop, so one panel per case must be open at its end.
  EXPECT_EQ(Open("FatherUI").size(), 4u) << "every dialogue is a panel of its own";
}

TEST_F(UIEventRouterTest, TheBalloonGirlsTalkIsRaisedWithThreeElements) {
  std::vector<std::size_t> sizes;
  std::vector<int> talks;
  // This listener sits beside the router's own and sees the event that the router raises when it
  // is asked for the balloon girl's talk.
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_ShowFatherUI, [&](const std::string&, const std::any& u) {
    const auto* array = PayloadArray(u);
    sizes.push_back(array != nullptr ? array->size() : 0);
    // Null unless the element is really an int, so an id sent as text would be noted as -1 and
    // fail.
    const int* talk = PayloadAt<int>(u, 1);
    talks.push_back(talk != nullptr ? *talk : -1);
  });
  Emit(UIEventConst::UIEvent_ShowBallonGirlTalk);
  EXPECT_EQ(sizes, (std::vector<std::size_t>{3}));
  EXPECT_EQ(talks, (std::vector<int>{UIEventMgr::kBallonGirlTalk})) << "the talk id travels as an int";
}

// --- teacher advancement ---------------------------------------------------------

TEST_F(UIEventRouterTest, TeacherAdvancementBeforeTheSecondFloorOnlyToasts) {
  // One below the limit: the advancement needs a highest floor of at least 2.
  ConfigMgr::Instance()._gdata.MaxMapLayer = 1;
  Emit(UIEventConst::UIEvent_ShowTeacherAdvancedUI, engine::Ref<MapCreator>(&MakeSlot("_2_03_104", 2, 3)));
  // Longer than the 2 s an accepted request waits, so a panel that opened late would still be
  // noticed.
  RunFor(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"tip Reach floor 2 first"}));
  EXPECT_TRUE(Calls::Sequence().empty());
  EXPECT_TRUE(ui().m_UIDic.empty());
  EXPECT_EQ(CurrentFlags(), Flags{});
}

TEST_F(UIEventRouterTest, TeacherAdvancementCoversTheScreenAtOnceAndOpensTwoSecondsLater) {
  ConfigMgr::Instance()._gdata.MaxMapLayer = 2;
  MapCreator& lectern = MakeLectern(2, 3);
  std::vector<std::string> asked;
  // Notes the arguments as well as answering. The list must stay empty during the wait, so the
  // lectern has to be looked up when the wait ends and not when the event arrives.
  UIEventMgrTestAccess::AnswerLectern(router(), [&](const std::string& path, int playType) {
    asked.push_back(path + " " + std::to_string(playType));
    return &lectern;
  });
  // The payload is another slot of the same classroom, not the lectern. The router takes floor 2
  // and classroom 3 from its record and builds "Floor_2/_2_03_001" from them.
  Emit(UIEventConst::UIEvent_ShowTeacherAdvancedUI, engine::Ref<MapCreator>(&MakeSlot("_2_03_104", 2, 3)));

  EXPECT_EQ(Calls::Sequence(), (std::vector<std::string>{"MiniGameLoadingUI_UICtrl::IniData(1)"}));
  ASSERT_EQ(Open("MiniGameLoadingUI").size(), 1u);
  // A second has 60 frames, so 119 frames stop just short of 2 s and the single Step below reaches
  // it.
  Step(119);
  EXPECT_TRUE(Open("TeacherAdvancedUI").empty()) << "opened before 2 s";
  EXPECT_TRUE(asked.empty());
  // The curtain alone changes no flag and hides no layer by itself; the mini-game flags come with
  // the panel.
  EXPECT_EQ(CurrentFlags(), Flags{});

  Step();
  const std::vector<UI_ctrl*> panels = Open("TeacherAdvancedUI");
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(PlaceOf(*panels.front()), "TwoCanvas");
  EXPECT_TRUE(Stretched(*panels.front()));
  EXPECT_EQ(asked, (std::vector<std::string>{"Floor_2/_2_03_001 3"})) << "the classroom's path and the lectern type";
  EXPECT_EQ(Calls::Args("TeacherAdvancedUI_UICtrl::IniData"), (std::vector<std::string>{"Teacher_203, record"}));
  EXPECT_EQ(CurrentFlags(), (Flags{.special = true, .littleGame = true}));
  EXPECT_TRUE(OneCanvasHidden());
  EXPECT_TRUE(heard.empty()) << "the curtain is lifted by the advancement panel, not the router";
}

namespace {

// None is an empty payload, NoSlot a text where a slot reference is expected, and Slot a proper
// reference.
enum class Payload : std::uint8_t { None, NoSlot, Slot };

// One way in which an advancement request comes to nothing. A curtain that has opened must be
// lifted once, either inside the emit or when the wait ends, so the two lift counts add up to one
// exactly when curtain is true.
struct CurtainCase {
  const char* name;
  Payload payload;
  bool destroySlotAt1s;
  bool lectern;                      ///< the lookup finds one (else the configuration's own lookup answers)
  bool curtain;                      ///< the curtain opens
  int liftsAtOnce;                   ///< "UIEvent_MiniGameLoading" raised inside the emit
  int liftsAfterWait;                ///< raised at 2 s
  std::vector<std::string> lookups;  ///< the configuration's lookups made

  friend void PrintTo(const CurtainCase& c, std::ostream* os) { *os << c.name; }
};

class CurtainTest : public UIEventRouterTest, public ::testing::WithParamInterface<CurtainCase> {};

}  // namespace

TEST_P(CurtainTest, WhenNoAdvancementCanFollowTheCurtainLiftsAndNothingElseHappens) {
  const CurtainCase& c = GetParam();
  // Above the limit of 2, so the toast for the second floor cannot be the reason why nothing
  // opens.
  ConfigMgr::Instance()._gdata.MaxMapLayer = 3;
  MapCreator& slot = MakeSlot("_2_03_104", 2, 3);
  std::vector<std::string> lookups;
  // With a lectern available, the lookup could succeed, so a request that fails must have failed
  // over its payload or its lost slot.
  if (c.lectern) {
    MapCreator& lectern = MakeLectern(2, 3);
    UIEventMgrTestAccess::AnswerLectern(router(), [&lectern](const std::string&, int) { return &lectern; });
  } else {
    // The configuration's own lookup answers, over a scene without that classroom.
    UIEventMgrTestAccess::AnswerLectern(router(), [&lookups](const std::string& path, int playType) {
      // Records the path and type before the real lookup runs, which shows that the router did ask
      // and found no lectern.
      lookups.push_back(path + ", " + std::to_string(playType));
      return ConfigMgr::Instance().GetMapCreator(path, playType);
    });
  }
  const engine::Ref<MapCreator> ref(&slot);
  const std::any payload = c.payload == Payload::Slot     ? std::any(ref)
                           : c.payload == Payload::NoSlot ? std::any(std::string("_2_03_104"))
                                                          : std::any();
  Emit(UIEventConst::UIEvent_ShowTeacherAdvancedUI, payload);
  const std::vector<std::string> liftNow(static_cast<std::size_t>(c.liftsAtOnce), "lift");
  EXPECT_EQ(heard, liftNow);

  Step(60);
  // Halfway through the wait. The payload holds a reference and not a raw pointer, so the router
  // can notice that the slot is gone when the wait ends.
  if (c.destroySlotAt1s) engine::Destroy(slot.gameObject());
  Step(59);
  EXPECT_EQ(heard, liftNow) << "lifted before the wait was over";
  Step();
  // Two more seconds would bring out a second lift or a panel that opens late.
  RunFor(2);
  // The expected list is the sum of both counts. For slotGoneWithinTheWait that is 0 + 1, a single
  // "lift" at 2 s.
  EXPECT_EQ(heard, std::vector<std::string>(static_cast<std::size_t>(c.liftsAtOnce + c.liftsAfterWait), "lift"))
      << "the lift carries no payload";
  EXPECT_EQ(Calls::Count("MiniGameLoadingUI_UICtrl::IniData"), c.curtain ? 1 : 0);
  EXPECT_EQ(lookups, c.lookups);
  EXPECT_TRUE(Open("TeacherAdvancedUI").empty());
  EXPECT_EQ(Calls::Count("TeacherAdvancedUI_UICtrl::IniData"), 0);
  EXPECT_EQ(CurrentFlags(), Flags{}) << "the flags of a mini-game were set with no game";
  EXPECT_FALSE(OneCanvasHidden());
}

// Without a payload no curtain opens, so there is nothing to lift. A payload of the wrong type
// opens the curtain and lifts it within the same emit. The other two rows learn that nothing can
// follow only after the wait.
INSTANTIATE_TEST_SUITE_P(
    Advancement, CurtainTest,
    ::testing::Values(
        CurtainCase{"noPayloadDoesNothing", Payload::None, false, true, false, 0, 0, {}},
        CurtainCase{"payloadIsNoSlot", Payload::NoSlot, false, true, true, 1, 0, {}},
        CurtainCase{"slotGoneWithinTheWait", Payload::Slot, true, true, true, 0, 1, {}},
        CurtainCase{"classroomWithoutLectern", Payload::Slot, false, false, true, 0, 1, {"Floor_2/_2_03_001, 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the box opened without key ----------------------------------------------------

namespace {

struct BoxCase {
  const char* name;
  std::optional<InsertAdInfo> remote;  ///< the remote configuration, none before its first arrival
  engine::AdShowScript video;
  bool granted;
  bool isAgain;  ///< the dialog's second claim, as the remote configuration allows

  friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.name; }
};

class BoxWithoutKeyTest : public UIEventRouterTest, public ::testing::WithParamInterface<BoxCase> {};

}  // namespace

TEST_P(BoxWithoutKeyTest, TheVideosRewardOpensADrawnBoxOfFourAndPicksTheBoxUp) {
  const BoxCase& c = GetParam();
  if (c.remote) InsertADMgr::Instance().SetInsertAd(*c.remote);
  // Scripted before the wrapper exists, so the outcome is fixed by the time the wrapper loads its
  // first video.
  engine::AdNetwork::ScriptShow(engine::AdFormat::Rewarded, c.video);
  engine::CreateObject("AdSDKInit").AddComponent<AdSDKInit>();
  RunFor(2);  // the wrapper starts and loads a video
  const std::size_t sent = ActionLogs().size();
  Calls::Clear();

  Emit(UIEventConst::UIEvent_ShowTreasureBoxKey);
  EXPECT_TRUE(Open("TreasureBoxKeyUI").empty()) << "the key panel opened";
  EXPECT_TRUE(Open("TreasureBoxUI").empty()) << "the box opened before the video";
  RunFor(5);

  const std::vector<std::string> logs = ActionLogs(sent);
  // Searched for and not compared as a whole list, because other logs may be posted around the
  // video. It is expected in the closed-early case too, so this log does not depend on the reward.
  EXPECT_NE(std::find(logs.begin(), logs.end(), "激励视频_打开宝箱(无钥匙)"), logs.end());
  const std::vector<UI_ctrl*> dialogs = Open("TreasureBoxUI");
  ASSERT_EQ(dialogs.size(), c.granted ? 1u : 0u);
  EXPECT_EQ(Calls::Count("TreasureBoxMgr::PickUpBox"), c.granted ? 2 : 0)
      << "once by the dialog's handler, once by the reward itself";
  // Without a reward no dialog is open and the lines below would have nothing to read.
  if (!c.granted) return;
  EXPECT_EQ(PlaceOf(*dialogs.front()), "ThreeCanvas");
  const auto* dialog = dynamic_cast<TreasureBoxUI_UICtrl*>(dialogs.front());
  ASSERT_NE(dialog, nullptr);
  const TreasureBoxItem* item = dialog->CurrTreasureBoxItem.get();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isBox);
  EXPECT_EQ(item->Num, 4);
  EXPECT_EQ(item->isAgain, c.isAgain);
  EXPECT_TRUE(item->treasureBoxRewards.empty() && item->treasureBoxRewardCounts.empty() &&
              item->treasureBoxOtherValue.empty())
      << "a drawn box names no rewards of its own";
  EXPECT_TRUE(ui().IsSpecialIntoQueue);
}

// Both a missing configuration and a key switch that is off lead to the video. They differ in the
// second claim: false without a configuration, and true when the configuration allows it.
INSTANTIATE_TEST_SUITE_P(Videos, BoxWithoutKeyTest,
                         ::testing::Values(BoxCase{"beforeTheFirstRemoteConfiguration", std::nullopt,
                                                   engine::AdShowScript::Rewarded(2), true, false},
                                           BoxCase{"remoteKeySwitchOff", Remote(false, true),
                                                   engine::AdShowScript::Rewarded(2), true, true},
                                           BoxCase{"videoClosedEarlyGrantsNothing", std::nullopt,
                                                   engine::AdShowScript::Closed(2), false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the keyboard shortcut ---------------------------------------------------------

TEST_F(UIEventRouterTest, KeyXAnnouncesTheBalloonGirlOncePerPress) {
  Step();  // the router starts
  engine::InputFeed::KeyDown(engine::KeyCode::X);
  // X stays down for three frames and must be announced once, so the router has to react to the
  // press and not to the held state. The Y that follows shows that another key announces nothing.
  Step(3);  // held
  engine::InputFeed::KeyUp(engine::KeyCode::X);
  engine::InputFeed::KeyDown(engine::KeyCode::Y);
  Step(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"function First_ShowBallonGirl"}));
}

// --- the flying star ---------------------------------------------------------------

namespace {

// Adds the interaction popup to the router's fixture, because a star that arrives reports its
// count on that popup's star row.
class StarTest : public UIEventRouterTest {
 protected:
  void SetUp() override {
    UIEventRouterTest::SetUp();
    // The interaction popup, whose star row ShowStar lights.
    ui().SelectUIOne = dynamic_cast<SelectUIOne_UICtrl*>(ui().ShowUIView("SelectUIOne"));
    ASSERT_TRUE(ui().SelectUIOne);
  }

  /// Stars lit on the popup's star row; -1 while the row is hidden.
  static int LitStars() {
    const SelectUIOne_UICtrl* popup = ui().SelectUIOne.Get();
    // -1 and 0 mean different things: a flight with count 0 shows the row with no star lit, while
    // a cancelled flight leaves the row hidden.
    if (popup == nullptr || !popup->Emp_Star || !popup->Emp_Star->activeSelf()) return -1;
    int lit = 0;
    for (const auto& toggle : popup->StarToggles) lit += toggle && toggle->isOn() ? 1 : 0;
    return lit;
  }

  static UIEff_Star_UICtrl* OpenStar() {
    auto* star = dynamic_cast<UIEff_Star_UICtrl*>(ui().ShowUIView("UIEff_Star"));
    // The star is hung under ThreeCanvas here by the caller. A failed opening returns null, which
    // the tests check before use.
    if (star != nullptr) star->transform().SetParent(ui().ThreeCanvas.Get(), false);
    return star;
  }
  /// A callback that counts its calls by the count it was given.
  std::function<void(int)> Counting(std::vector<int>& into) {
    // The vector is captured by reference, so it has to outlive the flight and any later reuse of
    // the star.
    return [&into](int count) { into.push_back(count); };
  }
  static bool IsOpen(const UI_ctrl* panel) {
    // Reads the panel's object even after it has closed. That works for stars because they return
    // to a pool; the buff pop-up is destroyed and has to be watched through a reference.
    return panel != nullptr && ui().m_UIDic.contains(panel->gameObject().GetInstanceID());
  }
};

}  // namespace

TEST_F(StarTest, TheStarFliesAfterItsWaitAndOnArrivalRunsItsCallbackAndShowsTheStars) {
  struct Case {
    int count;
    const char* sprite;
  };
  // The count selects the picture, and 0 has one of its own.
  const Case cases[] = {{2, "AssetsPackage/GUI/UIRes/UIEff/bigstart"},
                        {0, "AssetsPackage/GUI/UIRes/TeacherAdvanced/ngxing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE("count " + std::to_string(c.count));
    Calls::Clear();
    heard.clear();
    UIEff_Star_UICtrl* star = OpenStar();
    ASSERT_NE(star, nullptr);
    star->Img_Star->SetLocalPosition({40, 40, 0});  // left where an earlier flight ended
    std::vector<int> arrived;
    // The target has z 50 on purpose, so the check on arrival can show that the flight ends at z
    // 0.
    star->SetMove({300, 200, 50}, c.count, Counting(arrived));
    EXPECT_EQ(star->Img_Star2->sprite, c.sprite);
    EXPECT_EQ(star->Img_Star->localPosition(), engine::Vector3::zero()) << "the star starts at the panel's centre";

    Step(75);  // 1.25 s
    EXPECT_EQ(star->Img_Star->localPosition(), engine::Vector3::zero()) << "left before its wait was over";
    // 75 and 35 make 110 frames. Arrival is due after 1.85 s, which is frame 111, so the callback
    // must not have run yet and the next single Step has to bring it.
    Step(35);  // 1.85 s less a frame
    EXPECT_TRUE(arrived.empty());
    EXPECT_TRUE(IsOpen(star));
    Step();
    EXPECT_EQ(arrived, (std::vector<int>{c.count}));
    EXPECT_EQ(LitStars(), c.count) << "the popup's star row shows the stars";
    EXPECT_EQ(star->Img_Star->position(), engine::Vector3(300, 200, 0)) << "flies to the target's x and y at z 0";
    EXPECT_FALSE(IsOpen(star));
    EXPECT_FALSE(star->gameObject().activeSelf()) << "back in its pool";
    EXPECT_EQ(heard, (std::vector<std::string>{"floorProgress"})) << "only the star row's own refresh";
  }
}

TEST_F(StarTest, AStarClosedDuringItsWaitNeverFliesAndItsPooledReuseRunsOnlyItsNewCallback) {
  struct Case {
    const char* name;
    bool byLeavingThePopup;  ///< "UIEvent_CloseStarEff"; else the panel manager closes it
    int callbackOnClose;     ///< calls of the first callback when it closes
  };
  const Case cases[] = {{"leavingThePopup", true, 1}, {"closedByThePanelManager", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui().SelectUIOne->Emp_Star->SetActive(false);  // the last case's stars are gone
    heard.clear();
    Calls::Clear();
    UIEff_Star_UICtrl* star = OpenStar();
    ASSERT_NE(star, nullptr);
    std::vector<int> first;
    star->SetMove({300, 200, 0}, 3, Counting(first));
    // Half a second, well inside the wait, as the star still stands at its start after 1.25 s.
    Step(30);
    if (c.byLeavingThePopup) {
      // Leaving the popup ends the wait early but still runs the callback once with its count of 3
      // and refreshes the floor progress. Closing through the panel manager does neither.
      ui().OneLeave(0);  // the player walked away from the popup
    } else {
      ui().RemoveUIView(star);
    }
    EXPECT_EQ(first, std::vector<int>(static_cast<std::size_t>(c.callbackOnClose), 3));
    EXPECT_EQ(heard, c.byLeavingThePopup ? std::vector<std::string>{"floorProgress"} : std::vector<std::string>{});
    EXPECT_FALSE(IsOpen(star));
    // Longer than the whole 1.85 s of wait and flight, so a flight that was not really cancelled
    // would land within it.
    RunFor(3);
    EXPECT_EQ(first.size(), static_cast<std::size_t>(c.callbackOnClose)) << "the cancelled flight still arrived";
    EXPECT_EQ(LitStars(), -1) << "the cancelled star lit the row";

    // The pool hands the same star out again; only its new callback runs, once.
    UIEff_Star_UICtrl* again = OpenStar();
    // The same object must come back. With a new star, the checks on the old callback would say
    // nothing about what a pooled one keeps.
    ASSERT_EQ(again, star);
    std::vector<int> second;
    again->SetMove({-100, 50, 0}, 1, Counting(second));
    RunFor(3);
    EXPECT_EQ(second, (std::vector<int>{1}));
    EXPECT_EQ(first.size(), static_cast<std::size_t>(c.callbackOnClose)) << "the old callback ran again";
    EXPECT_EQ(LitStars(), 1);

    // Back in the pool it no longer hears the popup being left.
    const std::size_t before = heard.size();
    // The second flight has ended, so the star is back in the pool. If it still listened, leaving
    // the popup would add another "floorProgress".
    ui().OneLeave(0);
    EXPECT_EQ(heard.size(), before) << "a pooled star still listens";
  }
}

// --- the buff pop-up ---------------------------------------------------------------

TEST_F(UIEventRouterTest, TheBuffPopUpFliesItsIconToTheNewButtonThenShowsItAndIsDestroyed) {
  engine::GameObject& button = engine::CreateObject("Item_BuffBtn");
  button.transform().SetPosition({-700, 400, 0});             // world position
  button.transform().SetLocalScale(engine::Vector3::zero());  // the main screen adds it hidden

  auto* popup = dynamic_cast<UIEff_Buff_UICtrl*>(ui().ShowUIView("UIEff_Buff"));
  ASSERT_NE(popup, nullptr);
  popup->transform().SetParent(ui().ThreeCanvas.Get(), false);
  popup->InitData("Crazy drones", "UIInsert_CrazyDrones", &button.transform());
  EXPECT_EQ(popup->Txt_Title->text, "Crazy drones");
  EXPECT_EQ(popup->Img_Star->sprite, "AssetsPackage/GUI/UIRes/InsertEvent/UIInsert_CrazyDrones");
  EXPECT_EQ(popup->Txt_OK->text, "OK");

  // Tells when the pop-up is destroyed. After the frame in which the icon arrives, the raw pointer
  // may no longer be used.
  const engine::Ref<UIEff_Buff_UICtrl> ref(popup);
  const engine::Vector3 target(-700, 400, 0);
  const float startDistance = (popup->Emp_Star->position() - target).magnitude();
  // A start too close to the button would make the limit of one percent below meaningless.
  ASSERT_GT(startDistance, 100.0f);
  ASSERT_TRUE(popup->Btn_Goon->Press());
  EXPECT_FALSE(popup->Txt_Title->gameObject().activeSelf());
  EXPECT_FALSE(popup->Btn_Goon->gameObject().activeSelf());
  EXPECT_TRUE(popup->animator->GetBool("isHide"));

  // One frame short of the 1 s flight, while the pop-up must still be open and the button still
  // scaled to zero.
  Step(59);
  EXPECT_EQ(button.transform().localScale(), engine::Vector3::zero()) << "shown before the icon arrived";
  ASSERT_TRUE(ref);
  EXPECT_TRUE(ui().m_UIDic.contains(popup->gameObject().GetInstanceID()));
  const float distance = (popup->Emp_Star->position() - target).magnitude();
  EXPECT_GT(distance, 0.0f) << "arrived before 1 s";
  // At constant speed, one of 60 frames would still leave about 1.7 percent of the way. Less than
  // 1 percent means that the icon slows down towards the button.
  EXPECT_LT(distance, 0.01f * startDistance) << "not flying to the button's world position";
  Step();
  EXPECT_EQ(button.transform().localScale(), engine::Vector3::one());
  EXPECT_TRUE(Open("UIEff_Buff").empty());
  EXPECT_FALSE(ref) << "the pop-up is destroyed on close, never pooled";
  // Indexing creates an empty entry when the name is unknown, so this passes whether the pool was
  // never made or holds nothing.
  EXPECT_TRUE(ui().m_UIPool["UIEff_Buff"].empty());
}
