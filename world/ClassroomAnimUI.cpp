/*
 * Plays one cutscene clip with translated labels, counts frame time until the clip and its tail
 * have passed, then sends the camera back and removes its own object. The length and orientation
 * are fixed at creation, the clip starts in OnStarted, and OnFrame does the timing.
 */
#include "world/ClassroomAnimUI.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Ui.h"
#include "shell/LanguageMgr.h"
#include "shell/UI_manager.h"
#include "world/RoleCamera.h"

REGISTER_COMPONENT(ClassroomAnimUI)

void ClassroomAnimUI::OnCreated() {
  animation = gameObject().GetComponent<engine::Animation>();
  const engine::Animation* clips = animation.Get();
  const engine::AnimationClip* first = clips != nullptr ? clips->defaultClip() : nullptr;
  // Measured on the default clip, whichever of "Hor" and "Ver" plays: 3 s gives 4 s. Without a
  // clip the tail alone remains, so the overlay still ends.
  clipLength = (first != nullptr ? first->length : 0) + kTailSeconds;
  isHor = UI_manager::Instance().isHorizontal;
}

void ClassroomAnimUI::OnStarted() {
  isDo = true;
  LanguageMgr& language = LanguageMgr::Instance();
  const ZelLanguage current = language.CurrLanguage();
  const bool chinese = current == ZelLanguage::Chinese || current == ZelLanguage::TraditionalChinese;
  const std::string text = language.GetString(LanguageID);
  for (const engine::Ref<engine::Text>& ref : {text1, text2}) {
    engine::Text* label = ref.Get();
    if (label == nullptr) continue;
    if (!chinese) label->fontSize = kLabelFontSize;
    label->text = text;
  }
  if (engine::Animation* clips = animation.Get()) clips->Play(isHor ? "Hor" : "Ver");
}

void ClassroomAnimUI::OnFrame() {
  if (!isDo) return;
  currTime += static_cast<float>(engine::Time::deltaTime());
  if (currTime < clipLength) return;
  // Cleared first, so the ending cannot run twice.
  isDo = false;
  RoleCamera::Instance().BackCameraPos(&ClassroomAnimUI::CloseVideoMode, kCameraBackSeconds);
  engine::Destroy(gameObject());
}

void ClassroomAnimUI::CloseVideoMode() {
  UI_manager::Instance().CloseOrOpen(true, true);
  RoleCamera::Instance().CloseVideoMode();
}
