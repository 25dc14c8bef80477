// The gold popups: the queue of money-change texts at its limits, and the
// world gold label that follows its point and comes back to its pool on time.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "HudFixture.h"

namespace {

// Drives the two kinds of gold popup by real money changes, payouts and bus events, stepping
// frames of 1/60 s to check their timing. A money change queues a text that the screen shows later
// through an Item_AddGetGold_UICtrl, while a payout also places an Item_AddGold_UICtrl over its
// world point. Both widgets are handed back by an event and reused from the screen's pools, so the
// tests count active and inactive widgets separately. The frame counts matter: a step more or less
// moves a check past the moment it is meant for.
class GoldPopupTest : public HudFixture {
 protected:
  /// The frame each text was first shown in, over `frames` frames.
  std::map<std::string, int> ShownTexts(int frames) {
    // Keyed by text, so equal texts count once, and emplace keeps the first frame because it does
    // not overwrite an existing key.
    std::map<std::string, int> firstSeen;
    for (int frame = 1; frame <= frames; ++frame) {
      Step();
      for (Item_AddGetGold_UICtrl* item : Widgets<Item_AddGetGold_UICtrl>())
        firstSeen.emplace(TextOf(item->Text_Value), frame);
    }
    return firstSeen;
  }
};

// At 60 frames a second 0.1 s is 6 frames, so text i is first seen in frame 6 x i, the fifth in
// frame 30. The changes use different amounts so that each text can be told apart.
TEST_F(GoldPopupTest, SixChangesInOneFrameShowFiveTextsATenthApartAndDropTheSixth) {
  MainUI_UICtrl& hud = OpenHud();
  for (int i = 1; i <= 6; ++i) Record().ChangeMoney(i, "test");
  // Checked before any frame runs, while nothing has left the queue yet.
  EXPECT_EQ(hud.addGetGoldQueue.size(), 5u);

  const std::map<std::string, int> shown = ShownTexts(120);
  ASSERT_EQ(shown.size(), 5u) << "the sixth text was not dropped";
  for (int i = 1; i <= 5; ++i) {
    ASSERT_TRUE(shown.contains("+" + std::to_string(i))) << i;
    EXPECT_EQ(shown.at("+" + std::to_string(i)), 6 * i) << "texts are 0.1 s apart";
  }
  // each text shows 0.45 s and comes back: five were on screen at once at most
  EXPECT_TRUE(Widgets<Item_AddGetGold_UICtrl>().empty());
  // The first text, shown from frame 6 for 0.45 s or 27 frames, is still up when the fifth appears
  // in frame 30, so five widgets had to be created.
  EXPECT_EQ(hud.addGetGoldPool.size(), 5u);
  // the pool serves the next text
  Record().ChangeMoney(-300, "test");
  EXPECT_EQ(ShownTexts(12).count("-300"), 1u);
  // Inactive widgets are counted too: a sixth here would mean one was created although the pool
  // held five.
  EXPECT_EQ(Widgets<Item_AddGetGold_UICtrl>(true).size(), 5u) << "a pooled text was not reused";
}

TEST_F(GoldPopupTest, EachWidgetHandsItselfBackInItsOrderOfDeactivatingAndRaising) {
  OpenHud();
  std::vector<bool> labelActive, textActive;  // as each hand-back is heard
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_AddGoldBackPool, [&](const std::string&, const std::any& u) {
    // The pointer form of any_cast yields null for another payload type, so such an event is
    // skipped instead of throwing.
    if (const auto* label = std::any_cast<engine::Ref<Item_AddGold_UICtrl>>(&u))
      labelActive.push_back(label->Get()->gameObject().activeSelf());
  });
  EventMgr::Instance().AddListener(UIEventConst::UIEvent_AddGetGoldBackPool,
                                   [&](const std::string&, const std::any& u) {
                                     if (const auto* item = std::any_cast<engine::Ref<Item_AddGetGold_UICtrl>>(&u))
                                       textActive.push_back(item->Get()->gameObject().activeSelf());
                                   });
  // One payout produces both widgets, and 120 frames outlast the label's 1.2 s. The one-element
  // vectors below also show that each is handed back once.
  Pay(5, 0, 2);
  Step(120);
  EXPECT_EQ(labelActive, std::vector<bool>{true}) << "the label raises first, then deactivates";
  EXPECT_EQ(textActive, std::vector<bool>{false}) << "the money text deactivates first, then raises";
}

// Only the exact text "-0" is refused; "+0" joins the queue. A payload of another type, or none,
// is ignored without an error.
TEST_F(GoldPopupTest, MinusZeroIsNeverShownAndNothingButTextJoins) {
  MainUI_UICtrl& hud = OpenHud();
  EventMgr& bus = EventMgr::Instance();
  bus.Emit(UIEventConst::UIEvent_ShowAddGetGold, std::string("-0"));
  bus.Emit(UIEventConst::UIEvent_ShowAddGetGold, 12);
  bus.Emit(UIEventConst::UIEvent_ShowAddGetGold);
  EXPECT_TRUE(hud.addGetGoldQueue.empty());
  bus.Emit(UIEventConst::UIEvent_ShowAddGetGold, std::string("+0"));
  EXPECT_EQ(hud.addGetGoldQueue.size(), 1u);
}

TEST_F(GoldPopupTest, ALabelShowsBothRichTextFormsAndTheExtraAsAtLeastOne) {
  OpenHud();
  // The extra of 0.2 is shown as +1, whereas an extra of 0, as in the second payout, leaves its
  // part out altogether.
  Pay(1500, 0.2, 2);
  ASSERT_EQ(Widgets<Item_AddGold_UICtrl>().size(), 1u);
  const Item_AddGold_UICtrl& label = *Widgets<Item_AddGold_UICtrl>().front();
  EXPECT_EQ(TextOf(label.Txt_Gold), "<color=#FFBA17>+1.5K</color> <color=#0EC800>+1</color>");
  EXPECT_EQ(TextOf(label.Txt_GoldBase), "+1.5K +1");
  Pay(7, 0, 2);
  ASSERT_EQ(Widgets<Item_AddGold_UICtrl>().size(), 2u);
  const Item_AddGold_UICtrl& plain = *Widgets<Item_AddGold_UICtrl>().back();
  EXPECT_EQ(TextOf(plain.Txt_Gold), "<color=#FFBA17>+7</color>");
  EXPECT_EQ(TextOf(plain.Txt_GoldBase), "+7");
}

struct LabelCase {
  const char* name;
  bool switchedOffEarly;
};

class WorldLabelTest : public GoldPopupTest, public ::testing::WithParamInterface<LabelCase> {};

// Runs once with the label left active and once with it switched off, since the hand-back must
// come at the same frame either way.
TEST_P(WorldLabelTest, FollowsItsMovingPointAndIsBackInItsPoolAfterOnePointTwoSeconds) {
  MainUI_UICtrl& hud = OpenHud();
  Step();
  Pay(5, 0, 2, {1, 1, 0});
  ASSERT_EQ(Widgets<Item_AddGold_UICtrl>().size(), 1u);
  Item_AddGold_UICtrl& label = *Widgets<Item_AddGold_UICtrl>().front();
  const engine::Vector3 placed = label.transform().localPosition();
  EXPECT_EQ(engine::Vector2(placed.x, placed.y), label.GetNewPos());

  // the camera pans: the label keeps its place over the world point
  camera->transform().SetPosition({-2, 0, -10});
  Step();
  const engine::Vector3 followed = label.transform().localPosition();
  // With the camera at x = -2 the point at x = 1 lies 3 units to its right instead of 1.
  EXPECT_GT(followed.x, placed.x) << "the point moved right on screen";
  EXPECT_EQ(engine::Vector2(followed.x, followed.y), label.GetNewPos());

  if (GetParam().switchedOffEarly) label.gameObject().SetActive(false);
  // Counted from the payout, the earlier Step and these 70 make 71 frames; the Step after the
  // check is the 72nd, and 72 / 60 = 1.2 s.
  Step(70);  // 1.2 s after the payout is the 72nd frame from now
  EXPECT_TRUE(hud.addGoldPool.empty()) << "back before its time";
  Step();
  ASSERT_EQ(hud.addGoldPool.size(), 1u) << "the delayed hand-back did not survive";
  EXPECT_EQ(hud.addGoldPool.front().Get(), &label);
  EXPECT_FALSE(label.gameObject().activeSelf());

  // the next payout takes it from the pool
  Pay(5, 0, 2, {0, 0, 0});
  EXPECT_TRUE(hud.addGoldPool.empty());
  EXPECT_TRUE(label.gameObject().activeSelf());
  // Counting inactive labels too proves that the second payout created none.
  EXPECT_EQ(Widgets<Item_AddGold_UICtrl>(true).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Labels, WorldLabelTest,
                         ::testing::Values(LabelCase{"shownThroughout", false}, LabelCase{"switchedOffEarly", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A point of exactly (0, 0, 0) is not followed: the same camera move that shifts the label in
// WorldLabelTest leaves this one in place.
TEST_F(GoldPopupTest, ALabelAtTheWorldOriginStaysWhereItWasPlaced) {
  OpenHud();
  Pay(5, 0, 2, {0, 0, 0});
  Item_AddGold_UICtrl& label = *Widgets<Item_AddGold_UICtrl>().front();
  const engine::Vector3 placed = label.transform().localPosition();
  camera->transform().SetPosition({-2, 0, -10});
  Step(2);
  EXPECT_EQ(label.transform().localPosition(), placed);
}

}  // namespace
