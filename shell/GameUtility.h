#pragma once
// File and path operations on the data folder. Every path is relative to the
// data folder (Application::persistentDataPath); an absolute path or one with a
// ".." part is refused (logged, answered as a failure). Nothing throws: errors
// are logged and answered with false, or nothing for the readers and listings.
// Listed paths come back relative to the data folder, with forward slashes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameUtility {
 public:
  GameUtility() = delete;

  static constexpr std::string_view AssetsFolderName = "Assets";

  // path texts (no file access)
  static std::string FormatToSlashPath(std::string path);
  static std::string FormatToSysFilePath(std::string path);
  /// "Assets" + the rest when `fullPath` begins with the data folder's path, else nothing.
  static std::optional<std::string> FullPathToAssetPath(const std::string& fullPath);
  static std::string GetFileExtension(const std::string& path);  ///< ".txt": with its dot, lower case

  // listings (every depth)
  static std::vector<std::string> GetSpecifyFilesInFolder(const std::string& path,
                                                          const std::vector<std::string>& extensions = {},
                                                          bool exclude = false);
  /// `pattern` matches file names: '*' any run, '?' one character.
  static std::vector<std::string> GetSpecifyFilesInFolder(const std::string& path, const std::string& pattern);
  static std::vector<std::string> GetAllFilesInFolder(const std::string& path);
  static std::vector<std::string> GetAllDirsInFolder(const std::string& path);

  // folders
  static void CheckFileAndCreateDirWhenNeeded(const std::string& filePath);
  static void CheckDirAndCreateWhenNeeded(const std::string& folderPath);
  static void DeleteDirectory(const std::string& dirPath);
  static bool SafeClearDir(const std::string& folderPath);
  static bool SafeDeleteDir(const std::string& folderPath);

  // files
  static bool SafeWriteAllBytes(const std::string& outFile, const std::vector<std::uint8_t>& outBytes);
  static bool SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& outLines);
  static bool SafeWriteAllText(const std::string& outFile, const std::string& text);
  static std::optional<std::vector<std::uint8_t>> SafeReadAllBytes(const std::string& inFile);
  static std::optional<std::vector<std::string>> SafeReadAllLines(const std::string& inFile);
  static std::optional<std::string> SafeReadAllText(const std::string& inFile);
  static bool SafeDeleteFile(const std::string& filePath);
  /// False for an empty or missing source, or an existing destination (never overwritten).
  static bool SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName);
  static bool SafeCopyFile(const std::string& fromFile, const std::string& toFile);
};
