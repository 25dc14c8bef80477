/*
 * Keeps the state of effects without drawing them: particle playback clocks, shared shaders and
 * materials, and a record of what the cameras' effects would render. Particle systems join a
 * roster on construction, and a frame hook advances their clocks. Renderers turn their material
 * paths into slots through Material::Load, whose cache hands out the same object for the same
 * path. RenderFrame visits the cameras by depth and passes one image through the components on
 * each camera's object, which can note their draws in it with Graphics::Blit.
 */
#include "engine/Effects.h"

#include <algorithm>
#include <set>

#include "engine/Camera.h"
#include "engine/ComponentRoster.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Hooks.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace engine {

REGISTER_COMPONENT(ParticleSystem)
REGISTER_COMPONENT(MeshRenderer)
REGISTER_COMPONENT(SkinnedMeshRenderer)
REGISTER_COMPONENT(MeshFilter)
REGISTER_COMPONENT(Label3D)
REGISTER_COMPONENT(RichLabel3D)

namespace {

struct EffectsState {
  detail::Roster<ParticleSystem> particles;
  std::map<std::string, std::shared_ptr<const Shader>, std::less<>> shaders;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> materials;
  std::set<std::string, std::less<>> warned;  ///< material paths already reported missing
};

EffectsState& state() {
  static EffectsState s;
  return s;
}

void ResetEffects() { state() = EffectsState{}; }

}  // namespace

void detail::AdvanceParticles() {
  const std::int64_t delta = Time::deltaTicks();
  state().particles.ForEachRunning([delta](ParticleSystem& p) { p.Advance(delta); });
}

ENGINE_FRAME_HOOK(FramePhase::Advance, 25, "Particles", &detail::AdvanceParticles)
ENGINE_FRAME_HOOK(FramePhase::Reset, 25, "Effects", &ResetEffects)

// ---------------------------------------------------------------------------
// particles

ParticleSystem::ParticleSystem() { state().particles.Add(this); }

template <class F>
void ParticleSystem::ForSelfAndChildren(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (ParticleSystem* p : gameObject().GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

void ParticleSystem::Play(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // Resuming from a pause or calling Play again mid-run keeps the position; only a stopped
    // system starts from 0.
    if (!p.playing_) p.ticks_ = 0;
    p.playing_ = true;
    p.paused_ = false;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    p.playing_ = false;
    p.paused_ = false;
    p.ticks_ = 0;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForSelfAndChildren(withChildren, [](ParticleSystem& p) {
    // playing_ stays true while paused, which is how Play knows to resume. Pausing a stopped
    // system does nothing.
    if (p.playing_) p.paused_ = true;
  });
}

void ParticleSystem::Clear(bool /*withChildren*/) {}

float ParticleSystem::time() const { return static_cast<float>(Time::TicksToSeconds(ticks_)); }

void ParticleSystem::OnActivated() {
  // Runs at every activation, not just the first, and OnDeactivated has rewound the clock by then.
  // Children are left out because they get activation hooks of their own.
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnDeactivated() { Stop(false); }

void ParticleSystem::Advance(std::int64_t deltaTicks) {
  if (!playing_ || paused_) return;
  const std::int64_t length = Time::SecondsToTicks(std::max(0.0, static_cast<double>(duration)));
  ticks_ += deltaTicks;
  if (loop) {
    // The remainder keeps the overshoot: with a duration of 5 s, 4.9 s plus a 0.3 s frame gives
    // 0.2 s. A length of 0 must not reach the modulo.
    ticks_ = length > 0 ? ticks_ % length : 0;
  } else if (ticks_ >= length) {
    playing_ = false;
    ticks_ = 0;
  }
}

// ---------------------------------------------------------------------------
// shaders and materials

std::shared_ptr<const Shader> Shader::Load(std::string_view path) {
  auto& s = state();
  if (auto it = s.shaders.find(path); it != s.shaders.end()) return it->second;
  const AssetEntry* entry = Resources::FindAsset(path, "shader");
  // A miss is not cached, so a later call searches again.
  if (entry == nullptr) return nullptr;
  const auto supported = entry->extra.find("supported");
  // Only an explicit boolean false marks a shader unsupported; a missing or mistyped entry counts
  // as supported.
  const bool isSupported = supported == entry->extra.end() || !supported->is_boolean() || supported->get<bool>();
  auto shader = std::make_shared<const Shader>(entry->path, isSupported);
  s.shaders.emplace(std::string(path), shader);
  return shader;
}

std::shared_ptr<Material> Material::Load(std::string_view path) {
  auto& s = state();
  // The cached object is shared and mutable: a SetFloat on it shows in the other renderers that
  // hold it, but not in those that took their own copy through Renderer::material().
  if (auto it = s.materials.find(path); it != s.materials.end()) return it->second;
  const AssetEntry* entry = Resources::FindAsset(path, "material");
  if (entry == nullptr) {
    if (s.warned.emplace(path).second)
      Log::Warning("Material: no material \"" + std::string(path) + "\" in the manifest");
    return nullptr;
  }
  auto material = std::make_shared<Material>();
  material->name = entry->path;
  material->path = entry->path;
  if (const auto shader = entry->extra.find("shader"); shader != entry->extra.end() && shader->is_string())
    material->shader = Shader::Load(shader->get<std::string>());
  s.materials.emplace(std::string(path), material);
  return material;
}

void Material::SetFloat(std::string_view property, float value) {
  if (auto it = floats_.find(property); it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(property), value);
  }
}

float Material::GetFloat(std::string_view property) const {
  const auto it = floats_.find(property);
  // Reads 0 for an unset property; HasFloat tells that from a stored 0.
  return it != floats_.end() ? it->second : 0.0f;
}

bool Material::HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

// ---------------------------------------------------------------------------
// rendering

void Graphics::Blit(RenderedImage& image, const Material* material) {
  ++image.draws;
  // The image keeps only the latest blit's shader and floats, while draws counts them all. The
  // floats are copied, so changing the material afterwards leaves the image alone.
  image.shader = material != nullptr && material->shader ? material->shader->name() : std::string();
  image.floats = material != nullptr ? material->floats() : std::map<std::string, float, std::less<>>{};
}

std::vector<RenderedImage> RenderFrame() {
  std::vector<Camera*> cameras;
  for (Camera* c : Scene::Get().FindObjectsOfType<Camera>())
    if (c->enabled()) cameras.push_back(c);
  // Stable, so cameras of equal depth keep the order of the scene search.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Handles: an effect may destroy or add components while the frame renders.
  std::vector<Ref<Camera>> order(cameras.begin(), cameras.end());

  std::vector<RenderedImage> images;
  for (const Ref<Camera>& ref : order) {
    Camera* camera = ref.Get();
    // Checked again because an earlier camera's effect may have switched this one off or destroyed
    // it.
    if (camera == nullptr || !camera->isActiveAndEnabled()) continue;
    RenderedImage image;
    image.width = Screen::width();
    image.height = Screen::height();
    image.camera = camera->gameObject().name();
    // Handles again, taken before the first hook, so a component added by an effect does not run
    // for this image.
    std::vector<Ref<Component>> components;
    for (const auto& c : camera->gameObject().components()) components.emplace_back(c.get());
    for (const Ref<Component>& c : components) {
      Component* live = c.Get();
      if (live == nullptr || !live->isActiveAndEnabled()) continue;
      detail::GuardHook("OnRenderedImage", *live, [&] { live->OnRenderedImage(image); });
    }
    images.push_back(std::move(image));
  }
  return images;
}

// ---------------------------------------------------------------------------
// renderers

void Renderer::OnCreated() { Resolve(); }

void Renderer::Resolve() const {
  // The paths are read once; editing materials after that does not change the slots.
  if (resolved_) return;
  resolved_ = true;
  slots_.clear();
  // Empty and unknown paths still take a slot, as null, so slot i matches materials[i].
  for (const std::string& path : materials) slots_.push_back(path.empty() ? nullptr : Material::Load(path));
}

const std::vector<std::shared_ptr<Material>>& Renderer::sharedMaterials() const {
  Resolve();
  return slots_;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> replacement) {
  resolved_ = true;
  instanced_ = false;
  slots_ = std::move(replacement);
  materials.clear();
  for (const auto& m : slots_) materials.push_back(m ? m->path : std::string());
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  Resolve();
  return slots_.empty() ? nullptr : slots_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> replacement) {
  // Without this, the slots after the first would be lost: SetSharedMaterials replaces the whole
  // list and marks it resolved.
  Resolve();
  std::vector<std::shared_ptr<Material>> next = slots_;
  if (next.empty()) {
    next.push_back(std::move(replacement));
  } else {
    next.front() = std::move(replacement);
  }
  SetSharedMaterials(std::move(next));
}

std::shared_ptr<Material> Renderer::material() {
  Resolve();
  if (slots_.empty() || !slots_.front()) return nullptr;
  // The first call swaps slot 0 for a private copy, so changes made through it stay off the cached
  // material. Later calls return that copy, and sharedMaterial() then returns it too.
  if (!instanced_) {
    auto copy = std::make_shared<Material>(*slots_.front());
    copy->name += " (Instance)";
    slots_.front() = std::move(copy);
    instanced_ = true;
  }
  return slots_.front();
}

}  // namespace engine
