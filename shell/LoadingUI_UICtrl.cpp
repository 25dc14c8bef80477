#include "shell/LoadingUI_UICtrl.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "data/ConfigLookups.h"
#include "data/ConfigMgr.h"
#include "data/GData.h"
#include "data/IsOverData.h"
#include "data/goodsShop.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "online/BuryingPoiMgr.h"
#include "progress/QuestMgr.h"
#include "shell/EffectMgr.h"
#include "shell/LanguageMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UI_manager.h"
#include "world/Role.h"

REGISTER_COMPONENT(LoadingUI_UICtrl)

namespace {

/// Logo and tip of a device language; a null logo keeps the one placed in the scene.
struct LogoTip {
  engine::SystemLanguage language;
  const char* tip;
  const char* logo;  ///< store path, loaded directly (not through the resource cache's prefix)
};

constexpr std::array<LogoTip, 3> kLogoTips = {{
    {engine::SystemLanguage::Japanese, "ヒント：両手で操作すると、ゲームがより面白くなります!", "Loading/logo-JA"},
    {engine::SystemLanguage::Korean, "힌트: 두 손 조작 시 게임을 더욱 재밌게 플레이할 수 있답니다!", "Loading/logo_EN"},
    {engine::SystemLanguage::ChineseTraditional, "提示：雙手操作，遊戲更有趣哦!", nullptr},
}};
/// Every other language, Simplified Chinese included.
constexpr LogoTip kOtherLogoTip = {engine::SystemLanguage::Unknown,
                                   "Tip: Use both hands to get the most out of the game!", "Loading/logo_EN"};

struct FloorHex {
  int floor;
  std::string_view hex;  ///< "RRGGBB"
};

constexpr std::array<FloorHex, 6> kFloorColors = {{
    {1, "FFBD10"},
    {2, "FF4556"},
    {3, "1BD0D1"},
    {4, "45D7FF"},
    {5, "36CCBC"},
    {6, "070533"},
}};

void SetText(const engine::Ref<engine::Text>& widget, std::string text) {
  if (engine::Text* live = widget.Get()) live->text = std::move(text);
}

template <class T>
void SetActive(const engine::Ref<T>& widget, bool active) {
  if (T* live = widget.Get()) live->gameObject().SetActive(active);
}

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (engine::Button* live = button.Get()) live->onClick.AddListener(std::move(handler));
}

GData& PlayerRecord() { return ConfigMgr::Instance()._gdata; }

}  // namespace

// ---------------------------------------------------------------------------
// hooks

void LoadingUI_UICtrl::OnCreated() {
  SceneSingleton<LoadingUI_UICtrl>::OnCreated();
  if (gameObject().IsDestroying()) return;  // a second copy
  Listen(Btn_Begin, [this] { StartOpenAnim(); });
  Listen(Btn_Anim, [this] { Anim(); });
  LoadingLogo();
}

void LoadingUI_UICtrl::OnFrame() {
  if (StartGo) {
    value += kSlowStep;
    ShowProgress(kSlowCap);
  }
  if (isOver) {
    value += kFastStep;
    ShowProgress(100.0f);
    if (value >= 1.0f) {
      isOver = false;
      ChangeFloorColor();
      GData& record = PlayerRecord();
      const bool courseOver = record.GetIsOver(IsOverData::IsOverCtrlCourse);
      if (!courseOver && ConfigLookups::GetCurrBuildCount(record.CurMapLayer) < kOldSaveBuildCount) {
        // A first run: the screen stays and waits on the start button.
        SetActive(Slider_Progress, false);
        InitLangeuage();
        SetActive(Btn_Begin, true);
        return;
      }
      // A player of an older version has built already: no film for them either.
      if (!courseOver) record.SetIsOver(IsOverData::IsOverCtrlCourse, true);
      Close();
    }
  }
  RunFigure();
}

void LoadingUI_UICtrl::OnDestroyed() {
  if (!closing_) return;                                     // the scene's teardown, or a second copy
  if (isHor != UI_manager::Instance().isHorizontal) return;  // the other layout's screen applies nothing
  ConfigMgr& config = ConfigMgr::Instance();
  const goodsShop* row = config.GetGoodsByGoodsId(config._gdata.CurrSkin);
  config.CheckGoodsPro();
  config.CheckGoodsAddData();
  if (row == nullptr) {
    engine::Log::Error("皮肤不存在");
    return;
  }
  QuestMgr& quests = QuestMgr::Instance();
  const std::string mesh = quests.LoadSkin(row->iconName);
  const std::shared_ptr<engine::Material> material = quests.LoadMaterial(row->skinName);
  if (Role* avatar = Role::Instance.Get()) avatar->ChangeSkin(mesh, material);
}

// ---------------------------------------------------------------------------
// loading

void LoadingUI_UICtrl::Go() { StartGo = true; }

void LoadingUI_UICtrl::SetOver(bool over) {
  StartGo = false;
  isOver = over;
}

void LoadingUI_UICtrl::LoadingLogo() {
  const engine::SystemLanguage language = engine::Application::systemLanguage();
  const auto found = std::find_if(kLogoTips.begin(), kLogoTips.end(),
                                  [language](const LogoTip& entry) { return entry.language == language; });
  const LogoTip& chosen = found != kLogoTips.end() ? *found : kOtherLogoTip;
  SetText(Txt_Tips, chosen.tip);
  if (chosen.logo == nullptr) return;
  if (engine::Image* logo = Img_Logo.Get())
    if (const auto sprite = engine::Sprite::Load(chosen.logo)) logo->sprite = sprite->path;
}

void LoadingUI_UICtrl::ShowProgress(float cap) {
  if (engine::Slider* bar = Slider_Progress.Get()) bar->SetValue(value);
  progress = std::min(value * 100.0f, cap);
  SetText(Txt_Progress, engine::NumberText::Int(std::lround(progress)) + "%");
}

void LoadingUI_UICtrl::RunFigure() {
  OutTime += engine::Time::deltaTime();
  if (OutTime < kFigureFrameSeconds) return;
  index = (index + 1) % kFigureFrames;
  OutTime = 0;
  engine::Image* figure = Img_LittleMan.Get();
  if (figure != nullptr && static_cast<std::size_t>(index) < sprites.size())
    figure->sprite = sprites[static_cast<std::size_t>(index)];
}

void LoadingUI_UICtrl::InitLangeuage() {
  const LanguageMgr& texts = LanguageMgr::Instance();
  SetText(Txt_StartGame, texts.GetString(LanguageID));
  SetText(Txt_, texts.GetString(kSecondCaptionKey));
}

std::optional<engine::Color> LoadingUI_UICtrl::FloorColor(int floor) {
  for (const FloorHex& entry : kFloorColors)
    if (entry.floor == floor) return ConfigMgr::C16CovRGBA(entry.hex);
  return std::nullopt;
}

void LoadingUI_UICtrl::ChangeFloorColor() {
  const std::optional<engine::Color> color = FloorColor(PlayerRecord().CurMapLayer);
  if (!color) return;  // any other floor keeps the camera's colour
  if (engine::Camera* camera = engine::Camera::main()) camera->backgroundColor = *color;
}

// ---------------------------------------------------------------------------
// opening film

void LoadingUI_UICtrl::StartOpenAnim() {
  // One film a run: a second press would start a second film and a second end of it.
  if (engine::Button* begin = Btn_Begin.Get()) begin->interactable = false;
  if (PlayerRecord().GetIsOver(IsOverData::IsOverCtrlCourse)) {
    Close();
    return;
  }
  SetActive(Emp_Loading, false);
  SetActive(Btn_Anim, true);
  BuryingPoiMgr::SetBuryingPoiMgr("开始CG", "Start_CG");
  UI_manager& ui = UI_manager::Instance();
  opening =
      EffectMgr::Instance().ShowEff(ui.isHorizontal ? kFilm : kFilmPortrait, engine::Vector3::zero(), kFilmSeconds);
  SoundId = SoundMgr::Instance().play_one_shot(kFilmSound, false);
  QuestMgr::Instance().StartOpenAnim();
  questsFilmEnd_ = StartRoutine(FilmEndOfQuests());
  SetActive(ui.OneCanvas, false);  // the quest manager shows it again with the first quest
  StartRoutine(CloseAfterFilm());
}

// Started in the same frame as the quest manager's wait of the same length, so
// both end in the same step: once this one has ended, so has that.
engine::Routine LoadingUI_UICtrl::FilmEndOfQuests() { co_await engine::WaitSeconds(QuestMgr::kOpenAnimSeconds); }

engine::Routine LoadingUI_UICtrl::CloseAfterFilm() {
  co_await engine::WaitSeconds(kFilmSeconds);
  Close();
}

void LoadingUI_UICtrl::Anim() {
  // Hidden, not destroyed: the effect pool still takes it back at the end of its time.
  if (engine::GameObject* film = opening.Get()) film->SetActive(false);
  SoundMgr::Instance().stop_sound(SoundId);
  BuryingPoiMgr::SetBuryingPoiMgr("跳过剧情", "skip");
  QuestMgr& quests = QuestMgr::Instance();
  quests.StopAllRoutines();  // cancels its pending end of the film
  // Once that end has come it has entered the tutorial: the skip must not enter it again.
  if (questsFilmEnd_.IsRunning()) {
    StopRoutine(questsFilmEnd_);  // a second press in this frame enters nothing
    quests.IntoTheGame();
  }
  Close();
}

void LoadingUI_UICtrl::Close() {
  closing_ = true;
  engine::Scene::Get().Destroy(gameObject());
}
