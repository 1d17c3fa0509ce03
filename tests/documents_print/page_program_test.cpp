// The page program of the PostScript print types: the layout and its fit checks, the prologue on
// the first page only, the sample rows of each type, a session error stopping the rows, and whole
// pages of a document with a layer rendered by Ghostscript against reference images.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GhostscriptRender.h"
#include "PrintFixtures.h"
#include "TestPaths.h"
#include "base/ResourceStore.h"
#include "colour/ITessaryCML.h"
#include "colour/Separation.h"
#include "colour/TessaryCMM.h"
#include "documents/DocumentsHooks.h"
#include "documents/print/InnerPrint.h"
#include "documents/print/PSWriter.h"
#include "documents/print/PageProgram.h"
#include "documents/print/PrintState.h"
#include "framework/StringTable.h"
#include "picture/hooks/ScopedHook.h"
#include "picture/model/Annotations.h"
#include "picture/model/Canvas.h"
#include "picture/model/Shape.h"
#include "picture/picture_test_support.h"

namespace fs = std::filesystem;

namespace {

// A writer that keeps every piece and forms the prologue on its first page, as the file writer does.
class PageRecorder : public IPSWriter {
 public:
  bool StartPSFile(const char*) override { return true; }
  bool StartPageHeader(short width, short height) override {
    forming_ = ++pages == 1;
    pieces.push_back("<page " + std::to_string(width) + " " + std::to_string(height) + ">");
    return true;
  }
  bool EndPageHeader() override {
    forming_ = false;
    pieces.push_back("<setup>");
    return true;
  }
  bool EndPage() override {
    pieces.push_back("<end>");
    return true;
  }
  bool FinalizePSFile() override { return true; }
  bool FormingPrologue() override { return forming_; }
  void PS(const char* data, int length = -1) override {
    pieces.emplace_back(data, length < 0 ? std::char_traits<char>::length(data) : std::size_t(length));
  }
  std::string text() const {
    std::string all;
    for (auto const& p : pieces) all += p;
    return all;
  }
  // The lines of hexadecimal samples: the pieces after the image start up to the block's end.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    bool in_image = false;
    for (auto const& p : pieces) {
      if (p.find("drawimage\r") != std::string::npos && p.find("/drawimage") == std::string::npos) {
        in_image = true;
        continue;
      }
      if (!in_image) continue;
      if (p.size() < 2 || p.compare(p.size() - 2, 2, "\r\n") != 0) break;
      out.push_back(p.substr(0, p.size() - 2));
    }
    return out;
  }
  int pages = 0;
  std::vector<std::string> pieces;

 private:
  bool forming_ = false;
};

int count_of(std::string const& text, std::string const& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A separation conversion whose inks are plain: cyan 255 - red, magenta 255 - green, yellow 255 -
// blue, black the least of the three.
class PlainInks : public ITessaryCML {
 public:
  static uint32_t inks(uint32_t rgb) {
    uint32_t const c = 255 - ((rgb >> 16) & 0xFF), m = 255 - ((rgb >> 8) & 0xFF), y = 255 - (rgb & 0xFF);
    return c << 24 | m << 16 | y << 8 | std::min({c, m, y});
  }
  int32_t ConvertInternalToSepPrinter(uint32_t const* src, void* dst, int32_t n) override {
    for (int32_t i = 0; i < n; ++i) static_cast<uint32_t*>(dst)[i] = inks(src[i]);
    return 0;
  }
  bool ConvertRGBtoCMYK(void const* src, void* dst, int32_t n) override {
    auto const* in = static_cast<uint8_t const*>(src);
    for (int32_t i = 0; i < n; ++i) {
      uint32_t const w = inks(uint32_t(in[4 * i + 1]) << 16 | uint32_t(in[4 * i + 2]) << 8 | in[4 * i + 3]);
      for (int b = 0; b < 4; ++b) static_cast<uint8_t*>(dst)[4 * i + b] = uint8_t(w >> (24 - 8 * b));
    }
    return true;
  }
  bool Initialize() override { return true; }
  void DeIntialize() override {}
  void SetImportProfile(void const*, int32_t) override {}
  bool CreateProfileGroups() override { return false; }
  int32_t SaveExportProfile(char const*, bool, std::string const&) override { return 0; }
  int32_t GetExportProfileSize(bool, int32_t&) override { return 0; }
  int32_t SaveExportProfileToBuffer(void*, int32_t&, bool) override { return 0; }
  int32_t PrepareIETransform(int32_t, int32_t) override { return 0; }
  bool CompleteOptions() override { return true; }
  bool RebuildTransforms() override { return true; }
  void FreeAllProfiles() override {}
  bool IsSepsHexachromeConversionAvailable() const override { return false; }
  bool IsHexachromeConversionAvailable() const override { return false; }
  bool IsSepsCMYKConversionAvailable() const override { return true; }
  bool IsCMYKConversionAvailable() const override { return true; }
  bool IsRGBConversionAvailable() const override { return false; }
  bool IsInternalToSepConvertionAvailable() const override { return true; }
  bool PrepareTransformForAcquiredImage() override { return false; }
  void MatchPixelsPreview(void const*, void*, int32_t) override {}
  bool MatchPixelsAcquire(uint32_t const*, uint32_t*, int32_t) override { return false; }
  int32_t ApplyImportTransform(uint32_t const*, uint32_t*, int32_t, int32_t, int32_t) override { return 0; }
  bool ConvertCMYKtoRGB(void const*, void*, int32_t) override { return false; }
  bool ConvertRGBtoRGB(void const*, void*, int32_t) override { return false; }
  bool ConvertRGBtoHexachrome(void const*, uint8_t*, int32_t) override { return false; }
  int32_t OutputPreview(CMBitMap const&, uint32_t*, CMRect const&) override { return 0; }
  int32_t GetID() const override { return 98; }
};

// A CMYK printing profile whose composite conversion fails.
class RefusingInks : public PlainInks {
 public:
  bool ConvertRGBtoCMYK(void const*, void*, int32_t) override { return false; }
};

TEST(SampleRows, LuminanceOfEachPrimary) {
  struct Case {
    uint32_t pixel;
    unsigned char luminance;
  } const cases[] = {
      {0xFFFF0000, 76},  {0xFF00FF00, 150}, {0xFF0000FF, 28},
      {0xFFFFFFFF, 255}, {0xFF000000, 0},   {0x00808080, 128},
  };
  std::vector<uint32_t> row;
  for (auto const& c : cases) row.push_back(c.pixel);
  luminance_extract(row.data(), short(row.size()));
  auto const* bytes = reinterpret_cast<unsigned char const*>(row.data());
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(bytes[i], cases[i].luminance) << i;
}

TEST(SampleRows, PackAndInvertInPlace) {
  uint32_t row[3] = {0xAA112233, 0xBB445566, 0xCC778899};
  auto* bytes = reinterpret_cast<unsigned char*>(row);
  convert4to3(row, bytes, 3);
  unsigned char const packed[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99};
  EXPECT_TRUE(std::equal(std::begin(packed), std::end(packed), bytes));
  invertbuf(bytes, 3);
  EXPECT_EQ(bytes[0], 0xEE);
  EXPECT_EQ(bytes[2], 0xCC);
  EXPECT_EQ(bytes[3], 0x44) << "only the count given";
}

// Size to fit on the PostScript types' page in points (Letter: 576 x 756), the plates keeping
// 1.5 inches across and 2 inches down for the marks.
TEST(PageLayoutTest, SizeToFitInPoints) {
  struct Case {
    const char* what;
    short width, height;
    double dpi;
    bool fit, separations;
    short printed_width, printed_height, x_offset, y_offset, alert;
  } const cases[] = {
      // 99.5 % of the limiting side, centred on the other.
      {"width limits", 3000, 2000, 300, true, false, 573, 382, 1, 187, 0},
      {"height limits", 1000, 3000, 300, true, false, 251, 752, 162, 2, 0},
      {"plate", 3000, 2000, 300, true, true, 466, 310, 55, 223, 0},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    PageFormat format;
    PageLayout const l = lay_out_page(format, c.width, c.height, c.dpi, c.fit, true, c.separations, true);
    EXPECT_EQ(l.max_width, 576);
    EXPECT_EQ(l.max_height, 756);
    EXPECT_EQ(l.printed_width, c.printed_width);
    EXPECT_EQ(l.printed_height, c.printed_height);
    EXPECT_EQ(l.x_offset, c.x_offset);
    EXPECT_EQ(l.y_offset, c.y_offset);
    EXPECT_EQ(l.fit_alert, c.alert);
  }
}

class PageProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Vonti::Tessary::Framework::String::Table::instance().load(
        SourceDir() + "/resources/locale/en/StringData.xml"));
    resources = platform::ResourceStore::Instance().OpenFile(BinaryDir() + "/resources/Jotterine.rsrc",
                                                             platform::kResPermRead);
    ASSERT_GE(resources, 0);
    PrintingState& s = printing_state();
    s.session = std::make_unique<PrintSession>();
    s.page_format = std::make_unique<PageFormat>();
    s.print_settings = std::make_unique<PrintSettings>();
    s.print_settings->destination.kind = PrintDestinationKind::File;
    s.print_settings->destination.format = kPostScriptFormat;
    s.print_settings->destination.path = folder / "out.ps";
    s.size_to_fit = false;
    picturetest::HostLog::alerts.clear();
  }
  void TearDown() override {
    separation_hooks().printing_pcp = nullptr;
    PrintingState& s = printing_state();
    s.session.reset();
    s.page_format.reset();
    s.print_settings.reset();
    delete canvas::main_buffer;
    canvas::main_buffer = nullptr;
    if (resources >= 0) platform::ResourceStore::Instance().CloseFile(resources);
  }
  // A white document 60 x 40 at 72 dpi with a blue band along its bottom, and a red image layer
  // of 20 x 16 over it (a layer's alpha byte counts transparency: 0 is opaque).
  canvas* Document(short width = 60, short height = 40) {
    canvas* doc = picturetest::make_document(height, width, 0xFFFFFFFF);
    doc->resolution = 72;
    for (int v = height * 3 / 4; v < height; ++v)
      for (int h = 0; h < width; ++h) picturetest::set_pixel(doc, kColourPlane, v, h, 0xFF0000FF);
    if (width >= 30 && height >= 20) picturetest::add(doc, picturetest::make_layer(4, 8, 16, 20, 0x00FF0000));
    return doc;
  }
  // A filled green square shape of 12 pixels at (38, 6), which prints as a path over the image.
  static void AddSquare(canvas* doc) {
    auto* s = new shape;
    s->flags |= kCruiserFilled;
    s->fill_color = 0x00FF00;
    int const x[] = {38, 50, 50, 38}, y[] = {6, 6, 18, 18};
    s->point_count = 4;
    for (int i = 0; i <= 4; ++i) {
      control_point p;
      p.anchor[0] = p.wing1[0] = x[i % 4] * 65536;
      p.anchor[1] = p.wing1[1] = y[i % 4] * 65536;
      p.wing2[0] = x[(i + 1) % 4] * 65536;
      p.wing2[1] = y[(i + 1) % 4] * 65536;
      s->points.push_back(p);
    }
    s->bounds = {6, 38, 18, 50};
    picturetest::add(doc, s);
  }
  picturetest::HostLog log;
  std::int16_t resources = -1;
  ScratchFolder folder;
};

TEST_F(PageProgram, ImageThatDoesNotFitSetsTheSessionErrorAndWritesNothing) {
  canvas* doc = picturetest::make_document(20, 3000, 0xFFFFFFFF);
  doc->resolution = 300;
  PageRecorder page;
  EXPECT_FALSE(inner_print(&page, -1, true, 90, true, true));
  EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{214});
  EXPECT_EQ(printing_state().session->error, kPrintGeneralError);
  EXPECT_TRUE(printing_state().aborted);
  EXPECT_TRUE(page.pieces.empty());
}

TEST_F(PageProgram, PrologueOnTheFirstPageOnly) {
  AddSquare(Document());
  PageRecorder page;
  for (short plate = 0; plate < 4; ++plate)
    ASSERT_TRUE(inner_print(&page, plate, plate == 0, 71, true, true)) << plate;
  std::string const text = page.text();
  EXPECT_EQ(page.pages, 4);
  EXPECT_EQ(count_of(text, "/drawimage {"), 1);
  EXPECT_EQ(count_of(text, "/width 60 def /height 40 def /fact 1.000000 def"), 1);
  EXPECT_EQ(count_of(text, "/spp 1 def"), 1);
  // The shape procedures too, since the square prints as a path on every plate.
  EXPECT_EQ(count_of(text, "/bs {"), 1);
  EXPECT_EQ(count_of(text, "%% begin shape layer"), 4);
  // The definitions come before the first page's setup; each page draws its image.
  EXPECT_LT(text.find("/drawimage {"), text.find("<setup>"));
  EXPECT_EQ(count_of(text, "fact mul scale drawimage\r"), 4);
  EXPECT_EQ(count_of(text, "<end>"), 4);
  // Every block the page opens it closes: the graphics state the writer saved is the one it
  // restores.
  EXPECT_EQ(count_of(text, "gsave"), count_of(text, "grestore"));
  EXPECT_TRUE(picturetest::HostLog::alerts.empty());
}

// Rows of five pixels: the red pixel and a white one in each type's samples.
TEST_F(PageProgram, RowsCarryEachTypesSamples) {
  PlainInks inks;
  RefusingInks refusing;
  CTessaryCMM profile, broken;
  profile.RegisterCML(&inks);
  broken.RegisterCML(&refusing);
  struct Case {
    const char* what;
    short plate;
    CTessaryCMM* cmyk;
    const char* spp;
    const char *red, *white;
  } const cases[] = {
      {"composite RGB", -1, nullptr, "/spp 3 def", "FF0000", "FFFFFF"},
      {"composite CMYK", -1, &profile, "/spp 4 def", "00FFFF00", "00000000"},
      // Still four samples a pixel: the complements, no black.
      {"composite CMYK refused", -1, &broken, "/spp 4 def", "00FFFF00", "00000000"},
      {"greyscale: luminance 76", -2, nullptr, "/spp 1 def", "4C", "FF"},
      // A plate gives its ink inverted: 255 where none is laid down.
      {"cyan plate", 0, &profile, "/spp 1 def", "FF", "FF"},
      {"magenta plate", 1, &profile, "/spp 1 def", "00", "FF"},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.what);
    delete canvas::main_buffer;
    canvas* doc = picturetest::make_document(2, 5, 0xFFFFFFFF);
    doc->resolution = 72;
    picturetest::set_pixel(doc, kColourPlane, 0, 0, 0xFFFF0000);
    separation_hooks().printing_pcp = c.cmyk;
    PageRecorder page;
    ASSERT_TRUE(inner_print(&page, c.plate, true, 90, true, true));
    EXPECT_NE(page.text().find(c.spp), std::string::npos);
    std::vector<std::string> const rows = page.lines();
    ASSERT_EQ(rows.size(), 2u);
    std::size_t const digits = std::string(c.red).size();
    EXPECT_EQ(rows[0].size(), 5 * digits);
    EXPECT_EQ(rows[0].substr(0, digits), c.red);
    EXPECT_EQ(rows[1].substr(0, digits), c.white);
  }
}

// 80 bytes a row: lines of 64, 64 and 32 digits, and the first row's red pixel with no cyan.
TEST_F(PageProgram, TwentyCmykPixelsAreThreeLines) {
  PlainInks inks;
  CTessaryCMM profile;
  profile.RegisterCML(&inks);
  separation_hooks().printing_pcp = &profile;
  canvas* doc = picturetest::make_document(1, 20, 0xFFFFFFFF);
  doc->resolution = 72;
  picturetest::set_pixel(doc, kColourPlane, 0, 0, 0xFFFF0000);
  PageRecorder page;
  ASSERT_TRUE(inner_print(&page, -1, true, 90, true, true));
  std::vector<std::string> const lines = page.lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].size(), 64u);
  EXPECT_EQ(lines[1].size(), 64u);
  EXPECT_EQ(lines[2].size(), 32u);
  EXPECT_EQ(lines[0].substr(0, 16), "00FFFF0000000000");
  EXPECT_NE(page.text().find("/samplespace /DeviceCMYK def"), std::string::npos);
}

TEST_F(PageProgram, SessionErrorStopsTheRowsAndLeavesThePageUnfinished) {
  Document();
  printing_state().session->error = -1;
  PageRecorder page;
  EXPECT_FALSE(inner_print(&page, -1, true, 90, true, false));
  // One row of 180 bytes: five lines of 64 digits and one of 40.
  std::vector<std::string> const lines = page.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4].size(), 64u);
  EXPECT_EQ(lines[5].size(), 40u);
  EXPECT_EQ(count_of(page.text(), "<end>"), 0);
}

TEST_F(PageProgram, DestinationWithoutPostScriptGivesAlert599) {
  Document();
  printing_state().print_settings->destination.kind = PrintDestinationKind::Printer;
  printing_state().print_settings->destination.printer = "nowhere";
  PageRecorder page;
  EXPECT_FALSE(inner_print(&page, -1, true, 90, true, true));
  EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{599});
  EXPECT_TRUE(page.pieces.empty());
}

// Two labels, one of them on an image layer, between the annotations' entries on every type and
// plate, in the document's coordinates (a layer's moved by its place), their names escaped; none
// while the window hides them.
TEST_F(PageProgram, AnnotationsPrintWhileShown) {
  canvas* doc = Document();
  auto label = [](picture* on, short sv, short sh, short dv, short dh, const char* text) {
    std::uint8_t record[40] = {};
    std::int16_t const points[] = {sv, sh, dv, dh};
    std::memcpy(record, points, sizeof points);
    std::strncpy(reinterpret_cast<char*>(record + 8), text, 31);
    ASSERT_TRUE(unpack_annotations(on, record, sizeof record));
  };
  label(doc, 30, 10, 36, 2, "Sky (blue)*");
  picture* layer = nullptr;
  for (queue* q = doc->members.next; q != &doc->members; q = q->next)
    if (auto* p = dynamic_cast<picture*>(static_cast<cruiser*>(q))) layer = p;
  ASSERT_NE(layer, nullptr);
  label(layer, 2, 3, 2, 12, "Red\\ish");
  ScopedHook<DocumentsHooks> hooks{documents_hooks(), DocumentsHooks{}};
  static bool shown = true;
  documents_hooks().annotations_shown = [] { return shown; };
  documents_hooks().annotation_text_width = [](const char* text) { return short(5 * std::strlen(text)); };
  for (bool const on : {true, false}) {
    shown = on;
    for (short plate : {-1, 0, 3, -2}) {
      SCOPED_TRACE(std::to_string(plate) + (on ? " shown" : " hidden"));
      PageRecorder page;
      ASSERT_TRUE(inner_print(&page, plate, true, 90, true, true));
      std::string const text = page.text();
      std::size_t const start = text.find("% annotations of a page"), end = text.find("% annotations placed");
      if (!on) {
        EXPECT_EQ(start, std::string::npos);
        EXPECT_EQ(text.find("(Sky"), std::string::npos);
        continue;
      }
      ASSERT_NE(start, std::string::npos);
      ASSERT_NE(end, std::string::npos);
      std::string const block = text.substr(start, end - start);
      EXPECT_EQ(count_of(block, " show grestore\r"), 2);
      EXPECT_NE(block.find("newpath 10 30 moveto\r2 36 lineto stroke\r"), std::string::npos);
      EXPECT_NE(block.find("(Sky \\(blue\\)*) show"), std::string::npos);
      // The layer lies at (8, 4): its label's points move with it.
      EXPECT_NE(block.find("newpath 11 6 moveto\r20 6 lineto stroke\r"), std::string::npos);
      EXPECT_NE(block.find("(Red\\\\ish) show"), std::string::npos);
    }
  }
}

bool on_path(const char* program) {
  std::string const path = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (std::size_t at = 0; at <= path.size();) {
    std::size_t end = path.find(':', at);
    if (end == std::string::npos) end = path.size();
    if (access((path.substr(at, end - at) + "/" + program).c_str(), X_OK) == 0) return true;
    at = end + 1;
  }
  return false;
}

struct Png {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

bool read_png(std::string const& file, Png& out) {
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

// The pixels of two renderings that differ by more than a little in any channel, but for the
// job line under a plate's colour bar, which carries the time of printing.
long differing_pixels(Png const& a, Png const& b) {
  if (a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    int const x = int(i / 3) % a.width, y = int(i / 3) / a.width;
    if (x >= 120 && x < 300 && y >= 489 && y < 503) continue;
    for (std::size_t k = 0; k < 3; ++k)
      if (std::abs(int(a.rgb[i + k]) - int(b.rgb[i + k])) > 24) {
        ++n;
        break;
      }
  }
  return n;
}

// A plate too tall for the marks above it (alert 213, printing goes on) is placed where the
// layout put it, y offset below the page's top: the top mark stands half an inch and the bottom
// marks three eighths of an inch off the image's edges, as the marks' geometry took them.
TEST_F(PageProgram, APlateLiesWhereItsMarksAre) {
  if (!on_path("gs")) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  canvas* doc = picturetest::make_document(650, 60, 0xFF000000);
  doc->resolution = 72;
  PlainInks inks;
  CTessaryCMM profile;
  profile.RegisterCML(&inks);
  separation_hooks().printing_pcp = &profile;
  PSWriter writer(printing_state().print_settings->destination);
  ASSERT_TRUE(writer.StartPSFile("Tall"));
  ASSERT_TRUE(inner_print(&writer, 3, true, 93, true, true));
  ASSERT_TRUE(writer.FinalizePSFile());
  EXPECT_EQ(picturetest::HostLog::alerts, std::vector<short>{213});
  RenderedPage const page = RenderFirstPage(writer.path(), folder / "tall.ppm", true);
  ASSERT_EQ(page.height, 792);
  // The dark runs of a column, as (first row, rows).
  auto runs = [&](int x) {
    std::vector<std::pair<int, int>> out;
    for (int y = 0; y < page.height; ++y) {
      if (page.at(x, y)[0] >= 128) continue;
      if (!out.empty() && out.back().first + out.back().second == y) ++out.back().second;
      else out.emplace_back(y, 1);
    }
    return out;
  };
  // A mark's upright, split by its circle and cross: from its first dark row to its last.
  auto centre = [](std::vector<std::pair<int, int>> const& r, std::size_t first, std::size_t last) {
    return (r[first].first + r[last].first + r[last].second) / 2.0;
  };
  // The image's column: the top mark's upright, then the image.
  std::vector<std::pair<int, int>> const middle = runs(288);
  ASSERT_GE(middle.size(), 2u);
  auto const [image_top, image_rows] = middle.back();
  EXPECT_NEAR(image_rows, 650, 2);
  EXPECT_NEAR(centre(middle, 0, middle.size() - 2), image_top - 27, 2) << "the top mark";
  // Nothing but the bottom left mark's upright 189 points left of the middle.
  std::vector<std::pair<int, int>> const left = runs(288 - 189);
  ASSERT_FALSE(left.empty());
  EXPECT_NEAR(centre(left, 0, left.size() - 1), image_top + image_rows + 27, 2) << "the bottom marks";
}

// The document and a shape printed as each PostScript type into one file through the file writer, every page
// rendered by Ghostscript and compared with its reference (tests/documents_print/data/).
TEST_F(PageProgram, PagesRenderAsTheirReferences) {
  if (!on_path("gs")) GTEST_SKIP() << "Ghostscript (gs) is not installed";
  PlainInks inks;
  CTessaryCMM profile;
  profile.RegisterCML(&inks);
  struct Job {
    const char* name;
    std::vector<short> plates;
  } const jobs[] = {{"composite", {-1}}, {"plates", {0, 1, 2, 3}}, {"greyscale", {-2}}};
  for (auto const& job : jobs) {
    SCOPED_TRACE(job.name);
    delete canvas::main_buffer;
    canvas::main_buffer = nullptr;
    AddSquare(Document());
    separation_hooks().printing_pcp = job.plates[0] >= 0 ? &profile : nullptr;
    PSWriter writer(printing_state().print_settings->destination);
    ASSERT_TRUE(writer.StartPSFile("Page program"));
    for (short plate : job.plates) ASSERT_TRUE(inner_print(&writer, plate, plate <= 0, 90, true, true));
    ASSERT_TRUE(writer.FinalizePSFile());
    std::string const rendered = folder / (std::string(job.name) + "-%d.png");
    StubPrintSystem runner;
    ASSERT_EQ(runner.PrintSystem::RunProgram({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                              "-sDEVICE=png16m", "-r72", "-sPAPERSIZE=letter", "-dFIXEDMEDIA",
                                              "-sOutputFile=" + rendered, writer.path()}),
              0);
    for (std::size_t n = 1; n <= job.plates.size(); ++n) {
      std::string const name = std::string(job.name) + "-" + std::to_string(n) + ".png";
      Png got, want;
      ASSERT_TRUE(read_png(folder / name, got)) << name;
      ASSERT_TRUE(read_png(SourceDir() + "/tests/documents_print/data/page-" + name, want))
          << "no reference for " << name << "; the rendering is " << (folder / name);
      EXPECT_LE(differing_pixels(got, want), 40) << name;
      EXPECT_GE(differing_pixels(got, want), 0) << name;
    }
    EXPECT_FALSE(
        fs::exists(folder / (std::string(job.name) + "-" + std::to_string(job.plates.size() + 1) + ".png")));
  }
}

}  // namespace
