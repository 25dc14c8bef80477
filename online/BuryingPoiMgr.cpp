#include "online/BuryingPoiMgr.h"

#include "engine/Utf8.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "online/InsertADMgr.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/VersionUI_UICtrl.h"

namespace {

constexpr const char* kRequestFailed = "请求服务器失败";
constexpr const char* kPromptLayer = "TwoCanvas";  ///< the canvas layer whose second child is the update prompt
constexpr int kPromptIndex = 1;

// Without a host every exchange would fail the same way: say so once a run.
bool& hostReported() {
  static bool reported = false;
  return reported;
}

ENGINE_FRAME_HOOK(engine::FramePhase::Reset, 0, "BuryingPoiMgr", [] { hostReported() = false; })

/// The address of `path` on the log server; nothing without a host.
std::optional<std::string> ServerUrl(int port, const std::string& path) {
  const LogServerSettings& server = GameSettings::Get().logServer;
  if (server.host.empty()) {
    if (!hostReported()) {
      hostReported() = true;
      engine::Log::Warning("BuryingPoiMgr: no log server host is set; logs, version and configuration are skipped");
    }
    return std::nullopt;
  }
  std::string url = server.scheme + "://" + server.host;
  if (port > 0) url += ":" + engine::NumberText::Int(port);
  return url + path;
}

engine::HttpRequest MakeRequest(engine::HttpMethod method, std::string url) {
  const HttpSettings& http = GameSettings::Get().http;
  engine::HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.connectTimeout = http.connectTimeoutSeconds;
  request.totalTimeout = http.totalTimeoutSeconds;
  request.maxResponseBytes = static_cast<std::size_t>(http.maxResponseBytes);
  return request;
}

/// The player id as the server's 64-bit number. An id that is not one (not
/// made yet, or damaged) drops the entry instead of sending a wrong id.
std::optional<std::int64_t> RoleIdNumber() {
  const std::string& roleId = ConfigMgr::Instance().GetRoleID();
  std::optional<std::int64_t> number = engine::NumberText::ParseInt64(roleId);
  if (!number) engine::Log::Warning("BuryingPoiMgr: the player id \"" + roleId + "\" is not a number; entry not sent");
  return number;
}

// --- decoding the version text ---------------------------------------------------

int Base64Digit(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

/// Standard Base64 with padding; spaces and line breaks are skipped.
std::optional<std::string> DecodeBase64(const std::string& text) {
  std::string digits;
  for (const char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') digits.push_back(c);
  if (digits.size() % 4 != 0) return std::nullopt;
  std::string out;
  for (std::size_t at = 0; at < digits.size(); at += 4) {
    const bool last = at + 4 == digits.size();
    std::array<int, 4> value{};
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto c = static_cast<unsigned char>(digits[at + k]);
      // '=' only closes the last group, in its last one or two places.
      if (c == '=' && last && k >= 2) {
        ++padding;
        continue;
      }
      if (padding > 0) return std::nullopt;
      value[k] = Base64Digit(c);
      if (value[k] < 0) return std::nullopt;
    }
    const unsigned bits = (static_cast<unsigned>(value[0]) << 18) | (static_cast<unsigned>(value[1]) << 12) |
                          (static_cast<unsigned>(value[2]) << 6) | static_cast<unsigned>(value[3]);
    out.push_back(static_cast<char>((bits >> 16) & 0xFF));
    if (padding < 2) out.push_back(static_cast<char>((bits >> 8) & 0xFF));
    if (padding < 1) out.push_back(static_cast<char>(bits & 0xFF));
  }
  return out;
}

/// The answer with its version decoded in place; nothing when it is not a
/// JSON object with a text `version` holding Base64 of UTF-8.
std::optional<ServerVersion> ReadServerVersion(const std::string& text, std::string& why) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    why = "not a JSON object";
    return std::nullopt;
  }
  const auto version = json.find("version");
  if (version == json.end() || !version->is_string()) {
    why = "no version text";
    return std::nullopt;
  }
  ServerVersion answer;
  engine::FromJson(json, answer);
  std::optional<std::string> decoded = DecodeBase64(answer.version);
  if (!decoded || !engine::IsUtf8(*decoded)) {
    why = "version is not Base64 of UTF-8 text";
    return std::nullopt;
  }
  answer.version = std::move(*decoded);
  return answer;
}

void EnterGame() { Game::Instance().EnterGame(); }

/// Fills and shows the update prompt; a scene without it enters the game
/// rather than leaving the player before a start screen that never ends.
void ShowUpdatePrompt(const std::string& content) {
  VersionUI_UICtrl* prompt = nullptr;
  if (engine::GameObject* layer = engine::Scene::Get().Find(kPromptLayer);
      layer != nullptr && layer->transform().childCount() > kPromptIndex) {
    prompt = layer->transform().GetChild(kPromptIndex)->gameObject().GetComponent<VersionUI_UICtrl>();
  }
  if (prompt == nullptr) {
    engine::Log::Error("BuryingPoiMgr: no update prompt under TwoCanvas; entering the game");
    EnterGame();
    return;
  }
  prompt->Init(content);
  prompt->gameObject().SetActive(true);
}

/// The A/B test group, drawn once for good from the first A/B record. A record
/// without a tier list, or with an empty one on the install day, draws nothing.
void AssignTestGroup(const InsertAdInfo& record, const nlohmann::json& json) {
  if (record.abtestOpen <= 0 || engine::Prefs::HasKey(PrefsConst::PPConst_ABTestGroup)) return;
  const auto tiers = json.find("insertAdInfoItems");
  if (tiers == json.end() || !tiers->is_array()) return;
  if (tiers->empty() && DayMgr::Instance().IsFirstDay()) return;
  const int groups = static_cast<int>(record.abtestFirstAdGroup.size());
  const int group = record.abtestGroupOpen <= 0 ? 0 : engine::Random::Range(0, groups);
  PrefsMgr::SetInt(PrefsConst::PPConst_ABTestGroup, group);
}

}  // namespace

// --- logs ----------------------------------------------------------------------

namespace {

/// The post itself; a failure is logged at `failureLevel`.
engine::Routine PostWith(std::string address, std::string json, BuryingPoiMgr::TextCallback onSuccess,
                         BuryingPoiMgr::TextCallback onFailure, engine::LogType failureLevel) {
  engine::Log::Info("Post:" + address);
  engine::Log::Info("PostData:" + engine::Http::Excerpt(json));
  engine::HttpRequest request = MakeRequest(engine::HttpMethod::Post, std::move(address));
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = std::move(json);
  const engine::HttpResponse response = co_await engine::Http::Send(std::move(request));
  if (!response.ok) {
    engine::Log::Write(failureLevel, response.error);
    if (onFailure) onFailure(response.error);
    co_return;
  }
  if (onSuccess) onSuccess(response.body);
}

}  // namespace

void BuryingPoiMgr::SetBuryingPoiMgr(const std::string& name, const std::string& /*enName*/) { Action_log(name); }

void BuryingPoiMgr::Action_log(const std::string& msg) {
  const LogServerSettings& server = GameSettings::Get().logServer;
  const std::optional<std::string> url = ServerUrl(server.logPort, server.actionLogPath);
  if (!url) return;
  const std::optional<std::int64_t> roleId = RoleIdNumber();
  if (!roleId) return;
  ACTION_LOGClass entry;
  entry.role_id = *roleId;
  entry.msg = msg;
  entry.version = engine::Application::version();
  entry.is_new = DayMgr::Instance().IsFirstDay() ? 1 : 0;
  ConfigMgr::Instance().StartRoutine(Post(*url, engine::ToJson(entry)));
}

void BuryingPoiMgr::error_log(const std::string& log) {
  const LogServerSettings& server = GameSettings::Get().logServer;
  const std::optional<std::string> url = ServerUrl(server.logPort, server.errorLogPath);
  if (!url) return;
  const std::optional<std::int64_t> roleId = RoleIdNumber();
  if (!roleId) return;
  ServerErrorLog entry;
  entry.role_id = *roleId;
  entry.log = log;
  entry.version = engine::Application::version();
  // A failed error report is only a warning: as an error it would reach the
  // launcher's log hook and be reported again, for as long as the server is down.
  ConfigMgr::Instance().StartRoutine(PostWith(*url, engine::ToJson(entry), {}, {}, engine::LogType::Warning));
}

engine::Routine BuryingPoiMgr::Post(std::string address, std::string json, TextCallback onSuccess,
                                    TextCallback onFailure) {
  return PostWith(std::move(address), std::move(json), std::move(onSuccess), std::move(onFailure),
                  engine::LogType::Error);
}

// --- version gate --------------------------------------------------------------

engine::Routine BuryingPoiMgr::Version_log() {
  const LogServerSettings& server = GameSettings::Get().logServer;
  const std::optional<std::string> url = ServerUrl(server.logPort, server.versionPath);
  if (!url) {
    engine::Log::Info(kRequestFailed);
    EnterGame();
    co_return;
  }
  // The request's total timeout bounds the wait: a silent server enters the game too.
  const engine::HttpResponse response = co_await engine::Http::Send(MakeRequest(engine::HttpMethod::Get, *url));
  if (!response.ok) {
    engine::Log::Info(kRequestFailed);
    EnterGame();
    co_return;
  }
  CheckVersion(response.body);
}

void BuryingPoiMgr::CheckVersion(const std::string& text) {
  std::string why;
  const std::optional<ServerVersion> answer = ReadServerVersion(text, why);
  if (!answer) {
    engine::Log::Warning("BuryingPoiMgr: unreadable version answer (" + why + "); entering the game");
    EnterGame();
    return;
  }
  // Texts compare character by character, not as numbers: "1.0.10" is below "1.0.9".
  if (!answer->open || engine::Application::version() >= answer->version) {
    EnterGame();
    return;
  }
  ShowUpdatePrompt(answer->content);
}

// --- remote configuration ------------------------------------------------------

engine::Routine BuryingPoiMgr::CheckInsert() {
  const LogServerSettings& server = GameSettings::Get().logServer;
  const std::optional<std::string> url = ServerUrl(server.configPort, server.configPath);
  if (!url) co_return;
  const engine::HttpResponse response = co_await engine::Http::Send(MakeRequest(engine::HttpMethod::Get, *url));
  if (!response.ok) {
    engine::Log::Info(kRequestFailed);
    co_return;
  }
  if (response.body.empty()) co_return;
  engine::Log::Info("BuryingPoiMgr: remote configuration: " + engine::Http::Excerpt(response.body));
  InsertAdInfo record;
  std::string error;
  if (!InsertAdInfo::Read(response.body, record, &error)) {
    engine::Log::Warning("BuryingPoiMgr: unreadable remote configuration (" + error + "); the previous one stays");
    co_return;
  }
  // A record with no tier list to choose from is kept but assigns no test group.
  if (!InsertADMgr::Instance().SetInsertAd(record)) co_return;
  AssignTestGroup(record, nlohmann::json::parse(response.body, nullptr, false));
}
