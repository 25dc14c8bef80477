#include "engine/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <exception>
#include <map>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"

namespace engine {

namespace detail {

struct TextRequestState {
  std::string path;
  bool accepted = false;  ///< the path passed the check; a refused one completes with nothing
  int issuedFrame = 0;
  bool done = false;
  std::optional<std::string> result;
  TextCallback onDone;
  Ref<Object> owner;
};

}  // namespace detail

namespace {

constexpr const char* kTextExtensions[] = {".txt", ".csv", ".json", ".bytes"};
constexpr const char* kManifestFile = "manifest.json";

/// An open folder of the store, for reading its files by name alone: the
/// kernel then walks one path component, not the whole root again, and a
/// missing candidate costs one look-up in a folder it has at hand.
struct Folder {
  int fd = -1;
  Folder() = default;
  explicit Folder(int f) : fd(f) {}
  Folder(Folder&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
  Folder& operator=(Folder&& other) noexcept {
    if (this != &other) {
      if (fd >= 0) ::close(fd);
      fd = std::exchange(other.fd, -1);
    }
    return *this;
  }
  ~Folder() {
    if (fd >= 0) ::close(fd);
  }
};

struct ResourceState {
  std::filesystem::path root = Resources::DefaultRoot();
  std::map<std::string, Folder, std::less<>> folders;  ///< relative folder -> open folder, opened on first read
  bool manifestLoaded = false;
  std::map<std::string, AssetEntry, std::less<>> manifest;
  std::map<std::string, std::shared_ptr<const Template>, std::less<>> templates;
  std::vector<std::shared_ptr<detail::TextRequestState>> pending;  ///< issue order
};

ResourceState& state() {
  static ResourceState s;
  return s;
}

// Store paths come from data: nothing may reach outside the root.
bool IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (path.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool CheckPath(std::string_view path, std::string_view caller) {
  if (IsSafePath(path)) return true;
  Log::Error(std::string(caller) + ": refused store path \"" + std::string(path) +
             "\" (empty, absolute, a backslash or a \"..\" segment)");
  return false;
}

bool IsFile(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

/// The whole of an open file whose size a stat gave as `size`; false on a
/// read error. Closes `fd`. One byte more than the size is asked for: a read
/// that stops at the size is the end, told without another read, and a file
/// that grew since the stat is read on to its new end.
bool readAll(int fd, std::size_t size, std::string& text) {
  text.resize(size + 1);
  std::size_t done = 0;
  bool ok = true;
  for (;;) {
    if (done == text.size()) text.resize(text.size() + 4096);
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    const std::size_t asked = text.size() - done;
    done += static_cast<std::size_t>(n);
    // Short of what was asked, and no shorter than the stat said: the end.
    if (static_cast<std::size_t>(n) < asked && done >= size) break;
  }
  text.resize(done);
  ::close(fd);
  return ok;
}

/// An open file's size; false, with `fd` closed, when it is not a regular file.
bool regularSize(int fd, std::size_t& size) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    size = static_cast<std::size_t>(st.st_size);
    return true;
  }
  ::close(fd);
  return false;
}

/// A regular file of `folder` opened for reading, with its size; -1 when there is none.
int openRegular(int folder, const char* name, std::size_t& size) {
  const int fd = ::openat(folder, name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  return regularSize(fd, size) ? fd : -1;
}

std::optional<std::string> ReadFile(const std::string& relative, std::string_view caller) {
  std::string text;
  const int fd = ::open((state().root / relative).c_str(), O_RDONLY | O_CLOEXEC);
  std::size_t size = 0;
  if (fd < 0 || !regularSize(fd, size) || !readAll(fd, size, text)) {
    Log::Error(std::string(caller) + ": cannot read \"" + relative + "\"");
    return std::nullopt;
  }
  return text;
}

/// The open folder of a store path's folder ("" for the root), or -1 when it cannot be opened.
/// `fresh` drops a kept one first: the folder may have been removed and made again since.
int openFolder(std::string_view folder, bool fresh) {
  auto& folders = state().folders;
  auto it = folders.find(folder);
  if (it != folders.end() && !fresh) return it->second.fd;
  const std::filesystem::path dir = folder.empty() ? state().root : state().root / std::string(folder);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    if (it != folders.end()) folders.erase(it);
    return -1;
  }
  if (it == folders.end()) it = folders.emplace(std::string(folder), Folder()).first;
  it->second = Folder(fd);
  return fd;
}

/// The first of the text extensions that is a regular file in the folder, opened; -1 when none is.
int openText(int folder, std::string_view name, std::string& candidate, std::size_t& size) {
  for (const char* ext : kTextExtensions) {
    candidate.assign(name);
    candidate += ext;
    const int fd = openRegular(folder, candidate.c_str(), size);
    if (fd >= 0) return fd;
  }
  return -1;
}

/// A text asset's bytes: the first known extension that is a file, else the manifest's file.
std::optional<std::string> ReadText(std::string_view path, std::string_view caller) {
  // Each candidate is opened straight away, by name in its open folder: a miss
  // costs one failed look-up, a hit no extra one.
  const std::size_t slash = path.rfind('/');
  const std::string_view folder = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::string candidate;
  std::size_t size = 0;
  int fd = -1;
  if (const int dir = openFolder(folder, false); dir >= 0) fd = openText(dir, name, candidate, size);
  // Nothing there: the kept folder may be stale (removed and made again), so look once more afresh.
  if (fd < 0)
    if (const int dir = openFolder(folder, true); dir >= 0) fd = openText(dir, name, candidate, size);
  if (fd >= 0) {
    std::string text;
    if (!readAll(fd, size, text)) {
      Log::Error(std::string(caller) + ": cannot read \"" + std::string(folder) + (folder.empty() ? "" : "/") +
                 candidate + "\"");
      return std::nullopt;
    }
    return text;
  }
  if (const AssetEntry* entry = Resources::FindAsset(path); entry != nullptr && !entry->file.empty())
    if (IsFile(state().root / entry->file)) return ReadFile(entry->file, caller);
  return std::nullopt;
}

// manifest
/// Reads one manifest entry; the error text, or empty when it is sound.
std::string ReadEntry(const std::string& path, const nlohmann::json& j, AssetEntry& out) {
  if (!j.is_object()) return "must be an object";
  out.path = path;
  for (const auto& [key, value] : j.items()) {
    if (value.is_null()) continue;
    if (key == "kind") {
      if (!value.is_string()) return "\"kind\" must be a string";
      out.kind = value.get<std::string>();
    } else if (key == "file") {
      if (!value.is_string()) return "\"file\" must be a string";
      out.file = value.get<std::string>();
      if (!IsSafePath(out.file)) return "\"file\" must be a relative path inside the store";
    } else if (key == "length") {
      if (!value.is_number() || value.get<double>() < 0) return "\"length\" must be seconds, not negative";
      out.length = value.get<double>();
    } else if (key == "sprites") {
      if (!value.is_array()) return "\"sprites\" must be an array of names";
      for (const auto& name : value) {
        if (!name.is_string()) return "\"sprites\" must be an array of names";
        out.sprites.push_back(name.get<std::string>());
      }
    } else {
      out.extra[key] = value;
    }
  }
  if (out.kind.empty()) return "no \"kind\"";
  return {};
}

void LoadManifest() {
  auto& s = state();
  s.manifestLoaded = true;
  s.manifest.clear();
  if (!IsFile(s.root / kManifestFile)) return;
  std::optional<std::string> text = ReadFile(kManifestFile, "Resources manifest");
  if (!text) return;
  std::string parseError;
  std::optional<nlohmann::json> doc = detail::ParseJson(*text, parseError);
  if (!doc) {
    Log::Error(std::string("Resources manifest: ") + kManifestFile + ": " + parseError);
    return;
  }
  if (!doc->is_object()) {
    Log::Error(std::string("Resources manifest: ") + kManifestFile + ": must be an object with \"entries\"");
    return;
  }
  for (const auto& [key, value] : doc->items())
    if (key != "entries")
      Log::Error(std::string("Resources manifest: ") + kManifestFile + ": unknown member \"" + key + "\"");
  auto entries = doc->find("entries");
  if (entries == doc->end() || entries->is_null()) return;
  if (!entries->is_object()) {
    Log::Error(std::string("Resources manifest: ") + kManifestFile + ": \"entries\" must be an object");
    return;
  }
  for (const auto& [path, value] : entries->items()) {
    AssetEntry entry;
    const std::string error =
        IsSafePath(path) ? ReadEntry(path, value, entry) : "the key must be a relative store path";
    if (error.empty()) {
      s.manifest.emplace(path, std::move(entry));
      continue;
    }
    Log::Error(std::string("Resources manifest: ") + kManifestFile + ": entries \"" + path + "\": " + error);
  }
}

// asynchronous loads
void Complete(detail::TextRequestState& r) {
  if (r.accepted) r.result = ReadText(r.path, "LoadTextAsync");
  r.done = true;
  if (!r.onDone) return;
  if (r.owner.id() != 0 && !r.owner) return;  // its owner is gone: nobody to tell
  TextCallback call = std::move(r.onDone);
  try {
    call(r.result);
  } catch (const std::exception& ex) {
    Log::Exception("LoadTextAsync: the callback for \"" + r.path + "\" threw: " + ex.what());
  } catch (...) {
    Log::Exception("LoadTextAsync: the callback for \"" + r.path + "\" threw an unknown exception");
  }
}

void CompletePending() {
  auto& pending = state().pending;
  const int frame = Time::frameCount();
  // Due ones out first: a callback may issue new loads, which wait for a later frame.
  std::vector<std::shared_ptr<detail::TextRequestState>> due;
  std::erase_if(pending, [&](const auto& r) {
    if (r->issuedFrame >= frame) return false;
    due.push_back(r);
    return true;
  });
  for (auto& r : due) Complete(*r);
}

void ResetResources() {
  auto& s = state();
  s.pending.clear();
  s.root = Resources::DefaultRoot();
  s.folders.clear();
  s.manifestLoaded = false;
  s.manifest.clear();
  s.templates.clear();
}

}  // namespace

ENGINE_FRAME_HOOK(FramePhase::Completions, 30, "Resources.LoadTextAsync", &CompletePending)
ENGINE_FRAME_HOOK(FramePhase::Reset, 30, "Resources.Reset", &ResetResources)

// TextRequest

bool TextRequest::done() const { return !state_ || state_->done; }

const std::optional<std::string>& TextRequest::result() const {
  static const std::optional<std::string> kNothing;
  return state_ ? state_->result : kNothing;
}

std::optional<std::string> TextRequest::TakeResult() {
  if (!state_) return std::nullopt;
  return std::exchange(state_->result, std::nullopt);
}

const std::string& TextRequest::path() const {
  static const std::string kNoPath;
  return state_ ? state_->path : kNoPath;
}

void TextRequest::await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const {
  detail::Wait w;
  w.kind = detail::WaitKind::Until;
  w.until = [s = state_] { return !s || s->done; };
  detail::SetWait(h, std::move(w));
}

// Resources

std::filesystem::path Resources::DefaultRoot() { return std::filesystem::path(SCHOOL_SOURCE_DIR) / "assets"; }

void Resources::SetRoot(std::filesystem::path root) {
  auto& s = state();
  s.root = std::move(root);
  s.folders.clear();
  s.manifestLoaded = false;
  s.manifest.clear();
  s.templates.clear();
}

const std::filesystem::path& Resources::root() { return state().root; }

std::optional<std::string> Resources::LoadText(std::string_view path) {
  if (!CheckPath(path, "LoadText")) return std::nullopt;
  return ReadText(path, "LoadText");
}

TextRequest Resources::LoadTextAsync(std::string_view path, TextCallback onDone, Ref<Object> owner) {
  auto r = std::make_shared<detail::TextRequestState>();
  r->path = std::string(path);
  r->accepted = CheckPath(path, "LoadTextAsync");
  r->issuedFrame = Time::frameCount();
  r->onDone = std::move(onDone);
  r->owner = owner;
  state().pending.push_back(r);
  return TextRequest(std::move(r));
}

const AssetEntry* Resources::FindAsset(std::string_view path) {
  auto& s = state();
  if (!s.manifestLoaded) LoadManifest();
  auto it = s.manifest.find(path);
  return it == s.manifest.end() ? nullptr : &it->second;
}

const AssetEntry* Resources::FindAsset(std::string_view path, std::string_view kind) {
  const AssetEntry* entry = FindAsset(path);
  return entry != nullptr && entry->kind == kind ? entry : nullptr;
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
  if (!CheckPath(path, "LoadTemplate")) return nullptr;
  auto& s = state();
  if (auto it = s.templates.find(path); it != s.templates.end()) return it->second;
  const std::string file = std::string(path) + ".json";
  if (!IsFile(s.root / file)) {
    Log::Error("LoadTemplate: no template at \"" + std::string(path) + "\"");
    return nullptr;
  }
  std::optional<std::string> text = ReadFile(file, "LoadTemplate");
  if (!text) return nullptr;
  std::shared_ptr<const Template> parsed = Template::Parse(*text, file);
  // Failures are not cached: each call reports again, and a mended file loads.
  if (parsed) s.templates.emplace(std::string(path), parsed);
  return parsed;
}

}  // namespace engine
