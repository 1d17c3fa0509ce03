// Every shipped variant paints: read into the current variant without a message, built, and played
// as a short stroke through the engine's three point entries on a striped document that is its own
// clone source, the cloners copying stripes onto stripes of the other colour. The variants that
// carry the library's kinds of brush show them: the airbrush sprays while the pen rests and
// thickens with pressure, the calligraphy dab is squeezed, the hard cloner copies whole.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "brushengine/core/BrushEngineState.h"
#include "TempDataHome.h"
#include "app/dialogs/Alerts.h"
#include "app/core/Prefs.h"
#include "app/brushes/BrushSystemHooks.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/base/ShellGlobals.h"
#include "app/Subsystems.h"
#include "app/brushes/VariantActivation.h"
#include "colour/CurrentColors.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/core/PenProcedures.h"
#include "brushengine/stores/PenTypes.h"
#include "brushengine/StrokeTestSupport.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/files/BrushLibraryDisk.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushState.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/files/BrushVariantFile.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "raster/colour/ColourMix.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "strokes/CaptureState.h"
#include "strokes/MediaLayers.h"
#include "brushengine/wet/DigitalWet.h"
#include "workspace/ContentsManager.h"
#include "app/brushes/BrushEngineHooks.h"
#include "TestPaths.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "base/ResourceStore.h"
#include "materials/papers/PaperChoice.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "platform/surfaces/Surface.h"
#include "transform/CubicTables.h"

namespace {

namespace fs = std::filesystem;
using namespace stroke_test;
using namespace app;

const std::string kBrushes = BinaryDir() + "/resources/Brushes/Brushes/";
constexpr short kRows = 200, kCols = 300, kStripe = 20;

// A document of vertical stripes, dark and light, that is also the clone source; the offset of one
// stripe puts each cloned stripe on one of the other colour. The engine works through the
// application's own records, as in the program.
struct StripedHost {
  StripedHost()
      : saved_context(glbTessary),
        saved_functions(glbFunc),
        saved_bsr(pBSR),
        resources(kProgramResources),
        saved_hooks(brush_object_hooks()) {
    Vonti::Tessary::Framework::SetBundleResourceFolder(BinaryDir() + "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    SetIndexStringSource(nullptr);
    SetAlertPresenter(&recorder);
    EXPECT_TRUE(RIP_init());
    load_colormix_tables();
    EXPECT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);  // the library's folders
    prefs = default_prefs();
    EXPECT_TRUE(init_undo_vector(4));
    application_rsrcid = resources.ref();
    doc = make_picture(kRows, kCols, TKVStringUTF8(), 0x00FFFFFF, false);
    std::vector<uint32_t> row(kCols);
    for (int h = 0; h < kCols; ++h) row[size_t(h)] = (h / kStripe) % 2 ? 0x00F0E0C0u : 0x00203060u;
    for (int v = 0; v < kRows; ++v) doc->plane(kColourPlane)->pb_put(v, 0, kCols, row.data());
    canvas::main_buffer = doc;
    main_drawing_picture = doc;
    main_drawing_buffer = doc;
    clone_source = doc;
    clone_delta_h = master_clone_delta_h = kStripe;
    clone_delta_v = master_clone_delta_v = 0;
    fore_rgb_color = 0x00C03020u;
    InitBrushEngine();
    EXPECT_TRUE(RunStartUpStep("colour-mix tables"));
    app::install_brush_library_hooks();  // the variant file's messages go to the alert
    app::install_brush_objects();
    // The engine's start: the speckle points of the static bristle dab, then the brush objects.
    EXPECT_TRUE(brush_init());
    // Start-up opens the library and its first-run brush, as the brush system step does.
    install_variant_switch_hooks();
    app::install_variant_activation();
    EXPECT_TRUE(open_start_brushes());
  }
  ~StripedHost() {
    dispose_brush();
    zap_penpic();
    canvas::main_buffer = nullptr;
    main_drawing_picture = clone_source = nullptr;
    main_drawing_buffer = nullptr;
    delete doc;
    release_undo_vector();
    brush_object_hooks() = saved_hooks;
    BEInit(saved_context, saved_functions);
    pBSR = saved_bsr;
    installed_category.clear();
    installed_variant.clear();
    CurrentBrushSelection::setCategory(Pascal("").data());
    CurrentBrushSelection::setVariant(Pascal("").data());
    SetAlertPresenter(nullptr);
    ContentsManager::finalize();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  static std::vector<unsigned char> Pascal(std::string const& text) {
    std::vector<unsigned char> p{static_cast<unsigned char>(text.size())};
    p.insert(p.end(), text.begin(), text.end());
    return p;
  }
  static bool RunStartUpStep(const char* name) {
    for (const StartupStep& step : startupSteps())
      if (std::string(step.name) == name) {
        AppContext context;
        std::string error;
        return step.run(context, error);
      }
    return false;
  }
  // Reads the variant file into the current variant and activates it as the variant switch does.
  void Activate(fs::path const& file) {
    installed_category = file.parent_path().filename().string();
    installed_variant = file.stem().string();
    // The selection the switch keeps: the captured dab's picture is found beside it.
    CurrentBrushSelection::setCategory(Pascal(installed_category).data());
    CurrentBrushSelection::setVariant(Pascal(installed_variant).data());
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(open_from_XML(bdef, in, file.c_str()));
    build_current_variant(false);
    // Picking a variant takes the placed clone points away: the cloners' offset, one stripe to
    // the right, is set again after it.
    clone_delta_h = master_clone_delta_h = kStripe;
    clone_delta_v = master_clone_delta_v = 0;
    // Every stroke starts from the same random streams, the dithering stores' among them, so
    // strokes compare whatever ran before.
    for (IRandomInitializer* r : RandomResetController::instance()->Initializers()) r->Reset(4242);
    rnd_seed() = eng_rnd_seed() = 4242;
    if (CBrushGlobals* g = brush_globals()) g->random->SetSeed(4242);
  }
  void Activate(std::string const& category, std::string const& variant) {
    Activate(fs::path(kBrushes) / category / (variant + ".xml"));
  }
  // A diagonal across several stripes, pressure rising and falling.
  void Stroke() {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i <= 40; ++i)
      points.push_back(Point(60 + i * 4.5, 60 + i * 2.0, 0.4 + 0.6 * std::sin(i / 40.0 * 3.14159)));
    PlayStroke(points);
  }
  // `count` points evenly from (x0, y0) to (x1, y1), all at one pressure; the same point repeated
  // when both ends are one.
  void Line(double x0, double y0, double x1, double y1, int count, double pressure) {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i < count; ++i) {
      const double t = count > 1 ? double(i) / (count - 1) : 0;
      points.push_back(Point(x0 + t * (x1 - x0), y0 + t * (y1 - y0), pressure));
    }
    PlayStroke(points);
  }
  static BrushSavePnt Point(double x, double y, double pressure) {
    BrushSavePnt p;
    p.x = int32_t(std::lround(x * kOne));
    p.y = int32_t(std::lround(y * kOne));
    p.pressure = int32_t(std::lround(kOne * pressure));
    return p;
  }

  TessaryGlobalContext saved_context;
  TessaryGlobalFunctions saved_functions;
  BrushStateRec* saved_bsr;
  TempDataHome home;
  AlertRecorder recorder;
  OpenResourceFile resources;
  BrushObjectHooks saved_hooks;
  canvas* doc = nullptr;
};

// How much a stroke moved the pixels: the sum of every channel's change.
uint64_t Moved(std::vector<uint32_t> const& before, std::vector<uint32_t> const& after) {
  uint64_t sum = 0;
  for (size_t i = 0; i < after.size(); ++i)
    for (int shift = 0; shift < 24; shift += 8)
      sum += uint64_t(std::abs(int((after[i] >> shift) & 0xFF) - int((before[i] >> shift) & 0xFF)));
  return sum;
}

size_t ChangedPixels(std::vector<uint32_t> const& before, std::vector<uint32_t> const& after) {
  size_t changed = 0;
  for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
  return changed;
}

TEST(ShippedStrokes, EveryShippedVariantBuildsAndPaintsTheStripes) {
  int count = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(kBrushes)) {
    if (e.path().extension() != ".xml") continue;
    SCOPED_TRACE(e.path().string());
    ++count;
    StripedHost host;
    host.Activate(e.path());
    EXPECT_TRUE(host.recorder.shown.empty());
    EXPECT_EQ(build_brush(penpic_body, false), kBuildDone);
    // Watercolour paints into a watercolour layer of its own and shows there; digital watercolour
    // shows once dried into the document.
    picture* shown = host.doc;
    if (bdef.is_wet_brush()) {
      water_color_layer* l = do_new_water_color_layer(true, false);
      ASSERT_NE(l, nullptr);
      main_drawing_picture = shown = l;
      host.doc->current_layer = l;
    }
    // Liquid ink paints into a liquid-ink layer of its own and shows there.
    if (bdef.is_liquid_ink_brush()) {
      liquid_ink_layer* l = do_new_liquid_ink_layer(true, false);
      ASSERT_NE(l, nullptr);
      main_drawing_picture = shown = l;
      host.doc->current_layer = l;
    }
    const std::vector<uint32_t> before = Snapshot(shown);
    host.Stroke();
    if (brush_wet::DigitalWet* wet = brush_wet::digital_wet_of(host.doc)) wet->DryAll(host.doc, 0);
    const std::vector<uint32_t> after = Snapshot(shown);
    main_drawing_picture = host.doc;
    host.doc->current_layer = nullptr;
    EXPECT_GT(ChangedPixels(before, after), 0u)
        << "undo frame " << int(main_drawing_undo) << ", store " << (active_storeproc() != nullptr)
        << ", pen type " << bdef.pen_type << ", dab type " << bdef.dab_type;
  }
  EXPECT_EQ(count, 32);
}

// Start-up installs the activation before it opens the first-run brush, so the opened Pencil is
// built, not only read.
TEST(ShippedStrokes, StartUpBuildsTheOpenedPencil) {
  StripedHost host;
  EXPECT_EQ(installed_variant, "Pencil");
  EXPECT_FALSE(pdef_modified());
  EXPECT_TRUE(host.recorder.shown.empty());
  const std::vector<uint32_t> before = Snapshot(host.doc);
  host.Stroke();
  EXPECT_NE(Snapshot(host.doc), before);
}

// The airbrush keeps spraying while the pen rests; a pen lays its dab once.
TEST(ShippedStrokes, OnlyTheAirbrushKeepsLayingWhileThePenRests) {
  const struct {
    const char* variant;
    bool keeps_laying;
  } cases[] = {{"Airbrush", true}, {"Pen", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    uint64_t moved[2] = {};
    const int rests[2] = {2, 30};
    for (int k = 0; k < 2; ++k) {
      StripedHost host;
      host.Activate("Scrivelle", c.variant);
      const std::vector<uint32_t> before = Snapshot(host.doc);
      host.Line(150, 100, 150, 100, rests[k], 1.0);
      moved[k] = Moved(before, Snapshot(host.doc));
    }
    EXPECT_GT(moved[0], 0u);
    if (c.keeps_laying) EXPECT_GT(moved[1], moved[0]);
    else EXPECT_EQ(moved[1], moved[0]);
  }
}

// The airbrush's spray thickens with pressure.
TEST(ShippedStrokes, TheAirbrushLaysMoreUnderMorePressure) {
  uint64_t moved[2] = {};
  const double pressures[2] = {0.2, 1.0};
  for (int k = 0; k < 2; ++k) {
    StripedHost host;
    host.Activate("Scrivelle", "Airbrush");
    const std::vector<uint32_t> before = Snapshot(host.doc);
    host.Line(40, 100, 260, 100, 30, pressures[k]);
    moved[k] = Moved(before, Snapshot(host.doc));
  }
  EXPECT_GT(moved[0], 0u);
  EXPECT_GT(moved[1], moved[0] * 2);
}

// A squeezed dab draws a thin line along its long side and a broad one across it; a round dab is
// as broad either way.
TEST(ShippedStrokes, TheCalligraphyDabIsSqueezedThePenRound) {
  const struct {
    const char* variant;
    bool squeezed;
  } cases[] = {{"Calligraphy", true}, {"Pen", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    size_t changed[2] = {};
    const double directions[2][2] = {{1, 1}, {1, -1}};
    for (int k = 0; k < 2; ++k) {
      StripedHost host;
      host.Activate("Scrivelle", c.variant);
      const std::vector<uint32_t> before = Snapshot(host.doc);
      const double dx = 60 * directions[k][0], dy = 60 * directions[k][1];
      host.Line(150 - dx, 100 - dy, 150 + dx, 100 + dy, 40, 1.0);
      changed[k] = ChangedPixels(before, Snapshot(host.doc));
    }
    ASSERT_GT(std::min(changed[0], changed[1]), 0u);
    const double ratio = double(std::max(changed[0], changed[1])) / double(std::min(changed[0], changed[1]));
    if (c.squeezed) EXPECT_GT(ratio, 2.0);
    else EXPECT_LT(ratio, 1.2);
  }
}

// Both cloners paint the stripe beside from the offset; the hard one copies it whole wherever its
// dab lies but for a rim, the soft one only blends it in.
TEST(ShippedStrokes, TheHardClonerCopiesTheNeighbouringStripeWhole) {
  const struct {
    const char* variant;
    bool copies_whole;
  } cases[] = {{"Hard Cloner", true}, {"Soft Cloner", false}};
  constexpr uint32_t kDark = 0x00203060u, kLight = 0x00F0E0C0u;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    StripedHost host;
    host.Activate("Cloners", c.variant);
    const std::vector<uint32_t> before = Snapshot(host.doc);
    host.Line(40, 100, 260, 100, 30, 1.0);
    const std::vector<uint32_t> after = Snapshot(host.doc);
    size_t changed = 0, swapped = 0;
    for (size_t i = 0; i < after.size(); ++i) {
      changed += after[i] != before[i];
      swapped += after[i] == (before[i] == kDark ? kLight : kDark);
    }
    EXPECT_GT(changed, 0u);
    if (c.copies_whole) EXPECT_GT(swapped, changed * 9 / 10);  // all but the dab's rim
    else EXPECT_EQ(swapped, 0u);
  }
}

// Chalk and Pencil on the first shipped paper, at scale 1 and 2: the paper's tooth breaks the
// stroke up where the flat paper leaves it smooth, and each stroke looks as its reviewed picture.
TEST(ShippedStrokes, ChalkAndPencilShowTheFirstPapersTooth) {
  ScopedRestore<PaperLibraryState> keepLibrary{paper_library};
  ScopedRestore<MaterialsState> keepGrain{materials_state};
  paper_library = PaperLibraryState{};
  // Unevenness along the middle rows of a level stroke: how much neighbouring pixels differ.
  auto Tooth = [](const std::vector<uint32_t>& pixels) {
    double sum = 0;
    int n = 0;
    for (int v = 99; v <= 101; ++v)
      for (int h = 60; h < 240; ++h) {
        auto grey = [&](int at) {
          const uint32_t p = pixels[size_t(v) * kCols + size_t(at)];
          return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF);
        };
        sum += std::abs(grey(h + 1) - grey(h));
        ++n;
      }
    return sum / n;
  };
  struct Case {
    const char* variant;
    int scale;  // of the paper, in whole units
    const char* reference;
  } const cases[] = {
      {"Chalk", 1, "chalk-paper-scale-1.png"},
      {"Chalk", 2, "chalk-paper-scale-2.png"},
      {"Pencil", 1, "pencil-paper-scale-1.png"},
      {"Pencil", 2, "pencil-paper-scale-2.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.variant) + " at scale " + std::to_string(c.scale));
    double spread[2] = {0, 0};
    std::vector<uint32_t> onPaper;
    for (int k = 0; k < 2; ++k) {
      StripedHost host;
      std::vector<uint32_t> white(kCols, 0x00FFFFFFu);
      for (int v = 0; v < kRows; ++v) host.doc->plane(kColourPlane)->pb_put(v, 0, kCols, white.data());
      materials_state = MaterialsState{};  // the flat paper
      if (k == 1) {
        ASSERT_TRUE(init_cubic_tables());  // as start-up builds them before the papers
        ASSERT_TRUE(open_grain_file(BinaryDir() + "/resources/Papers"));
        ASSERT_TRUE(choose_first_paper());
        set_paper_scale(c.scale * 65536);
        ASSERT_TRUE(load_fill_pattern(GetCurrentGrainName()));
        // The paper's 128 texels a side, resampled for the scale.
        EXPECT_EQ(grain_ncols, 128 * c.scale);
      }
      host.Activate("Scrivelle", c.variant);
      fore_rgb_color = 0x00302820u;
      host.Line(40, 100, 260, 100, 60, 0.35);
      const std::vector<uint32_t> after = Snapshot(host.doc);
      spread[k] = Tooth(after);
      if (k == 1) onPaper = after;
      if (paper_library.file != -1) platform::ResourceStore::Instance().CloseFile(paper_library.file);
      paper_library = PaperLibraryState{};
    }
    EXPECT_GT(spread[1], spread[0] * 2 + 3) << "flat " << spread[0] << ", paper " << spread[1];
    platform::Surface picture(kCols, kRows);
    for (int v = 0; v < kRows; ++v)
      for (int h = 0; h < kCols; ++h)
        picture.row(v)[h] = 0xFF000000u | onPaper[size_t(v) * kCols + size_t(h)];
    picture.markDirty();
    referencescreens::ExpectLikeReference(picture, c.reference, 2);
  }
  materials_state = MaterialsState{};
}

}  // namespace
