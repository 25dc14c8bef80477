// The text dump of the visible UI.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/Ui.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using UiDumpTest = TestWorld;

}  // namespace

// Compares whole dumps, so the order of lines, the indentation and the marks all count. Each level
// is indented by two spaces, and quotes and line breaks inside a text are written as escapes to
// keep one object on one line.
TEST_F(UiDumpTest, ASmallPanelDumpsWhatAPlayerSeesInDrawingOrder) {
  Resources::SetRoot(std::filesystem::path(SCHOOL_SOURCE_DIR) / "tests/engine/fixtures/ui");
  Screen::SetResolution(800, 600);
  GameObject* canvas = Instantiate("Panels/DumpShop");
  ASSERT_NE(canvas, nullptr);
  Step(1);
  // The popup has a canvas of its own, so it is missing under ShopUI and gets a section headed by
  // its full path. Btn_Locked counts as disabled because of the group above it.
  EXPECT_EQ(UiDump::Text(),
            "canvas Canvas order=0\n"
            "  ShopUI\n"
            "    Img_BG  image UI/bg alpha=0.5\n"
            "    Txt_Title  text \"Shop sale\\n[sprite=2]\"\n"
            "    Btn_Buy  image UI/btn  button\n"
            "      Txt_Buy  text \"Buy \\\"x2\\\"\"\n"
            "    Btn_Off  button disabled\n"
            "    Emp_List\n"
            "      Toggle_Gold  toggle on\n"
            "      Slider_Count  slider 2.5 [0..5]\n"
            "    Img_Progress  image - fill=0.75\n"
            "    Emp_Locked  group noninteractable\n"
            "      Btn_Locked  button disabled\n"
            "canvas Canvas/ShopUI/Popup order=2\n"
            "  Txt_Popup  text \"Hello\"\n");

  // The popup's layer goes below the shop, the buy button is switched off and the list hidden.
  canvas->transform().Find("ShopUI/Popup")->gameObject().GetComponent<Canvas>()->sortingOrder = -1;
  // Switching the component off removes the word "button" from the line, unlike Btn_Off, which is
  // still listed as a disabled button.
  canvas->transform().Find("ShopUI/Btn_Buy")->gameObject().GetComponent<Button>()->SetEnabled(false);
  canvas->transform().Find("ShopUI/Emp_List")->gameObject().SetActive(false);
  // No frame runs between the changes and this dump, so it has to read the current state. The
  // popup now comes first, as -1 sorts before 0, and hiding the list drops its toggle and slider
  // too.
  EXPECT_EQ(UiDump::Text(),
            "canvas Canvas/ShopUI/Popup order=-1\n"
            "  Txt_Popup  text \"Hello\"\n"
            "canvas Canvas order=0\n"
            "  ShopUI\n"
            "    Img_BG  image UI/bg alpha=0.5\n"
            "    Txt_Title  text \"Shop sale\\n[sprite=2]\"\n"
            "    Btn_Buy  image UI/btn\n"
            "      Txt_Buy  text \"Buy \\\"x2\\\"\"\n"
            "    Btn_Off  button disabled\n"
            "    Img_Progress  image - fill=0.75\n"
            "    Emp_Locked  group noninteractable\n"
            "      Btn_Locked  button disabled\n");
}
