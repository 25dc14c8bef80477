#pragma once
// The application stand-in: platform, device language, app version, the
// persistent data folder, screen sleep, quitting and opening URLs. Platform and
// language are settable so that tests can play a phone.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform : std::uint8_t { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

enum class SystemLanguage : std::uint8_t {
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  Unknown,
};

class Application {
 public:
  static constexpr int kNeverSleep = -1;

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool isMobilePlatform();

  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage language);

  /// The installed app version, "1.0.0" unless the settings say otherwise.
  static const std::string& version();
  static void SetVersion(std::string version);

  /// Where saved progress lives: a setting; by default "$XDG_DATA_HOME/<name>",
  /// else "$HOME/.local/share/<name>", else "./<name>-data", with the data
  /// folder's name the executable gives ("app" until it does).
  static std::filesystem::path persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  static void SetDataFolderName(std::string name);

  static int sleepTimeout();
  static void SetSleepTimeout(int seconds);  ///< kNeverSleep keeps the screen on

  /// Ends the frame loop after the current frame.
  static void Quit();

  /// Back to the defaults (the test world's reset); tests never touch the real data folder.
  static void Reset();
};

}  // namespace engine
