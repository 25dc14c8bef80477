/*
 * Turns each row of kTestButtons into one click listener, looking up the object by name and then
 * its Button.
 */
#include "shell/Main.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/UiWidgets.h"

REGISTER_COMPONENT(Main)

void Main::OnStarted() {
  for (const TestButton& entry : kTestButtons) {
    engine::GameObject* object = engine::Scene::Get().Find(entry.button);
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) {
      engine::Log::Warning("Main: no button " + std::string(entry.button) + " in the test scene");
      continue;
    }
    // Captures the row by value, so the listener keeps its own copy after the loop has moved on.
    button->onClick.AddListener([entry] {
      if (entry.logsPress) engine::Log::Info(std::string(entry.button) + " clicked");
      engine::LoadScene(entry.scene);
    });
  }
}
