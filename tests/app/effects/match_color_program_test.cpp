// Effects ▸ Tonal Control ▸ Match Palette… in the started program: Reset puts the sliders back to
// no change with the intensity at 1 (the dialog then compared with a reviewed reference) and
// Cancel after it brings back the settings the dialog opened with; OK with another document as
// the source gives the document that document's statistics in one undo step (Undo 343) that
// Ctrl+Z takes back; the document itself as the source at no change moves it only by the rounding
// of the conversion; a selected rectangle alone takes the source's statistics. Items 4 and 5 of
// the source pop-up are kept only with a clone source and with a rendered selection.
// JOT_WRITE_REFERENCES=1 writes the reference anew.
#include <gtest/gtest.h>

#include <vector>

#include "InProcessProgram.h"
#include "MenuChoose.h"
#include "ReferenceScreens.h"
#include "ScopedRestore.h"
#include "app/effects/tonal/MatchColor.h"
#include "app/menus/CommandBarMenus.h"
#include "autopaint/MatchColour.h"
#include "docwindow/Documents.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/DialogRecorder.h"
#include "platform/menus/Menu.h"
#include "selection/SelectionCommands.h"

namespace {

using namespace inprocess;

constexpr int kOk = 1, kCancel = 2, kReset = 3;

std::vector<uint32_t> Pixels(canvas* doc) {
  std::vector<uint32_t> out;
  for (short y = 0; y < doc->height; y += 3)
    for (short x = 0; x < doc->width; x += 3) out.push_back(doc->color_db->GetPixel(y, x) & 0xFFFFFF);
  return out;
}

ChannelStatistics Statistics(canvas* doc) {
  ChannelStatistics s;
  const int width = doc->width;
  EXPECT_TRUE(ycbcr_statistics(
      0, doc->height, width, [&](int y, uint32_t* row) { return doc->color_db->pb_get(y, 0, width, row); },
      s));
  return s;
}

bool operator==(const MatchColourSettings& a, const MatchColourSettings& b) {
  return a.y == b.y && a.y_std == b.y_std && a.cbcr == b.cbcr && a.cbcr_std == b.cbcr_std &&
         a.intensity == b.intensity && a.using_item == b.using_item;
}

TEST(MatchColorProgram, ResetCancelAndOkFromTheTonalControlMenu) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  ASSERT_NE(tonal, nullptr);
  ScopedRestore<MatchColourSettings> kept{match_colour_settings()};
  // A warm diagonal ramp to match; the source a cool, flatter one.
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      const uint32_t v = uint32_t((x + y) % 128);
      const uint32_t p = (0x80 + v) << 16 | (0x40 + v / 2) << 8 | 0x20u;
      doc->color_db->pb_put(y, x, 1, &p);
    }
  const std::vector<uint32_t> before = Pixels(doc);
  platform::DialogHost& dialogs = *program.context.dialogs;

  // Reset, then Cancel: the settings are those the dialog opened with, and nothing changed.
  const MatchColourSettings opened{0.75, -0.25, 0.5, 0.5, 0.25, 1};
  match_colour_settings() = opened;
  MatchColourSettings afterReset;
  platform::Surface shown;
  platform::DialogAnswer reset = platform::DialogAnswer::hit(kReset, kMatchColorDialog);
  reset.thenLook([&](platform::Dialog&) {
    afterReset = match_colour_settings();
    shown = program.Screen();
  });
  reset.thenHit(kCancel);
  dialogs.script().push(std::move(reset));
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Match_Palette"));
  EXPECT_TRUE(dialogs.script().empty());
  EXPECT_TRUE((afterReset == MatchColourSettings{0, 0, 0, 0, 1.0, 1})) << "Reset: intensity 1, not 0";
  EXPECT_TRUE(match_colour_settings() == opened) << "Cancel after Reset";
  EXPECT_EQ(Pixels(doc), before);
  EXPECT_EQ(top_undo_frame(doc), nullptr);
  referencescreens::ExpectLikeReference(shown, "match-color-dialog.png", 24);

  // Another document as the source, full weights: the document takes its statistics.
  canvas* source = make_picture(40, 60, "source", 0x00FFFFFF, false);
  ASSERT_NE(source, nullptr);
  for (short y = 0; y < source->height; ++y)
    for (short x = 0; x < source->width; ++x) {
      const uint32_t p = uint32_t(0x30 + x / 4) << 16 | 0x6060u | uint32_t(0x90 + y);
      source->color_db->pb_put(y, x, 1, &p);
    }
  ASSERT_TRUE(make_edit_window(source));
  make_buffer_active(doc);
  ASSERT_EQ(canvas::main_buffer, doc);
  ASSERT_EQ(match_color_sources(), (std::vector<canvas*>{doc, source})) << "in the order they opened";
  match_colour_settings() = MatchColourSettings{1, 0, 1, 0, 1, 2};
  dialogs.script().push(platform::DialogAnswer::hit(kOk, kMatchColorDialog));
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Match_Palette"));
  const ChannelStatistics got = Statistics(doc), wanted = Statistics(source);
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(got.mean[c], wanted.mean[c], 1.5) << c;
    EXPECT_NEAR(got.sd[c], wanted.sd[c], 1.5) << c;
  }
  ASSERT_NE(top_undo_frame(doc), nullptr);
  EXPECT_EQ(top_undo_frame(doc)->menu_text_id, kMatchColorUndo);
  EXPECT_TRUE(doc->changed);
  program.Key('z', platform::kControl);
  EXPECT_EQ(Pixels(doc), before) << "one step";

  // The document itself as the source, at no change: only the rounding of the conversion.
  match_colour_settings() = MatchColourSettings{};
  dialogs.script().push(platform::DialogAnswer::hit(kOk, kMatchColorDialog));
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Match_Palette"));
  std::vector<uint32_t> rounded = before;
  for (uint32_t& p : rounded) p = ycbcr_to_rgb(rgb_to_ycbcr(p)) & 0xFFFFFF;
  EXPECT_EQ(Pixels(doc), rounded);
  EXPECT_EQ(match_colour_settings().using_item, 1);
  undo(false);

  // A selected rectangle alone takes the whole source's statistics; the rest stays.
  const Rect area{4, 6, 24, 40};
  ASSERT_TRUE(make_new_rect_selection(doc, &area, false));
  std::vector<uint32_t> whole(std::size_t(doc->width) * std::size_t(doc->height));
  for (short y = 0; y < doc->height; ++y)
    doc->color_db->pb_get(y, 0, doc->width, &whole[std::size_t(y) * doc->width]);
  match_colour_settings() = MatchColourSettings{1, 0, 1, 0, 1, 2};
  dialogs.script().push(platform::DialogAnswer::hit(kOk, kMatchColorDialog));
  ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Match_Palette"));
  const int w = area.right - area.left;
  ChannelStatistics inside;
  ASSERT_TRUE(ycbcr_statistics(
      area.top, area.bottom, w,
      [&](int y, uint32_t* row) { return doc->color_db->pb_get(y, area.left, w, row); }, inside));
  for (std::size_t c = 0; c < 3; ++c) {
    EXPECT_NEAR(inside.mean[c], wanted.mean[c], 1.5) << c;
    EXPECT_NEAR(inside.sd[c], wanted.sd[c], 1.5) << c;
  }
  int outside = 0;
  for (short y = 0; y < doc->height; ++y)
    for (short x = 0; x < doc->width; ++x) {
      if (y >= area.top && y < area.bottom && x >= area.left && x < area.right) continue;
      ++outside;
      ASSERT_EQ(doc->color_db->GetPixel(y, x) & 0xFFFFFF, whole[std::size_t(y) * doc->width + x] & 0xFFFFFF)
          << x << "," << y;
    }
  EXPECT_GT(outside, 0);
}

TEST(MatchColorProgram, ItemsFourAndFiveFallBackToTheFirstWithoutACloneSourceOrASelection) {
  Program program;
  ASSERT_TRUE(program.started) << program.failure;
  canvas* doc = canvas::main_buffer;
  ASSERT_NE(doc, nullptr);
  platform::Menu* tonal = GetMenuInfo("Submenu|Tonal_Control").menu;
  ASSERT_NE(tonal, nullptr);
  ScopedRestore<MatchColourSettings> kept{match_colour_settings()};
  ScopedRestore<picture*> keptSource{clone_source};
  ScopedRestore<uint8_t> keptRendered{doc->selection_rendered};
  // Five documents, so that items 4 and 5 are listed whatever the rule says.
  std::vector<canvas*> others;
  for (int i = 0; i < 4; ++i) {
    canvas* other = make_picture(8, 8, "other", 0x00FFFFFF, false);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(make_edit_window(other));
    others.push_back(other);
  }
  make_buffer_active(doc);
  ASSERT_EQ(match_color_sources().size(), 5u);

  struct Case {
    short item;
    bool cloneSource, rendered;
    short kept;
  };
  const Case cases[] = {
      {4, false, true, 1}, {4, true, false, 4},  {5, true, false, 1},
      {5, false, true, 5}, {3, false, false, 3},
  };
  platform::DialogHost& dialogs = *program.context.dialogs;
  for (const Case& c : cases) {
    clone_source = c.cloneSource ? others[0] : nullptr;
    doc->selection_rendered = c.rendered ? 1 : 0;
    match_colour_settings().using_item = c.item;
    dialogs.script().push(platform::DialogAnswer::hit(kCancel, kMatchColorDialog));
    ASSERT_TRUE(Choose(program, *tonal, "MenuTonalControl|Match_Palette"));
    EXPECT_TRUE(dialogs.script().empty());
    EXPECT_EQ(match_colour_settings().using_item, c.kept)
        << "item " << c.item << " clone source " << c.cloneSource << " rendered " << c.rendered;
  }
}

}  // namespace
