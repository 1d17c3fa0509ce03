// Rotate Canvas: quarter and half turns move every pixel to its turned place, layers turn about the
// document's centre, one undo step brings back the document exactly, the token replays the turn,
// and the angle dialog refuses what is no angle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdint>

#include <string>
#include <vector>

#include "app/effects/EffectDialogs.h"
#include "effect_document.h"
#include "colour/CurrentColors.h"
#include "effects/canvas/RotateCanvas.h"
#include "headless_dialogs.h"
#include "picture/records/Frisket.h"
#include "picture/tree/LayerVisitors.h"
#include "raster/Queue.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/text/ScriptText.h"
#include "scripting/sessions/Sessions.h"

namespace effecttest {
namespace {

// Turns documents by quarter, half and arbitrary angles and checks pixels, layers, a selection
// path and undo. Small documents with numbered pixels show exactly where a turn sends each one,
// while the 60 x 40 document of the base fixture serves for layers and growth. The commands take
// their target from canvas::main_buffer, so SmallDocument must point it at the new document after
// deleting the old one. The script test compares recorded bytes and replays a token, and the
// dialog fixture derived from this one sends typed angles through rotate_document.
class RotateCanvasTest : public EffectDocument {
 protected:
  // A 3 x 2 document whose pixels are their own indices.
  void SmallDocument() {
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    // The undo frames belonging to this document are removed before it is deleted, while the stack
    // can still be reached through it.
    delete doc;
    // The height comes first here: 2 rows of 3 pixels.
    doc = make_picture(2, 3, TKVStringUTF8(), 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    doc->is_document = true;
    canvas::main_buffer = doc;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) Put(x, y, uint32_t(0x10 * (y + 1) + x));
  }
  // Reads rows by the document's present size, so it still works after a quarter turn swaps the
  // sides. The top byte is masked off, which leaves colours alone to be compared.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < doc->height; ++y)
      for (int x = 0; x < doc->width; ++x) out.push_back(At(x, y) & 0xFFFFFF);
    return out;
  }
};

TEST_F(RotateCanvasTest, QuarterAndHalfTurnsMoveEveryPixelAndUndoBringsItBack) {
  // Rows of the 3 x 2 document: 10 11 12 / 20 21 22.
  struct Case {
    // Positive angles turn counter-clockwise: at 90 the right-hand column 12, 22 becomes the top
    // row. The half turn is reached both by rotation and by flips, and both must give the same
    // pixels.
    const char* name;
    void (*command)();
    short width, height;
    std::vector<uint32_t> pixels;
  } const cases[] = {
      {"90 counter-clockwise",
       [] { do_rotate_document(90.0, true); },
       2,
       3,
       {0x12, 0x22, 0x11, 0x21, 0x10, 0x20}},
      {"90 clockwise", [] { do_rotate_document(-90.0, true); }, 2, 3, {0x20, 0x10, 0x21, 0x11, 0x22, 0x12}},
      {"180 by rotation",
       [] { do_rotate_document(180.0, true); },
       3,
       2,
       {0x22, 0x21, 0x20, 0x12, 0x11, 0x10}},
      {"180 by flips", rotate_document_half_turn, 3, 2, {0x22, 0x21, 0x20, 0x12, 0x11, 0x10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new document for each case, so the frame count starts from zero and the pixels from their
    // numbered order.
    SmallDocument();
    const std::vector<uint32_t> before = Pixels();
    c.command();
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(doc->height, c.height);
    EXPECT_EQ(Pixels(), c.pixels);
    EXPECT_EQ(Frames(), 1);
    EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMenuTextCanvasRotate);
    undo(false);
    EXPECT_EQ(doc->width, 3);
    EXPECT_EQ(doc->height, 2);
    EXPECT_EQ(Pixels(), before);
  }
  EXPECT_TRUE(log.alerts.empty());
}

TEST_F(RotateCanvasTest, LayersTurnAboutTheCentreAndComeBackOnUndo) {
  // kWidth x kHeight = 60 x 40; a layer 10 wide and 6 high with its centre at (9, 6).
  layer* l = AddLayer(Rect{3, 4, 9, 14});
  // Three settings are given recognisable values, to show that the turned copy takes them over
  // from the original.
  l->opacity = 30000;
  l->use_mask = 1;
  l->layer_composite_method = 3;
  // For 90 degrees the centre (9, 6) goes to (6, 60 - 9) = (6, 51) and the sides swap to 6 wide
  // and 10 high. That gives left 3, right 9, top 46 and bottom 56.
  struct Case {
    double degrees;
    Rect bounds;  // top, left, bottom, right
  } const cases[] = {
      {90.0, Rect{46, 3, 56, 9}},     // centre (x, y) -> (y, 60 - x)
      {-90.0, Rect{4, 31, 14, 37}},   // centre (x, y) -> (40 - y, x)
      {180.0, Rect{31, 46, 37, 56}},  // centre (x, y) -> (60 - x, 40 - y)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    // Needed in every round, because the turn before made its own copy the current layer.
    set_floating_picture(doc, l);
    ASSERT_TRUE(do_rotate_document(c.degrees, true));
    auto* turned = static_cast<layer*>(doc->last_member());
    ASSERT_NE(turned, l);
    EXPECT_EQ(doc->current_layer, turned);
    EXPECT_EQ(turned->bounds.top, c.bounds.top);
    EXPECT_EQ(turned->bounds.left, c.bounds.left);
    EXPECT_EQ(turned->bounds.bottom, c.bounds.bottom);
    EXPECT_EQ(turned->bounds.right, c.bounds.right);
    EXPECT_EQ(turned->opacity, 30000);
    EXPECT_EQ(turned->use_mask, 1);
    EXPECT_EQ(turned->layer_composite_method, 3);
    undo(false);
    // The original is first and its next link is the list head, so it is the one member left.
    EXPECT_EQ(doc->first_member(), l);
    EXPECT_EQ(l->next, &doc->members) << "the turned copy is gone";
    EXPECT_EQ(l->bounds.left, 4);
    EXPECT_EQ(l->bounds.top, 3);
    EXPECT_EQ(doc->width, kWidth);
  }
}

TEST_F(RotateCanvasTest, AnglesFoldIntoAHalfTurnEitherWay) {
  struct Case {
    // Angles beyond a half turn come back by one full turn: 181 - 360 = -179 and -270 + 360 = 90.
    // Both 180 and -180 stay as given, so the sign at the limit is kept.
    double given, folded;
  } const cases[] = {{0, 0},   {90, 90},     {180, 180},  {181, -179}, {270, -90},
                     {360, 0}, {-180, -180}, {-181, 179}, {-270, 90},  {-360, 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(fold_canvas_angle(c.given), c.folded) << c.given;
}

TEST_F(RotateCanvasTest, AnArbitraryTurnGrowsThePictureWithClearBackgroundCorners) {
  Paint(0xFF);
  // A selection path is only moved, to stay centred on the grown picture.
  auto* path = new frisket;
  path->npoints = 2;
  // Room for three x, y pairs although npoints is 2: the last pair repeats the first and closes
  // the path.
  path->points = static_cast<int32_t*>(std::calloc(6, sizeof(int32_t)));
  const int32_t xy[6] = {10 << 16, 12 << 16, 20 << 16, 22 << 16, 10 << 16, 12 << 16};
  std::copy(xy, xy + 6, path->points);
  insqueue(doc->friskets.prev, path);
  ASSERT_TRUE(do_rotate_document(30.0, true));
  // The path should shift by half the growth on each side. Turning 60 x 40 by 30 degrees needs
  // about 60 * 0.866 + 40 * 0.5 = 72 columns and 60 * 0.5 + 40 * 0.866 = 65 rows.
  const int dx = (doc->width - kWidth) / 2, dy = (doc->height - kHeight) / 2;
  EXPECT_EQ(path->points[0], (10 + dx) << 16);
  EXPECT_EQ(path->points[1], (12 + dy) << 16);
  EXPECT_GT(doc->width, kWidth);
  EXPECT_GT(doc->height, kHeight);
  EXPECT_EQ(doc->bounds.right, doc->width);
  // The corners were not covered: the background colour with a zero mask byte.
  EXPECT_EQ(At(0, 0), back_rgb_color & 0xFFFFFF);
  EXPECT_EQ(At(doc->width - 1, doc->height - 1), back_rgb_color & 0xFFFFFF);
  undo(false);
  EXPECT_EQ(doc->width, kWidth);
  EXPECT_EQ(doc->height, kHeight);
}

TEST_F(RotateCanvasTest, TheTokenRecordsTheAngleAndPlaysBackTheTurn) {
  SmallDocument();
  // The flip-based half turn must record the same kind of step as a rotation by 180, so the bytes
  // below hold two tokens in the order of the calls.
  rotate_document_half_turn();
  ASSERT_TRUE(do_rotate_document(90.0, true));
  // 180.0f and 90.0f as big-endian floats.
  EXPECT_EQ(bytes_of(*recording), (Bytes{1, 83, 0, 0, 0, 0, 0, 12, 0x43, 0x34, 0, 0,  //
                                         1, 83, 0, 0, 0, 0, 0, 12, 0x42, 0xB4, 0, 0}));
  script_handler const handlers[] = {proc_canvas_rotate};
  ASSERT_TRUE(initialize_scripts(handlers));
  EXPECT_EQ(script_tables()->to_table[kTokenCanvasRotate].requirements, kNeedsDocument);
  // Text: parsed into the token, clamped into -360 .. 360, refused with anything after it.
  const keyword_entry& e = script_tables()->kw_table[size_t(find_keyword("canvas_rotate"))];
  // The text 400 is cut to 360, whose float begins 0x43 0xB4; it is not folded to 40 at this
  // stage.
  struct Case {
    std::string text;
    bool ok;
    Bytes bytes;
  } const cases[] = {
      {" 90\r", true, {1, 83, 0, 0, 0, 0, 0, 12, 0x42, 0xB4, 0, 0}},
      {" 400\r", true, {1, 83, 0, 0, 0, 0, 0, 12, 0x43, 0xB4, 0, 0}},
      {" ninety\r", false, {}},
      {" 90 sideways\r", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string line = c.text;
    char* cursor = line.data();
    auto writer = open_memory_writer(false);
    EXPECT_EQ(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false), c.ok);
    EXPECT_EQ(bytes_of(*writer), c.ok ? c.bytes : Bytes{});
  }
  // Playing the quarter-turn token turns the document as the command did.
  SmallDocument();
  std::string line = " 90\r";
  char* cursor = line.data();
  auto writer = open_memory_writer(false);
  ASSERT_TRUE(e.handler(kHandlerParseText, writer.get(), nullptr, &cursor, false));
  auto reader = open_memory_reader(bytes_of(*writer));
  token_header h{};
  ASSERT_EQ(session_get_bytes(reader.get(), &h, sizeof h, kValueHeader), 0);
  ASSERT_TRUE(e.handler(kHandlerPlayBack, reader.get(), &h, nullptr, false));
  EXPECT_EQ(doc->width, 2);
  EXPECT_EQ(Pixels(), (std::vector<uint32_t>{0x12, 0x22, 0x11, 0x21, 0x10, 0x20}));
  terminate_scripts();
}

TEST_F(RotateCanvasTest, WithoutADocumentOrWithANonsenseAngleNothingHappens) {
  canvas::main_buffer = nullptr;
  EXPECT_FALSE(do_rotate_document(90.0, true));
  rotate_document_half_turn();
  // The document is back before the next call, so that refusal can come only from the angle, which
  // is not a number.
  canvas::main_buffer = doc;
  EXPECT_FALSE(do_rotate_document(std::nan(""), true));
  EXPECT_EQ(Frames(), 0);
  EXPECT_TRUE(bytes_of(*recording).empty());
}

class RotateCanvasDialogTest : public RotateCanvasTest {
 protected:
  void SetUp() override {
    RotateCanvasTest::SetUp();
    // Stops here if the headless dialogs could not start, before a case waits for an answer from
    // them.
    ASSERT_TRUE(dialogs.ready());
  }
  HeadlessDialogs dialogs;
};

TEST_F(RotateCanvasDialogTest, TheDialogTurnsByTheAngleGivenAndRefusesWhatIsNoAngle) {
  using platform::DialogAnswer;
  // A quarter turn makes the width equal to the old height, and -270 folds to 90 and does the
  // same. An angle of 400 is refused with an alert here, while script text cuts it to 360. The
  // refused rows hit 2 afterwards to close the dialog.
  struct Case {
    const char* name;
    DialogAnswer answer;
    short width;  // after the command
    int frames;
    bool alert;  // a stop alert says what is wrong and the dialog stays
  } const cases[] = {
      {"OK", DialogAnswer::hit(1, kRotateCanvasDialog).type(3, "90"), kHeight, 1, false},
      {"folded", DialogAnswer::hit(1, kRotateCanvasDialog).type(3, "-270"), kHeight, 1, false},
      {"Cancel", DialogAnswer::hit(2, kRotateCanvasDialog).type(3, "90"), kWidth, 0, false},
      {"no number", DialogAnswer::hit(1, kRotateCanvasDialog).type(3, "ninety").thenHit(2), kWidth, 0, true},
      {"out of range", DialogAnswer::hit(1, kRotateCanvasDialog).type(3, "400").thenHit(2), kWidth, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Old records are dropped, so the alert count belongs to this case, and the answer is queued
    // before the dialog opens.
    dialogs.host.recorder().clear();
    dialogs.host.script().push(c.answer);
    rotate_document(rotate_canvas_dialog);
    EXPECT_EQ(doc->width, c.width);
    EXPECT_EQ(Frames(), c.frames);
    int alerts = 0;
    for (const auto& r : dialogs.host.recorder().records()) alerts += r.kind == platform::DialogKind::Stop;
    EXPECT_EQ(alerts, c.alert ? 1 : 0);
    // Undo is called only where a turn took place; the loop after it then removes any frames that
    // remain.
    if (c.frames) undo(false);
    while (undo_stack_entry* f = top_undo_frame(doc)) unlink_and_dispose_undo(f);
    EXPECT_EQ(doc->width, kWidth);
  }
}

}  // namespace
}  // namespace effecttest
