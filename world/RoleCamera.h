#pragma once
// Stand-in until the school world is built: records its calls.

#include <functional>

#include "engine/Object.h"
#include "shell/SceneSingleton.h"

namespace engine {
class Transform;
}

class RoleCamera : public SceneSingleton<RoleCamera> {
 public:
  // targets
  bool isFreeView = false;                  ///< the free-view camera mode is on
  engine::Ref<engine::Transform> FirstStu;  ///< the student placed last on floor 1: the recruiting sequence's target

  // teacher close-up
  void StartTeacher(engine::Ref<engine::Transform> teacher);
  void EndTeacher();

  // scripted moves
  /// Glides to `target`; rests `time` seconds unless `isAutoBack`
  void ChangeCameraPos(engine::Ref<engine::Transform> target, std::function<void()> callback, bool isAutoBack,
                       float time);
  void BackCameraPos(std::function<void()> callback, float time);  ///< back to the avatar; `time` has no effect
  void CloseVideoMode();                                           ///< plain following again

  // free view
  void CtrlCamera(float x, float z);  ///< the camera's position += (x, 0, z)
};
