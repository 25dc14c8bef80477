#pragma once
// The publishing-channel layer: the build's channel and the SDK start,
// download and install requests forwarded to it. Nothing in the running game
// reaches it; only the launcher's dormant package-name routine would set it up.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "shell/Singleton.h"

namespace GameChannel {

enum class ChannelType : std::uint8_t { Test = 0 };

/// One argument of a channel request (the engine's bridge value: text, int, bool ...).
using ChannelArgs = std::vector<engine::AndroidValue>;

class BaseChannel {
 public:
  virtual ~BaseChannel() = default;

  // operations, in slot order
  virtual void Init() = 0;
  virtual void Login() = 0;
  virtual void Logout() = 0;
  virtual void ShowUserCenter(int serverId, const std::string& roleId) = 0;
  virtual void Pay(const ChannelArgs& args) = 0;
  virtual void SubmitUserConfig(const ChannelArgs& args) = 0;
  virtual void DownloadGame(const ChannelArgs& args) = 0;  ///< [url, saveName]
  virtual std::string GetBundleID() = 0;
  virtual std::string GetPackageName() = 0;
  virtual bool IsInternalChannel() { return false; }
  virtual void DataTrackInit() {}
  virtual bool IsGooglePlay() { return false; }
};

/// The only channel: fixed answers, no SDK behind it.
class TestChannel : public BaseChannel {
 public:
  void Init() override;  ///< finishes the SDK start at once
  void Login() override {}
  void Logout() override {}
  void ShowUserCenter(int, const std::string&) override {}
  void Pay(const ChannelArgs&) override {}
  void SubmitUserConfig(const ChannelArgs&) override {}
  void DownloadGame(const ChannelArgs&) override {}
  std::string GetBundleID() override { return "com.pellago.Brimholt"; }
  std::string GetPackageName() override { return "Brimholt"; }
  bool IsInternalChannel() override { return true; }
};

class ChannelManager : public Singleton<ChannelManager> {
 public:
  // set-up
  /// Stores the package name and makes its channel; an unknown name throws std::invalid_argument.
  void Init(const std::string& packageName);
  /// A new channel for a ChannelType name ("Test"); any other text throws std::invalid_argument.
  std::unique_ptr<BaseChannel> CreateChannel(const std::string& packageName);
  /// Stores the callback for the end of the SDK start, then starts the channel's SDK.
  void InitSDK(std::function<void()> callback);
  void InitSDKComplete(const std::string& msg);  ///< msg is ignored

  // download and install
  void StartDownLoadGame(const std::string& url, std::function<void()> succeed, std::function<void()> fail,
                         std::function<void(int)> progress, const std::string& saveName);
  void DownLoadGameProgress(int progress);
  void DownLoadGameEnd(bool succeed);
  /// Installing a downloaded package is refused: nothing verifies its signature
  /// yet, so `fail` runs at once and no install is asked of the activity.
  void InstallGame(std::function<void()> succeed, std::function<void()> fail);

  bool IsInternalVersion();  ///< true while no channel is set
  const std::string& packageName() const { return packageName_; }

  std::unique_ptr<BaseChannel> channel;  ///< empty until set up
  std::function<void()> initDelFun;
  std::function<void()> downLoadGameSucceed;
  std::function<void()> downLoadGameFail;
  std::function<void(int)> downLoadGameProgress;

  // version texts for other code; nothing here sets them
  std::string noticeVersion;
  std::string resVersion;
  std::string appVersion;
  std::string svnVersion;

 private:
  std::string packageName_;
};

}  // namespace GameChannel
