// Saving and importing in the program started in process, its file dialogs answered with typed
// paths: a stroke painted on a new layer and saved as a native file comes back, after a quit and a
// new start, as a page of its own with its layer and its stroke; the page exported as PNG, TIFF and
// JPEG comes back from each file by Import Page with the same pixels (JPEG's within its loss); a
// page with a shape layer and a text layer saved native comes back with both, drawn the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "app/menus/CommandsTable.h"
#include "ScopedRestore.h"
#include "app/Quit.h"
#include "colour/CurrentColors.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/model/PictureComposites.h"
#include "picture/model/Shape.h"
#include "picture/model/TextCruiser.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "shapes/ShapeCreate.h"
#include "text/TextObject.h"

namespace {

using inprocess::Program;
using platform::DialogAnswer;

void RunCommand(Program& program, const char* command) {
  CMDParams params(0, 0, true);
  EXPECT_EQ(execute_command(command, params), CommandStatus::ran) << command;
  program.Settle();
}

void AnswerFileDialog(Program& program, const std::string& path) {
  program.context.dialogs->script().push(
      DialogAnswer::hit(platform::kFileDialogChoose).type(platform::kFileDialogPath, path));
}

int LayerCount(canvas* doc) {
  int n = 0;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next) ++n;
  return n;
}

TEST(SaveImportProgram, APaintedPageSavedNativeComesBackAsAPageAfterARestart) {
  auto home = std::make_shared<TempDataHome>();
  const std::string path = home->root() + "/Study.rif";
  {
    Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
    ASSERT_TRUE(program.started) << program.failure;
    RunCommand(program, "MenuLayers|New_Layer");
    canvas* page = canvas::main_buffer;
    ASSERT_NE(page->current_layer, nullptr);
    program.Stroke(inprocess::StrokeEvents(program, strokepath::Path(), false));
    AnswerFileDialog(program, path);
    RunCommand(program, "MenuFile|Save_As");
    EXPECT_TRUE(program.context.dialogs->script().empty());
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(bool(page->changed));
    can_quit = true;
    ASSERT_TRUE(quit_check_unattended());
  }
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* const startPage = canvas::main_buffer;
  AnswerFileDialog(program, path);
  RunCommand(program, "MenuFile|Import_Page");
  canvas* imported = canvas::main_buffer;
  ASSERT_NE(imported, nullptr);
  EXPECT_NE(imported, startPage) << "the file is a new page";
  EXPECT_EQ(LayerCount(imported), 1) << "the layer came back";
  referencescreens::ExpectLikeReference(program.Screen(), "import-page-after-restart.png", 2,
                                        "jot-import-page-diffs");
}

// A page's visible pixels, row by row (an import closes the page shown, so the test keeps these).
struct PagePixels {
  short width = 0, height = 0;
  std::vector<std::uint32_t> rgb;
};

PagePixels Pixels(canvas* doc) {
  PagePixels p{doc->width, doc->height, {}};
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) p.rgb.push_back(load_pixel_composited(doc, x, y) & 0xFFFFFF);
  return p;
}

// How far a page's pixels came back from those painted: the largest difference of any channel;
// how much the ink of any channel (its darkness, 255 less its value, summed over the page) changed,
// in proportion to all the ink painted, which a lossy file keeps though it spreads it (channels
// swapped would not); and how far the centre of all ink moved, in pixels.
struct PixelDistance {
  int largest = 0;
  double inkOff = 0;  // the largest of the three channels' |ink back - ink painted| / all ink painted
  double centreMoved = 0;
};

struct Ink {
  double channel[3] = {0, 0, 0};
  double x = 0, y = 0;  // the centre of all ink
};

Ink InkOf(const PagePixels& p) {
  Ink ink;
  double total = 0;
  for (std::size_t i = 0; i < p.rgb.size(); ++i) {
    double here = 0;
    for (int c = 0; c < 3; ++c) {
      double const dark = 255 - double((p.rgb[i] >> (8 * c)) & 0xFF);
      ink.channel[c] += dark;
      here += dark;
    }
    ink.x += here * double(i % std::size_t(p.width));
    ink.y += here * double(i / std::size_t(p.width));
    total += here;
  }
  if (total > 0) {
    ink.x /= total;
    ink.y /= total;
  }
  return ink;
}

PixelDistance Distance(const PagePixels& painted, const PagePixels& back) {
  PixelDistance d;
  for (std::size_t i = 0; i < painted.rgb.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      d.largest = std::max(
          d.largest, std::abs(int((painted.rgb[i] >> shift) & 0xFF) - int((back.rgb[i] >> shift) & 0xFF)));
  Ink const was = InkOf(painted), is = InkOf(back);
  double const allInk = was.channel[0] + was.channel[1] + was.channel[2];
  for (int c = 0; c < 3; ++c)
    if (allInk > 0) d.inkOff = std::max(d.inkOff, std::abs(is.channel[c] - was.channel[c]) / allInk);
  d.centreMoved = std::hypot(is.x - was.x, is.y - was.y);
  return d;
}

// The pixels unlike the first, which is paper: the stroke's.
long PaintedPixels(const PagePixels& p) {
  long n = 0;
  for (std::uint32_t rgb : p.rgb)
    if (rgb != p.rgb[0]) ++n;
  return n;
}

TEST(SaveImportProgram, APageExportedAsPngTiffAndJpegComesBackByImportPage) {
  struct Case {
    const char* name;
    int largestDiff;     // of any channel
    double inkOff;       // of any channel, a proportion
    double centreMoved;  // pixels
    const char* reference;
  };
  // JPEG keeps the stroke's shape but not its every value: edges ring by a few dozen levels.
  const Case cases[] = {
      {"Study.png", 0, 0, 0, "export-page-png-imported.png"},
      {"Study.tif", 0, 0, 0, "export-page-tiff-imported.png"},
      {"Study.jpg", 96, 0.08, 0.5, "export-page-jpeg-imported.png"},
  };
  auto home = std::make_shared<TempDataHome>();
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  RunCommand(program, "MenuLayers|New_Layer");
  canvas* const page = canvas::main_buffer;
  // A colour of three unlike channels: channels swapped on the way out or in would show.
  ScopedRestore<ColourState> colours(colour_state);
  set_fg_bg_colors(0x00C02060, 0x00FFFFFF);
  program.Stroke(inprocess::StrokeEvents(program, strokepath::Path(), false));
  const PagePixels painted = Pixels(page);
  ASSERT_GT(PaintedPixels(painted), 0) << "the stroke is on the page";
  const std::string pageName = page->getFullPathPOSIX().ToUTF8();
  for (const Case& c : cases) {
    AnswerFileDialog(program, home->root() + "/" + c.name);
    RunCommand(program, "MenuFile|Export_Page");
    EXPECT_TRUE(program.context.dialogs->script().empty()) << c.name;
    EXPECT_TRUE(std::filesystem::is_regular_file(home->root() + "/" + c.name)) << c.name;
    EXPECT_EQ(canvas::main_buffer, page) << c.name << ": exporting opens nothing";
    EXPECT_EQ(page->getFullPathPOSIX().ToUTF8(), pageName) << c.name << ": the page keeps its own name";
    EXPECT_TRUE(bool(page->changed)) << c.name << ": an export does not save the page";
  }
  int written = 0;
  for (const auto& entry : std::filesystem::directory_iterator(home->root()))
    if (entry.path().filename().string().starts_with("Study")) ++written;
  EXPECT_EQ(written, 3) << "the three files and nothing beside them";
  for (const Case& c : cases) {
    // The page shown is still open while the file is read: a new page cannot take its place.
    canvas* const shown = canvas::main_buffer;
    AnswerFileDialog(program, home->root() + "/" + c.name);
    RunCommand(program, "MenuFile|Import_Page");
    canvas* const imported = canvas::main_buffer;
    ASSERT_NE(imported, nullptr) << c.name;
    ASSERT_NE(imported, shown) << c.name << ": the file is a new page";
    const PagePixels back = Pixels(imported);
    ASSERT_EQ(back.width, painted.width) << c.name;
    ASSERT_EQ(back.height, painted.height) << c.name;
    const PixelDistance d = Distance(painted, back);
    EXPECT_LE(d.largest, c.largestDiff) << c.name;
    EXPECT_LE(d.inkOff, c.inkOff) << c.name;
    EXPECT_LE(d.centreMoved, c.centreMoved) << c.name;
    referencescreens::ExpectLikeReference(program.Screen(), c.reference, 2, "jot-export-page-diffs");
  }
}

TEST(SaveImportProgram, ShapeAndTextLayersSavedNativeComeBackDrawnTheSame) {
  auto home = std::make_shared<TempDataHome>();
  const std::string path = home->root() + "/Shapes.rif";
  Program program(inprocess::kScreenWidth, inprocess::kScreenHeight, home);
  ASSERT_TRUE(program.started) << program.failure;
  canvas* const page = canvas::main_buffer;
  // A rectangle as its tool leaves it, in a colour of three unlike channels, and a text layer as
  // the text tool makes one, over it.
  ScopedRestore<ColourState> colours(colour_state);
  set_fg_bg_colors(0x00C02060, 0x00FFFFFF);
  shape* rect = create_shape(page, Rect{20, 30, 90, 160}, kShapeRectangle);
  ASSERT_NE(rect, nullptr);
  const std::int32_t at[2] = {60 * 65536, 50 * 65536};
  text_cruiser* text = new_text(at, page, &page->transforms);
  ASSERT_NE(text, nullptr);
  text_object(text)->ChangeText("Kept");
  update_text_layer_name(text);
  text_object(text)->UpdateFloaterBounds();
  insqueue(page->members.prev, text);
  program.Settle();
  const PagePixels drawn = Pixels(page);
  ASSERT_GT(PaintedPixels(drawn), 0) << "the shape is on the page";
  // The import closes the page shown: what is compared is kept here.
  const std::string rectName = rect->name.ToUTF8(), textName = text->name.ToUTF8();

  AnswerFileDialog(program, path);
  RunCommand(program, "MenuFile|Save_As");
  ASSERT_TRUE(std::filesystem::exists(path));
  AnswerFileDialog(program, path);
  RunCommand(program, "MenuFile|Import_Page");
  canvas* const imported = canvas::main_buffer;
  ASSERT_NE(imported, nullptr);
  ASSERT_EQ(LayerCount(imported), 2) << "neither layer was left out";
  auto* first = static_cast<cruiser*>(imported->members.next);
  auto* second = static_cast<cruiser*>(first->next);
  EXPECT_TRUE(kind_of(first).shape_item);
  EXPECT_EQ(first->name.ToUTF8(), rectName);
  ASSERT_TRUE(kind_of(second).text_item);
  EXPECT_EQ(second->name.ToUTF8(), textName);
  const PagePixels back = Pixels(imported);
  ASSERT_EQ(back.rgb.size(), drawn.rgb.size());
  EXPECT_EQ(Distance(drawn, back).largest, 0) << "the page draws as it did";
}

}  // namespace
