#pragma once
// Visual stand-ins, headless: particle systems, shaders and materials, the
// rendered image that camera effects process, renderers with their mesh and
// materials (names, swapped at run time), and text labels placed in the 3D
// world, plain and rich.
//
// ParticleSystem: no particles, only the play state. It runs for `duration`
// seconds of scaled time from Play, advanced in step 6 of the frame
// (FramePhase::Advance); one that does not loop stops by itself at the end;
// one that loops wraps its time. With playOnAwake it plays whenever its object
// becomes active; deactivation stops it. Play/Stop/Clear also reach the
// particle systems below it unless withChildren is false.
//
// Camera effects: RenderFrame() is what a front-end calls once it has drawn
// a frame (headless runs never call it). For every enabled camera on an active
// object, by depth, it hands one RenderedImage to OnRenderedImage of each
// enabled component of the camera's object, in component order. An effect
// draws the image through a material with Graphics::Blit, or copies it with a
// plain Blit; the image keeps what the last draw applied.
//
// Shaders and materials are manifest entries ("kind": "shader" with an
// optional "supported": false; "kind": "material" with an optional "shader"
// naming a shader entry). Renderers name their materials by store path in a
// template ({"type": "MeshRenderer", "fields": {"materials": ["Materials/Floor"]}});
// a clone resolves them again from those paths, so a renderer's own material
// copies (material()) are not cloned.
//
// Rich labels: "<sprite=N>" (N decimal digits) shows sprite N of the label's
// sprite sheet inline; every other text, malformed tags included, shows as it
// is.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/RichText.h"

namespace engine {

namespace detail {
void AdvanceParticles();
}

// ---------------------------------------------------------------------------
// particles

class ParticleSystem : public Component {
 public:
  ParticleSystem();

  float duration = 5;  ///< seconds of scaled time
  bool loop = true;
  bool playOnAwake = true;

  void Play(bool withChildren = true);  ///< resumes when paused; a playing system goes on
  void Stop(bool withChildren = true);  ///< stops and rewinds
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);  ///< removes the particles: nothing to remove headless
  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_; }
  float time() const;  ///< seconds into the current cycle

  void OnActivated() override;
  void OnDeactivated() override;

  ENGINE_FIELDS(ParticleSystem, duration, loop, playOnAwake)

 private:
  friend void detail::AdvanceParticles();
  template <class F>
  void ForSelfAndChildren(bool withChildren, F&& f);
  void Advance(std::int64_t deltaTicks);

  bool playing_ = false;
  bool paused_ = false;
  std::int64_t ticks_ = 0;
};

// ---------------------------------------------------------------------------
// shaders, materials and the rendered image

class Shader {
 public:
  /// The manifest's shader at a store path, cached; nullptr when there is none.
  static std::shared_ptr<const Shader> Load(std::string_view path);

  Shader(std::string name, bool supported) : name_(std::move(name)), supported_(supported) {}
  const std::string& name() const { return name_; }
  bool isSupported() const { return supported_; }  ///< whether the device can run it

 private:
  std::string name_;
  bool supported_;
};

class Material {
 public:
  explicit Material(std::shared_ptr<const Shader> withShader = {}) : shader(std::move(withShader)) {}

  /// The manifest's material at a store path, shared by every user (changes reach
  /// them all), cached; nullptr (and one warning per path) when there is none.
  static std::shared_ptr<Material> Load(std::string_view path);

  std::string name;
  std::string path;  ///< the store path it was loaded from; copies keep it
  std::shared_ptr<const Shader> shader;
  Color color = Color::white();
  int hideFlags = 0;  ///< the engine's save flags, kept as given

  // float parameters ("_Brightness")
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;  ///< 0 when never set
  bool HasFloat(std::string_view property) const;
  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
};

/// A camera's rendered frame as its effects see it.
struct RenderedImage {
  int width = 0, height = 0;                         ///< pixels
  std::string camera;                                ///< the camera object's name
  int draws = 0;                                     ///< Blits into it so far in this render
  std::string shader;                                ///< the last draw's shader; "" for a plain copy or no draw
  std::map<std::string, float, std::less<>> floats;  ///< the last draw's material parameters
};

class Graphics {
 public:
  /// Draws the image into itself through `material` (nullptr: a plain copy).
  static void Blit(RenderedImage& image, const Material* material = nullptr);
};

/// One render of the current scene's cameras (see above); the images, in camera order.
std::vector<RenderedImage> RenderFrame();

// ---------------------------------------------------------------------------
// renderers and meshes (meshes are names)

class Renderer : public Component {
 public:
  void OnCreated() override;

  // materials, slot by slot
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const;
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> sharedMaterial() const;            ///< slot 0; nullptr when none
  void SetSharedMaterial(std::shared_ptr<Material> material);  ///< slot 0
  /// This renderer's own copy of slot 0, made on first use ("<name> (Instance)"):
  /// changes stay on this renderer. nullptr when the slot is empty.
  std::shared_ptr<Material> material();

  ENGINE_FIELDS(Renderer, materials)

 protected:
  Renderer() = default;

 private:
  void Resolve() const;

  std::vector<std::string> materials;  ///< the template's store paths, kept in step with the slots

  mutable std::vector<std::shared_ptr<Material>> slots_;
  mutable bool resolved_ = false;
  bool instanced_ = false;  ///< slot 0 holds this renderer's own copy
};

class MeshRenderer : public Renderer {
 public:
  ENGINE_FIELDS_BASE(MeshRenderer, Renderer)
};

class SkinnedMeshRenderer : public Renderer {
 public:
  const std::string& sharedMesh() const { return mesh; }
  void SetSharedMesh(std::string meshName) { mesh = std::move(meshName); }

  ENGINE_FIELDS_BASE(SkinnedMeshRenderer, Renderer, mesh)

 private:
  std::string mesh;
};

class MeshFilter : public Component {
 public:
  const std::string& sharedMesh() const { return mesh; }
  void SetSharedMesh(std::string meshName) { mesh = std::move(meshName); }

  ENGINE_FIELDS(MeshFilter, mesh)

 private:
  std::string mesh;
};

// ---------------------------------------------------------------------------
// text labels in the 3D world

/// A text label placed in the 3D world.
class Label3D : public Component {
 public:
  std::string text;
  Color color = Color::white();
  int fontSize = 36;

  ENGINE_FIELDS(Label3D, text, color, fontSize)
};

/// A 3D label whose text may hold inline sprites.
class RichLabel3D : public Label3D {
 public:
  std::string spriteAsset;  ///< store path of the sprite sheet

  std::vector<TextRun> runs() const { return ParseRichText(text); }

  ENGINE_FIELDS_BASE(RichLabel3D, Label3D, spriteAsset)
};

}  // namespace engine
