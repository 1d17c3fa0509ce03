// The sketchbook keeps the page between runs of the real program: the stroke painted in one run
// shows again in the next, whether the user pressed Ctrl+S or only quit; and Ctrl+S itself writes
// the page into the book file while the program runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramOnDisplay.h"
#include "UnsavedMark.h"
#include "TestPaths.h"
#include "platform/surfaces/ImageCompare.h"
#include "platform/surfaces/Png.h"
#include "app/support/StrokePath.h"

namespace {

using namespace ondisplay;
using namespace strokepath;

// As the stroke test: rounding in a dab's coverage, and a few dabs laid early on a loaded machine.
constexpr int kTolerance = 8;
constexpr std::size_t kRestedDabPixels = 150;
const std::string kMouseReference = TestDataDir() + "/mouse-stroke.png";

class SketchbookOnDisplay : public ProgramOnDisplay {
 protected:
  std::string Book() const { return home.root() + "/home/Documents/Sketchbook 1.scrivelle"; }
  // The stored bytes of page 1, as hex; empty when the book cannot be read.
  std::string StoredPage() {
    std::string out;
    Shell("sqlite3 '" + Book() + "' 'select hex(riff_blob) from image_data where page_id=1' 2>/dev/null",
          &out);
    return out;
  }
  std::string MoveTo(const Sample& s) { return ProgramOnDisplay::MoveTo(ScreenX(s.h), ScreenY(s.v)); }
  // The page drawn and still, with the palette of cards gone. The page is probed where the stroke
  // starts: left of it stands the preset brushes' palette.
  platform::Surface Settled(const std::vector<Sample>& path) {
    platform::Surface last;
    return GrabUntil([&](const platform::Surface& now) {
      const bool drawn = now.width() == kScreenWidth && now.height() == kScreenHeight &&
                         now.pixel(ScreenX(path[0].h), ScreenY(path[0].v)) == 0xFFFFFFFFu &&
                         !CardPaletteAt(now, kScreenWidth - kCardPaletteWidth - kToolboxRoom);
      const bool still = drawn && Same(now, last, 0);
      last = now.clone();
      return still;
    });
  }
  void Stop() {
    kill(program.pid, SIGTERM);
    ASSERT_EQ(WaitForExit(), 0) << output;
    XCloseDisplay(display);
    display = nullptr;
  }

  // A first run: the stroke, Ctrl+S when asked, quit; then a second run that shows the page.
  void PaintQuitAndReopen(bool pressSave) {
    std::string error;
    const platform::Surface reference = platform::readPng(kMouseReference, error);
    ASSERT_FALSE(reference.empty()) << error;
    const std::vector<Sample> path = Path();

    StartProgram(kScreenWidth, kScreenHeight);
    const platform::Surface before = Settled(path);
    ASSERT_EQ(before.width(), kScreenWidth);
    const std::string blank = StoredPage();
    ASSERT_FALSE(blank.empty()) << "the first run makes the book with its page";

    std::string stroke = MoveTo(path.front()) + "sleep 0.2 mousedown 1 ";
    for (std::size_t i = 1; i < path.size(); ++i) stroke += "sleep 0.02 " + MoveTo(path[i]);
    stroke += "sleep 0.1 mouseup 1 " + OffThePage();
    ASSERT_TRUE(Xdotool(stroke));
    platform::Surface painted;
    int unchanged = 0;
    GrabUntil([&](const platform::Surface& now) {
      unchanged = Same(now, painted, 0) && !Same(now, before, 0) ? unchanged + 1 : 0;
      painted = now.clone();
      return unchanged == 5;
    });
    ASSERT_FALSE(Same(painted, before, 0)) << "the stroke paints";
    EXPECT_EQ(StoredPage(), blank) << "nothing is written before the user saves";

    if (pressSave) {
      ASSERT_TRUE(Xdotool("key ctrl+s"));
      std::string saved;
      for (int i = 0; i < 100 && (saved = StoredPage()) == blank; ++i) usleep(100'000);
      EXPECT_NE(saved, blank) << "Ctrl+S writes the page into the book";
    }
    Stop();

    EXPECT_TRUE(unsavedmark::ShowsMark(painted, PageCloseBox())) << "the stroke marks the page unsaved";
    StartProgram(kScreenWidth, kScreenHeight);
    // The page opens as it was left, without the mark: nothing has changed it in this run.
    const platform::Surface reopened = GrabUntil([&](const platform::Surface& now) {
      return unsavedmark::DifferingBeside(now, painted, PageCloseBox()) == 0;
    });
    EXPECT_EQ(unsavedmark::DifferingBeside(reopened, painted, PageCloseBox()), 0u)
        << "the page opens as it was left";
    EXPECT_FALSE(unsavedmark::ShowsMark(reopened, PageCloseBox())) << "the reopened page is unchanged";
    EXPECT_LE(unsavedmark::DifferingBeside(reopened, reference, PageCloseBox(), kTolerance), kRestedDabPixels)
        << platform::compareWithReference(reopened, kMouseReference, {kTolerance, ""}).message;
    Stop();
  }
};

TEST_F(SketchbookOnDisplay, ControlSWritesThePageAndTheNextRunShowsIt) { PaintQuitAndReopen(true); }

TEST_F(SketchbookOnDisplay, QuittingWithoutControlSKeepsThePageToo) { PaintQuitAndReopen(false); }

}  // namespace
