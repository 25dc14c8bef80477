/*
 * Fills the update prompt from one server string and handles its two buttons. Init writes the
 * captions and splits the string; after that a press either enters the game and removes the
 * prompt, or opens the page named in GameSettings. Widgets are reached through Refs tested at each
 * use, so an empty one is passed over.
 */
#include "shell/VersionUI_UICtrl.h"

#include <string_view>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Ui.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"

REGISTER_COMPONENT(VersionUI_UICtrl)

namespace {

void SetText(const engine::Ref<engine::Text>& widget, std::string text) {
  if (engine::Text* live = widget.Get()) live->text = std::move(text);
}

void Listen(const engine::Ref<engine::Button>& button, std::function<void()> handler) {
  if (engine::Button* live = button.Get()) live->onClick.AddListener(std::move(handler));
}

}  // namespace

void VersionUI_UICtrl::Init(const std::string& value) {
  SetText(CurrVersion, "Version:" + engine::Application::version());
  // Every system language but Traditional Chinese, Simplified Chinese included, gets the English
  // captions.
  const bool traditional = engine::Application::systemLanguage() == engine::SystemLanguage::ChineseTraditional;
  SetText(Title, traditional ? "更新公告" : "Update Announcement");
  SetText(Txt_Updates, traditional ? "更新" : "Updates");
  SetText(Txt_SkipUpdates, traditional ? "跳過更新" : "SkipUpdates");

  if (!listening_) {
    listening_ = true;
    Listen(Btn_SkipUpdates, [this] { SkipUpdates(); });
    Listen(Btn_Updates, [this] { Updates(); });
  }

  const std::string_view text(value);
  const std::size_t first = text.find('$');
  SetText(VersionValue, std::string(text.substr(0, first)));
  // Cleared first so that a refill without "$" keeps no earlier address.
  Android_url.clear();
  if (first != std::string_view::npos) {
    const std::string_view rest = text.substr(first + 1);
    Android_url = std::string(rest.substr(0, rest.find('$')));
  }
}

void VersionUI_UICtrl::SkipUpdates() {
  if (skipped_) return;
  skipped_ = true;
  Game::Instance().EnterGame();
  engine::Scene::Get().Destroy(gameObject());
}

void VersionUI_UICtrl::Updates() {
  const std::string& url = GameSettings::Get().store.updatePageUrl;
  if (!engine::UrlOpener::Open(url)) engine::Log::Warning("VersionUI: the store page could not be opened: " + url);
}
