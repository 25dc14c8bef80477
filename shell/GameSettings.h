#pragma once
// The game's settings: assets/AssetsPackage/settings.json, read once at start
// through engine::SettingsFile (a missing member keeps its default below, an
// unknown or mistyped one is a warning, a malformed file an error naming the
// position). The ad SDK key is a secret: it stays empty unless the file gives
// it, and no message ever holds it.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/Fields.h"

/// The maker's log server: action log, error log and version query on
/// `logPort`; the remote configuration on `configPort`.
struct LogServerSettings {
  std::string scheme = "https";
  std::string host;  ///< name only ("logs.example.com"); empty: no server is reached
  int logPort = 1030;
  int configPort = 0;  ///< 0: the scheme's default port
  std::string actionLogPath = "/action_log";
  std::string errorLogPath = "/error_log";
  std::string versionPath = "/version";
  std::string configPath = "/setting/1030/config.json";
  ENGINE_FIELDS(LogServerSettings, scheme, host, logPort, configPort, actionLogPath, errorLogPath, versionPath,
                configPath)
};

struct HttpSettings {
  double connectTimeoutSeconds = 5;           ///< real seconds to establish a connection
  double totalTimeoutSeconds = 10;            ///< real seconds for a whole request
  std::uint64_t maxResponseBytes = 4u << 20;  ///< longest answer accepted; a longer one fails as too large
  ENGINE_FIELDS(HttpSettings, connectTimeoutSeconds, totalTimeoutSeconds, maxResponseBytes)
};

/// The ad-mediation network's console values and the stand-in's timing.
struct AdSettings {
  std::string sdkKey;  ///< secret; never logged
  std::string bannerUnitId = "0a1b2c3d4e5f0001";
  std::string interstitialUnitId = "0a1b2c3d4e5f0002";
  std::string rewardedUnitId = "0a1b2c3d4e5f0003";
  double initSeconds = 1.0;  ///< unscaled seconds until the simulated initialisation completes
  double loadSeconds = 0.5;  ///< unscaled seconds until a simulated load succeeds
  double playSeconds = 5.0;  ///< unscaled seconds a simulated ad stays on screen
  ENGINE_FIELDS(AdSettings, sdkKey, bannerUnitId, interstitialUnitId, rewardedUnitId, initSeconds, loadSeconds,
                playSeconds)
};

struct AttributionSettings {
  std::string eventToken = "a1b2c3";  ///< the one token every analytics event is sent with
  ENGINE_FIELDS(AttributionSettings, eventToken)
};

/// The product's store pages.
struct StoreSettings {
  std::string updatePageUrl = "https://store.example.com/apps/details?id=com.example.school";
  std::string ratingPageUrl = "https://store.example.com/apps/details?id=com.example.school";
  std::string ratingPageUrlChinese = "https://store.example.cn/apps/details?id=com.example.school";
  ENGINE_FIELDS(StoreSettings, updatePageUrl, ratingPageUrl, ratingPageUrlChinese)
};

/// Where the packaged resources keep what the game loads by folder.
struct ResourceLayoutSettings {
  std::string panelFolder = "GUI/UI_Prefabs/";  ///< panel templates, below "AssetsPackage/"; ends with "/"
  ENGINE_FIELDS(ResourceLayoutSettings, panelFolder)
};

struct GameSettings {
  /// The settings file below the resource root.
  static constexpr const char* kFile = "AssetsPackage/settings.json";
  /// The data folder's name below the platform's data home.
  static constexpr const char* kDataFolderName = "school";

  LogServerSettings logServer;
  HttpSettings http;
  AdSettings ads;
  AttributionSettings attribution;
  StoreSettings store;
  ResourceLayoutSettings resources;
  ENGINE_FIELDS(GameSettings, logServer, http, ads, attribution, store, resources)

  /// Reads the file over the defaults. False when it is missing or malformed
  /// (the settings are then unchanged).
  static bool Load(const std::filesystem::path& path);
  /// Reads kFile below the resource root.
  static bool LoadShipped();
  static const GameSettings& Get();
  /// Replaces the settings (tests).
  static void Set(GameSettings settings);
  /// Back to the defaults (the test world's reset).
  static void Reset();
};
