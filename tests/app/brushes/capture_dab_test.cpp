// File ▸ Capture Dab: a rectangle of the document becomes the brush's grey pen picture (black full
// paint, white none), the dab type Captured and the token "capture_brush"; no rectangle, an oval,
// a current layer and a failed allocation each leave what they should; the token prints, parses
// and plays back; and a stroke after the capture paints the captured rectangle's shape.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AlertRecorder.h"
#include "ScopedRestore.h"
#include "TempDataHome.h"
#include "TestPaths.h"
#include "app/Subsystems.h"
#include "app/base/ShellGlobals.h"
#include "app/brushes/BrushEngineHost.h"
#include "app/brushes/BrushEngineHooks.h"
#include "app/brushes/BrushSystemHooks.h"
#include "app/brushes/VariantActivation.h"
#include "app/brushes/VariantSwitchHooks.h"
#include "app/commands/CommandTableHooks.h"
#include "app/core/Prefs.h"
#include "app/dialogs/Alerts.h"
#include "app/menus/CommandsTable.h"
#include "base/ResourceStore.h"
#include "brushengine/DabTestSupport.h"
#include "brushengine/StrokeTestSupport.h"
#include "brushengine/core/BrushEngineState.h"
#include "brushengine/dabs/DabBuild.h"
#include "brushes/BrushInit.h"
#include "brushlibrary/BrushObjectHooks.h"
#include "brushlibrary/BrushState.h"
#include "brushlibrary/BrushVariables.h"
#include "brushlibrary/variants/VariantSwitch.h"
#include "colour/CurrentColors.h"
#include "framework/BundleResources.h"
#include "framework/IndexString.h"
#include "framework/StringTable.h"
#include "kvcore/memory/KVMemorySaver.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "raster/colour/ColourMix.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/TokenHeader.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/CaptureState.h"
#include "strokes/MediaLayers.h"
#include "workspace/ContentsManager.h"

namespace {

using namespace stroke_test;
using namespace app;

constexpr short kRows = 120, kCols = 200;
constexpr int32_t kUnit = 0x10000;  // 1.0 in 16.16

// A white document with the application's brush system and the first-run brush, as start-up
// leaves them; every recorded token goes to `recording`.
struct CaptureHost {
  CaptureHost()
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
    EXPECT_EQ(ContentsManager::GetInstance().Initialize(-1, kResetNothing), 0);
    prefs = default_prefs();
    EXPECT_TRUE(init_undo_vector(4));
    application_rsrcid = resources.ref();
    doc = make_picture(kRows, kCols, TKVStringUTF8(), 0x00FFFFFF, false);
    canvas::main_buffer = doc;
    main_drawing_picture = doc;
    main_drawing_buffer = doc;
    fore_rgb_color = 0x00000000u;
    InitBrushEngine();
    app::install_brush_library_hooks();
    app::install_brush_objects();
    EXPECT_TRUE(brush_init());
    install_variant_switch_hooks();
    app::install_variant_activation();
    EXPECT_TRUE(open_start_brushes());
    picture_hooks().stop_alert = [](short id) { alerts().push_back(id); };
    alerts().clear();
    recording = open_memory_writer(true);
  }
  ~CaptureHost() {
    recording.reset();
    dispose_brush();
    zap_penpic();
    canvas::main_buffer = nullptr;
    main_drawing_picture = nullptr;
    main_drawing_buffer = nullptr;
    delete doc;
    release_undo_vector();
    brush_object_hooks() = saved_hooks;
    BEInit(saved_context, saved_functions);
    pBSR = saved_bsr;
    installed_category.clear();
    installed_variant.clear();
    SetAlertPresenter(nullptr);
    ContentsManager::finalize();
    Vonti::Tessary::Framework::SetBundleResourceFolder("");
    Vonti::Tessary::Framework::String::Table::finalize();
  }
  static std::vector<short>& alerts() {
    static std::vector<short> shown;
    return shown;
  }

  void Fill(Rect const& r, uint32_t colour) {
    std::vector<uint32_t> row(size_t(r.right - r.left), colour);
    for (short v = r.top; v < r.bottom; ++v)
      doc->plane(kColourPlane)->pb_put(v, r.left, short(row.size()), row.data());
  }
  // A rectangle selection as the rectangle tool leaves it.
  void SelectRect(Rect const& r) {
    doc->selection_active = 1;
    doc->rectangle_selection = 1;
    doc->mask_selection = 0;
    doc->effect_rect = r;
  }
  void Deselect() {
    doc->selection_active = 0;
    doc->rectangle_selection = 0;
    doc->mask_selection = 0;
  }
  // The numbers of the tokens recorded so far.
  std::vector<uint16_t> Recorded() const {
    std::vector<uint16_t> out;
    const auto bytes = memory_stream_bytes(*recording);
    for (size_t at = 0; at + 8 <= bytes.size();) {
      const uint32_t length = uint32_t(bytes[at + 4]) << 24 | uint32_t(bytes[at + 5]) << 16 |
                              uint32_t(bytes[at + 6]) << 8 | bytes[at + 7];
      out.push_back(uint16_t(bytes[at] << 8 | bytes[at + 1]));
      if (length < 8) break;
      at += length;
    }
    return out;
  }
  size_t Captures() const {
    const auto all = Recorded();
    return size_t(std::count(all.begin(), all.end(), uint16_t(kTokenCaptureBrush)));
  }
  std::vector<uint8_t> Dab() const {
    if (!penpic_body) return {};
    auto const* p = reinterpret_cast<uint8_t const*>(*penpic_body);
    return std::vector<uint8_t>(p, p + size_t(penpic_nrows) * size_t(penpic_ncols));
  }

  TessaryGlobalContext saved_context;
  TessaryGlobalFunctions saved_functions;
  BrushStateRec* saved_bsr;
  TempDataHome home;
  AlertRecorder recorder;
  OpenResourceFile resources;
  BrushObjectHooks saved_hooks;
  ScopedRestore<PictureHooks> saved_picture_hooks{picture_hooks()};
  canvas* doc = nullptr;
  SessionChannelPtr recording;
};

TEST(CaptureDab, OnePixelBecomesTheInvertedMeanOfItsChannels) {
  struct Case {
    const char* name;
    uint32_t pixel;
    uint8_t dab;
  };
  // The top byte of the document's pixels is the selection mask: it takes no part.
  const Case cases[] = {{"black", 0x00000000u, 255},
                        {"white", 0x00FFFFFFu, 0},
                        {"grey 128", 0x00808080u, 127},
                        {"masked black", 0xFF000000u, 255},
                        {"pure red", 0x00FF0000u, 170}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureHost host;
    const Rect at{30, 40, 31, 41};
    host.Fill(at, c.pixel);
    host.SelectRect(at);
    capture_penpic();
    EXPECT_EQ(penpic_nrows, 1);
    EXPECT_EQ(penpic_ncols, 1);
    EXPECT_EQ(host.Dab(), std::vector<uint8_t>{c.dab});
    EXPECT_EQ(bdef.dab_type, kCapturedDabType);
    EXPECT_EQ(host.Captures(), 1u);
  }
}

TEST(CaptureDab, TheRectangleIsReadRowByRowAndTheBrushRebuilt) {
  CaptureHost host;
  // Two rows of three: black, grey, white over white, black, grey.
  const uint32_t colours[2][3] = {{0x000000, 0x808080, 0xFFFFFF}, {0xFFFFFF, 0x000000, 0x808080}};
  for (short v = 0; v < 2; ++v)
    for (short h = 0; h < 3; ++h)
      host.Fill(Rect{short(50 + v), short(60 + h), short(51 + v), short(61 + h)}, colours[v][h]);
  host.SelectRect(Rect{50, 60, 52, 63});
  capture_penpic();
  EXPECT_EQ(penpic_nrows, 2);
  EXPECT_EQ(penpic_ncols, 3);
  EXPECT_EQ(host.Dab(), (std::vector<uint8_t>{255, 127, 0, 0, 255, 127}));
  EXPECT_FALSE(pdef_modified()) << "the captured dab is built";
  EXPECT_EQ(built_bdef.dab_type, kCapturedDabType);
  EXPECT_TRUE(CaptureHost::alerts().empty());
}

TEST(CaptureDab, CapturingTwiceKeepsOnlyTheSecondPicture) {
  CaptureHost host;
  host.Fill(Rect{0, 0, kRows, kCols}, 0x000000);
  host.SelectRect(Rect{10, 10, 20, 30});
  capture_penpic();
  ASSERT_EQ(penpic_nrows, 10);
  host.Fill(Rect{40, 40, 44, 45}, 0xFFFFFF);
  host.SelectRect(Rect{40, 40, 44, 45});
  capture_penpic();
  // The first handle is freed (the leak checker sees it otherwise); the second is white.
  EXPECT_EQ(penpic_nrows, 4);
  EXPECT_EQ(penpic_ncols, 5);
  EXPECT_EQ(host.Dab(), std::vector<uint8_t>(20, 0));
  EXPECT_EQ(host.Captures(), 2u);
}

TEST(CaptureDab, WithoutARectangleNothingHappens) {
  struct Case {
    const char* name;
    void (*arrange)(CaptureHost& host);
  };
  const Case cases[] = {
      {"no selection", [](CaptureHost& host) { host.Deselect(); }},
      {"an oval (a mask selection)",
       [](CaptureHost& host) {
         host.Deselect();
         host.doc->selection_active = 1;
         host.doc->mask_selection = 1;
       }},
      {"a floating layer current",
       [](CaptureHost& host) {
         host.SelectRect(Rect{10, 10, 20, 20});
         water_color_layer* l = do_new_water_color_layer(true, false);
         ASSERT_NE(l, nullptr);
         host.doc->current_layer = l;
       }},
      {"no document", [](CaptureHost&) { canvas::main_buffer = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptureHost host;
    // A dab captured before stays the brush's.
    host.SelectRect(Rect{5, 5, 7, 9});
    capture_penpic();
    ASSERT_EQ(host.Captures(), 1u);
    const std::vector<uint8_t> before = host.Dab();
    bdef.dab_type = 1;
    c.arrange(host);
    capture_penpic();
    host.doc->current_layer = nullptr;
    canvas::main_buffer = host.doc;
    EXPECT_EQ(penpic_nrows, 2);
    EXPECT_EQ(penpic_ncols, 4);
    EXPECT_EQ(host.Dab(), before);
    EXPECT_EQ(bdef.dab_type, 1) << "the dab type is left";
    EXPECT_EQ(host.Captures(), 1u) << "nothing recorded";
  }
}

TEST(CaptureDab, AFailedAllocationLeavesNoPictureAndRecordsNothing) {
  CaptureHost host;
  host.SelectRect(Rect{10, 10, 30, 50});
  capture_penpic();
  ASSERT_NE(penpic_body, nullptr);
  bdef.dab_type = 1;
  host.SelectRect(Rect{0, 0, 100, 150});
  KVFailAllocationsAfter(0);
  capture_penpic();
  KVStopFailingAllocations();
  EXPECT_EQ(penpic_body, nullptr);
  EXPECT_EQ(penpic_nrows, 0) << "no counts of a picture that is not there";
  EXPECT_EQ(penpic_ncols, 0);
  EXPECT_EQ(bdef.dab_type, 1);
  EXPECT_EQ(host.Captures(), 1u);
  EXPECT_EQ(CaptureHost::alerts(), std::vector<short>{11});
}

TEST(CaptureDab, TheTokenPrintsParsesAndPlaysBack) {
  CaptureHost host;
  // Parsed: the line takes nothing after its keyword.
  std::string line = "\r";
  char* cursor = line.data();
  SessionChannelPtr parsed = open_memory_writer(false);
  ASSERT_TRUE(proc_capture_brush(kHandlerParseText, parsed.get(), nullptr, &cursor, false));
  std::string junk = " 3\r";
  cursor = junk.data();
  SessionChannelPtr refused = open_memory_writer(false);
  EXPECT_FALSE(proc_capture_brush(kHandlerParseText, refused.get(), nullptr, &cursor, false));
  EXPECT_TRUE(memory_stream_bytes(*refused).empty());
  const auto span = memory_stream_bytes(*parsed);
  const std::vector<uint8_t> token(span.begin(), span.end());
  EXPECT_EQ(token, (std::vector<uint8_t>{0, 124, 0, 0, 0, 0, 0, 8}));

  // Printed.
  char* text = nullptr;
  size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  ASSERT_NE(out, nullptr);
  {
    ScopedRestore<std::FILE*> output(script_output_file());
    script_output_file() = out;
    SessionChannelPtr reader = open_memory_reader(token);
    token_header h;
    ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
    EXPECT_TRUE(proc_capture_brush(kHandlerPrintText, reader.get(), &h, nullptr, false));
    std::fclose(out);
  }
  EXPECT_EQ(std::string(text, size), "capture_brush\n");
  std::free(text);

  // Played back: the selection is captured and, recording, recorded again.
  host.Fill(Rect{20, 20, 23, 24}, 0x000000);
  host.SelectRect(Rect{20, 20, 23, 24});
  SessionChannelPtr reader = open_memory_reader(token);
  token_header h;
  ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), kReadOk);
  EXPECT_TRUE(proc_capture_brush(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  EXPECT_EQ(penpic_nrows, 3);
  EXPECT_EQ(penpic_ncols, 4);
  EXPECT_EQ(host.Dab(), std::vector<uint8_t>(12, 255));
  EXPECT_EQ(host.Captures(), 1u);
}

TEST(CaptureDab, TheBrushCreatorIsToldThroughTheEngineEntryWhenItHasOne) {
  CaptureHost host;
  static int told = 0;
  told = 0;
  build_brush_notify_change();  // unfilled: nothing
  TessaryGlobalFunctions f = brush_engine_host_functions();
  EXPECT_EQ(f.build_brush_notify_change, nullptr) << "the Brush Creator's controller fills it";
  f.build_brush_notify_change = [] { ++told; };
  BEInit(brush_engine_host_context(), f);
  build_brush_notify_change();
  EXPECT_EQ(told, 1);
}

// The bounding box of the pixels that differ from white, and how many do.
struct Painted {
  int top = 1 << 20, left = 1 << 20, bottom = -1, right = -1;
  size_t count = 0;
};
Painted PaintedIn(picture* p, Rect const& area) {
  Painted out;
  const std::vector<uint32_t> all = Snapshot(p);
  for (int v = area.top; v < area.bottom; ++v)
    for (int h = area.left; h < area.right; ++h) {
      if ((all[size_t(v) * size_t(p->width) + size_t(h)] & 0xFFFFFF) == 0xFFFFFF) continue;
      ++out.count;
      out.top = std::min(out.top, v);
      out.left = std::min(out.left, h);
      out.bottom = std::max(out.bottom, v + 1);
      out.right = std::max(out.right, h + 1);
    }
  return out;
}

TEST(CaptureDab, AStrokeAfterCaptureDabPaintsTheCapturedShape) {
  CaptureHost host;
  // A bar drawn on the page, black on its left half and white on its right, selected with the
  // rectangle tool's rectangle.
  const Rect bar{10, 10, 22, 46};
  host.Fill(Rect{bar.top, bar.left, bar.bottom, 28}, 0x000000);
  host.SelectRect(bar);
  // A brush big enough to show the shape, at its full size whatever the pressure.
  bdef.radius = 18;
  bdef.min_radius_fraction = 1;
  const UIITEM_DATA* row = g_UIItemMap.at("MenuFile|Capture_Dab");
  ASSERT_NE(row->handler, nullptr) << "File ▸ Capture Dab is available";
  EXPECT_EQ(installed_command_table().handler_named("CMDCaptureBrush"), row->handler);
  row->handler(CMDParams(0, 0, false));
  ASSERT_EQ(penpic_nrows, 12);
  ASSERT_EQ(penpic_ncols, 36);
  host.Deselect();
  ASSERT_FALSE(pdef_modified());

  // One dab on the empty part of the page, full pressure.
  const Rect area{40, 0, kRows, kCols};
  std::vector<BrushSavePnt> points(3);
  for (size_t i = 0; i < points.size(); ++i) {
    points[i].x = 100 * kUnit;
    points[i].y = 80 * kUnit;
    points[i].pressure = kUnit;
    points[i].wheel = kUnit;
  }
  PlayStroke(points);
  const Painted dab = PaintedIn(host.doc, area);
  ASSERT_GT(dab.count, 0u) << "the stroke paints";
  const int height = dab.bottom - dab.top, width = dab.right - dab.left;
  // The builder makes the picture a square dab of the brush's size: its black half paints a
  // rectangle twice as tall as wide that fills its box, where a round dab would be as wide as
  // tall and leave the corners white.
  EXPECT_GT(height, 30) << "the brush's size, not the picture's";
  EXPECT_NEAR(double(width) / height, 0.5, 0.1) << width << " x " << height;
  EXPECT_GE(double(dab.count), 0.95 * width * height) << width << " x " << height;
  const std::vector<uint32_t> all = Snapshot(host.doc);
  for (int v : {dab.top, dab.bottom - 1})
    for (int h : {dab.left, dab.right - 2})  // the last column is the half-covered edge
      EXPECT_LT(all[size_t(v) * kCols + size_t(h)] & 0xFF, 100u) << "corner " << v << ", " << h;
}

}  // namespace
