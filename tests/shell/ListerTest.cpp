// The pointer forwarder: each event reaches its callback with the event data,
// unset callbacks ignore theirs, and a callback may clear the forwarder while it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/UiWidgets.h"
#include "shell/Lister.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class ListerTest : public TestWorld {
 protected:
  void SetUp() override {
    TestWorld::SetUp();
    GameObject& canvas = Scene::Get().CreateObjectWith<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& pad = Scene::Get().CreateObjectWith<RectTransform>("Pad", &canvas.transform());
    pad.AddComponent<Image>();
    lister = &pad.AddComponent<Lister>();
  }

  Lister* lister = nullptr;
  std::vector<std::string> seen;
};

}  // namespace

TEST_F(ListerTest, PressAndReleaseReachTheirCallbacksUntilCleared) {
  lister->downAction = [&](const PointerEventData& e) { seen.push_back("down " + e.pointerPress->name()); };
  lister->upAction = [&](const PointerEventData&) { seen.push_back("up"); };
  // no drag or exit callback: those events are ignored
  EXPECT_TRUE(Ui::PressWidget("Canvas/Pad"));
  EXPECT_EQ(seen, (std::vector<std::string>{"down Pad", "up"}));

  lister->Clear();
  seen.clear();
  Ui::PressWidget("Canvas/Pad");
  EXPECT_TRUE(seen.empty());
}

TEST_F(ListerTest, ACallbackMayClearTheForwarderWhileItRuns) {
  const std::string tag = "captured text that must outlive the clear";
  lister->downAction = [this, tag](const PointerEventData&) {
    lister->Clear();
    seen.push_back(tag);  // reads its capture after the clear
  };
  Ui::PressWidget("Canvas/Pad");
  EXPECT_EQ(seen, (std::vector<std::string>{tag}));
}
