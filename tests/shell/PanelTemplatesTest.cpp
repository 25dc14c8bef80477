// Every panel template of the tree, all at once: it instantiates, its
// controller "<name>_UICtrl" exists and is a panel, and every child name the
// controller looks up is there exactly once. The walk covers the panel folder
// and its variants (vertical/ "_Ver", Ipad/ "_Ipad"); it is checked itself
// against a small folder with a fault of each kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "shell/GameSettings.h"
#include "shell/UI_ctrl.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class WalkGood_UICtrl : public UI_ctrl {
 public:
  std::vector<std::string> RequiredViews() const override { return {"Btn_Ok", "Txt_Title"}; }
};

class WalkBad_UICtrl : public UI_ctrl {
 public:
  std::vector<std::string> RequiredViews() const override { return {"Btn_Ok", "Img_Missing", "Txt_Twice"}; }
};

}  // namespace

REGISTER_COMPONENT(WalkGood_UICtrl)
REGISTER_COMPONENT(WalkBad_UICtrl)

namespace {

/// The panel a template file belongs to: its stem without the variant's suffix.
std::string PanelName(const std::filesystem::path& file, const std::filesystem::path& folder) {
  std::string stem = file.stem().string();
  const std::string sub = file.parent_path().lexically_relative(folder).generic_string();
  const std::string suffix = sub == "vertical" ? "_Ver" : sub == "Ipad" ? "_Ipad" : "";
  if (!suffix.empty() && stem.size() > suffix.size() && stem.ends_with(suffix))
    stem.resize(stem.size() - suffix.size());
  return stem;
}

int CountNamed(const GameObject& root, const std::string& name) {
  int n = 0;
  for (int i = 0; i < root.childObjectCount(); ++i) {
    const GameObject& child = root.childObject(i);
    n += (child.name() == name ? 1 : 0) + CountNamed(child, name);
  }
  return n;
}

/// Every fault of every template below `storeFolder` (a store path under the current root), one line each.
std::vector<std::string> WalkPanels(const std::string& storeFolder, int& walked) {
  std::vector<std::string> faults;
  const std::filesystem::path folder = Resources::root() / storeFolder;
  if (!std::filesystem::is_directory(folder)) return {"no panel folder " + storeFolder};

  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());

  for (const auto& file : files) {
    ++walked;
    const std::string rel = file.lexically_relative(Resources::root()).generic_string();
    const std::string storePath = rel.substr(0, rel.size() - file.extension().string().size());
    const std::string panel = PanelName(file, folder);
    const auto fault = [&](const std::string& what) { faults.push_back(rel + " (" + panel + "): " + what); };

    const auto tmpl = Resources::LoadTemplate(storePath);
    if (!tmpl) {
      fault("does not load");
      continue;
    }
    GameObject* object = Instantiate(*tmpl);
    if (object == nullptr) {
      fault("does not instantiate");
      continue;
    }
    object->SetName(panel);
    Component* attached = object->AddComponent(panel + "_UICtrl");
    auto* ctrl = dynamic_cast<UI_ctrl*>(attached);
    if (ctrl == nullptr) {
      fault(attached == nullptr ? "has no controller " + panel + "_UICtrl" : panel + "_UICtrl is no UI_ctrl");
    } else {
      for (const std::string& name : ctrl->RequiredViews()) {
        const int found = CountNamed(*object, name);
        if (found != 1) fault("child \"" + name + "\" found " + std::to_string(found) + " times");
      }
    }
    Scene::Get().DestroyImmediate(*object);
  }
  return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
  std::string out;
  for (const auto& f : faults) out += "\n  " + f;
  return out;
}

class PanelTemplatesTest : public TestWorld {};

}  // namespace

TEST_F(PanelTemplatesTest, EveryPanelTemplateBuildsWithItsControllerAndTheChildrenItLooksUp) {
  int walked = 0;
  const std::vector<std::string> faults =
      WalkPanels("AssetsPackage/" + GameSettings::Get().resources.panelFolder, walked);
  EXPECT_TRUE(faults.empty()) << walked << " templates walked; faults:" << Lines(faults);
}

TEST_F(PanelTemplatesTest, TheWalkReportsMissingAndRepeatedChildrenAndMissingControllers) {
  Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/shell/fixtures");
#ifndef NDEBUG
  ExpectError("has no child \"Img_Missing\"");  // debug builds check at creation as well
#endif
  ExpectError("WalkOrphan_UICtrl");
  int walked = 0;
  const std::vector<std::string> faults = WalkPanels("AssetsPackage/GUI/WalkCheck/", walked);
  EXPECT_EQ(walked, 4);
  const std::vector<std::string> expected = {
      "AssetsPackage/GUI/WalkCheck/WalkBad.json (WalkBad): child \"Img_Missing\" found 0 times",
      "AssetsPackage/GUI/WalkCheck/WalkBad.json (WalkBad): child \"Txt_Twice\" found 2 times",
      "AssetsPackage/GUI/WalkCheck/WalkOrphan.json (WalkOrphan): has no controller WalkOrphan_UICtrl",
  };
  EXPECT_EQ(faults, expected) << "WalkGood and its portrait variant (one level deeper) pass:" << Lines(faults);
}
