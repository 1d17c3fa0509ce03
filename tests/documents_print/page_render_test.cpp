// A page made of the separation block and a shape layer, with the program's own fragments, spot
// functions and shape procedures, rendered by Ghostscript: the PostScript must run without error
// and draw where the geometry says. Skipped where Ghostscript is not installed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ScratchRoot.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "documents/print/PrintMarks.h"
#include "documents/print/PrintPageState.h"
#include "documents/print/ShapesPostScript.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "print_fixture.h"

extern char** environ;

using namespace printtest;
namespace fs = std::filesystem;

namespace {

bool on_path(std::string const& program) {
  char const* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t at = 0; at <= dirs.size();) {
    std::size_t end = dirs.find(':', at);
    if (end == std::string::npos) end = dirs.size();
    fs::path candidate = fs::path(dirs.substr(at, end - at)) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

// The exit status of the program, its output (both streams) in `log`.
int run(std::vector<std::string> args, fs::path const& log) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  int const spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Rgb {
  int r, g, b;
};

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  Rgb at(int x, int y) const {
    unsigned char const* p = &rgb[3 * (std::size_t(y) * width + x)];
    return {p[0], p[1], p[2]};
  }
};

bool read_png(fs::path const& file, Image& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  bool const ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

shape* square(int left, int top, int side, uint32_t colour) {
  auto* s = new shape;
  s->name = TKVStringUTF8("Sq) showpage (\nuare");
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
    if (!on_path("gs")) GTEST_SKIP() << "Ghostscript (gs) is not installed";
    ASSERT_TRUE(Vonti::Tessary::Framework::String::Table::instance().load(
        SourceDir() + "/resources/locale/en/StringData.xml"));
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                             platform::kResPermRead);
    ASSERT_GE(resources, 0);
    folder = ScratchRoot() / ("page_render_test_" + std::to_string(getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (resources >= 0) platform::ResourceStore::Instance().CloseFile(resources);
    if (!folder.empty()) fs::remove_all(folder);
    canvas::main_buffer = kept_main;
    print_page_state() = kept_page;
  }
  std::int16_t resources = -1;
  fs::path folder;
  canvas* kept_main = canvas::main_buffer;
  PrintPageState kept_page = print_page_state();
};

// A letter page; a 100 x 100 pixel image at one point a pixel, centred (its top left at (256, 346)
// from the page's top left); a red square of 30 pixels at (10, 10) in it; the black plate's block.
TEST_F(PageRenderTest, SeparationPageDraws) {
  canvas doc;
  doc.is_document = true;
  doc.setFileName(TKVStringUTF8("Dusk) showpage (\nand more"));
  canvas::main_buffer = &doc;
  insqueue(doc.members.prev, square(10, 10, 30, 0xFF0000));
  print_page_state().ps_line_width_scale = 1;

  platform::ResourceHandle procedures =
      platform::ResourceStore::Instance().Get(platform::MakeResType("TEXT"), 1001);
  ASSERT_TRUE(procedures);

  RecordingWriter page;
  page.PS(
      "%!PS-Adobe-3.0\n<< /PageSize [612 792] >> setpagedevice\n/pagewidth 612 def /pageheight 792 def\n");
  page.PS(std::string(procedures->data.begin(), procedures->data.end()).c_str());
  // What the writer and the page program put around the body: the page flip, then PostScript's own
  // space again, and the image's rows and scale.
  page.PS(
      "/height 100 def /fact 1 def\ngsave 0 pageheight translate 1 -1 scale\ngsave 0 792 translate 1 -1 "
      "scale\n");
  print_shape_layer(&page, &doc, 1, 1, 256, 346, -1);
  print_separation_marks(&page, 3, {0, 0, 792, 612}, {346, 256, 446, 356}, 72, 72, record);
  page.PS("grestore grestore showpage\n");

  fs::path const ps = folder / "page.ps";
  std::ofstream(ps, std::ios::binary) << page.text();
  fs::path const log = folder / "gs.log";
  int const status = run({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r72",
                          "-sOutputFile=" + (folder / "page%d.png").string(), ps.string()},
                         log);
  std::ifstream in(log);
  std::string const messages((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(status, 0) << messages;
  EXPECT_TRUE(messages.empty()) << messages;
  // One page: no name let a showpage out of its string or comment.
  EXPECT_FALSE(fs::exists(folder / "page2.png"));

  Image image;
  ASSERT_TRUE(read_png(folder / "page1.png", image));
  ASSERT_EQ(image.width, 612);
  ASSERT_EQ(image.height, 792);
  auto dark = [](Rgb c) { return c.r < 80 && c.g < 80 && c.b < 80; };
  auto white = [](Rgb c) { return c.r > 240 && c.g > 240 && c.b > 240; };
  Rgb const in_square = image.at(281, 371);
  EXPECT_TRUE(in_square.r > 200 && in_square.g < 60 && in_square.b < 60)
      << in_square.r << " " << in_square.g << " " << in_square.b;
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

}  // namespace
