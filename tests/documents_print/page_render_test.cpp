// A print file whose page is made of the separation block and a shape layer, with the program's
// own fragments, spot functions and shape procedures, rendered by Ghostscript: the PostScript must
// run without error and draw where the geometry says. Skipped where Ghostscript is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "GhostscriptRender.h"
#include "PrintFixtures.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "documents/print/PSWriter.h"
#include "documents/print/PostScriptSink.h"
#include "documents/print/PrintMarks.h"
#include "documents/print/PrintPageState.h"
#include "documents/print/Screens.h"
#include "documents/print/ShapesPostScript.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "resources/ResourceIds.h"

namespace {

shape* square(char const* name, int left, int top, int side, uint32_t colour) {
  auto* s = new shape;
  s->name = TKVStringUTF8(name);
  s->flags |= kCruiserFilled;
  s->fill_color = colour;
  int const x[] = {left, left + side, left + side, left, left};
  int const y[] = {top, top, top + side, top + side, top};
  s->point_count = 4;
  for (int i = 0; i <= 4; ++i) {
    control_point p;
    p.anchor[0] = p.wing1[0] = x[i] * 65536;
    p.anchor[1] = p.wing1[1] = y[i] * 65536;
    p.wing2[0] = x[(i + 1) % 5] * 65536;
    p.wing2[1] = y[(i + 1) % 5] * 65536;
    s->points.push_back(p);
  }
  return s;
}

class PageRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveGhostscript()) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    ASSERT_TRUE(Vonti::Tessary::Framework::String::Table::instance().load(
        SourceDir() + "/resources/locale/en/StringData.xml"));
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                             platform::kResPermRead);
    ASSERT_GE(resources, 0);
  }
  void TearDown() override {
    if (resources >= 0) platform::ResourceStore::Instance().CloseFile(resources);
    canvas::main_buffer = kept_main;
    print_page_state() = kept_page;
  }
  std::int16_t resources = -1;
  ScratchFolder folder;
  canvas* kept_main = canvas::main_buffer;
  PrintPageState kept_page = print_page_state();
};

// A letter page; a 100 x 100 pixel image at one point a pixel, centred (its top left at (256, 346)
// from the page's top left); a red square of 30 pixels at (10, 10) in it; the black plate's block.
// Names carry ")", "showpage" and line breaks.
TEST_F(PageRenderTest, SeparationPageDraws) {
  canvas doc;
  doc.is_document = true;
  doc.setFileName(TKVStringUTF8("Dusk) showpage (\nand more"));
  canvas::main_buffer = &doc;
  insqueue(doc.members.prev, square("Sq) showpage (\nuare", 10, 10, 30, 0xFF0000));
  print_page_state().ps_line_width_scale = 1;

  PSWriter writer({PrintDestinationKind::Printer, "laser", {}, {}});
  ASSERT_TRUE(writer.StartPSFile("Dusk"));
  writer.PS("<< /PageSize [612 792] >> setpagedevice\n");  // Ghostscript's default paper is A4
  writer.StartPageHeader(612, 792);
  ASSERT_TRUE(writer.FormingPrologue());
  send_postscript_TEXT_resource(&writer, resources::kTextShapeProcedures);
  writer.PS("/height 100 def /fact 1 def\n");
  writer.EndPageHeader();
  // The page body in PostScript's own space, as the page program leaves it.
  writer.PS("gsave 0 792 translate 1 -1 scale\n");
  print_shape_layer(&writer, &doc, 1, 1, 256, 346, -1);
  print_separation_marks(&writer, 3, {0, 0, 792, 612}, {346, 256, 446, 356}, 72, 72, sendstring);
  writer.PS("grestore\n");
  writer.EndPage();
  ASSERT_TRUE(writer.FinalizePSFile());

  // One page: no name let a showpage out of its string or comment, and nothing failed.
  StubPrintSystem gs;
  ASSERT_EQ(gs.PrintSystem::RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                                        "-r9", "-sOutputFile=" + (folder / "page%d.ppm"), writer.path()}),
            0);
  EXPECT_EQ(folder.Names(), (std::vector<std::string>{"page1.ppm"}));

  RenderedPage const image = RenderFirstPage(writer.path(), folder / "page.ppm");
  ASSERT_EQ(image.width, 612);
  ASSERT_EQ(image.height, 792);
  auto dark = [](std::array<int, 3> c) { return c[0] < 80 && c[1] < 80 && c[2] < 80; };
  auto white = [](std::array<int, 3> c) { return c[0] > 240 && c[1] > 240 && c[2] > 240; };
  std::array<int, 3> const in_square = image.at(281, 371);
  EXPECT_TRUE(in_square[0] > 200 && in_square[1] < 60 && in_square[2] < 60)
      << in_square[0] << " " << in_square[1] << " " << in_square[2];
  EXPECT_TRUE(white(image.at(300, 420)));  // the image area outside the square
  EXPECT_TRUE(white(image.at(20, 20)));
  // The marks' filled circles (beside the white cross at their centres): right, left, top, bottom
  // left and right.
  for (auto [x, y] : {std::pair{383, 396}, {229, 396}, {306, 319}, {117, 473}, {495, 473}}) {
    EXPECT_TRUE(dark(image.at(x + 3, y - 3))) << x << "," << y;
    EXPECT_TRUE(white(image.at(x + 9, y - 9))) << x << "," << y;
  }
  // The black plate's solid tint patch: from mx - 2.25 + 3.375 inches, standing on 0.75 inch
  // under the image.
  EXPECT_TRUE(dark(image.at(393, 494)));
  EXPECT_TRUE(white(image.at(393, 505)));
}

// Every spot-function choice on every plate runs on a one-bit device, which halftones the page
// through the screen and its spot function.
TEST_F(PageRenderTest, EveryScreenRuns) {
  PrintScreenState const kept = print_screen_state();
  for (short spot_type : {1, 2, 3, 4}) {
    for (short plate = 0; plate < 4; ++plate) {
      print_screen_state().spot_type = spot_type;
      PSWriter writer({PrintDestinationKind::Printer, "laser", {}, {}});
      writer.StartPSFile("screens");
      writer.StartPageHeader(612, 792);
      writer.EndPageHeader();
      writer.PS("gsave 0 792 translate 1 -1 scale\n");
      print_separation_marks(&writer, plate, {0, 0, 792, 612}, {346, 256, 446, 356}, 72, 72, sendstring);
      writer.PS("gsave 0.5 setgray 256 346 100 100 rectfill grestore grestore\n");
      writer.EndPage();
      ASSERT_TRUE(writer.FinalizePSFile());
      StubPrintSystem gs;
      EXPECT_EQ(
          gs.PrintSystem::RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pbmraw",
                                      "-r36", "-sOutputFile=" + (folder / "screen.pbm"), writer.path()}),
          0)
          << "spot type " << spot_type << ", plate " << plate;
    }
  }
  print_screen_state() = kept;
}

}  // namespace
