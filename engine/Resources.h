#pragma once
// The resource store: text assets, the resource manifest and templates, read
// from one root folder (assets/ by default).
//
// Store paths are relative, '/'-separated and carry no extension
// ("AssetsPackage/Excels/floor"). Paths come from data, so a path that is
// absolute, holds a backslash or a ".." segment is refused: the call returns
// nothing and logs one error. The loader never globs: a text asset is the first
// of <path>.txt, .csv, .json, .bytes that exists, else the file its manifest
// entry names.
//
// The manifest, <root>/manifest.json, lists the assets that are not text
// (sprites, atlases, materials, audio clips, meshes):
//
//   { "entries": {
//       "AssetsPackage/UI/Atlas/Common": { "file": "AssetsPackage/UI/Atlas/Common.png", "kind": "atlas",
//                                          "sprites": ["btn_ok", "btn_close"] },
//       "AssetsPackage/Audio/click":     { "file": "AssetsPackage/Audio/click.ogg", "kind": "audio",
//                                          "length": 0.42 } } }
//
// "kind" is required; "file" (relative to the root), "length" (seconds, audio
// clips) and "sprites" (names, atlases) are optional; other members are kept
// as they are in AssetEntry::extra for the service that reads that kind. An
// entry with a member of the wrong type is left out with an error. The
// manifest is read once, on first use; SetRoot drops it and every cached
// template.

#include <coroutine>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

struct Template;

/// One entry of the resource manifest.
struct AssetEntry {
  std::string path;                                 ///< store path: the entry's key
  std::string kind;                                 ///< "sprite", "atlas", "material", "audio", "mesh", ...
  std::string file;                                 ///< relative to the store root, with its extension; may be empty
  double length = 0;                                ///< seconds (audio clips); 0 when not given
  std::vector<std::string> sprites;                 ///< sprite names (atlases)
  nlohmann::json extra = nlohmann::json::object();  ///< the entry's other members
};

namespace detail {
struct TextRequestState;
}

/// Called on the main thread when an asynchronous load completes; nothing when the asset is missing.
using TextCallback = std::function<void(const std::optional<std::string>& text)>;

/// An asynchronous text load. Copies share one request; a default one is done with nothing.
/// Awaitable from a routine:
///   std::optional<std::string> text = co_await Resources::LoadTextAsync("AssetsPackage/Excels/floor");
class TextRequest {
 public:
  TextRequest() = default;

  bool done() const;
  /// The text once done; nothing before, or when the asset is missing.
  const std::optional<std::string>& result() const;
  /// The text handed over, for a caller that keeps it: every copy of the
  /// request reads nothing afterwards.
  std::optional<std::string> TakeResult();
  const std::string& path() const;

  // awaiting: resumes in step 5 of the frame the load completes in (like every
  // wait, in the next frame at the earliest, even when it is done already)
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<detail::RoutinePromise> h) const;
  std::optional<std::string> await_resume() const { return result(); }

 private:
  friend class Resources;
  explicit TextRequest(std::shared_ptr<detail::TextRequestState> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TextRequestState> state_;
};

class Resources {
 public:
  // store root
  /// Sets the folder store paths are relative to, and drops the cached manifest and templates.
  static void SetRoot(std::filesystem::path root);
  static const std::filesystem::path& root();
  /// The build's assets/ folder, the root until SetRoot (and again after the test world's reset).
  static std::filesystem::path DefaultRoot();

  // text assets
  /// The asset's bytes; nothing when it does not exist (no log: callers decide).
  static std::optional<std::string> LoadText(std::string_view path);
  /// Completes at the start of step 5 of a later frame (the next at the earliest),
  /// then runs `onDone`; with an owner, `onDone` is skipped once the owner is gone.
  /// A test world reset drops pending requests: they never complete.
  static TextRequest LoadTextAsync(std::string_view path, TextCallback onDone = {}, Ref<Object> owner = {});

  // manifest
  /// The manifest entry of a store path, or nullptr.
  static const AssetEntry* FindAsset(std::string_view path);
  /// The manifest entry of a store path when it is of `kind` ("audio", "sprite", ...), or nullptr.
  static const AssetEntry* FindAsset(std::string_view path, std::string_view kind);

  // templates
  /// The parsed template of <path>.json, cached; nullptr and an error when it is
  /// missing or malformed (failures are not cached).
  static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
};

}  // namespace engine
