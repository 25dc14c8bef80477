/*
 * Keeps one channel and the callbacks of the request in progress. InitSDK and StartDownLoadGame
 * store their callbacks and then call the channel; the answers come in through InitSDKComplete,
 * DownLoadGameProgress and DownLoadGameEnd, which run what was stored. There is one slot for each
 * callback, so a new request replaces those of an earlier one. A channel has to be set first,
 * normally by Init, or a request just logs an error.
 */
#include "shell/ChannelManager.h"

#include <stdexcept>
#include <utility>

#include "engine/Log.h"

namespace GameChannel {

// When InitSDK makes this call the callback is already stored, so it runs before InitSDK returns
// and before DataTrackInit.
void TestChannel::Init() { ChannelManager::instance().InitSDKComplete({}); }

void ChannelManager::Init(const std::string& packageName) {
  packageName_ = packageName;
  // An unknown name throws here, with the new name already stored and the earlier channel still in
  // place.
  channel = CreateChannel(packageName);
}

std::unique_ptr<BaseChannel> ChannelManager::CreateChannel(const std::string& packageName) {
  if (packageName != "Test") throw std::invalid_argument("unknown channel type: " + packageName);
  return std::make_unique<TestChannel>();
}

void ChannelManager::InitSDK(std::function<void()> callback) {
  initDelFun = std::move(callback);
  if (!channel) {
    engine::Log::Error("ChannelManager::InitSDK without a channel");
    return;
  }
  channel->Init();
  channel->DataTrackInit();
}

void ChannelManager::InitSDKComplete(const std::string& /*msg*/) {
  // Cleared before the call, so a callback that starts again is kept.
  auto callback = std::exchange(initDelFun, nullptr);
  if (callback) callback();
}

void ChannelManager::StartDownLoadGame(const std::string& url, std::function<void()> succeed,
                                       std::function<void()> fail, std::function<void(int)> progress,
                                       const std::string& saveName) {
  downLoadGameSucceed = std::move(succeed);
  downLoadGameFail = std::move(fail);
  downLoadGameProgress = std::move(progress);
  // The callbacks stay stored but none of them runs here, so the caller hears of the missing
  // channel through the log alone.
  if (!channel) {
    engine::Log::Error("ChannelManager::StartDownLoadGame without a channel");
    return;
  }
  channel->DownloadGame({engine::AndroidValue(url), engine::AndroidValue(saveName)});
}

void ChannelManager::DownLoadGameProgress(int progress) {
  if (downLoadGameProgress) downLoadGameProgress(progress);
}

void ChannelManager::DownLoadGameEnd(bool succeed) {
  // Taken first: the callback may start the next download.
  auto onSucceed = std::exchange(downLoadGameSucceed, nullptr);
  auto onFail = std::exchange(downLoadGameFail, nullptr);
  // Cleared before either callback runs, so a download started from one keeps its own progress
  // callback.
  downLoadGameProgress = nullptr;
  if (succeed && onSucceed) onSucceed();
  if (!succeed && onFail) onFail();
}

void ChannelManager::InstallGame(std::function<void()> /*succeed*/, std::function<void()> fail) {
  engine::Log::Warning("ChannelManager::InstallGame refused: the package is not verified");
  // Dropped before fail runs, so a download that fail starts keeps its callbacks.
  downLoadGameSucceed = nullptr;
  downLoadGameFail = nullptr;
  if (fail) fail();
}

bool ChannelManager::IsInternalVersion() { return !channel || channel->IsInternalChannel(); }

}  // namespace GameChannel
