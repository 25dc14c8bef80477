/*
 * Passes each camera request to StandInCalls by name, with its arguments where it has any, and
 * moves nothing itself. Targets, callbacks and times go straight into the record: no method here
 * invokes a callback, so a sequence that waits for one gets no call from this code.
 */
#include "world/RoleCamera.h"

#include "engine/Registry.h"
#include "shell/StandInArgs.h"
#include "shell/StandInCalls.h"

REGISTER_COMPONENT(RoleCamera)

void RoleCamera::StartTeacher(engine::Ref<engine::Transform> teacher) {
  StandInCalls::Record("RoleCamera::StartTeacher", StandInArgs(teacher));
}

void RoleCamera::EndTeacher() { StandInCalls::Record("RoleCamera::EndTeacher"); }

void RoleCamera::ChangeCameraPos(engine::Ref<engine::Transform> target, std::function<void()> callback, bool isAutoBack,
                                 float time) {
  StandInCalls::Record("RoleCamera::ChangeCameraPos", StandInArgs(target, callback, isAutoBack, time));
}

void RoleCamera::BackCameraPos(std::function<void()> callback, float time) {
  StandInCalls::Record("RoleCamera::BackCameraPos", StandInArgs(callback, time));
}

void RoleCamera::CloseVideoMode() { StandInCalls::Record("RoleCamera::CloseVideoMode"); }

void RoleCamera::CtrlCamera(float x, float z) { StandInCalls::Record("RoleCamera::CtrlCamera", StandInArgs(x, z)); }
