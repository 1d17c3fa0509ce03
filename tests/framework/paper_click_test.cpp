// The paper-texture buttons' responder: a click makes the button's paper current.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "framework/ClickPaperButton.h"
#include "framework/Events.h"
#include "framework/FrameworkHost.h"
#include "framework/FrameworkObject.h"
#include "framework/mac/MacButton.h"

namespace {

using namespace Vonti::Tessary::Framework;

// The hook lambda below captures nothing, so it reaches the running test's local vector through
// this pointer.
std::vector<std::string>* g_papers = nullptr;

TEST(PaperClick, AClickOnAPaperButtonMakesItsPaperCurrentAndNoOtherSenderDoes) {
  std::vector<std::string> papers;
  g_papers = &papers;
  FrameworkHostHooks const saved = framework_host_hooks();
  framework_host_hooks().set_paper = [](const std::string& name) { g_papers->push_back(name); };

  // As a description binds it: the button's onClick names the responder.
  IEventResponder* responder = findTaggedResponder("event-responder:paper-texture-click");
  ASSERT_EQ(responder, &g_ClickPaperButton);
  std::wstring rough = L"Rough Grain é";
  Mac::Button button(nullptr);
  // The button is given the address of a wide string, which has to outlive the click.
  button.setUserData(&rough);
  button.clickEvent().registerForEvent(responder, nullptr);
  button.clickEvent().fireEvent(&button);
  // The wide é arrives as the two UTF-8 bytes C3 A9, so this also checks the conversion.
  EXPECT_EQ(papers, std::vector<std::string>{"Rough Grain \xC3\xA9"});

  // Emptied so that the final check sees only what the three direct calls add.
  papers.clear();
  Mac::Button unnamed(nullptr);
  Object notAButton(nullptr);
  responder->onClick(&unnamed);
  responder->onClick(&notAButton);
  responder->onClick(nullptr);
  EXPECT_TRUE(papers.empty());
  // The hook writes to a vector that dies with this test, so the saved hooks go back.
  framework_host_hooks() = saved;
}

}  // namespace
