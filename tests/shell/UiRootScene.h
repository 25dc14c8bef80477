#pragma once
// The interface's scene fragment (assets/AssetsPackage/Scenes/UIRoot.json) for
// shell tests, whose resource root is their own fixtures folder: read from the
// build's assets and built at the scene root, as the start scene holds it.

#include "support/Launcher.h"

inline engine::GameObject* LoadUiRoot() { return testing_world::LoadAssetScene("UIRoot"); }
