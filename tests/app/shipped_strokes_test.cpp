// Every shipped variant paints: read into the current variant without a message, built, and played
// as a short stroke through the engine's three point entries on a striped document that is its own
// clone source, the cloners copying stripes onto stripes of the other colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDataHome.h"
#include "app/Alerts.h"
#include "app/Prefs.h"
#include "app/hooks/BrushSystemHooks.h"
#include "app/hooks/VariantSwitchHooks.h"
#include "app/BrushEngineHost.h"
#include "app/ShellGlobals.h"
#include "app/Subsystems.h"
#include "app/VariantActivation.h"
#include "colour/CurrentColors.h"
#include "strokes/CloneState.h"
#include "strokes/StrokeState.h"
#include "brushengine/DabBuild.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/PenProcedures.h"
#include "brushengine/PenTypes.h"
#include "brushengine/StrokeTestSupport.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushLibraryDisk.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushState.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/BrushVariantFile.h"
#include "brushlibrary/VariantSwitch.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "picture/Canvas.h"
#include "picture/UndoSave.h"
#include "raster/ColourMix.h"
#include "raster/RIP.h"
#include "strokes/CaptureState.h"
#include "workspace/ContentsManager.h"

namespace {

namespace fs = std::filesystem;
using namespace stroke_test;
using namespace app;

const std::string kBrushes = JOT_BINARY_DIR "/resources/Brushes/Brushes/";
constexpr short kRows = 200, kCols = 300, kStripe = 20;

class Recorder : public AlertPresenter {
 public:
  bool hasTemplate(short) const override { return true; }
  short show(AlertKind, short id, const AlertTexts&) override {
    shown.push_back(id);
    return 1;
  }
  void beep() override {}
  std::vector<short> shown;
};

// A document of vertical stripes, dark and light, that is also the clone source; the offset of one
// stripe puts each cloned stripe on one of the other colour. The engine works through the
// application's own records, as in the program.
struct StripedHost {
  StripedHost()
      : saved_context(glbTessary), saved_functions(glbFunc), saved_bsr(pBSR), resources(kProgramResources),
        saved_hooks(brush_object_hooks()) {
    Vonti::Tessary::Framework::SetBundleResourceFolder(JOT_BINARY_DIR "/resources");
    Vonti::Tessary::Framework::String::Table::finalize();
    SetIndexStringSource(nullptr);
    SetAlertPresenter(&recorder);
    EXPECT_TRUE(RIP_init());
    load_colormix_tables();
    EXPECT_EQ(ContentsManager::GetInstance().Initialize(-1, false), 0);  // the library's folders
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
    app::install_brush_library_host();  // the variant file's messages go to the alert
    install_brush_objects();
    // The engine's start: the speckle points of the static bristle dab, then the brush objects.
    EXPECT_TRUE(brush_init());
    // Start-up opens the library and its first-run brush, as the brush system step does.
    install_variant_switch_host();
    install_variant_activation();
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
    if (CBrushGlobals* g = brush_globals()) g->random->SetSeed(4242);
  }
  // A diagonal across several stripes, pressure rising and falling.
  void Stroke() {
    std::vector<BrushSavePnt> points;
    for (int i = 0; i <= 40; ++i) {
      BrushSavePnt p;
      p.x = int32_t(std::lround((60 + i * 4.5) * kOne));
      p.y = int32_t(std::lround((60 + i * 2.0) * kOne));
      p.pressure = int32_t(kOne * (0.4 + 0.6 * std::sin(i / 40.0 * 3.14159)));
      points.push_back(p);
    }
    PlayStroke(points);
  }

  TessaryGlobalContext saved_context;
  TessaryGlobalFunctions saved_functions;
  BrushStateRec* saved_bsr;
  TempDataHome home;
  Recorder recorder;
  OpenResourceFile resources;
  BrushObjectHooks saved_hooks;
  canvas* doc = nullptr;
};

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
    const std::vector<uint32_t> before = Snapshot(host.doc);
    host.Stroke();
    const std::vector<uint32_t> after = Snapshot(host.doc);
    size_t changed = 0;
    for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
    EXPECT_GT(changed, 0u) << "undo frame " << int(main_drawing_undo) << ", store " << (active_storeproc() != nullptr)
                           << ", pen type " << bdef.pen_type << ", dab type " << bdef.dab_type;
  }
  EXPECT_EQ(count, 15);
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

}  // namespace
