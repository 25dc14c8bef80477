// The game's settings file: defaults, what a file gives, malformed files and
// the secret that no message may hold.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Platform.h"
#include "shell/GameSettings.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Each test writes its own settings file through Write, loads it, then reads the values back
// through GameSettings::Get().
class GameSettingsTest : public TestWorld {
 protected:
  std::filesystem::path Write(const std::string& name, const std::string& text) {
    const auto path = tempDir() / name;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned. Binary mode keeps "\n" as one byte on every platform.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

// An absent file makes Load return false and costs one warning that names the file, not an error.
TEST_F(GameSettingsTest, MissingFileKeepsTheDefaults) {
  EXPECT_FALSE(GameSettings::Load(tempDir() / "absent.json"));
  const GameSettings& s = GameSettings::Get();
  EXPECT_EQ(s.logServer.host, "");
  EXPECT_EQ(s.logServer.logPort, 1030);
  EXPECT_EQ(s.http.connectTimeoutSeconds, 5);
  EXPECT_EQ(s.http.totalTimeoutSeconds, 10);
  EXPECT_EQ(s.ads.sdkKey, "") << "a secret has no default in the code";
  EXPECT_EQ(CountLogs(LogType::Warning, "absent.json"), 1);
}

TEST_F(GameSettingsTest, MalformedFileIsReportedWithPositionAndChangesNothing) {
  // A line break inside the key's text: the parser's message would quote the key.
  const auto path = Write("broken.json", "{\n  \"ads\": {\"loadSeconds\": 2,\n  \"sdkKey\": \"s3cr3tKey\n\"}}\n");
  ExpectError("broken.json");
  EXPECT_FALSE(GameSettings::Load(path));
  EXPECT_EQ(GameSettings::Get().ads.loadSeconds, 0.5);
  EXPECT_EQ(GameSettings::Get().ads.sdkKey, "");
  ASSERT_FALSE(logs().empty());
  const std::string& message = logs().back().text;
  EXPECT_NE(message.find("line 4"), std::string::npos) << message;
  for (const auto& entry : logs()) EXPECT_EQ(entry.text.find("s3cr3tKey"), std::string::npos) << entry.text;
}

TEST_F(GameSettingsTest, FileOverridesWhatItGivesAndWarnsOfFaults) {
  // Two faults beside two good values: "logPrt" is no known name, so logPort stays 1030, and
  // "long" is no number, so playSeconds stays 5.0. Each fault costs one warning, while host and
  // sdkKey are still taken and Load returns true.
  const auto path = Write("partial.json", R"({"logServer":{"host":"logs.example.com","logPrt":1},)"
                                          R"("ads":{"sdkKey":"s3cr3tKey","playSeconds":"long"}})");
  EXPECT_TRUE(GameSettings::Load(path));
  const GameSettings& s = GameSettings::Get();
  EXPECT_EQ(s.logServer.host, "logs.example.com");
  EXPECT_EQ(s.logServer.logPort, 1030);
  EXPECT_EQ(s.ads.sdkKey, "s3cr3tKey");
  EXPECT_EQ(s.ads.playSeconds, 5.0);
  EXPECT_EQ(CountLogs(LogType::Warning, "logPrt"), 1);
  EXPECT_EQ(CountLogs(LogType::Warning, "ads.playSeconds"), 1);
  for (const auto& entry : logs()) EXPECT_EQ(entry.text.find("s3cr3tKey"), std::string::npos) << entry.text;
}

TEST_F(GameSettingsTest, ShippedFileReadsCleanly) {
  EXPECT_TRUE(GameSettings::LoadShipped());
  // The streamed text is evaluated only when the expectation fails, so front() is not called on an
  // empty log.
  EXPECT_TRUE(logs().empty()) << logs().front().text;
  const GameSettings& s = GameSettings::Get();
  // Comparing the length alone keeps the key out of this source and out of a failure message.
  EXPECT_EQ(s.ads.sdkKey.size(), 86u);
  EXPECT_TRUE(UrlOpener::IsOpenable(s.store.updatePageUrl));
  EXPECT_TRUE(UrlOpener::IsOpenable(s.store.ratingPageUrl));
  EXPECT_TRUE(UrlOpener::IsOpenable(s.store.ratingPageUrlChinese));
}

}  // namespace
