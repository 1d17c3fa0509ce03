// File > Place in the started program: the placement dialog offers the scale that fits the view;
// OK places the chosen picture centred in the view, a click in the document centred on the click
// (the outline follows the pointer there, compared with a reviewed reference screen;
// JOT_WRITE_REFERENCES=1 writes it anew, look at it before keeping it). The layer is current and
// one undo step, with a "place" step for the recording; cancelling the file or the placement, or
// choosing a file that cannot be read, changes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "DotPng.h"
#include "InProcessProgram.h"
#include "ReferenceScreens.h"
#include "ScratchRoot.h"
#include "app/files/FileCommands.h"
#include "app/files/PlaceDialog.h"
#include "docwindow/DocWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/TsryEditArea.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/surfaces/Png.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "transform/ReferenceMapping.h"
#include "scripting/script_stream_support.h"

namespace {

using namespace inprocess;

class PlaceProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program.started) << program.failure;
    doc = canvas::main_buffer;
    ASSERT_NE(doc, nullptr);
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/dot.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kDotPng), sizeof kDotPng);
    std::ofstream(folder + "/note.png") << "not a picture";
    // 60 by 40, a frame of dark blue around orange.
    platform::Surface card(60, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x)
        card.row(y)[x] = x < 4 || y < 4 || x >= 56 || y >= 36 ? 0xFF102060u : 0xFFF08020u;
    card.markDirty();
    std::string error;
    ASSERT_TRUE(platform::writePng(card, folder + "/card.png", error)) << error;
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  void Choose(const std::string& name) {
    program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                               .type(platform::kFileDialogPath, folder + "/" + name));
  }
  int Layers() const { return countqueue(&doc->members); }
  void Answer(platform::DialogAnswer a) {
    a.templateId = kPlaceDialog;
    program.context.dialogs->script().push(std::move(a));
  }
  // The picture point under a window point of the document's view.
  std::pair<double, double> PictureAt(Point window) const {
    int32_t p[2];
    program.Area()->window_point_to_picture_fixed(&window, p);
    return {p[0] / 65536.0, p[1] / 65536.0};
  }
  static std::pair<double, double> Middle(Rect const& r) {
    return {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
  }

  std::string folder =
      (std::filesystem::canonical(ScratchRoot()) / ("jot-place-" + std::to_string(::getpid()))).string();
  Program program{800, 600};
  canvas* doc = nullptr;
};

TEST_F(PlaceProgram, ThePictureBecomesACentredReferenceLayer) {
  const int before = Layers();
  program.context.dialogs->script().push(platform::DialogAnswer::hit(platform::kFileDialogCancel));
  EXPECT_FALSE(do_file_place()) << "cancelled";
  Choose("note.png");
  EXPECT_FALSE(do_file_place()) << "not a picture";
  EXPECT_EQ(Layers(), before);
  EXPECT_EQ(canvas::main_buffer, doc);

  Choose("dot.png");
  Answer(platform::DialogAnswer::hit(2));
  EXPECT_FALSE(do_file_place()) << "the placement cancelled";
  EXPECT_EQ(Layers(), before);

  Choose("dot.png");
  std::string offered;
  platform::DialogAnswer ok;
  ok.thenLook([&](platform::Dialog& d) { offered = d.itemText(4) + " " + d.itemText(7); });
  ok.thenHit(1);
  Answer(ok);
  ASSERT_TRUE(do_file_place());
  program.Settle();
  EXPECT_EQ(offered, "100.0 100.0") << "a picture smaller than the view is offered at 100 %";
  EXPECT_EQ(canvas::main_buffer, doc) << "placed into the document, no window of its own";
  EXPECT_EQ(Layers(), before + 1);
  auto* placed = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->reference_kind, 1);
  ASSERT_NE(placed->reference_source, nullptr);
  EXPECT_EQ(placed->reference_source->width, 3) << "the picture read";
  // Centred in the view, the pointer never over the document.
  Rect visible;
  clip_image_area(*program.Area(), &visible);
  auto const [cx, cy] =
      PictureAt(Point{short((visible.top + visible.bottom) / 2), short((visible.left + visible.right) / 2)});
  auto const [mx, my] = Middle(placed->bounds);
  EXPECT_NEAR(mx, cx, 1.5);
  EXPECT_NEAR(my, cy, 1.5);
  undo(false);
  EXPECT_EQ(Layers(), before) << "one undo step takes it out";
}

// The recorded Place played on a fresh document of the same size reads the file again and lays
// the same layer; once the file is gone, playing it places nothing and the script goes on.
TEST_F(PlaceProgram, ARecordedPlacePlaysBackOnAFreshDocument) {
  SessionChannelPtr recording = open_memory_writer(true);
  Choose("dot.png");
  Answer(platform::DialogAnswer::hit(1));
  ASSERT_TRUE(do_file_place());
  program.Settle();
  const picturetest::Bytes script = picturetest::bytes_of(*recording);
  recording.reset();
  // Place picks the layer adjuster first, which the recording holds as a step of its own before
  // the place step when another tool was current. Each step: token, time, then its whole length.
  std::size_t at = 0;
  while (at + 8 <= script.size() && script[at + 1] != 179)
    at += std::size_t(script[at + 6]) << 8 | script[at + 7];
  ASSERT_GT(script.size(), at + 68) << "a place step";
  EXPECT_EQ(script[at + 1], 179) << "the place step";
  const picturetest::Bytes step(script.begin() + std::ptrdiff_t(at), script.end());
  const Rect expected = doc->current_layer->bounds;

  canvas* fresh = make_picture(doc->height, doc->width, TKVStringUTF8("fresh"), 0x00FFFFFF, false);
  ASSERT_NE(fresh, nullptr);
  ASSERT_TRUE(make_edit_window(fresh));
  ASSERT_EQ(canvas::main_buffer, fresh);
  SessionChannelPtr again = open_memory_writer(true);
  EXPECT_TRUE(picturetest::run_stream(script, kHandlerPlayBack));
  program.Settle();
  ASSERT_EQ(countqueue(&fresh->members), 1);
  auto* played = dynamic_cast<layer*>(fresh->current_layer);
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->reference_kind, 1);
  ASSERT_NE(played->reference_source, nullptr);
  EXPECT_EQ(played->reference_source->width, 3) << "the file read again";
  EXPECT_EQ(played->bounds.left, expected.left);
  EXPECT_EQ(played->bounds.top, expected.top);
  EXPECT_EQ(played->bounds.right, expected.right);
  EXPECT_EQ(played->bounds.bottom, expected.bottom);
  EXPECT_EQ(picturetest::bytes_of(*again), step)
      << "recorded again as it was (the tool is already the adjuster)";
  again.reset();

  std::filesystem::remove(folder + "/dot.png");
  EXPECT_TRUE(picturetest::run_stream(script, kHandlerPlayBack)) << "the script goes on";
  EXPECT_EQ(countqueue(&fresh->members), 1) << "nothing placed";
  fresh->edit_area->GetDocWindow()->CloseFile(false);
}

// With proportions kept, half the horizontal scale halves the vertical one too; the outline
// follows the pointer over the document and a click there places the picture centred on it.
TEST_F(PlaceProgram, AClickInTheDocumentPlacesThePictureCentredOnIt) {
  const int before = Layers();
  platform::EventQueue& events = program.context.backend->events();
  std::string vertical;
  // A picture point whose screen point shows the document, not the dialog or a palette over it.
  double px = -1, py = -1;
  platform::Point over{};
  platform::DialogAnswer a;
  a.type(4, "50").thenHit(4);
  a.thenLook([&](platform::Dialog& d) {
    vertical = d.itemText(7);
    for (int y = 1; y < 8 && px < 0; ++y)
      for (int x = 1; x < 8 && px < 0; ++x) {
        const platform::Point p = program.ScreenPoint(doc->width * x / 8.0, doc->height * y / 8.0);
        bool clear = true;
        for (int dy : {-12, 12})
          for (int dx : {-17, 17}) {
            const platform::WindowHit hit =
                platform::findWindow(program.backend().screen(), {p.x + dx, p.y + dy});
            clear = clear && hit.window == program.Area()->GetWindow() &&
                    hit.part == platform::WindowPart::Content;
          }
        if (!clear) continue;
        px = doc->width * x / 8.0;
        py = doc->height * y / 8.0;
        over = p;
      }
    ASSERT_GE(px, 0) << "some of the document shows beside the dialog";
    events.post(Program::Pointer(EventType::MouseMoved, {over.x - 5, over.y - 3}));
    events.post(Program::Pointer(EventType::MouseMoved, over));
  });
  a.thenLook([&](platform::Dialog&) {
    referencescreens::ExpectLikeReference(program.Screen(), "place-outline-under-pointer.png", 8);
    events.post(Program::Pointer(EventType::MouseDown, over));
  });
  Choose("card.png");
  Answer(a);
  ASSERT_TRUE(do_file_place());
  program.Settle();
  EXPECT_EQ(vertical, "50.0") << "proportions kept";
  ASSERT_EQ(Layers(), before + 1);
  auto* placed = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->bounds.right - placed->bounds.left, 30);
  EXPECT_EQ(placed->bounds.bottom - placed->bounds.top, 20);
  auto const [mx, my] = Middle(placed->bounds);
  EXPECT_NEAR(mx, px, 1.5) << "centred on the click";
  EXPECT_NEAR(my, py, 1.5);
  EXPECT_EQ(placed->name.ToUTF8(), "card.png");
}

// A picture wider than the view is offered the scale that fits nine tenths of what the view
// shows, and placed at it.
TEST_F(PlaceProgram, APictureWiderThanTheViewIsOfferedTheScaleThatFits) {
  platform::Surface wide(3000, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 3000; ++x) wide.row(y)[x] = 0xFF000000u | uint32_t(x & 0xFF);
  wide.markDirty();
  std::string error;
  ASSERT_TRUE(platform::writePng(wide, folder + "/wide.png", error)) << error;
  Rect visible, shown;
  clip_image_area(*program.Area(), &visible);
  program.Area()->window_rect_to_picture_rect(&visible, &shown);
  const int across = shown.right - shown.left;
  std::string offered;
  platform::DialogAnswer ok;
  ok.thenLook([&](platform::Dialog& d) { offered = d.itemText(4); });
  ok.thenHit(1);
  Choose("wide.png");
  Answer(ok);
  ASSERT_TRUE(do_file_place());
  program.Settle();
  EXPECT_NEAR(std::atof(offered.c_str()), 100.0 * (across * 9 / 10) / 3000.0, 0.05);
  auto* placed = dynamic_cast<layer*>(doc->current_layer);
  ASSERT_NE(placed, nullptr);
  // The whole pixels the placed picture covers: nine tenths of the view, give or take its edges.
  EXPECT_NEAR(placed->bounds.right - placed->bounds.left, across * 9 / 10, 2) << "nine tenths of the view";
}

TEST(PlaceScale, TheOfferedScaleFitsNineTenthsOfTheView) {
  struct Case {
    int view_w, view_h, image_w, image_h;
    double percent;
  } const cases[] = {
      {1000, 800, 3, 3, 100.0},       // smaller than the view: as it is
      {1000, 800, 900, 720, 100.0},   // exactly nine tenths
      {1000, 800, 4000, 1000, 22.5},  // the width decides
      {1000, 800, 1000, 4000, 18.0},  // the height decides
  };
  for (const Case& c : cases) {
    const int32_t s = place_fitting_scale(c.view_w, c.view_h, c.image_w, c.image_h);
    EXPECT_NEAR(s / 655.36, c.percent, 0.01) << c.image_w << " x " << c.image_h;
    EXPECT_LE(s, 65536);
  }
  EXPECT_EQ(placed_side(4000, place_fitting_scale(1000, 800, 4000, 1000)), 900);
}

}  // namespace
