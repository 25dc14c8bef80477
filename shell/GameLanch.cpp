/*
 * Puts the run's managers on the launcher object, passes engine errors on to the error log and
 * starts the version gate. Creation does the wiring. Both the start and the consent hand-over lead
 * to AskForGate, where a flag lets the first request through and drops the later ones. The log
 * receiver registered during creation is removed on destruction through its saved token.
 */
#include "shell/GameLanch.h"

#include <exception>

#include "characters/ExpressionMgr.h"
#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/Application.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "online/AdMgr.h"
#include "online/BuryingPoiMgr.h"
#include "online/InsertADMgr.h"
#include "progress/LevelMgr.h"
#include "progress/QuestMgr.h"
#include "shell/ChannelManager.h"
#include "shell/EffectMgr.h"
#include "shell/EventMgr.h"
#include "shell/Game.h"
#include "shell/ResMgr.h"
#include "shell/SoundMgr.h"
#include "shell/UIEventMgr.h"
#include "shell/UI_manager.h"

REGISTER_COMPONENT(GameLanch)

namespace {

constexpr int kFrameRate = 60;
constexpr const char* kPackageNameFile = "package_name.bytes";

// LogCallBack lets just errors and exceptions through, so two names are enough.
const char* TypeName(engine::LogType type) { return type == engine::LogType::Exception ? "Exception" : "Error"; }

}  // namespace

void GameLanch::OnCreated() {
  SceneSingleton<GameLanch>::OnCreated();
  if (gameObject().IsDestroying()) return;  // a second launcher composes nothing
  engine::GameObject& self = gameObject();

  LauncherOwned::Add<ResMgr>(self);
  LauncherOwned::Add<EffectMgr>(self);
  LauncherOwned::Add<SoundMgr>(self);
  LauncherOwned::Add<DayMgr>(self);
  LauncherOwned::Add<AdMgr>(self);
  // Instance() reaches the manager added above, so this call has to stay below its Add line.
  DayMgr::Instance().InitSpecialTimes();
  AdMgr::Instance().Init();  // the first use of ConfigMgr: it gets an object of its own
  LauncherOwned::Add<InsertADMgr>(self).Init();
  LauncherOwned::Add<EventMgr>(self);
  LauncherOwned::Add<LevelMgr>(self);
  // CreateFSM and DequeueClassObject use these two pointers without a null check, so nothing may
  // call them before this point.
  fSMManager = std::make_unique<Zel::FSMManager>();
  classMgr = std::make_unique<ClassMgr>();
  EventMgr::Instance().init();
  LauncherOwned::Add<UI_manager>(self);
  LauncherOwned::Add<UIEventMgr>(self).InitEventLister();
  LauncherOwned::Add<QuestMgr>(self);
  LauncherOwned::Add<ExpressionMgr>(self).Init();
  engine::Time::SetTargetFrameRate(kFrameRate);
  engine::Application::SetSleepTimeout(engine::Application::kNeverSleep);
  // The receiver captures a raw this, so the token must be kept until OnDestroyed takes the
  // receiver out.
  logToken_ = engine::Log::AddReceiver([this](const std::string& text, const std::string& stack,
                                              engine::LogType type) { LogCallBack(text, stack, type); },
                                       this);
  LauncherOwned::Add<Game>(self);
}

void GameLanch::OnStarted() { StartRoutine(StartGate()); }

void GameLanch::OnDestroyed() {
  // 0 means no receiver: a second launcher leaves OnCreated early and has nothing to remove.
  if (logToken_ != 0) engine::Log::RemoveReceiver(logToken_);
  logToken_ = 0;
}

engine::Routine GameLanch::StartGate() {
  AskForGate();
  co_return;
}

void GameLanch::InitSDKAndStartGame(const std::string& value) {
  consentValues_.push_back(value);
  // The value is forwarded on each call, even when the gate has already started.
  AdMgr::Instance().CallAndroid("AgreePrivacyPolicy", value);
  AskForGate();
}

void GameLanch::AskForGate() {
  if (gateStarted_) return;
  // Set before the routine starts, so a request arriving while the gate is still running is
  // dropped too.
  gateStarted_ = true;
  StartRoutine(BuryingPoiMgr::Version_log());
}

void GameLanch::LogCallBack(const std::string& condtion, const std::string& stackTrace, engine::LogType type) {
  if (type != engine::LogType::Error && type != engine::LogType::Exception) return;
  // The stack is part of the compared text, so the same message from another place counts as new.
  std::string text = std::string(TypeName(type)) + "\n" + condtion + "\n" + stackTrace;
  if (text == msg) return;  // an immediate repeat; one that comes back after another is posted again
  ConfigMgr::Instance().haveError = true;
  // Stored before posting, so an identical error raised during the post would be dropped as a
  // repeat.
  msg = std::move(text);
  BuryingPoiMgr::error_log(msg);
}

engine::Routine GameLanch::InitPackageName() {
  const std::optional<std::string> text = co_await engine::Resources::LoadTextAsync(kPackageNameFile);
  if (!text) {
    engine::Log::Warning(std::string("GameLanch: no ") + kPackageNameFile + "; the channel stays unset");
    co_return;
  }
  try {
    GameChannel::ChannelManager::instance().Init(*text);
  } catch (const std::exception& ex) {
    // A standard exception from Init ends here as a warning instead of leaving the routine.
    engine::Log::Warning(std::string("GameLanch: ") + ex.what());
  }
}

engine::Routine GameLanch::CheckAndDownload() { co_return; }
