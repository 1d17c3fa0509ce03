// Help on the Huemotive editor's elements, headless: it shows the element's name, kind and text,
// and Next stops at the last element, Previous at the first.
#include <gtest/gtest.h>

#include <fontconfig/fontconfig.h>

#include "TestPaths.h"
#include "app/effects/EffectDialogs.h"
#include "framework/BundleResources.h"
#include "framework/StringTable.h"
#include "effects/headless_dialogs.h"

namespace effecttest {
namespace {

// Drives one modal dialog twice. The whole sequence of looks and button hits is queued on the
// scripted host first, because element_help_dialog does not return until the script has closed the
// dialog.
TEST(HuemotiveHelp, NextStopsAtTheLastElementAndPreviousAtTheFirst) {
  // The shipped string tables beside the program.
  Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
  Vonti::Tessary::Framework::String::Table::finalize();
  {
    // Lives in an inner block so that the headless dialogs are gone before the resource folder is
    // changed and the string tables are finalized again below.
    HeadlessDialogs dialogs;
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    std::vector<std::string> shown;
    const auto look = [&shown](platform::Dialog& d) {
      shown.push_back(d.itemText(2) + " / " + d.itemText(3));
    };
    platform::DialogAnswer answer;
    answer.templateId = 186;
    answer.thenLook(look)
        .thenHit(6)
        .thenLook(look)
        .thenHit(6)
        .thenLook(look)
        .thenHit(6)
        .thenLook(look)
        .thenHit(1);
    dialogs.host.script().push(answer);
    element_help_dialog(101);
    EXPECT_EQ(shown, (std::vector<std::string>{"Var G / Variable", "Var H / Variable", "Var I / Variable",
                                               "Var I / Variable"}));
    shown.clear();
    platform::DialogAnswer back;
    back.templateId = 186;
    // Item 5 steps back from element 2 to Source Red, and a second hit stays there instead of
    // wrapping to the last element.
    back.thenLook(look).thenHit(5).thenLook(look).thenHit(5).thenLook(look).thenHit(1);
    dialogs.host.script().push(back);
    element_help_dialog(2);
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Source Green / Channel or colour", "Source Red / Channel or colour",
                                        "Source Red / Channel or colour"}));
  }
  Vonti::Tessary::Framework::SetBundleResourceFolder("");
  Vonti::Tessary::Framework::String::Table::finalize();
  FcConfigSetCurrent(nullptr);
}

}  // namespace
}  // namespace effecttest
