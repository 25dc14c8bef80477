// The log server client: the version gate, the log posts' exact bodies and the
// remote configuration fetch with its A/B group.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "data/ConfigMgr.h"
#include "data/DayMgr.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/Ui.h"
#include "online/AdMgr.h"
#include "online/BuryingPoiMgr.h"
#include "online/InsertADMgr.h"
#include "shell/Game.h"
#include "shell/GameSettings.h"
#include "shell/LauncherOwned.h"
#include "shell/PrefsConst.h"
#include "shell/PrefsMgr.h"
#include "shell/VersionUI_UICtrl.h"
#include "support/Calls.h"
#include "support/TestWorld.h"

namespace {

using engine::HttpLatency;
using engine::HttpResponse;

// SetUp puts this host into the settings, and the addresses below are what the client must build
// from it. 1030 is a port in the three log addresses but a path segment in the configuration's,
// which names no port.
constexpr const char* kHost = "logs.test";
constexpr const char* kActionUrl = "https://logs.test:1030/action_log";
constexpr const char* kErrorUrl = "https://logs.test:1030/error_log";
constexpr const char* kVersionUrl = "https://logs.test:1030/version";
constexpr const char* kConfigUrl = "https://logs.test/setting/1030/config.json";
constexpr const char* kRoleId = "17672256001234";  // 14 digits: beyond 32 bits

// Encodes three bytes as four digits of six bits, filling a short last group with '='. For "9",
// the byte 0x39 gives the six-bit values 14 and 16, so the result is "OQ==". An empty input gives
// an empty text.
std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    unsigned bits = static_cast<unsigned char>(bytes[i]) << 16;
    // The cast matters where char is signed: a byte such as 0xfe would be negative, and its sign
    // bits would spill over the bits of the byte before it.
    if (i + 1 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) bits |= static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(kDigits[(bits >> 18) & 63]);
    out.push_back(kDigits[(bits >> 12) & 63]);
    // A third digit needs a second byte and a fourth digit a third one; each absent byte becomes
    // one '='.
    out.push_back(i + 1 < bytes.size() ? kDigits[(bits >> 6) & 63] : '=');
    out.push_back(i + 2 < bytes.size() ? kDigits[bits & 63] : '=');
  }
  return out;
}

// Copies the current settings and replaces the host alone, so timeouts and tokens set earlier
// survive. An empty host switches the exchanges off.
void SetHost(const std::string& host) {
  GameSettings settings = GameSettings::Get();
  settings.logServer.host = host;
  GameSettings::Set(settings);
}

/// A version answer; `version` is sent as given (already Base64).
std::string VersionAnswer(bool open, const std::string& version, const std::string& content = "有新版本$https://s/x") {
  // The arguments are pasted in without escaping, so a quote or backslash in them would break the
  // JSON. In the content, "$" separates the notice from the address that the prompt keeps.
  return R"({"status":0,"version":")" + version + R"(","open":)" + (open ? "true" : "false") + R"(,"content":")" +
         content + R"("})";
}

// A launcher with the managers the exchanges reach, a log server host, a
// player id and the update prompt in its place: the inactive second child of TwoCanvas.
class LogServerTest : public TestWorld {
 protected:
  // The host, player id and managers must be in place before a test starts an exchange, because
  // requests go out inside the starting call. The version set here is the one the exact post
  // bodies expect; the gate's rows replace it with their own.
  void SetUp() override {
    TestWorld::SetUp();
    SetHost(kHost);
    engine::Application::SetVersion("1.0.9");
    launcher_ = &engine::CreateObject("GameLanch");  // the managers only: the launcher itself composes them all
    LauncherOwned::Add<DayMgr>(*launcher_);
    LauncherOwned::Add<AdMgr>(*launcher_);  // the scheduler reads yesterday's videos from it
    LauncherOwned::Add<InsertADMgr>(*launcher_);
    LauncherOwned::Add<Game>(*launcher_);
    Game::SetLoadForTests([] {});  // the gate's outcome only, not the load it starts
    ConfigMgr::Instance().RoleId = kRoleId;

    engine::GameObject& layer = engine::CreateObject("TwoCanvas");
    // Takes the first child's place, so that the prompt becomes the second; the order of these two
    // creations matters.
    engine::CreateObject("MessageBox", &layer.transform());
    prompt_ = &engine::CreateObject("VersionUI", &layer.transform());
    // Starts hidden, so an active prompt at the end of a test proves that the gate showed it.
    prompt_->SetActive(false);
    VersionUI_UICtrl& ctrl = prompt_->AddComponent<VersionUI_UICtrl>();
    engine::Text& notice = engine::CreateObject("VersionValue", &prompt_->transform()).AddComponent<engine::Text>();
    // A marker rather than an empty text, because an answer without content fills the notice with
    // "": only the marker tells an untouched prompt from one filled with nothing.
    notice.text = kUnfilled;
    ctrl.VersionValue = &notice;
  }

  static engine::ScriptedHttp& http() { return *engine::Http::scripted(); }
  static const std::vector<engine::HttpRequest>& requests() { return http().requests(); }

  // StartRoutine runs the routine up to its first wait before returning. Tests therefore script
  // the server's reply first, and may look at the request without stepping a frame.
  void StartGate() { launcher_->GetComponent<Game>()->StartRoutine(BuryingPoiMgr::Version_log()); }
  // Runs on the scheduler, the same object whose record the configuration tests read afterwards.
  void StartFetch() { InsertADMgr::Instance().StartRoutine(BuryingPoiMgr::CheckInsert()); }

  engine::GameObject& prompt() { return *prompt_; }
  /// The server's text as the prompt took it: the notice, then "$" and the kept address when there was one.
  std::string promptText() {
    // Joins the two parts back into the form the server sent, so one comparison covers both the
    // split at "$" and the kept address. A lost notice reads "<missing>", which equals neither the
    // marker nor an expected text.
    const VersionUI_UICtrl& ctrl = *prompt_->GetComponent<VersionUI_UICtrl>();
    const std::string notice = ctrl.VersionValue.Get() ? ctrl.VersionValue.Get()->text : "<missing>";
    return ctrl.Android_url.empty() ? notice : notice + "$" + ctrl.Android_url;
  }
  static constexpr const char* kUnfilled = "<unfilled>";

 private:
  // Set in SetUp for objects that live in the scene. A test that destroys the prompt must not use
  // prompt() or promptText() afterwards.
  engine::GameObject* launcher_ = nullptr;
  engine::GameObject* prompt_ = nullptr;
};

}  // namespace

// --- the version gate ----------------------------------------------------------

namespace {

// An empty promptText and no promptText mean different things: "" expects the prompt to be shown
// with an empty notice, while nullopt expects the game to be entered with the prompt untouched.
struct GateCase {
  const char* name;
  const char* appVersion;
  // Kept as a function because the table is built before the tests' SetUp runs; the reply must be
  // scripted on the transport of the running test.
  std::function<void()> script;           ///< what the server does; nothing sent when the host is empty
  std::optional<std::string> promptText;  ///< the prompt shows this text; nothing: the game is entered

  friend void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }
};

// Scripts a status 200 reply for the version address, so the rows using it differ in their body
// alone.
void Answer(const std::string& body) { engine::Http::scripted()->Reply(kVersionUrl, HttpResponse::Answer(200, body)); }

class VersionGateTest : public LogServerTest, public ::testing::WithParamInterface<GateCase> {};

// Most of the refused rows differ from "openNewer" in one respect. For the text order, "1.0.10"
// and "1.0.9" first differ at the fifth character, '1' against '9', so an app at 1.0.10 is asked
// to update to 1.0.9. In "badBase64" the '*' is no Base64 digit; "base64Unpadded" has seven
// characters where padding requires a multiple of four. "http500" carries a version that would
// count as newer, so the status alone must refuse it.
const GateCase kGateCases[] = {
    {"openNewer", "1.0.8", [] { Answer(VersionAnswer(true, Base64("1.0.9"))); }, "有新版本$https://s/x"},
    {"closed", "1.0.8", [] { Answer(VersionAnswer(false, Base64("1.0.9"))); }, std::nullopt},
    {"equal", "1.0.9", [] { Answer(VersionAnswer(true, Base64("1.0.9"))); }, std::nullopt},
    {"older", "1.0.9", [] { Answer(VersionAnswer(true, Base64("1.0.8"))); }, std::nullopt},
    // Texts compare character by character: "1.0.10" < "1.0.9" < "1.1".
    {"newerByText", "1.0.10", [] { Answer(VersionAnswer(true, Base64("1.0.9"))); }, "有新版本$https://s/x"},
    {"shorterNewer", "1.0.9", [] { Answer(VersionAnswer(true, Base64("1.1"))); }, "有新版本$https://s/x"},
    {"olderByText", "1.0.9", [] { Answer(VersionAnswer(true, Base64("1.0.10"))); }, std::nullopt},
    {"missingContent", "1.0.8", [] { Answer(R"({"version":")" + Base64("1.0.9") + R"(","open":true})"); }, ""},
    {"badJson", "1.0.8", [] { Answer("<html>502</html>"); }, std::nullopt},
    {"notAnObject", "1.0.8", [] { Answer(R"(["1.0.9"])"); }, std::nullopt},
    {"noVersion", "1.0.8", [] { Answer(R"({"open":true,"content":"x"})"); }, std::nullopt},
    {"versionNotText", "1.0.8", [] { Answer(R"({"version":109,"open":true})"); }, std::nullopt},
    {"badBase64", "1.0.8", [] { Answer(VersionAnswer(true, "MS4w*jk=")); }, std::nullopt},
    {"base64Unpadded", "1.0.8", [] { Answer(VersionAnswer(true, "MS4wLjk")); }, std::nullopt},
    {"base64NotUtf8", "1.0.8",
     [] {
       // Split into two literals because a hex escape takes as many hex digits as follow: "\xfe2"
       // would be read as one escape. The byte 0xff cannot occur in UTF-8, so the decoded version
       // is refused as text.
       Answer(VersionAnswer(true, Base64("\xff\xfe"
                                         "2")));
     },
     std::nullopt},
    {"http500", "1.0.8",
     [] { engine::Http::scripted()->Reply(kVersionUrl, HttpResponse::Answer(500, VersionAnswer(true, Base64("9")))); },
     std::nullopt},
    {"cannotConnect", "1.0.8",
     [] { engine::Http::scripted()->Reply(kVersionUrl, HttpResponse::Failure("could not connect")); }, std::nullopt},
    {"timeout", "1.0.8",
     [] {
       // The answer is open, readable and newer; only its arrival after 60 s, well past the total
       // timeout, keeps the prompt from showing.
       engine::Http::scripted()->Reply(kVersionUrl, HttpResponse::Answer(200, VersionAnswer(true, Base64("1.0.9"))),
                                       HttpLatency::Seconds(60));
     },
     std::nullopt},
    {"noHost", "1.0.8", [] { SetHost(""); }, std::nullopt},
};

}  // namespace

// Each row ends in exactly one of two states: the game entered once with the prompt untouched, or
// the prompt filled and shown with no entry. Both sides are checked in both branches, so a gate
// that did both, or neither, would fail.
TEST_P(VersionGateTest, EntersTheGameUnlessAReadableOpenAnswerHasANewerVersion) {
  const GateCase& c = GetParam();
  engine::Application::SetVersion(c.appVersion);
  // Comes before StartGate, since the query leaves inside that call, and after SetUp, since
  // "noHost" clears the host that SetUp gave.
  c.script();
  StartGate();
  RunFor(11);  // past the 10 s total timeout

  if (c.promptText) {
    EXPECT_EQ(Game::Instance().EnterRequests(), 0) << "the game was entered past a newer version";
    EXPECT_EQ(promptText(), *c.promptText);
    EXPECT_TRUE(prompt().activeSelf()) << "the prompt was filled but not shown";
  } else {
    EXPECT_EQ(Game::Instance().EnterRequests(), 1) << "the gate must enter the game exactly once";
    EXPECT_EQ(promptText(), kUnfilled);
    EXPECT_FALSE(prompt().activeSelf());
  }
  // Read from the settings after the script has run, so that the row which clears the host expects
  // no query instead of one.
  const bool hostless = GameSettings::Get().logServer.host.empty();
  EXPECT_EQ(requests().size(), hostless ? 0u : 1u) << "one query, never retried";
}

INSTANTIATE_TEST_SUITE_P(Answers, VersionGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 3 and 7 differ from the 5 and 10 s that the other tests run with, so the request can only pass
// if it takes both values from the current settings.
TEST_F(LogServerTest, VersionQueryIsAGetOnTheLogPortWithTheTimeoutsOfTheSettings) {
  GameSettings settings = GameSettings::Get();
  settings.http.connectTimeoutSeconds = 3;
  settings.http.totalTimeoutSeconds = 7;
  GameSettings::Set(settings);
  Answer(VersionAnswer(true, Base64("1.0.9")));
  StartGate();
  ASSERT_EQ(requests().size(), 1u);
  const engine::HttpRequest& request = requests()[0];
  EXPECT_EQ(request.method, engine::HttpMethod::Get);
  EXPECT_EQ(request.url, kVersionUrl);
  EXPECT_TRUE(request.headers.empty());
  EXPECT_EQ(request.connectTimeout, 3);
  EXPECT_EQ(request.totalTimeout, 7);
}

TEST_F(LogServerTest, ASilentServerEntersTheGameAtTheTotalTimeoutAndNotBefore) {
  // "2.0" is newer than the app's "1.0.9", so acting on this answer would fill the prompt. That
  // makes the later checks meaningful.
  http().Reply(kVersionUrl, HttpResponse::Answer(200, VersionAnswer(true, Base64("2.0"))), HttpLatency::Seconds(600));
  StartGate();
  // Stops 0.05 s short of the timeout, and the next run ends 0.05 s past it, so the moment of
  // entry is pinned to within a tenth of a second.
  RunFor(9.95);
  EXPECT_EQ(Game::Instance().EnterRequests(), 0) << "entered before the 10 s timeout";
  RunFor(0.1);
  EXPECT_EQ(Game::Instance().EnterRequests(), 1);
  EXPECT_EQ(CountLogs(engine::LogType::Log, "请求服务器失败"), 1);
  // Brings the total to about 610 s, beyond the 600 s at which the scripted answer is due; the
  // timed-out request must neither enter again nor touch the prompt.
  RunFor(600);
  EXPECT_EQ(Game::Instance().EnterRequests(), 1) << "the late answer must not act";
  EXPECT_EQ(promptText(), kUnfilled);
}

// The gate, both posts and the fetch each meet the missing host, yet the warning is logged once
// for all four.
TEST_F(LogServerTest, WithoutAHostTheGateEntersInsideItsStartAndEveryExchangeIsSkippedWithOneWarning) {
  SetHost("");
  StartGate();
  EXPECT_EQ(Game::Instance().EnterRequests(), 1) << "no host must not wait for a frame";
  BuryingPoiMgr::Action_log("建造");
  BuryingPoiMgr::error_log("Error\nx\n");
  StartFetch();
  // Gives a delayed send the chance to appear before the request list is checked.
  RunFor(1);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "no log server host"), 1);
}

TEST_F(LogServerTest, AnOpenNewerAnswerWithoutItsPromptInTheSceneStillEntersTheGame) {
  // Removed at once, so the gate already finds no prompt when it handles the answer. "1.1" is
  // newer than "1.0.9" because '1' beats '0' at the third character, so the gate does reach the
  // point of showing it.
  engine::Scene::Get().DestroyImmediate(prompt());
  Answer(VersionAnswer(true, Base64("1.1")));
  ExpectError("no update prompt");
  StartGate();
  // The answer is handled within these frames, well before the timeout; the entry comes from the
  // missing prompt, not from a failed query.
  Step(2);
  EXPECT_EQ(Game::Instance().EnterRequests(), 1);
}

// --- log posts -----------------------------------------------------------------

TEST_F(LogServerTest, ActionLogPostsExactJsonWithTheIdAsANumberAndOnlyTheChineseLabel) {
  // No earlier day is stored, so the tracker takes today as the install day and the body below
  // ends in "is_new":1.
  DayMgr::Instance().InitSpecialTimes();  // the first start: the install day
  BuryingPoiMgr::SetBuryingPoiMgr("激励视频_开始播放", "RewardedVideo_Start");
  ASSERT_EQ(requests().size(), 1u) << "a post must go out at once";
  const engine::HttpRequest& request = requests()[0];
  EXPECT_EQ(request.method, engine::HttpMethod::Post);
  EXPECT_EQ(request.url, kActionUrl);
  ASSERT_EQ(request.headers.size(), 1u);
  EXPECT_EQ(request.headers[0].name, "Content-Type");
  EXPECT_EQ(request.headers[0].value, "application/json");
  // Compared as text, so the order of the fields counts as well as their values. The id has no
  // quotes and exceeds the 32-bit range; cutting it to 32 bits would change the number. The
  // second, English label must not appear anywhere.
  EXPECT_EQ(request.body,
            R"({"role_id":17672256001234,"action":1,"msg":"激励视频_开始播放","version":"1.0.9","is_new":1})");
  EXPECT_EQ(request.connectTimeout, 5);
  EXPECT_EQ(request.totalTimeout, 10);
}

TEST_F(LogServerTest, ActionLogAfterTheInstallDayIsNotNew) {
  // Must be stored before InitSpecialTimes, which decides from it whether this is the install day.
  engine::Prefs::SetInt(PrefsConst::PPConst_PreDay, 3);
  DayMgr::Instance().InitSpecialTimes();
  BuryingPoiMgr::Action_log("Buff宝箱");
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].body,
            R"({"role_id":17672256001234,"action":1,"msg":"Buff宝箱","version":"1.0.9","is_new":0})");
}

TEST_F(LogServerTest, ErrorLogEscapesLineBreaksQuotesAndBackslashesAndKeepsUtf8) {
  BuryingPoiMgr::error_log("Exception\n键 \"GameData_Boss\" 无效\\0\nat ConfigMgr.Init()\r\n");
  ASSERT_EQ(requests().size(), 1u);
  EXPECT_EQ(requests()[0].url, kErrorUrl);
  EXPECT_EQ(requests()[0].body,
            R"({"role_id":17672256001234,"log":"Exception\n键 \"GameData_Boss\" 无效\\0\nat ConfigMgr.Init()\r\n",)"
            R"("version":"1.0.9"})");
}

// The whole id must be a number that fits: an empty text, a leading letter and a trailing letter
// are refused, and so is the twenty-digit id, which exceeds the largest unsigned 64-bit value,
// 18446744073709551615.
TEST_F(LogServerTest, APlayerIdThatIsNoNumberSendsNothing) {
  for (const char* id : {"", "p-42", "17672256001234x", "99999999999999999999"}) {
    ConfigMgr::Instance().RoleId = id;
    BuryingPoiMgr::Action_log("用户登录");
    BuryingPoiMgr::error_log("Error\nx\n");
    EXPECT_TRUE(requests().empty()) << "sent with the id \"" << id << "\"";
  }
  // Four ids times two posts: unlike the missing host, a bad id is warned about for each post.
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "is not a number"), 8);
}

// Exactly one of the two callbacks runs for a post. Success receives the response body; failure
// receives the error text "HTTP 500", not the body "busy".
TEST_F(LogServerTest, PostHandsTheAnswerOrTheErrorToItsCallbacksAndNeverRetries) {
  std::vector<std::string> successes;
  std::vector<std::string> failures;
  // The callbacks hold references to the two local lists, so the routines must finish within this
  // test; the 30 s run below sees to that and also leaves time for an unwanted retry to show.
  const auto onSuccess = [&](const std::string& text) { successes.push_back(text); };
  const auto onFailure = [&](const std::string& text) { failures.push_back(text); };
  http().Reply(kActionUrl, HttpResponse::Answer(200, "ok"));
  http().Reply(kErrorUrl, HttpResponse::Answer(500, "busy"));
  auto& host = ConfigMgr::Instance();
  host.StartRoutine(BuryingPoiMgr::Post(kActionUrl, "{}", onSuccess, onFailure));
  host.StartRoutine(BuryingPoiMgr::Post(kErrorUrl, "{}", onSuccess, onFailure));
  ExpectError("HTTP 500");
  RunFor(30);
  EXPECT_EQ(successes, (std::vector<std::string>{"ok"}));
  EXPECT_EQ(failures, (std::vector<std::string>{"HTTP 500"}));
  EXPECT_EQ(requests().size(), 2u) << "a failed post is dropped, not sent again";
  EXPECT_EQ(CountLogs(engine::LogType::Log, "PostData:{}"), 2);
}

// --- remote configuration ------------------------------------------------------

namespace {

// A row gives a configuration record, the day and the random draws, and expects the group that
// ends up stored. The draw is scaled by the number of groups and cut to a whole number.
struct GroupCase {
  const char* name;
  const char* record;
  bool installDay;
  std::vector<double> uniforms;  ///< the random draws
  // Group 0 is a real group, so an undrawn one is written as nullopt and checked as an absent key.
  std::optional<int> group;      ///< the stored group; nothing: no key

  friend void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }
};

class TestGroupTest : public LogServerTest, public ::testing::WithParamInterface<GroupCase> {};

// With 0.5 among five groups, 0.5 * 5 = 2.5 gives group 2; with 0.99 and a list of two, 0.99 * 2 =
// 1.98 gives group 1, so the list's length counts here and not its values. An empty group list or
// closed groups give 0 whatever is drawn. A missing or null tier list prevents the draw on any
// day, while an empty one prevents it only on the install day.
const GroupCase kGroupCases[] = {
    {"abTestOff", R"({"abtestOpen":0,"abtestGroupOpen":1,"insertAdInfoItems":[{}]})", false, {0.5}, std::nullopt},
    {"groupsOffJoinsGroup0", R"({"abtestOpen":1,"abtestGroupOpen":0,"insertAdInfoItems":[{}]})", false, {0.9}, 0},
    {"groupsOnDrawsAmongFive", R"({"abtestOpen":1,"abtestGroupOpen":1,"insertAdInfoItems":[{}]})", false, {0.5}, 2},
    {"groupsOnDrawsAmongTheListed",
     R"({"abtestOpen":1,"abtestGroupOpen":1,"abtestFirstAdGroup":[60,90],"insertAdInfoItems":[{}]})",
     false,
     {0.99},
     1},
    {"emptyGroupListJoinsGroup0",
     R"({"abtestOpen":1,"abtestGroupOpen":1,"abtestFirstAdGroup":[],"insertAdInfoItems":[]})",
     false,
     {0.99},
     0},
    {"noTierList", R"({"abtestOpen":1,"abtestGroupOpen":1})", false, {0.5}, std::nullopt},
    {"nullTierList", R"({"abtestOpen":1,"abtestGroupOpen":1,"insertAdInfoItems":null})", false, {0.5}, std::nullopt},
    {"emptyTiersOnTheInstallDay",
     R"({"abtestOpen":1,"abtestGroupOpen":1,"insertAdInfoItems":[]})",
     true,
     {0.5},
     std::nullopt},
    {"emptyTiersOnALaterDay", R"({"abtestOpen":1,"abtestGroupOpen":1,"insertAdInfoItems":[]})", false, {0.5}, 2},
};

}  // namespace

TEST_P(TestGroupTest, TheFirstABRecordDrawsTheGroupUnlessItsTierListIsUnread) {
  const GroupCase& c = GetParam();
  // The stored day comes before InitSpecialTimes and both before the fetch, because the
  // "emptyTiers" rows depend on the day the tracker has settled on.
  if (!c.installDay) engine::Prefs::SetInt(PrefsConst::PPConst_PreDay, 3);
  DayMgr::Instance().InitSpecialTimes();
  engine::Random::Script(c.uniforms);
  http().Reply(kConfigUrl, HttpResponse::Answer(200, c.record));
  StartFetch();
  // One frame is enough for the scripted answer to arrive and be handed over.
  Step();
  EXPECT_NE(InsertADMgr::Instance().InsertAd(), nullptr) << "the record must reach the scheduler in every case";
  if (c.group) {
    EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_ABTestGroup, -1), *c.group);
  } else {
    // Looks for the key itself, since reading it with a default could not tell an absent group
    // from a stored value equal to that default.
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsConst::PPConst_ABTestGroup)) << "a group was drawn";
  }
}

INSTANTIATE_TEST_SUITE_P(Records, TestGroupTest, ::testing::ValuesIn(kGroupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first fetch draws 0.1 * 5 = 0.5, cut to group 0. The second record is an A/B record with its
// groups closed and the third is none at all; the group stays 0 after both, although the record
// held by the scheduler is replaced each time.
TEST_F(LogServerTest, TheGroupOnceStoredNeverChangesAndANonABRecordLeavesIt) {
  engine::Random::Script({0.1, 0.9});
  // Replies for one address are used up in the order they are scripted, so fetch 0 gets the first
  // record and fetch 2 the last.
  http().Reply(kConfigUrl, HttpResponse::Answer(200, R"({"abtestOpen":1,"abtestGroupOpen":1,"insertAdInfoItems":[]})"));
  http().Reply(kConfigUrl, HttpResponse::Answer(200, R"({"abtestOpen":1,"abtestGroupOpen":0,"insertAdInfoItems":[]})"));
  http().Reply(kConfigUrl, HttpResponse::Answer(200, R"({"abtestOpen":0})"));
  for (int fetch = 0; fetch < 3; ++fetch) {
    StartFetch();
    Step();
    // The default of -1 makes a missing key fail here instead of passing as group 0.
    EXPECT_EQ(PrefsMgr::GetInt(PrefsConst::PPConst_ABTestGroup, -1), 0) << "after fetch " << fetch;
  }
  ASSERT_NE(InsertADMgr::Instance().InsertAd(), nullptr);
  EXPECT_EQ(InsertADMgr::Instance().InsertAd()->abtestOpen, 0) << "the latest record wins";
}

TEST_F(LogServerTest, TheConfigurationsAnswerIsLoggedAsAnExcerptAndOneOverTheLimitFails) {
  GameSettings settings = GameSettings::Get();
  settings.http.maxResponseBytes = 1000;
  GameSettings::Set(settings);
  // The fields around the 900 padding characters bring the body to 945 bytes, under the limit of
  // 1000. The second reply adds 100 spaces and reaches 1045; trailing spaces are valid JSON, so
  // size is the only reason for it to fail.
  std::string padded = R"({"abtestOpen":0,"abtestGroupOpen":7,"pad":")" + std::string(900, 'p') + R"("})";
  http().Reply(kConfigUrl, HttpResponse::Answer(200, padded));
  http().Reply(kConfigUrl, HttpResponse::Answer(200, padded + std::string(100, ' ')));
  StartFetch();
  Step();
  ASSERT_NE(InsertADMgr::Instance().InsertAd(), nullptr);
  EXPECT_EQ(InsertADMgr::Instance().InsertAd()->abtestGroupOpen, 7);
  // The excerpt states the full size of the body, which is how a shortened log entry still shows
  // how much arrived.
  EXPECT_EQ(CountLogs(engine::LogType::Log, "(" + std::to_string(padded.size()) + " bytes)"), 1);
  StartFetch();
  Step();
  EXPECT_EQ(CountLogs(engine::LogType::Log, "请求服务器失败"), 1) << "too large is reported like any failure";
  // The limit travels with the request, so the transport can refuse a longer body.
  EXPECT_EQ(requests().back().maxResponseBytes, 1000u) << "the limit of the settings";
  // Goes through the entire log, not just the configuration's line: a 945-byte body written out
  // anywhere would exceed 300 characters.
  for (const auto& entry : logs())
    EXPECT_LT(entry.text.size(), 300u) << "a body was logged whole: " << entry.text.substr(0, 80);
}

// Only the first of the six replies is a usable record. The 503 carries readable JSON with group
// setting 1, so its status must be what refuses it. That reply and the timeout are the two logged
// as failed requests; the empty body adds to neither of the counts below.
TEST_F(LogServerTest, AFailedEmptyOrUnreadableConfigurationKeepsThePreviousRecord) {
  http().Reply(kConfigUrl, HttpResponse::Answer(200, R"({"abtestOpen":0,"abtestGroupOpen":7})"));
  http().Reply(kConfigUrl, HttpResponse::Answer(503, R"({"abtestGroupOpen":1})"));
  http().Reply(kConfigUrl, HttpResponse::Answer(200, ""));
  http().Reply(kConfigUrl, HttpResponse::Answer(200, "null"));
  http().Reply(kConfigUrl, HttpResponse::Answer(200, R"({"abtestGroupOpen":)"));
  http().Reply(kConfigUrl, HttpResponse::Timeout());
  // Had any later answer been handed over, the record would no longer say 7.
  for (int fetch = 0; fetch < 6; ++fetch) {
    StartFetch();
    Step();
    const InsertAdInfo* record = InsertADMgr::Instance().InsertAd();
    // Stops the test before the record is dereferenced, should a bad answer have cleared it.
    ASSERT_NE(record, nullptr) << "after fetch " << fetch;
    EXPECT_EQ(record->abtestGroupOpen, 7) << "only the readable record is handed over; after fetch " << fetch;
  }
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "unreadable remote configuration"), 2) << "\"null\" and the cut one";
  EXPECT_EQ(CountLogs(engine::LogType::Log, "请求服务器失败"), 2);
  // Six fetches and six requests: a failed or unreadable answer is not asked for again.
  ASSERT_EQ(requests().size(), 6u);
  EXPECT_EQ(requests()[0].method, engine::HttpMethod::Get);
}
