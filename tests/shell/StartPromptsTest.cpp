// The two prompts before the game, built from their scene templates: the update
// prompt (captions, the server's text, the store page of the settings, skip)
// and the consent panel (stored acceptance, acceptance, refusal hint, pages).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Ui.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/PrivacyPolicyUI_UICtrl.h"
#include "shell/VersionUI_UICtrl.h"
#include "support/Calls.h"
#include "support/Launcher.h"
#include "support/TestWorld.h"

using namespace testing_world;

namespace {

// A reference the template left unbound gives false instead of a crash, so an ASSERT_TRUE around
// this helper also proves that the button exists.
bool Press(const engine::Ref<engine::Button>& button) { return button.Get() != nullptr && button.Get()->Press(); }

// An unbound text reads "<missing>" and not "", because some cases expect an empty caption and
// must not pass on a text that is absent.
std::string TextOf(const engine::Ref<engine::Text>& text) { return text.Get() ? text.Get()->text : "<missing>"; }

// --- the update prompt -------------------------------------------------------

class VersionPromptTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    engine::CreateObject("Game").AddComponent<Game>();
    Game::SetLoadForTests([] {});  // the prompt's outcome only, not the load it starts
    object_ = LoadAssetScene("VersionUI");
    ASSERT_NE(object_, nullptr);
    prompt_ = object_->GetComponent<VersionUI_UICtrl>();
    ASSERT_NE(prompt_.Get(), nullptr);
  }

  VersionUI_UICtrl& prompt() { return *prompt_.Get(); }
  // The reference reads null once the prompt is destroyed. prompt() dereferences it unchecked, so
  // it may be called only while this is true.
  bool promptAlive() const { return prompt_.Get() != nullptr; }

 private:
  engine::GameObject* object_ = nullptr;
  engine::Ref<VersionUI_UICtrl> prompt_;
};

struct CaptionCase {
  const char* name;
  engine::SystemLanguage language;
  const char* title;
  const char* update;
  const char* skip;
};

TEST_F(VersionPromptTest, CaptionsAreTraditionalChineseOnlyForThatLanguage) {
  const CaptionCase cases[] = {
      {"traditional", engine::SystemLanguage::ChineseTraditional, "更新公告", "更新", "跳過更新"},
      {"simplified", engine::SystemLanguage::ChineseSimplified, "Update Announcement", "Updates", "SkipUpdates"},
      {"chinese", engine::SystemLanguage::Chinese, "Update Announcement", "Updates", "SkipUpdates"},
      {"english", engine::SystemLanguage::English, "Update Announcement", "Updates", "SkipUpdates"},
  };
  engine::Application::SetVersion("2.3.4");
  // One prompt is filled again for each language, so a caption left over from the previous case
  // would fail the next one.
  for (const CaptionCase& c : cases) {
    engine::Application::SetSystemLanguage(c.language);
    prompt().Init("notice");
    EXPECT_EQ(TextOf(prompt().Title), c.title) << c.name;
    EXPECT_EQ(TextOf(prompt().Txt_Updates), c.update) << c.name;
    EXPECT_EQ(TextOf(prompt().Txt_SkipUpdates), c.skip) << c.name;
    EXPECT_EQ(TextOf(prompt().CurrVersion), "Version:2.3.4") << c.name;
  }
}

TEST_F(VersionPromptTest, TheServersTextSplitsAtDollarIntoNoticeAndKeptAddress) {
  struct Case {
    const char* value;
    const char* notice;
    const char* url;
  };
  const Case cases[] = {
      {"New version$https://s/x", "New version", "https://s/x"},
      {"Just a notice", "Just a notice", ""},
      {"one$two$three", "one", "two"},
      {"$https://s/x", "", "https://s/x"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // Init runs on the same prompt for all cases, so the order matters: "Just a notice" follows a
    // value with an address and must clear it. Text behind a second dollar is dropped, as
    // "one$two$three" gives "one" and "two".
    prompt().Init(c.value);
    EXPECT_EQ(TextOf(prompt().VersionValue), c.notice) << c.value;
    EXPECT_EQ(prompt().Android_url, c.url) << c.value;
  }
}

TEST_F(VersionPromptTest, UpdateOpensTheSettingsStorePageNeverTheServersAddressAndSkipEntersOnce) {
  // Get's result is changed as a local copy and handed back whole through Set; the copy also
  // serves below as the expected address.
  GameSettings settings = GameSettings::Get();
  settings.store.updatePageUrl = "https://store.example.org/apps/details?id=test.school";
  GameSettings::Set(settings);
  engine::UrlOpener::Reset();
  // The server's address differs from the settings' page on purpose, so the list of opened pages
  // shows which of the two was used.
  prompt().Init("New version$https://elsewhere.example.net/school.pkg");
  prompt().gameObject().SetActive(true);
  Step();

  ASSERT_TRUE(Press(prompt().Btn_Updates));
  EXPECT_EQ(engine::UrlOpener::opened(), (std::vector<std::string>{settings.store.updatePageUrl}));
  Step();
  ASSERT_TRUE(promptAlive()) << "update must leave the prompt open";
  EXPECT_EQ(Game::Instance().EnterRequests(), 0);

  // Two presses in the frame before the destroy enter the game once.
  ASSERT_TRUE(Press(prompt().Btn_SkipUpdates));
  // The result of the second press is ignored. Whether the button still accepts it does not
  // matter, as long as the count of enter requests stays at one.
  Press(prompt().Btn_SkipUpdates);
  EXPECT_EQ(Game::Instance().EnterRequests(), 1);
  Step();
  EXPECT_FALSE(promptAlive()) << "skip must remove the prompt";
}

// If Init added its button handlers anew on each call, one press after two fills would open two
// pages. The second fill must still replace the notice.
TEST_F(VersionPromptTest, FilledTwiceItsButtonsStillActOnce) {
  engine::UrlOpener::Reset();
  prompt().Init("First notice");
  prompt().Init("Second notice$https://s/x");
  prompt().gameObject().SetActive(true);
  Step();
  ASSERT_TRUE(Press(prompt().Btn_Updates));
  EXPECT_EQ(engine::UrlOpener::opened().size(), 1u) << "one store page a press";
  EXPECT_EQ(TextOf(prompt().VersionValue), "Second notice");
}

// --- the consent panel --------------------------------------------------------

class ConsentTest : public TestWorld {
 protected:
  /// Builds the panel over the stored value (none: nothing stored) and runs its first frame.
  void Start(std::optional<int> stored) {
    // The launcher is made on the first call only. A test that calls Start again keeps it,
    // together with the consent values it has collected so far.
    if (launcher_ == nullptr) launcher_ = MakeLauncher().GetComponent<GameLanch>();
    // Without a value the preference is left as it is, not erased, so a caller has to undo an
    // earlier acceptance itself.
    if (stored) PrefsMgr::SetInt(PrefsConst::PPConst_IsCheckPrivacyPolicy, *stored);
    engine::GameObject* object = LoadAssetScene("PrivacyPolicyUI");
    ASSERT_NE(object, nullptr);
    panel_ = object->GetComponent<PrivacyPolicyUI_UICtrl>();
    ASSERT_NE(panel_.Get(), nullptr);
    Step();
  }

  PrivacyPolicyUI_UICtrl* panel() { return panel_.Get(); }
  static bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object.Get() != nullptr && object.Get()->activeSelf();
  }

 protected:
  /// The consent values the launcher was handed, as one text ("false", "true, true"...).
  std::string Handed() const {
    std::string out;
    if (launcher_ == nullptr) return out;
    for (const std::string& v : launcher_->ConsentValues()) out += (out.empty() ? "" : ", ") + v;
    return out;
  }

 private:
  engine::Ref<PrivacyPolicyUI_UICtrl> panel_;
  GameLanch* launcher_ = nullptr;
};

// The launcher is handed "false" for an acceptance found in the preferences and "true" for one the
// player has just given. The stored value 100 counts as accepted; the next test shows that 1 does
// not.
TEST_F(ConsentTest, AStoredAcceptanceStartsTheGateAtOnceAndAnyOtherValueWaits) {
  Start(100);
  EXPECT_EQ(Handed(), "false");
  EXPECT_TRUE(GameLanch::Instance().GateStarted());
  Step();
  EXPECT_EQ(panel(), nullptr) << "a stored acceptance must remove the panel";
}

TEST_F(ConsentTest, AcceptanceIsStoredStartsTheGateOnceAndRemovesThePanel) {
  for (std::optional<int> stored : {std::optional<int>{}, std::optional<int>{1}}) {
    SCOPED_TRACE(stored ? "stored 1" : "nothing stored");
    // The launcher outlives the round, so its values add up: the first round goes from "" to
    // "true", the second from "true" to "true, true".
    const std::string before = Handed();
    Start(stored);
    ASSERT_NE(panel(), nullptr) << "the panel must wait for the player";
    EXPECT_EQ(Handed(), before);

    ASSERT_TRUE(Press(panel()->Btn_OK));
    // The panel is read again here, so the first press may not destroy it before the frame ends. A
    // second hand-over would show as one more "true".
    Press(panel()->Btn_OK);  // a second press in the same frame
    EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_IsCheckPrivacyPolicy, -1), 100);
    EXPECT_EQ(Handed(), before.empty() ? "true" : before + ", true");
    Step();
    EXPECT_EQ(panel(), nullptr);
    // Replaces the 100 stored by this round, since Start does not clear a stored value when it is
    // given none.
    PrefsMgr::SetInt(PrefsConst::PPConst_IsCheckPrivacyPolicy, -1);
  }
}

TEST_F(ConsentTest, RefusalShowsTheHintForFiveSecondsAndASecondRefusalRestartsIt) {
  Start(std::nullopt);
  ASSERT_NE(panel(), nullptr);
  ASSERT_TRUE(Press(panel()->Btn_No));
  EXPECT_TRUE(Shown(panel()->Img_Text));
  // The hint lasts 5 s. With refusals at 0 s and 4.5 s, the check at 9 s lies past the first
  // count-down but inside the second, and the one at 9.6 s is 5.1 s after the second refusal.
  RunFor(4.5);
  ASSERT_TRUE(Press(panel()->Btn_No));
  RunFor(4.5);
  EXPECT_TRUE(Shown(panel()->Img_Text)) << "the second refusal must restart the count-down";
  RunFor(0.6);
  EXPECT_FALSE(Shown(panel()->Img_Text));
  EXPECT_EQ(Handed(), "") << "a refusal starts nothing";
  EXPECT_NE(panel(), nullptr);
}

TEST_F(ConsentTest, PageButtonsShowOnePageAndOtherNumbersChangeNothing) {
  Start(std::nullopt);
  ASSERT_NE(panel(), nullptr);
  PrivacyPolicyUI_UICtrl& p = *panel();
  // Reads the three page objects afresh on each call, so a comparison also fails when two pages
  // show together or none does.
  const auto pages = [&] { return std::vector<bool>{Shown(p.Emp_one), Shown(p.Emp_two), Shown(p.Emp_three)}; };
  ASSERT_TRUE(Press(p.Btn_ToTwo));
  EXPECT_EQ(pages(), (std::vector<bool>{false, true, false}));
  ASSERT_TRUE(Press(p.Btn_ToThree));
  EXPECT_EQ(pages(), (std::vector<bool>{false, false, true}));
  // 0 and 4 are the nearest numbers outside the pages 1 to 3; page three has to stay up after
  // both.
  p.ShowTarget(0);
  p.ShowTarget(4);
  EXPECT_EQ(pages(), (std::vector<bool>{false, false, true}));
  ASSERT_TRUE(Press(p.Btn_ToOne2));
  EXPECT_EQ(pages(), (std::vector<bool>{true, false, false}));
  // Moves away from page one first. Otherwise the press on the other back button would find page
  // one already showing and prove nothing.
  p.ShowTarget(2);
  ASSERT_TRUE(Press(p.Btn_ToOne1));
  EXPECT_EQ(pages(), (std::vector<bool>{true, false, false}));
}

}  // namespace
