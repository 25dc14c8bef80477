/*
 * Builds a camera effect's material on first request and caches it, so later calls return the same
 * one even if the shader path has changed since.
 */
#include "world/PostEffectBase.h"

#include "engine/Effects.h"
#include "engine/Registry.h"

REGISTER_COMPONENT(PostEffectBase)

engine::Material* PostEffectBase::_Material() {
  // A failed build leaves the cache null, so the next call tries the load again.
  if (_material == nullptr) _material = GenerateMaterial(shader);
  return _material.get();
}

std::shared_ptr<engine::Material> PostEffectBase::GenerateMaterial(std::string_view shaderPath) {
  if (shaderPath.empty()) return nullptr;
  std::shared_ptr<const engine::Shader> loaded = engine::Shader::Load(shaderPath);
  if (loaded == nullptr || !loaded->isSupported()) return nullptr;
  auto material = std::make_shared<engine::Material>(std::move(loaded));
  material->hideFlags = kDontSaveFlags;
  return material;
}
