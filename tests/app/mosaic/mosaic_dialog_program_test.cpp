// Canvas ▸ Make Mosaic… from the menu bar of the program started in process: the dialog opens on
// an empty document by filling it with the grout colour in one undoable step and shows both of
// its slider pages as reviewed; strokes in the document window behind it lay tiles, which the
// dialog's Ctrl+Z and Ctrl+Y take back and put again; the erase tool removes them; Reset asks
// first; Done ends the dialog with the quit check free again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "MosaicDialogProgram.h"

namespace {

using namespace inprocess;
using namespace mosaicprogram;

TEST_F(MosaicDialogProgram, OpensOnBothPagesAndStartsTheMosaicInOneUndoableStep) {
  const uint32_t before = pixel(doc, 20, 20);
  ASSERT_NE(before, kGrout & 0xFFFFFF);
  const tile_parameters settings = mosaic_parameters();
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog& d) {
    // The pop-ups drop the dialog's own menus: the commands, the pages and the colour modes.
    for (auto [item, count] : {std::pair{kCommands, 7}, {kPage, 2}, {kColourMode, 5}})
      EXPECT_EQ(d.itemMenu(item) ? d.itemMenu(item)->itemCount() : 0, count) << item;
    EXPECT_EQ(pixel(doc, 20, 20), kGrout & 0xFFFFFF) << "the empty document in the grout colour";
    EXPECT_FALSE(d.itemEnabled(kTracing)) << "no clone source: no tracing paper";
    EXPECT_FALSE(d.itemEnabled(kColourMode)) << "the colour mode is the colour tool's";
    EXPECT_TRUE(mosaic_session().doing_mosaic);
    referencescreens::ExpectLikeReference(program.Screen(), "mosaic-dialog-dimensions.png", 8,
                                          "jot-image-diffs");
  });
  answer.thenLook([&](platform::Dialog& d) { d.setItemValue(kPage, 2); });
  answer.thenHit(kPage);
  answer.thenLook([&](platform::Dialog&) {
    referencescreens::ExpectLikeReference(program.Screen(), "mosaic-dialog-randomness.png", 8,
                                          "jot-image-diffs");
  });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_EQ(mosaic_parameters(), settings) << "changing the page keeps the eight values";
  EXPECT_EQ(mosaic_dialog_state().slider_page, 2) << "the page stays for the next opening";
  undo(false);
  EXPECT_EQ(pixel(doc, 20, 20), before) << "undone, the grout goes";
  redo();
  EXPECT_EQ(pixel(doc, 20, 20), kGrout & 0xFFFFFF) << "redone, it comes back";
}

TEST_F(MosaicDialogProgram, StrokesLayTilesThatTheDialogsKeysUndoRedoAndSelect) {
  int laid = 0, undone = -1, redone = -1, selected = -1, deselected = -1;
  SessionChannelPtr recorder = open_memory_writer(true);
  auto count_selected = [&] {
    int n = 0;
    queue* tiles = tile_list(doc);
    for (queue* q = tiles->next; q != tiles; q = q->next)
      n += static_cast<mosaic_tile*>(q)->flags & kTileSelected ? 1 : 0;
    return n;
  };
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)) << "some of the page shows"; });
  answer.thenLook([&](platform::Dialog& d) {
    laid = get_tile_count(doc);
    EXPECT_NE(d.itemText(14).find(std::to_string(laid)), std::string::npos) << d.itemText(14);
    Type('z', platform::kControl);
  });
  answer.thenLook([&](platform::Dialog&) {
    undone = get_tile_count(doc);
    Type('y', platform::kControl);
  });
  answer.thenLook([&](platform::Dialog&) {
    redone = get_tile_count(doc);
    Type('a');
  });
  answer.thenLook([&](platform::Dialog&) {
    selected = count_selected();
    Type('d');
  });
  answer.thenLook([&](platform::Dialog&) { deselected = count_selected(); });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_GT(laid, 5) << "a 120-pixel stroke lays a row of tiles";
  EXPECT_EQ(undone, 0);
  EXPECT_EQ(redone, laid);
  EXPECT_EQ(selected, laid);
  EXPECT_EQ(deselected, 0);
  // The start and the stroke were recorded: init_mosaic (160) first, a lay_tiles (157) later.
  const auto bytes = memory_stream_bytes(*recorder);
  ASSERT_GE(bytes.size(), 20u);
  EXPECT_EQ(bytes[0] << 8 | bytes[1], 160);
  bool lay_tiles = false;
  for (std::size_t at = 0; at + 8 <= bytes.size();) {
    const int token = bytes[at] << 8 | bytes[at + 1];
    const std::size_t length =
        std::size_t(bytes[at + 4]) << 24 | bytes[at + 5] << 16 | bytes[at + 6] << 8 | bytes[at + 7];
    lay_tiles = lay_tiles || token == 157;
    if (length < 8) break;
    at += length;
  }
  EXPECT_TRUE(lay_tiles);
}

TEST_F(MosaicDialogProgram, AStrokeWithoutRandomnessAndItsSelectedTilesAsDrawn) {
  // No randomness: every tile of the stroke is the same, so the screen can be reviewed. After
  // "a" the selected tiles show outlined in red over the page; "$" draws every outset in the
  // exclusive-or overlay and a second "$" takes it away.
  tile_parameters& s = mosaic_parameters();
  s.width_tolerance = s.length_tolerance = s.grout_tolerance = s.angle_spread = 0;
  bool overlay_after_one = false, overlay_after_two = true;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)); });
  answer.thenLook([&](platform::Dialog&) { Type('a'); });
  answer.thenLook([&](platform::Dialog&) {
    referencescreens::ExpectLikeReference(program.Screen(), "mosaic-dialog-selected-row.png", 8,
                                          "jot-image-diffs");
    Type('$');
  });
  answer.thenLook([&](platform::Dialog&) {
    overlay_after_one = !program.Area()->GetWindow()->overlay().empty();
    Type('$');
  });
  answer.thenLook(
      [&](platform::Dialog&) { overlay_after_two = !program.Area()->GetWindow()->overlay().empty(); });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_GT(get_tile_count(doc), 5);
  EXPECT_TRUE(overlay_after_one);
  EXPECT_FALSE(overlay_after_two);
}

TEST_F(MosaicDialogProgram, TheRecordedSessionReplaysToTheSamePixels) {
  // A start, two strokes and an eraser stroke, recorded; everything undone, the recording played
  // back gives the same picture (the tiles come back with their recorded outlines).
  SessionChannelPtr recorder = open_memory_writer(true);
  platform::DialogAnswer answer;
  double first_left = 0;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)); });
  answer.thenLook([&](platform::Dialog&) {
    first_left = stroke_left;
    ASSERT_TRUE(QueueStroke(90, 120));
  });
  answer.thenHit(kEraseTool);
  answer.thenLook([&](platform::Dialog&) {
    std::vector<strokepath::Sample> path;
    for (double x = first_left; x <= first_left + 60; x += 4) path.push_back({x, 60, 1.0});
    for (const Event& e : StrokeEvents(program, path, false)) program.backend().events().post(e);
  });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  const std::vector<std::uint8_t> bytes(memory_stream_bytes(*recorder).begin(),
                                        memory_stream_bytes(*recorder).end());
  recorder.reset();
  const int tiles = get_tile_count(doc);
  ASSERT_GT(tiles, 0);
  auto picture = [&] {
    std::vector<uint32_t> rows;
    for (int v = 40; v < 110; ++v)
      for (int h = 0; h < 200; ++h) rows.push_back(pixel(doc, v, h));
    return rows;
  };
  const std::vector<uint32_t> made = picture();
  for (int i = 0; i < 4; ++i) undo(false);
  ASSERT_EQ(get_tile_count(doc), 0);
  ASSERT_NE(picture(), made);

  auto reader = open_memory_reader(bytes);
  token_header header;
  int played = 0;
  while (session_get_bytes(reader.get(), &header, 8, kValueHeader) == kReadOk) {
    script_handler h = handler_for_token(header);
    ASSERT_NE(h, nullptr) << header.token;
    ASSERT_TRUE(h(kHandlerPlayBack, reader.get(), &header, nullptr, false)) << header.token;
    ++played;
  }
  EXPECT_GE(played, 4);
  EXPECT_EQ(get_tile_count(doc), tiles);
  EXPECT_EQ(picture(), made);
}

TEST_F(MosaicDialogProgram, TheToolButtonsChooseTheEraserAndTheColourModes) {
  int laid = 0, left = -1;
  bool mode_enabled_for_colour = false, mode_enabled_for_lay = true;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(80, 120)); });
  answer.thenLook([&](platform::Dialog&) { laid = get_tile_count(doc); });
  answer.thenHit(kEraseTool);
  answer.thenLook([&](platform::Dialog&) {
    EXPECT_EQ(mosaic_dialog_state().tool, 2);
    // The same stroke again, now with the eraser.
    std::vector<strokepath::Sample> path;
    for (double x = stroke_left; x <= stroke_left + 120; x += 4) path.push_back({x, stroke_row, 1.0});
    for (const Event& e : StrokeEvents(program, path, false)) program.backend().events().post(e);
  });
  answer.thenLook([&](platform::Dialog&) { left = get_tile_count(doc); });
  answer.thenHit(kColourTool);
  answer.thenLook([&](platform::Dialog& d) { mode_enabled_for_colour = d.itemEnabled(kColourMode); });
  answer.thenHit(kLayTool);
  answer.thenLook([&](platform::Dialog& d) { mode_enabled_for_lay = d.itemEnabled(kColourMode); });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_GT(laid, 5);
  EXPECT_LT(left, laid) << "the eraser took tiles away";
  EXPECT_TRUE(mode_enabled_for_colour);
  EXPECT_FALSE(mode_enabled_for_lay);
}

TEST_F(MosaicDialogProgram, TheSwatchChangesTheGroutInOneUndoableStep) {
  // The colour chooser answered with red: the grout (its top byte set) and the picture between the
  // tiles turn red; undo brings the old grout back.
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)); });
  answer.thenHit(kSwatch);
  answer.thenHit(kDone);
  // The typed values take effect as each field is left, then OK.
  platform::DialogAnswer chooser;
  chooser.templateId = kChooser;
  chooser.type(kChooserRed, "255").type(kChooserGreen, "0").type(kChooserBlue, "0");
  chooser.thenHit(kChooserRed).thenHit(kChooserGreen).thenHit(kChooserBlue).thenHit(1);
  MakeMosaic(answer, {chooser});
  EXPECT_EQ(doc->paper_color, 0xFFFF0000u);
  EXPECT_EQ(pixel(doc, 20, 20), 0xFF0000u) << "away from the tiles, the new grout";
  undo(false);
  EXPECT_EQ(doc->paper_color, kGrout);
}

TEST_F(MosaicDialogProgram, RespectEdgeLaysTheEdgeTilesOnlyWhileTheDialogRuns) {
  int while_open = -1, after_reset = -1;
  bool checked = false;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog& d) { d.setItemValue(kCommands, 5); });
  answer.thenHit(kCommands);
  answer.thenLook([&](platform::Dialog& d) {
    while_open = get_tile_count(doc);
    checked = d.itemMenu(kCommands)->isItemChecked(5);
    d.setItemValue(kCommands, 1);
  });
  answer.thenHit(kCommands);
  answer.thenLook([&](platform::Dialog&) { after_reset = get_tile_count(doc); });
  answer.thenHit(kDone);
  MakeMosaic(answer, {platform::DialogAnswer::hit(2, kResetAlert)});
  EXPECT_EQ(while_open, 4) << "the four edge tiles";
  EXPECT_TRUE(checked);
  EXPECT_EQ(after_reset, 0);
  EXPECT_FALSE(mosaic_tool_state().respect_edge) << "reset turns respect edge off";

  // On again, it stays on for the next opening, and Done takes the edge tiles away.
  platform::DialogAnswer again;
  again.thenLook([&](platform::Dialog& d) { d.setItemValue(kCommands, 5); });
  again.thenHit(kCommands);
  again.thenHit(kDone);
  MakeMosaic(again);
  EXPECT_TRUE(mosaic_tool_state().respect_edge);
  EXPECT_EQ(get_tile_count(doc), 0) << "edge tiles live only while the dialog is open";
  platform::DialogAnswer third;
  third.thenLook([&](platform::Dialog&) { while_open = get_tile_count(doc); });
  third.thenHit(kDone);
  MakeMosaic(third);
  EXPECT_EQ(while_open, 4) << "laid again as the dialog opens";
}

TEST_F(MosaicDialogProgram, CtrlClickOnATileCopiesItsSettingsWithoutLayingATile) {
  int laid = 0, after_pick = -1;
  int32_t picked_width = 0;
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)); });
  answer.thenLook([&](platform::Dialog&) {
    laid = get_tile_count(doc);
    mosaic_parameters().width = 20 << 16;
    // A press on the middle of the row's middle tile with Ctrl held.
    queue* q = tile_list(doc)->next;
    for (int i = 0; i < laid / 2; ++i) q = q->next;
    const fixed_bounds& b = static_cast<mosaic_tile*>(q)->outline->bounds;
    const platform::Point at =
        program.ScreenPoint((b.left + double(b.right)) / 131072, (b.top + double(b.bottom)) / 131072);
    for (const Event& e : StraightDrag(at, 0, 0, platform::kControl, 1)) program.backend().events().post(e);
  });
  answer.thenLook([&](platform::Dialog&) {
    after_pick = get_tile_count(doc);
    picked_width = mosaic_parameters().width;
  });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_EQ(after_pick, laid) << "no tile laid";
  EXPECT_EQ(picked_width, default_tile_parameters().width) << "the tile's own width back in the sliders";
  EXPECT_EQ(mosaic_dialog_state().lay_modifiers, 3);
}

TEST_F(MosaicDialogProgram, AfterShiftTheLayToolErasesUntilCtrlIsUsed) {
  // Rows at 60 and 100: a Shift stroke over the first erases; a plain stroke over the second
  // erases too; after a Ctrl press a plain stroke lays tiles again.
  int first = 0, after_shift = 0, second = 0, after_ctrl = 0, after_lay = 0;
  auto row = [&](double v, std::uint16_t modifiers) {
    std::vector<strokepath::Sample> path;
    for (double x = stroke_left; x <= stroke_left + 120; x += 4) path.push_back({x, v, 1.0});
    for (Event e : StrokeEvents(program, path, false)) {
      e.modifiers = modifiers;
      program.backend().events().post(e);
    }
  };
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)); });
  answer.thenLook([&](platform::Dialog&) {
    first = get_tile_count(doc);
    row(60, platform::kShift);
  });
  answer.thenLook([&](platform::Dialog&) {
    after_shift = get_tile_count(doc);
    row(140, 0);  // lays nothing: the tool still erases
  });
  answer.thenLook([&](platform::Dialog&) {
    second = get_tile_count(doc);
    // A Ctrl press away from every tile, then a plain stroke.
    for (const Event& e : StraightDrag(program.ScreenPoint(stroke_left, 200), 0, 0, platform::kControl, 1))
      program.backend().events().post(e);
  });
  answer.thenLook([&](platform::Dialog&) {
    after_ctrl = get_tile_count(doc);
    row(140, 0);
  });
  answer.thenLook([&](platform::Dialog&) { after_lay = get_tile_count(doc); });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_GT(first, 5);
  EXPECT_LT(after_shift, first) << "Shift erased";
  EXPECT_EQ(second, after_shift) << "the plain stroke erased (nothing there) instead of laying";
  EXPECT_EQ(after_ctrl, second);
  EXPECT_GT(after_lay, after_ctrl) << "after Ctrl the tool lays again";
}

TEST_F(MosaicDialogProgram, TheCommandsOnARectangularSelection) {
  // With the rectangle (40, 40)-(140, 120) selected: Stroke Selection rings it with tiles, Fill
  // Selection leaves a plain rectangle alone, Re-render keeps the tiles and their pixels, and
  // Render Tiles into Mask adds a mask channel.
  doc->selection_active = 1;
  doc->rectangle_selection = 1;
  doc->selection_rect = Rect{40, 40, 120, 140};
  int const masks_before = countqueue(&doc->user_masks);
  struct Step {
    int command;
    const char* what;
  } const kSteps[] = {{6, "stroke selection"}, {7, "fill selection"}, {2, "re-render"}, {3, "into mask"}};
  std::vector<int> counts;
  uint32_t on_tile = 0, rerendered = 0;
  platform::DialogAnswer answer;
  for (const Step& step : kSteps) {
    answer.thenLook([&, step](platform::Dialog& d) {
      if (step.command == 2) {
        mosaic_tile* t = static_cast<mosaic_tile*>(tile_list(doc)->next);
        on_tile = t ? t->color : 1;
      }
      d.setItemValue(kCommands, step.command);
    });
    answer.thenHit(kCommands);
    answer.thenLook([&, step](platform::Dialog&) {
      counts.push_back(get_tile_count(doc));
      if (step.command == 2) {
        mosaic_tile* t = static_cast<mosaic_tile*>(tile_list(doc)->next);
        const fixed_bounds& b = t->outline->bounds;
        rerendered =
            pixel(doc, int((b.top + int64_t(b.bottom)) / 131072), int((b.left + int64_t(b.right)) / 131072));
      }
    });
  }
  answer.thenHit(kDone);
  MakeMosaic(answer);
  ASSERT_EQ(counts.size(), 4u);
  EXPECT_GE(counts[0], 20) << "a ring round 360 pixels";
  EXPECT_EQ(counts[1], counts[0]) << "a plain rectangle is not filled";
  EXPECT_EQ(counts[2], counts[0]);
  EXPECT_EQ(rerendered, on_tile & 0xFFFFFF) << "a tile's middle in its colour after the repaint";
  EXPECT_EQ(countqueue(&doc->user_masks), masks_before + 1);
  doc->selection_active = 0;
}

TEST_F(MosaicDialogProgram, TheSelectAndColourToolsOnOneTile) {
  // The select tool: a click selects the tile, a second click deselects it. The colour tool in
  // darken mode: a drag that stays on the tile darkens it at every step.
  mosaic_tile* tile = nullptr;
  platform::Point centre{};
  uint32_t laid_colour = 0;
  bool selected = false, deselected = true;
  auto click = [&](std::uint16_t modifiers, int moves) {
    for (const Event& e : StraightDrag(centre, 0, 0, modifiers, moves)) program.backend().events().post(e);
  };
  platform::DialogAnswer answer;
  answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(60, 120)); });
  answer.thenLook([&](platform::Dialog&) {
    queue* q = tile_list(doc)->next;
    for (int i = 0; i < get_tile_count(doc) / 2; ++i) q = q->next;
    tile = static_cast<mosaic_tile*>(q);
    laid_colour = tile->color;
    const fixed_bounds& b = tile->outline->bounds;
    centre = program.ScreenPoint((b.left + double(b.right)) / 131072, (b.top + double(b.bottom)) / 131072);
  });
  answer.thenHit(kSelectTool);
  answer.thenLook([&](platform::Dialog&) { click(0, 1); });
  answer.thenLook([&](platform::Dialog&) {
    selected = tile->flags & kTileSelected;
    click(0, 1);
  });
  answer.thenLook([&](platform::Dialog&) { deselected = !(tile->flags & kTileSelected); });
  answer.thenHit(kColourTool);
  answer.thenLook([&](platform::Dialog& d) { d.setItemValue(kColourMode, 2); });
  answer.thenHit(kColourMode);
  answer.thenLook([&](platform::Dialog&) { click(0, 3); });
  answer.thenHit(kDone);
  MakeMosaic(answer);
  EXPECT_TRUE(selected);
  EXPECT_TRUE(deselected);
  ASSERT_NE(tile, nullptr);
  auto brightest = [](uint32_t c) { return std::max({c >> 16 & 255, c >> 8 & 255, c & 255}); };
  EXPECT_LT(brightest(tile->color), brightest(laid_colour) * 75 / 100) << "darkened at each of the steps";
  EXPECT_GT(brightest(tile->color), 0u);
}

TEST_F(MosaicDialogProgram, ResetRemovesEveryTileOnlyWhenTheAlertSaysSo) {
  struct Case {
    const char* what;
    int answer;
    bool kept;
  } const kCases[] = {{"cancelled", 1, true}, {"reset", 2, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    int laid = 0;
    platform::DialogAnswer answer;
    answer.thenLook([&](platform::Dialog&) { ASSERT_TRUE(QueueStroke(100 + 20 * c.answer, 120)); });
    answer.thenLook([&](platform::Dialog& d) {
      laid = get_tile_count(doc);
      d.setItemValue(kCommands, 1);
    });
    answer.thenHit(kCommands);
    answer.thenHit(kDone);
    MakeMosaic(answer, {platform::DialogAnswer::hit(c.answer, kResetAlert)});
    EXPECT_GT(laid, 0);
    EXPECT_EQ(get_tile_count(doc) > 0, c.kept);
    if (!c.kept) {
      EXPECT_EQ(pixel(doc, int(100 + 20 * c.answer), int(stroke_left + 60)), kGrout & 0xFFFFFF);
    }
  }
}

}  // namespace
