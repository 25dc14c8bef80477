#pragma once
// Fills fixed scene texts from "language" keys once, when the scene starts
// (later language changes are not followed), and sets the scene camera's field
// of view for the interface layout.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/Object.h"
#include "engine/Transform.h"

class LanguageComponent : public engine::Component {
 public:
  enum class ComType : std::int32_t {
    TextMesh = 0,  ///< a text drawn in the 3D scene (engine::Label3D)
    Text = 1,      ///< a UI text (engine::Text)
  };

  /// One scene text and its key.
  struct Com {
    int Language = 0;  ///< key of the "language" table
    ComType Type = ComType::TextMesh;
    engine::Ref<engine::Transform> Trans;  ///< the object whose text widget is filled
    std::string otherValue;                ///< put in place of "{0}"

    ENGINE_FIELDS(Com, Language, Type, Trans, otherValue)
  };

  // fields (set in the scene)
  std::vector<Com> m_ComGroups;
  engine::Ref<engine::Camera> GetCamera;  ///< its field of view follows the interface layout

  // hooks
  /// GetComs, then the camera's field of view: 7 in the landscape interface, 25 in the portrait one.
  void OnStarted() override;

  /// Fills every entry's text, in array order.
  void GetComs();

  ENGINE_FIELDS(LanguageComponent, m_ComGroups, GetCamera)
};
