#pragma once
// A billboard: the object's forward axis follows the direction from the
// follow camera to the object, so it faces away from the camera.

#include "engine/Component.h"
#include "engine/Object.h"

class RoleCamera;

class Test : public engine::Component {
 public:
  engine::Ref<RoleCamera> roleCamera;  ///< taken at start

  void OnStarted() override;
  void OnFrame() override;
};
