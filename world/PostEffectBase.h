#pragma once
// The base of the camera effects: the material, made on first use from the
// shader, when the shader is there and the device runs it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Fields.h"

namespace engine {
class Material;
}

class PostEffectBase : public engine::Component {
 public:
  static constexpr int kDontSaveFlags = 52;  ///< the engine's do-not-save flags

  std::string shader;                           ///< the shader's store path; empty for none
  std::shared_ptr<engine::Material> _material;  ///< made on demand

  ENGINE_FIELDS(PostEffectBase, shader)

  /// The material, made from the shader when there is none yet; nullptr without a usable shader.
  engine::Material* _Material();
  /// A new material on the shader; nullptr for no shader or one the device cannot run.
  static std::shared_ptr<engine::Material> GenerateMaterial(std::string_view shaderPath);
};
