// The language of the run, texts by key, and the scene texts filled from keys.
#include <gtest/gtest.h>

#include <string>

#include "UiRootScene.h"
#include "data/ConfigMgr.h"
#include "data/language.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Effects.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/UiWidgets.h"
#include "shell/LanguageComponent.h"
#include "shell/LanguageMgr.h"
#include "shell/LauncherOwned.h"
#include "shell/NumChange.h"
#include "shell/UI_manager.h"
#include "support/TestWorld.h"

namespace {

using engine::SystemLanguage;

// The manager takes the device language once, when it is created, so each test sets the device
// language before the first use of a manager.
class LanguageMgrTest : public TestWorld {
 protected:
  /// A new run on a device set to `device`: the manager chooses at its creation.
  ZelLanguage LanguageOfARunOn(SystemLanguage device) {
    engine::Application::SetSystemLanguage(device);
    engine::GameObject& object = engine::CreateObject("LanguageMgr");
    // The choice is copied out because the manager's object is destroyed before the function
    // returns.
    const ZelLanguage chosen = object.AddComponent<LanguageMgr>().CurrLanguage();
    engine::Scene::Get().Destroy(object);
    // A frame passes after the destroy, before the next case creates a manager of its own.
    Step();
    return chosen;
  }

  /// What the configuration load puts in the text index for this run's language.
  static void IndexText(int key, const std::string& text) { ConfigMgr::Instance().languageDic[key] = text; }
};

// Of the seven device languages only ChineseTraditional gives a Chinese game. Both
// ChineseSimplified and the unspecific Chinese fall back to English, like Japanese or Unknown.
TEST_F(LanguageMgrTest, OnlyTraditionalChineseDevicesLeaveEnglish) {
  struct Case {
    SystemLanguage device;
    ZelLanguage chosen;
  };
  const Case cases[] = {
      {SystemLanguage::ChineseTraditional, ZelLanguage::TraditionalChinese},
      {SystemLanguage::ChineseSimplified, ZelLanguage::English},
      {SystemLanguage::Chinese, ZelLanguage::English},
      {SystemLanguage::English, ZelLanguage::English},
      {SystemLanguage::Japanese, ZelLanguage::English},
      {SystemLanguage::Korean, ZelLanguage::English},
      {SystemLanguage::Unknown, ZelLanguage::English},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageOfARunOn(c.device), c.chosen) << "device language " << static_cast<int>(c.device);
    // This is expected for all seven rows, the TraditionalChinese one included.
    EXPECT_FALSE(NumChange::IsChinese()) << "big numbers use the Chinese units only in Chinese";
  }
}

TEST_F(LanguageMgrTest, ChangingTheDeviceLanguageWaitsForTheNextRun) {
  engine::Application::SetSystemLanguage(SystemLanguage::ChineseTraditional);
  // Instance() must come between the two device settings: the manager then exists with
  // ChineseTraditional chosen, and the later switch to English has to leave that choice alone.
  LanguageMgr& language = LanguageMgr::Instance();
  engine::Application::SetSystemLanguage(SystemLanguage::English);
  EXPECT_EQ(language.CurrLanguage(), ZelLanguage::TraditionalChinese);
}

// The row holds three different texts, so a wrong column shows at once. No case expects the zn
// text: a ChineseSimplified device must read "Start", which is the en text.
TEST_F(LanguageMgrTest, TextsComeInTheDevicesLanguageAndAKeyWithoutOneReadsNotFound) {
  language row;
  row.LanguageID = 10002;
  row.zn = "开始游戏";
  row.en = "Start";
  row.tw = "開始遊戲";
  struct Case {
    SystemLanguage device;
    const char* text;
  };
  const Case cases[] = {
      {SystemLanguage::ChineseTraditional, "開始遊戲"},
      {SystemLanguage::ChineseSimplified, "Start"},
      {SystemLanguage::English, "Start"},
  };
  for (const Case& c : cases) {
    engine::Application::SetSystemLanguage(c.device);
    engine::GameObject& object = engine::CreateObject("LanguageMgr");
    // The manager is created after the device language is set and before InitLanguage, since the
    // index is filled with the text of the language chosen here.
    const LanguageMgr& language = object.AddComponent<LanguageMgr>();
    ConfigMgr& config = ConfigMgr::Instance();
    // Without the clear, the second pass could still find the first pass's text under 10002 and
    // miss the "Not Found" expected before the load.
    config.languageDic.clear();  // a new run: the index is built again
    EXPECT_EQ(language.GetString(10002), "Not Found") << "before the load has built the index";
    // The table points at the local row, which is declared outside the loop and so outlives every
    // lookup made in it.
    config._language = {&row};
    config.InitLanguage();
    EXPECT_EQ(language.GetString(10002), c.text) << "device language " << static_cast<int>(c.device);
    EXPECT_EQ(language.GetString(424242), "Not Found") << "a key the table lacks";
    engine::Scene::Get().Destroy(object);
    Step();
  }
}

// The test sets up the interface first, then the index, the widgets and the component, and lets
// one Step start it all. The resolution is set before the root is loaded because the camera's
// field of view depends on the orientation.
TEST_F(LanguageMgrTest, SceneTextsAreFilledWhenTheSceneStarts) {
  engine::Screen::SetResolution(1920, 1080);
  ASSERT_NE(LoadUiRoot(), nullptr);
  LauncherOwned::Add<UI_manager>(engine::CreateObject("GameLanch"));
  // The same placeholder stands twice, so with the argument "3" both must be replaced, giving
  // "Lv:3 of 3".
  IndexText(100, "Lv:{0} of {0}");
  IndexText(101, "Plain {1}");
  engine::GameObject& canvas = engine::Scene::Get().CreateObjectWith<engine::RectTransform>("Canvas");
  engine::GameObject& uiText = engine::Scene::Get().CreateObjectWith<engine::RectTransform>("Txt", &canvas.transform());
  engine::Text& widget = uiText.AddComponent<engine::Text>();
  engine::Label3D& label = engine::CreateObject("Label").AddComponent<engine::Label3D>();
  engine::Label3D& missing = engine::CreateObject("Missing").AddComponent<engine::Label3D>();
  engine::Camera& camera = engine::CreateObject("Camera").AddComponent<engine::Camera>();

  auto& component = engine::CreateObject("Texts").AddComponent<LanguageComponent>();
  // Each entry gives a text key, the kind of widget, the transform that carries it and the
  // argument for "{0}". Key 7 is not in the index, so its label must show "Not Found" instead of
  // staying empty. The argument "ignored" has no "{0}" to go to.
  component.m_ComGroups = {
      {100, LanguageComponent::ComType::Text, &uiText.transform(), "3"},
      {101, LanguageComponent::ComType::TextMesh, &label.gameObject().transform(), "ignored"},
      {7, LanguageComponent::ComType::TextMesh, &missing.gameObject().transform(), ""},
  };
  // The groups and the camera are assigned after AddComponent, which works because the component
  // reads them at its start, in the next Step.
  component.GetCamera = &camera;
  EXPECT_EQ(widget.text, "") << "nothing is filled before the component starts";

  Step();
  EXPECT_EQ(widget.text, "Lv:3 of 3");
  EXPECT_EQ(label.text, "Plain {1}") << "a text without \"{0}\" stays as it is";
  EXPECT_EQ(missing.text, "Not Found");
  EXPECT_EQ(camera.fieldOfView, 7.0f) << "the landscape interface's field of view";

  // Changing the index after the start shows that the component does not read it again in later
  // frames.
  IndexText(100, "changed");
  Step();
  EXPECT_EQ(widget.text, "Lv:3 of 3") << "filled once, at the start";
}

// The height exceeds the width here, so the start must set 25 where the landscape test expects 7.
// The component has no text groups, which must not keep it from setting the camera.
TEST_F(LanguageMgrTest, ThePortraitInterfaceWidensTheSceneCamera) {
  engine::Screen::SetResolution(1080, 1920);
  ASSERT_NE(LoadUiRoot(), nullptr);
  LauncherOwned::Add<UI_manager>(engine::CreateObject("GameLanch"));
  engine::Camera& camera = engine::CreateObject("Camera").AddComponent<engine::Camera>();
  engine::CreateObject("Texts").AddComponent<LanguageComponent>().GetCamera = &camera;
  Step();
  EXPECT_EQ(camera.fieldOfView, 25.0f);
}

}  // namespace
