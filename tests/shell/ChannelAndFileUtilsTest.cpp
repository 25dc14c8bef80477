// The channel manager's callbacks, the version comparison and the data-folder
// file operations, including the paths they must refuse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Platform.h"
#include "shell/BuildUtils.h"
#include "shell/ChannelManager.h"
#include "shell/GameUtility.h"
#include "support/TestWorld.h"

namespace {

using GameChannel::ChannelManager;
namespace fs = std::filesystem;

// Drives the channel manager, the version comparison and the data-folder helpers with small inputs
// and checks both what they return and what they leave behind. The channel tests share one
// ChannelManager instance, so each calls Init before it hands in callbacks, and counts their runs
// in captured locals. The file tests pass paths relative to the data folder, then look at the
// result through the helpers or on disk with std::filesystem. The expected values hold only when a
// test starts with no channel set and an empty data folder.
class ChannelManagerTest : public TestWorld {};

TEST_F(ChannelManagerTest, InternalBeforeAnyChannelAndUnknownTypeReachesCaller) {
  ChannelManager& manager = ChannelManager::instance();
  EXPECT_TRUE(manager.IsInternalVersion());
  // An unknown type throws out of Init and must leave the channel unset, so the Init("Test") that
  // follows starts as a first call would.
  EXPECT_THROW(manager.Init("Brimholt"), std::invalid_argument);
  EXPECT_FALSE(manager.channel);
  manager.Init("Test");
  ASSERT_TRUE(manager.channel);
  EXPECT_EQ(manager.packageName(), "Test");
  EXPECT_TRUE(manager.IsInternalVersion());
}

TEST_F(ChannelManagerTest, SdkStartRunsItsCallbackOnce) {
  ChannelManager& manager = ChannelManager::instance();
  manager.Init("Test");
  int runs = 0;
  // On this channel the callback has already run when InitSDK returns. The later completion finds
  // nothing left to call, so the count stays at 1.
  manager.InitSDK([&] { ++runs; });
  EXPECT_EQ(runs, 1);
  manager.InitSDKComplete("late");
  EXPECT_EQ(runs, 1);
}

TEST_F(ChannelManagerTest, DownloadEndRunsOneCallbackAndClearsAll) {
  ChannelManager& manager = ChannelManager::instance();
  manager.Init("Test");
  // lastProgress starts at -1, which is no percentage, so a progress callback that never ran could
  // not pass for one that reported 0.
  int succeeded = 0, failed = 0, lastProgress = -1;
  manager.StartDownLoadGame(
      "https://example.invalid/game.apk", [&] { ++succeeded; }, [&] { ++failed; },
      [&](int percent) { lastProgress = percent; }, "game.apk");
  manager.DownLoadGameProgress(40);
  EXPECT_EQ(lastProgress, 40);
  // The first end, a failure, uses up all three callbacks. The second end and the late progress of
  // 90 then reach nobody, which leaves 0 successes, 1 failure and a last progress of 40.
  manager.DownLoadGameEnd(false);
  manager.DownLoadGameEnd(true);
  manager.DownLoadGameProgress(90);
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(lastProgress, 40);
}

// An unverified package is never installed: failure at once, nothing asked of the activity.
TEST_F(ChannelManagerTest, InstallIsRefused) {
  ChannelManager& manager = ChannelManager::instance();
  manager.Init("Test");
  engine::AndroidBridge::Reset();
  int succeeded = 0, failed = 0;
  manager.InstallGame([&] { ++succeeded; }, [&] { ++failed; });
  EXPECT_EQ(succeeded, 0);
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(engine::AndroidBridge::calls().empty());
}

class CheckIsNewVersionTest : public TestWorld {};

TEST_F(CheckIsNewVersionTest, ComparesThreeParts) {
  struct Case {
    const char* source;
    const char* target;
    bool newer;
  };
  const Case cases[] = {
      {"1.2.3", "1.2.4", true}, {"1.3.0", "1.2.9", false},  {"1.2.3", "1.2.3", false},
      {"1.2", "9.9.9", false},  {"1.2.3.9", "1.2.4", true}, {"1.2.3", "1.2.3.1", false},
      {"1.9.9", "2.0.0", true}, {"1.2.10", "1.2.9", false}, {"1.2.3", "1.2", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BuildUtils::CheckIsNewVersion(c.source, c.target), c.newer) << c.source << " -> " << c.target;
}

// Every part is read before comparing, so a newer major does not hide a bad minor.
TEST_F(CheckIsNewVersionTest, LetterPartLogsAndGivesFalse) {
  ExpectError("parse version error. clientversion: 1.a.3 serverversion: 2.0.0");
  EXPECT_FALSE(BuildUtils::CheckIsNewVersion("1.a.3", "2.0.0"));
}

class GameUtilityTest : public TestWorld {
 protected:
  fs::path data() const { return engine::Application::persistentDataPath(); }
};

TEST_F(GameUtilityTest, ExtensionIsLowerCaseWithItsDot) {
  // Only the last dot of the file name counts, and a dot in a folder name such as dir.v2 does not.
  EXPECT_EQ(GameUtility::GetFileExtension("notes/READ.ME.TXT"), ".txt");
  EXPECT_EQ(GameUtility::GetFileExtension("dir.v2/readme"), "");
}

TEST_F(GameUtilityTest, RenameOfMissingSourceFailsAndChangesNothing) {
  ASSERT_TRUE(GameUtility::SafeWriteAllText("keep.txt", "kept"));
  EXPECT_FALSE(GameUtility::SafeRenameFile("missing.txt", "keep.txt"));
  EXPECT_FALSE(GameUtility::SafeRenameFile("", "keep.txt"));
  EXPECT_EQ(GameUtility::SafeReadAllText("keep.txt"), "kept");
  // An empty folder name stands for the data folder itself, and the names listed are relative to
  // it. A single entry also shows that the failed renames left no extra file.
  EXPECT_EQ(GameUtility::GetAllFilesInFolder(""), std::vector<std::string>{"keep.txt"});
}

TEST_F(GameUtilityTest, RenameNeverOverwrites) {
  ASSERT_TRUE(GameUtility::SafeWriteAllText("a.txt", "a"));
  ASSERT_TRUE(GameUtility::SafeWriteAllText("b.txt", "b"));
  ExpectError("SafeRenameFile failed! path = a.txt with err: destination exists");
  EXPECT_FALSE(GameUtility::SafeRenameFile("a.txt", "b.txt"));
  EXPECT_EQ(GameUtility::SafeReadAllText("b.txt"), "b");
}

TEST_F(GameUtilityTest, WritesCreateFoldersAndReplaceReadOnlyFiles) {
  ASSERT_TRUE(GameUtility::SafeWriteAllLines("deep/er/lines.txt", {"one", "", "three"}));
  // Without the owner's write permission an ordinary open for writing is refused to a normal user,
  // yet the next write must still replace the content.
  fs::permissions(data() / "deep/er/lines.txt", fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_TRUE(GameUtility::SafeWriteAllLines("deep/er/lines.txt", {"one", "", "four"}));
  EXPECT_EQ(GameUtility::SafeReadAllLines("deep/er/lines.txt"), (std::vector<std::string>{"one", "", "four"}));
  ASSERT_TRUE(GameUtility::SafeWriteAllBytes("bin/z.dat", {0, 255, 10}));
  EXPECT_EQ(GameUtility::SafeReadAllBytes("bin/z.dat"), (std::vector<std::uint8_t>{0, 255, 10}));
  EXPECT_FALSE(GameUtility::SafeReadAllText("bin/none.dat").has_value());
  EXPECT_FALSE(GameUtility::SafeWriteAllText("", "x"));
}

TEST_F(GameUtilityTest, ListingsFilterByExtensionAndPattern) {
  for (const char* file : {"res/a.PNG", "res/sub/b.png", "res/sub/c.txt", "res/d.bytes"})
    ASSERT_TRUE(GameUtility::SafeWriteAllText(file, "x"));
  using Files = std::vector<std::string>;
  // The flag turns the extension list from "keep these" into "leave these out". Case is ignored,
  // so a.PNG counts as .png in both calls, and the search goes down into res/sub.
  EXPECT_EQ(GameUtility::GetSpecifyFilesInFolder("res", {".png"}, false), (Files{"res/a.PNG", "res/sub/b.png"}));
  EXPECT_EQ(GameUtility::GetSpecifyFilesInFolder("res", {".png"}, true), (Files{"res/d.bytes", "res/sub/c.txt"}));
  // The pattern is held against the file name, not the whole path: the ? takes the c and .t* takes
  // .txt.
  EXPECT_EQ(GameUtility::GetSpecifyFilesInFolder("res", std::string("?.t*")), (Files{"res/sub/c.txt"}));
  // Here an empty folder name gives nothing, even with a pattern that fits any name, unlike
  // GetAllFilesInFolder, which lists the data folder for it.
  EXPECT_TRUE(GameUtility::GetSpecifyFilesInFolder("", std::string("*")).empty());
  EXPECT_EQ(GameUtility::GetAllDirsInFolder("res"), (Files{"res/sub"}));
}

TEST_F(GameUtilityTest, ClearAndDeleteRemoveReadOnlyTrees) {
  ASSERT_TRUE(GameUtility::SafeWriteAllText("cache/x/y.txt", "y"));
  fs::permissions(data() / "cache/x/y.txt", fs::perms::owner_write, fs::perm_options::remove);
  // Clearing empties the folder but keeps it; SafeDeleteDir below takes the folder as well.
  EXPECT_TRUE(GameUtility::SafeClearDir("cache"));
  EXPECT_TRUE(fs::is_directory(data() / "cache"));
  EXPECT_TRUE(fs::is_empty(data() / "cache"));
  EXPECT_TRUE(GameUtility::SafeDeleteDir("cache"));
  EXPECT_FALSE(fs::exists(data() / "cache"));
  EXPECT_TRUE(GameUtility::SafeDeleteDir("cache"));  // already gone
}

// A link inside the data folder is removed, never followed out of it.
TEST_F(GameUtilityTest, DeleteDoesNotFollowLinksOutOfTheDataFolder) {
  fs::path outside = tempDir() / "outside";
  fs::create_directories(outside);
  std::ofstream(outside / "precious.txt") << "keep";
  ASSERT_TRUE(GameUtility::SafeWriteAllText("tree/file.txt", "x"));
  fs::create_directory_symlink(outside, data() / "tree/link");
  // A recursive delete that walked through the link would take precious.txt with it, so the link
  // has to be removed as an entry of its own.
  EXPECT_TRUE(GameUtility::SafeDeleteDir("tree"));
  EXPECT_FALSE(fs::exists(data() / "tree"));
  EXPECT_TRUE(fs::exists(outside / "precious.txt"));
}

TEST_F(GameUtilityTest, PathsLeavingTheDataFolderAreRefused) {
  std::ofstream(tempDir() / "victim.txt") << "keep";
  // Three ways out: a parent step, a parent step too many behind a folder, and an absolute path.
  // The second reduces to ../victim.txt, so looking only at how a path begins would miss it.
  const std::string escapes[] = {"../victim.txt", "a/../../victim.txt", (tempDir() / "victim.txt").string()};
  for (const std::string& path : escapes) {
    ExpectError(path);
    EXPECT_FALSE(GameUtility::SafeDeleteFile(path)) << path;
    EXPECT_FALSE(GameUtility::SafeWriteAllText(path, "overwritten")) << path;
    EXPECT_FALSE(GameUtility::SafeReadAllText(path).has_value()) << path;
    EXPECT_FALSE(GameUtility::SafeCopyFile(path, "copy.txt")) << path;
  }
  // Reads with a plain stream because the helpers refuse this path. The unchanged word shows that
  // neither the delete nor the write took effect.
  std::ifstream in(tempDir() / "victim.txt");
  std::string content;
  in >> content;
  EXPECT_EQ(content, "keep");
  EXPECT_FALSE(fs::exists(data() / "copy.txt"));
}

TEST_F(GameUtilityTest, FullPathToAssetPath) {
  std::string dataFolder = data().generic_string();
  EXPECT_EQ(GameUtility::FullPathToAssetPath(dataFolder + "/ui/a.png"), "Assets/ui/a.png");
  EXPECT_FALSE(GameUtility::FullPathToAssetPath("elsewhere/ui/a.png").has_value());
}

}  // namespace
