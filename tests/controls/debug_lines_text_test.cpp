// The debug-line elements and the measuring of captions.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ControlsFixture.h"
#include "framework/controls/DebugLines.h"
#include "framework/mac/MacButton.h"
#include "framework/mac/TextMetrics.h"
#include "platform/surfaces/Text.h"
#include "platform/controls/ThemeMetrics.h"

namespace Vonti::Tessary::Framework {
namespace {

// Fixture for two global flags that elements set while they are created. The guard members take
// hold of both flags before a test body runs, so what one test writes does not carry over into the
// next.
class DebugLinesAndText : public ControlsTest {
 protected:
  // An empty visible leaves the attribute out of the map, so that case stands for an absent
  // attribute and not for an empty one. A failed ASSERT here returns from read only; the calling
  // test goes on to its checks.
  void read(const std::string& element, const std::string& visible) {
    std::map<std::string, std::string> attributes;
    if (!visible.empty()) attributes["visible"] = visible;
    IFrameworkObject* made = ItemFactory::instance()->createObject(element, owner, attributes);
    ASSERT_NE(made, nullptr) << element;
    made->preCreate();
    made->create();
    made->postCreate();
  }
  ScopedRestore<bool> windowLines{gDisplayWindowDebugLines};
  ScopedRestore<bool> buttonLines{gDisplayButtonDebugLines};
};

// The rows build on each other and cannot be reordered: each expects the flag it does not touch to
// be as the row before left it. Row three clears the window flag while the button flag is still
// true from row two.
TEST_F(DebugLinesAndText, TheLastElementReadSetsEachFlag) {
  const struct {
    const char* element;
    const char* visible;
    bool window, button;
  } steps[] = {
      {"window-debug-lines", "true", true, false}, {"button-debug-lines", "true", true, true},
      {"window-debug-lines", "", false, true},  // no "visible": cleared
      {"button-debug-lines", "yes", false, false}, {"window-debug-lines", "true", true, false},
  };
  gDisplayWindowDebugLines = gDisplayButtonDebugLines = false;
  for (const auto& s : steps) {
    read(s.element, s.visible);
    EXPECT_EQ(gDisplayWindowDebugLines, s.window) << s.element << " " << s.visible;
    EXPECT_EQ(gDisplayButtonDebugLines, s.button) << s.element << " " << s.visible;
  }
}

TEST_F(DebugLinesAndText, CaptionsMeasureInTheSystemFont) {
  const platform::FontSpec system{double(platform::themeMetric(platform::ThemeMetric::SystemFontSize))};
  const Size empty = Mac::TextMetrics::measureString(L"");
  EXPECT_EQ(empty.width, 0);
  // An empty string has no width but still a line's height, which any one-line text must match.
  EXPECT_GT(empty.height, 10);
  const Size word = Mac::TextMetrics::measureString(L"Brushes");
  EXPECT_EQ(word.width, long(platform::textWidth("Brushes", system)));
  EXPECT_EQ(word.height, empty.height);
  EXPECT_GT(Mac::TextMetrics::measureString(L"Brushes and papers").width, word.width);

  // A button's caption width is the text plus the push-button height; "fit" asks for 70 at least.
  std::map<std::string, std::string> attributes{{"caption", "OK"}};
  auto* b = dynamic_cast<Mac::Button*>(ItemFactory::instance()->createObject("button", owner, attributes));
  const long text = Mac::TextMetrics::measureString(L"OK").width;
  EXPECT_EQ(b->measureCaption(), Size(text + 20, 20));
  // This holds only while the text is at most 50 wide, since 50 + 20 reaches the minimum of 70.
  b->setTextAlignment(TextAlignment::kFit);
  EXPECT_EQ(b->measureCaption(), Size(70, 20));
}

}  // namespace
}  // namespace Vonti::Tessary::Framework
