// The shipped brush library in the build tree's resource folder: every variant file reads without
// a message, the media brushes, cloners and bristle brushes are there with their category icons,
// and start-up makes the first-run brush current.

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "TempDataHome.h"
#include "app/dialogs/Alerts.h"
#include "app/core/Prefs.h"
#include "app/brushes/BrushSystemHooks.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/files/PlainVariantReader.h"
#include "brushlibrary/variants/PenPictures.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "documents/jpeg/JpegFiles.h"
#include "raster/MemoryHelpers.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "workspace/ContentsManager.h"
#include "TestPaths.h"

namespace app {
namespace {

namespace fs = std::filesystem;

const std::string kBrushes = BinaryDir() + "/resources/Brushes/Brushes/";

class ShippedBrushes : public ::testing::Test {
 protected:
  void SetUp() override {
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    SetIndexStringSource(nullptr);
    SetAlertPresenter(&recorder_);
    install_brush_library_hooks();  // the variant file's messages go to the alert
  }
  void TearDown() override {
    SetAlertPresenter(nullptr);
    ContentsManager::finalize();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
    installed_category.clear();
    installed_variant.clear();
  }
  BrushDefinition Read(std::string const& category, std::string const& variant) {
    BrushDefinition d;
    const std::string path = kBrushes + category + "/" + variant + ".xml";
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    EXPECT_TRUE(open_from_XML(d, in, path.c_str())) << path;
    return d;
  }
  TempDataHome home_;
  AlertRecorder recorder_;
};

TEST_F(ShippedBrushes, EveryVariantReadsWithoutAMessage) {
  int count = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kBrushes)) {
    if (e.path().extension() != ".xml") continue;
    BrushDefinition d;
    std::ifstream in(e.path(), std::ios::binary);
    EXPECT_TRUE(open_from_XML(d, in, e.path().c_str())) << e.path();
    // The name shown is the file's.
    EXPECT_EQ(std::string(reinterpret_cast<char const*>(d.variant_name + 1), d.variant_name[0]),
              e.path().stem().string());
    ++count;
  }
  EXPECT_EQ(count, 32);
  EXPECT_TRUE(recorder_.shown.empty());
}

// Every shipped variant is plain enough to be read without the XML parser, and read so (held
// whole) it gives the record a read from a stream gives.
TEST_F(ShippedBrushes, EveryVariantReadsHeldWholeAsFromAStream) {
  int count = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kBrushes)) {
    if (e.path().extension() != ".xml") continue;
    SCOPED_TRACE(e.path().string());
    std::ifstream file(e.path(), std::ios::binary);
    const std::string document{std::istreambuf_iterator<char>(file), {}};
    int calls = 0;
    EXPECT_TRUE(read_plain_variant_document(
        document, &calls, [](void* n, char const*, char const**) { ++*static_cast<int*>(n); },
        [](void*, char const*) {}));
    EXPECT_GT(calls, 1);
    BrushDefinition whole, streamed;
    EXPECT_TRUE(open_from_XML(whole, std::string_view(document), e.path().c_str()));
    std::istringstream in(document);
    EXPECT_TRUE(open_from_XML(streamed, in, e.path().c_str()));
    EXPECT_EQ(std::memcmp(&whole, &streamed, sizeof whole), 0);
    ++count;
  }
  EXPECT_EQ(count, 32);
  EXPECT_TRUE(recorder_.shown.empty());
}

TEST_F(ShippedBrushes, TheMediaCloningAndBristleCategoriesAreComplete) {
  const std::pair<const char*, std::vector<const char*>> categories[] = {
      {"Scrivelle",
       {"Oil", "Acrylic", "Watercolor", "Pencil", "Chalk", "Pen", "Calligraphy", "Marker", "Airbrush",
        "Eraser", "Blender"}},
      {"Cloners", {"Soft Cloner", "Hard Cloner"}},
      {"Bristles", {"CamelHair", "Flat", "Rake", "Palette Knife", "Bristle Spray"}},
      {"Blenders", {"Drag", "Grainy Drag"}},
      {"Watercolour", {"Digital Wash", "Wash Spatter"}},
      {"Liquid Ink", {"Ink Camel", "Ink Spatter"}},
      {"Airbrushes", {"Cone Airbrush", "Fine Spray", "Pixel Spatter", "Line Spray"}},
      {"Oils", {"Digital Oil", "Thick Oil", "Blending Bristle", "Dirty Blending Bristle"}},
  };
  for (auto const& [category, variants] : categories)
    for (const char* variant : variants)
      EXPECT_TRUE(fs::is_regular_file(kBrushes + category + "/" + variant + ".xml")) << variant;
}

// The kinds of brush the library is there to show, each on the variant that carries it.
TEST_F(ShippedBrushes, TheVariantsCarryTheirKindsOfDab) {
  EXPECT_EQ(Read("Bristles", "CamelHair").dab_type, 5);
  EXPECT_EQ(Read("Bristles", "Flat").dab_type, 6);
  EXPECT_EQ(Read("Bristles", "Palette Knife").dab_type, 7);
  const BrushDefinition spray = Read("Bristles", "Bristle Spray");
  EXPECT_EQ(spray.dab_type, 8);
  EXPECT_FLOAT_EQ(spray.spread, 0.5f);  // its own, not the base variant's
  // The blending bristle is written with no word for its dab type, which reads back as 24: the
  // flat form (25) would come back round, so only the round one ships, clean and dirty.
  const BrushDefinition blend = Read("Oils", "Blending Bristle"),
                        dirty = Read("Oils", "Dirty Blending Bristle");
  EXPECT_EQ(blend.dab_type, 24);
  EXPECT_EQ(dirty.dab_type, 24);
  EXPECT_EQ(blend.oil_dirty_mode, 0);
  EXPECT_NE(dirty.oil_dirty_mode, 0);
  EXPECT_FLOAT_EQ(dirty.oil_blend, blend.oil_blend);    // twins but for the mode
  EXPECT_EQ(Read("Scrivelle", "Oil").dab_type, 2);      // static bristles
  EXPECT_EQ(Read("Scrivelle", "Acrylic").dab_type, 3);  // captured
  EXPECT_EQ(Read("Scrivelle", "Eraser").dab_type, 4);
  const BrushDefinition air = Read("Scrivelle", "Airbrush");
  EXPECT_EQ(air.dab_type, 9);  // the spatter's soft particles
  EXPECT_EQ(air.opacity_animator, kAnimatorPressure);
  EXPECT_TRUE(air.continuous_time_deposition);
  // The sprays, each on its brush object: the cone on 12, the spatters on 9, 10, 11 and 23.
  const std::pair<const char*, int16_t> sprays[] = {
      {"Cone Airbrush", 12}, {"Fine Spray", 9}, {"Pixel Spatter", 10}, {"Line Spray", 11}};
  for (auto const& [variant, type] : sprays) EXPECT_EQ(Read("Airbrushes", variant).dab_type, type) << variant;
  EXPECT_EQ(Read("Watercolour", "Wash Spatter").dab_type, 23);
  EXPECT_LT(Read("Scrivelle", "Calligraphy").thinness, 0.5f);
  EXPECT_TRUE(Read("Scrivelle", "Pencil").behavior_flags & 0x1);  // grain
  EXPECT_NE(Read("Cloners", "Soft Cloner").clone_type, 0);        // painted from an offset
  const BrushDefinition blender = Read("Scrivelle", "Blender");
  EXPECT_EQ(blender.resat, 0.0f);
  EXPECT_GT(blender.bleed, 0.5f);
  // The wet media: watercolour into its layer, the marker and the digital wash into wet planes.
  const BrushDefinition water = Read("Scrivelle", "Watercolor");
  EXPECT_EQ(water.pen_type, 22);  // GrainWetSubtractive
  EXPECT_GT(water.wetness, 0.0f);
  EXPECT_GT(water.diffusion_amount, 0.0f);
  EXPECT_EQ(Read("Scrivelle", "Marker").pen_type, 38);  // GrainMarkerSubtractive
  const BrushDefinition wash = Read("Watercolour", "Digital Wash");
  EXPECT_EQ(wash.pen_type, 35);  // GrainDigitalWetSubtractive
  EXPECT_EQ(wash.post_diffuse, 4);
  // Liquid ink: round hairs and a spatter, both into the liquid-ink layer.
  for (const char* ink : {"Ink Camel", "Ink Spatter"})
    EXPECT_TRUE(Read("Liquid Ink", ink).is_liquid_ink_brush()) << ink;
  EXPECT_EQ(Read("Liquid Ink", "Ink Camel").dab_type, 14);
  EXPECT_EQ(Read("Liquid Ink", "Ink Spatter").dab_type, 18);
  // Digital oil, flat and with impasto.
  const BrushDefinition oil = Read("Oils", "Digital Oil");
  EXPECT_EQ(oil.dab_type, 26);
  EXPECT_GT(oil.oil_load, 0.0f);
  EXPECT_EQ(oil.z_drawing_mask & 0x2, 0);
  const BrushDefinition thick = Read("Oils", "Thick Oil");
  EXPECT_EQ(thick.dab_type, 26);
  EXPECT_EQ(thick.z_drawing_mask & 0x3, 0x3);  // depth and colour
  EXPECT_GT(thick.depth, 0.5f);
  // The blenders move the paint they find: the hard drag takes the nearest pixel, the grainy one
  // interpolates and follows the paper; the rake paints with eight bristles.
  EXPECT_EQ(Read("Blenders", "Drag").pen_type, 26);         // HardDrop
  EXPECT_EQ(Read("Blenders", "Grainy Drag").pen_type, 25);  // GrainDrop
  const BrushDefinition rake = Read("Bristles", "Rake");
  EXPECT_EQ(rake.stroke_type, 2);
  EXPECT_EQ(rake.njitter, 8);
  EXPECT_GT(rake.contact_angle, 0.0f);
  EXPECT_TRUE(recorder_.shown.empty());
}

// Each category has its icon beside its folder, a 30 x 30 picture that is not blank.
TEST_F(ShippedBrushes, EveryCategoryHasA30By30Icon) {
  int count = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(kBrushes)) {
    if (!e.is_directory()) continue;
    short rows = 0, columns = 0;
    uint32_t* pixels = nullptr;
    const std::string icon = kBrushes + e.path().filename().string() + ".jpg";
    ASSERT_EQ(jDecompressPixMap(icon, rows, columns, pixels, kIconMaxPixels), kJpegOK) << icon;
    EXPECT_EQ(rows, 30);
    EXPECT_EQ(columns, 30);
    uint32_t darkest = 0xFF;
    for (int i = 0; i < rows * columns; ++i) darkest = std::min(darkest, pixels[i] & 0xFF);
    EXPECT_LT(darkest, 0x80u) << icon;
    std::free(pixels);
    ++count;
  }
  EXPECT_EQ(count, 8);
}

// The captured dab has its pen picture beside its variant file, else it cannot be built.
TEST_F(ShippedBrushes, TheCapturedDabHasItsPenPicture) {
  short rows = 0, columns = 0;
  char** values = nullptr;
  ASSERT_EQ(
      jDecompressByteMap(kBrushes + "Scrivelle/Acrylic.jpg", rows, columns, values, kPenPictureMaxPixels),
      kJpegOK);
  EXPECT_GT(rows, 0);
  EXPECT_GT(columns, 0);
  int painted = 0;
  for (int i = 0; i < rows * columns; ++i) painted += static_cast<unsigned char>((*values)[i]) > 128;
  EXPECT_GT(painted, rows * columns / 4);
  FullDisposeHandle(values);
}

TEST_F(ShippedBrushes, StartUpMakesThePencilOfScrivelleCurrent) {
  ASSERT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
  prefs = default_prefs();
  install_variant_switch_hooks();
  EXPECT_TRUE(open_start_brushes());
  EXPECT_EQ(installed_category, "Scrivelle");
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_TRUE(recorder_.shown.empty());
}

}  // namespace
}  // namespace app
