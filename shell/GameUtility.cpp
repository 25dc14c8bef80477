/*
 * Lists, reads, writes, copies, renames and deletes files below the persistent data folder, and
 * reshapes path text. File operations take relative paths and pass them through resolve, which
 * throws for an absolute path or one containing "..". The internal helpers report trouble by
 * throwing; the public operations catch standard exceptions, log them with the operation's name
 * and return false, nothing or an empty list where they have a result. Callers therefore learn of
 * a failure from the result, and the reason is in the log.
 */
#include "shell/GameUtility.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// The data folder's file for a relative path; throws for one that would leave it.
fs::path resolve(const std::string& path) {
  fs::path relative(path);
  // Both tests are needed: on Windows "C:x" has a root name but no root directory, and "/x" the
  // reverse. Joining a rooted path with operator/ could drop the data folder from the result.
  if (relative.has_root_name() || relative.has_root_directory())
    throw std::invalid_argument("absolute paths are refused");
  // Compares whole parts, so "a..b" passes, while "a/../b" is refused although it would stay
  // inside.
  for (const fs::path& part : relative)
    if (part == "..") throw std::invalid_argument("'..' is refused");
  return engine::Application::persistentDataPath() / relative;
}

// Gives the name with "/" on all platforms, in the form resolve accepts, so a listed name can be
// handed back to the other operations.
std::string relativeName(const fs::path& file) {
  return file.lexically_relative(engine::Application::persistentDataPath()).generic_string();
}

// Adds the owner's write permission and leaves the other permission bits as they are. It follows
// links, so callers that may hold a link test for that first.
void clearReadOnly(const fs::path& file) { fs::permissions(file, fs::perms::owner_write, fs::perm_options::add); }

void createParent(const fs::path& file) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
}

// Deletes below and then the folder itself; a link is removed, never followed,
// so a link inside the data folder cannot lead a delete outside it.
void deleteTree(const fs::path& folder) {
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    // Looks at the entry itself; plain status() would report a link to a folder as a folder and
    // the recursion would enter it.
    fs::file_status status = entry.symlink_status();
    if (fs::is_directory(status)) {
      deleteTree(entry.path());
    } else {
      // Changing permissions through a link would alter its target, so a link is removed as it is.
      if (!fs::is_symlink(status)) clearReadOnly(entry.path());
      fs::remove(entry.path());
    }
  }
  // Works only once the folder is empty, hence after the loop.
  fs::remove(folder);
}

// A missing path gives false rather than an exception.
bool isLink(const fs::path& path) { return fs::is_symlink(fs::symlink_status(path)); }

// Matches the whole name, case-sensitively, where '?' stands for one char. star remembers the last
// '*' and resume the place in the name where the text after it was last tried. With "a*c" and
// "abcc", the 'c' first matches at index 2 and leaves one character over; the '*' is then widened
// and the 'c' matches at index 3, which ends the name.
bool globMatch(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      // The '*' takes nothing at first; it grows only when a later character fails to match.
      star = p++;
      resume = n;
    } else if (star != std::string_view::npos) {
      // Lets the last '*' take one more character and tries the rest of the pattern again from
      // there.
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // Pattern left over means the name was too short: "level?" does not match "level".
  return p == pattern.size();
}

// Walks the whole tree below the path and returns the sorted relative names of the files, or with
// dirs the folders, that keep accepts. Links are left out, because their own status is neither a
// regular file nor a folder. An error on the way, such as a missing folder, is logged and discards
// what was found so far.
template <class Keep>
std::vector<std::string> listFiles(const char* operation, const std::string& path, Keep keep, bool dirs = false) {
  std::vector<std::string> found;
  try {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(resolve(path))) {
      fs::file_status status = entry.symlink_status();
      bool wanted = dirs ? fs::is_directory(status) : fs::is_regular_file(status);
      if (wanted && keep(entry.path())) found.push_back(relativeName(entry.path()));
    }
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(operation) + " failed! path = " + path + " with err = " + error.what());
    return {};
  }
  // Directory iteration has no defined order; sorting makes the result repeatable.
  std::sort(found.begin(), found.end());
  return found;
}

void logFailure(const char* operation, const std::string& path, const std::exception& error,
                const char* separator = " with err = ") {
  engine::Log::Error(std::string(operation) + " failed! path = " + path + separator + error.what());
}

}  // namespace

std::string GameUtility::FormatToSlashPath(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Writes backslashes on all platforms; outside Windows the result no longer splits into folders.
std::string GameUtility::FormatToSysFilePath(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

std::optional<std::string> GameUtility::FullPathToAssetPath(const std::string& fullPath) {
  std::string slashed = FormatToSlashPath(fullPath);
  std::string dataFolder = FormatToSlashPath(engine::Application::persistentDataPath().generic_string());
  // An empty data folder must stop here: find would match the empty text again and again, and the
  // loop below would never end.
  if (dataFolder.empty() || !slashed.starts_with(dataFolder)) return std::nullopt;
  for (std::size_t at = slashed.find(dataFolder); at != std::string::npos; at = slashed.find(dataFolder, at))
    slashed.erase(at, dataFolder.size());
  // The rest keeps its leading slash: with the data folder "/d", "/d/a.txt" becomes
  // AssetsFolderName followed by "/a.txt".
  return std::string(AssetsFolderName) + slashed;
}

// Returns the extension in lower case with its dot: "Maps/Level.JSON" gives ".json". The result is
// empty for "a.b/file", whose dot belongs to a folder, and for "name.", which has nothing after
// the dot.
std::string GameUtility::GetFileExtension(const std::string& path) {
  std::size_t nameStart = path.find_last_of("/\\");
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < nameStart || dot + 1 == path.size()) return {};
  std::string extension = path.substr(dot);
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// The entries of extensions must be lower case and start with a dot, since they are compared with
// GetFileExtension's result. {".json"} keeps "a.JSON"; with exclude it keeps everything else,
// files without an extension included. An empty list keeps all files, whatever exclude says.
std::vector<std::string> GameUtility::GetSpecifyFilesInFolder(const std::string& path,
                                                              const std::vector<std::string>& extensions,
                                                              bool exclude) {
  if (path.empty()) return {};
  return listFiles("GetSpecifyFilesInFolder", path, [&](const fs::path& file) {
    if (extensions.empty()) return true;
    bool listed = std::find(extensions.begin(), extensions.end(), GetFileExtension(file.string())) != extensions.end();
    return listed != exclude;
  });
}

std::vector<std::string> GameUtility::GetSpecifyFilesInFolder(const std::string& path, const std::string& pattern) {
  if (path.empty()) return {};
  // The pattern sees the file name without its folders, so "*.json" finds files at any depth.
  return listFiles("GetSpecifyFilesInFolder", path,
                   [&](const fs::path& file) { return globMatch(pattern, file.filename().string()); });
}

// Unlike GetSpecifyFilesInFolder, an empty path is not turned away here: it lists the whole data
// folder.
std::vector<std::string> GameUtility::GetAllFilesInFolder(const std::string& path) {
  return listFiles("GetAllFilesInFolder", path, [](const fs::path&) { return true; });
}

std::vector<std::string> GameUtility::GetAllDirsInFolder(const std::string& path) {
  return listFiles(
      "GetAllDirsInFolder", path, [](const fs::path&) { return true; }, true);
}

// The last part is taken as the file name and not created: "a/b/c.txt" makes "a" and "a/b".
void GameUtility::CheckFileAndCreateDirWhenNeeded(const std::string& filePath) {
  if (filePath.empty()) return;
  try {
    createParent(resolve(filePath));
  } catch (const std::exception& error) {
    logFailure("CheckFileAndCreateDirWhenNeeded", filePath, error);
  }
}

void GameUtility::CheckDirAndCreateWhenNeeded(const std::string& folderPath) {
  if (folderPath.empty()) return;
  try {
    fs::create_directories(resolve(folderPath));
  } catch (const std::exception& error) {
    logFailure("CheckDirAndCreateWhenNeeded", folderPath, error);
  }
}

// A missing folder is logged as a failure here, whereas SafeDeleteDir accepts it silently.
void GameUtility::DeleteDirectory(const std::string& dirPath) {
  try {
    deleteTree(resolve(dirPath));
  } catch (const std::exception& error) {
    logFailure("DeleteDirectory", dirPath, error);
  }
}

bool GameUtility::SafeClearDir(const std::string& folderPath) {
  if (folderPath.empty()) return true;
  try {
    fs::path folder = resolve(folderPath);
    // The link test comes first because exists() follows links: a dangling link would seem absent,
    // and a live one would send deleteTree into its target.
    if (isLink(folder))
      fs::remove(folder);
    else if (fs::exists(folder))
      deleteTree(folder);
    // Also runs when nothing was there, so success means that an empty folder now exists.
    fs::create_directories(folder);
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeClearDir", folderPath, error);
    return false;
  }
}

// True means the folder is gone, so one that never existed counts as success.
bool GameUtility::SafeDeleteDir(const std::string& folderPath) {
  try {
    fs::path folder = resolve(folderPath);
    if (isLink(folder))
      fs::remove(folder);
    else if (fs::exists(folder))
      deleteTree(folder);
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeDeleteDir", folderPath, error, " with err: ");
    return false;
  }
}

namespace {

// Opens for writing after the folder exists and a read-only mark is gone.
std::ofstream openForWrite(const std::string& outFile) {
  fs::path file = resolve(outFile);
  // The stream does not create folders, so the parent must exist before it opens.
  createParent(file);
  if (fs::exists(file)) clearReadOnly(file);
  // Binary mode keeps Windows from turning "\n" into "\r\n"; the bytes land as given.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot open for writing");
  return out;
}

void finishWrite(std::ofstream& out) {
  // Closing flushes the buffer, so a full disk may show only now; testing the stream before this
  // would miss it.
  out.close();
  if (!out) throw std::runtime_error("write failed");
}

// Nothing for a missing file; throws for other failures.
std::optional<std::string> readWhole(const std::string& inFile) {
  fs::path file = resolve(inFile);
  // A folder at this path counts as missing too.
  if (!fs::is_regular_file(file)) return std::nullopt;
  clearReadOnly(file);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open for reading");
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("read failed");
  return content;
}

}  // namespace

bool GameUtility::SafeWriteAllBytes(const std::string& outFile, const std::vector<std::uint8_t>& outBytes) {
  if (outFile.empty()) return false;
  try {
    std::ofstream out = openForWrite(outFile);
    // An empty vector still leaves a file, with no bytes in it.
    out.write(reinterpret_cast<const char*>(outBytes.data()), static_cast<std::streamsize>(outBytes.size()));
    finishWrite(out);
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeWriteAllBytes", outFile, error);
    return false;
  }
}

bool GameUtility::SafeWriteAllLines(const std::string& outFile, const std::vector<std::string>& outLines) {
  if (outFile.empty()) return false;
  try {
    std::ofstream out = openForWrite(outFile);
    // The last line gets its "\n" too: {"a", "b"} is stored as "a\nb\n", which SafeReadAllLines
    // splits back into the same two lines.
    for (const std::string& line : outLines) out << line << '\n';
    finishWrite(out);
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeWriteAllLines", outFile, error);
    return false;
  }
}

bool GameUtility::SafeWriteAllText(const std::string& outFile, const std::string& text) {
  if (outFile.empty()) return false;
  try {
    std::ofstream out = openForWrite(outFile);
    out << text;
    finishWrite(out);
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeWriteAllText", outFile, error);
    return false;
  }
}

// An empty file gives an empty vector. Nothing is returned for a missing file, without a log
// entry, and for a failed read, with one.
std::optional<std::vector<std::uint8_t>> GameUtility::SafeReadAllBytes(const std::string& inFile) {
  if (inFile.empty()) return std::nullopt;
  try {
    std::optional<std::string> content = readWhole(inFile);
    if (!content) return std::nullopt;
    return std::vector<std::uint8_t>(content->begin(), content->end());
  } catch (const std::exception& error) {
    logFailure("SafeReadAllBytes", inFile, error);
    return std::nullopt;
  }
}

std::optional<std::vector<std::string>> GameUtility::SafeReadAllLines(const std::string& inFile) {
  if (inFile.empty()) return std::nullopt;
  try {
    std::optional<std::string> content = readWhole(inFile);
    if (!content) return std::nullopt;
    std::vector<std::string> lines;
    std::size_t start = 0;
    // "a\r\n\nb" gives "a", "" and "b". A newline at the end adds no empty line, because start
    // then equals the size and the loop stops.
    while (start < content->size()) {
      std::size_t end = content->find('\n', start);
      // The last line may lack a newline; start then moves past the size and ends the loop.
      if (end == std::string::npos) end = content->size();
      std::string line = content->substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      start = end + 1;
    }
    return lines;
  } catch (const std::exception& error) {
    logFailure("SafeReadAllLines", inFile, error);
    return std::nullopt;
  }
}

std::optional<std::string> GameUtility::SafeReadAllText(const std::string& inFile) {
  if (inFile.empty()) return std::nullopt;
  try {
    // The text comes back unchanged, with any "\r\n" still in it.
    return readWhole(inFile);
  } catch (const std::exception& error) {
    logFailure("SafeReadAllText", inFile, error);
    return std::nullopt;
  }
}

bool GameUtility::SafeDeleteFile(const std::string& filePath) {
  try {
    fs::path file = resolve(filePath);
    // Looking at the link itself lets a dangling one be found and removed. A missing file skips
    // the block and counts as deleted.
    if (fs::exists(fs::symlink_status(file))) {
      if (!isLink(file)) clearReadOnly(file);
      fs::remove(file);
    }
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeDeleteFile", filePath, error, " with err: ");
    return false;
  }
}

bool GameUtility::SafeRenameFile(const std::string& sourceFileName, const std::string& destFileName) {
  if (sourceFileName.empty()) return false;
  try {
    fs::path source = resolve(sourceFileName);
    fs::path dest = resolve(destFileName);
    // A missing source is a failure, like a missing reader's file: nothing was renamed.
    if (!fs::is_regular_file(source)) return false;
    // On POSIX systems rename silently replaces an existing file, so the destination is checked
    // first; a dangling link there counts as existing.
    if (fs::exists(fs::symlink_status(dest))) throw std::runtime_error("destination exists");
    clearReadOnly(source);
    // The destination's folder is not created here, unlike in SafeCopyFile; if it is missing, the
    // rename fails and is logged.
    fs::rename(source, dest);
    return true;
  } catch (const std::exception& error) {
    logFailure("SafeRenameFile", sourceFileName, error, " with err: ");
    return false;
  }
}

bool GameUtility::SafeCopyFile(const std::string& fromFile, const std::string& toFile) {
  try {
    if (fromFile.empty()) return false;
    fs::path from = resolve(fromFile);
    // A missing source returns false without a log entry and before any destination folder is
    // made.
    if (!fs::is_regular_file(from)) return false;
    fs::path to = resolve(toFile);
    createParent(to);
    // An existing destination is overwritten, so its read-only mark has to go before the copy.
    if (fs::exists(to)) clearReadOnly(to);
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return true;
  } catch (const std::exception& error) {
    engine::Log::Error("SafeCopyFile failed! formFile = " + fromFile + ", toFile = " + toFile +
                       ", with err = " + error.what());
    return false;
  }
}
