/*
 * Runs the modal mosaic dialog over the current document. do_mosaic sets up the dialog, starts or
 * restores the document's mosaic, then acts on item hits until the dialog is closed, and finally
 * undoes the modal set-up. The event filter sees events first and takes tool keys, cursor changes
 * and presses in the document window, so tiles can be worked on while the dialog is open. The
 * chosen tool, slider page, colour mode and position live in mosaic_dialog_state(), outside the
 * dialog, while a local MosaicDialog ties together the pieces that the helpers share.
 */
#include "app/mosaic/MosaicDialog.h"

#include <cairo.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "app/mosaic/MosaicDocumentPress.h"
#include "app/mosaic/MosaicSliders.h"
#include "colour/ColourHooks.h"
#include "colour/CurrentColors.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/view/MosaicMarks.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "mosaic/MosaicRecords.h"
#include "mosaic/MosaicSession.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/LayTiles.h"
#include "mosaic/tools/MosaicCommands.h"
#include "mosaic/tools/StrokeTiles.h"
#include "mosaic/tools/TileEditing.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogArt.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Png.h"
#include "platform/windows/Frame.h"

namespace {

constexpr short kOutOfMemory = 11, kResetAlert = 302, kPromptList = 1, kGroutPrompt = 534;
constexpr int kDone = 1, kFirstSlider = MosaicSliders::kFirstItem, kFirstTool = 6, kSwatch = 10,
              kCommands = 11, kPage = 13;
constexpr int kCount = 14, kTracing = 15, kColourMode = 16;
constexpr short kToolCursor = 2, kMoveCursor = 205, kZoomInCursor = 208, kZoomOutCursor = 209;
constexpr short kCommandsMenu = 3, kPagesMenu = 4, kColourModesMenu = 20;
constexpr int kTools = 4;
constexpr short kToolPictures[kTools] = {130, 131, 132, 162};
// The commands pop-up.
enum Command {
  // The values are item numbers in the pop-up, from 1 for kReset to 7 for kFillSelection.
  // run_command switches on the item value directly, so this order must stay that of the menu.
  kReset = 1,
  kRerender,
  kIntoMask,
  kPointStart,
  kRespectEdge,
  kStrokeSelection,
  kFillSelection
};

// The open dialog.
struct MosaicDialog {
  // Borrows the dialog, which do_mosaic owns; doc and area are filled in afterwards and must be
  // set before the helpers are called.
  explicit MosaicDialog(platform::Dialog& dialog) : d(&dialog), sliders(dialog) {}
  platform::Dialog* d;
  canvas* doc = nullptr;
  TsryEditArea* area = nullptr;
  MosaicSliders sliders;
  std::array<platform::Surface, kTools> pictures;
  // The count item's first text, kept because update_ntiles overwrites the item and needs the ^0
  // marker again next time.
  std::string count_format;
};

void update_ntiles(MosaicDialog& m) {
  // Works on a copy of the format: "Tiles: ^0" with 120 tiles becomes "Tiles: 120". A format
  // without ^0 is replaced by the bare number.
  std::string text = m.count_format;
  std::string const n = std::to_string(get_tile_count(m.doc));
  if (std::size_t at = text.find("^0"); at != std::string::npos) text.replace(at, 2, n);
  else text = n;
  m.d->setItemText(kCount, text);
  m.d->drawItem(kCount);
}

void set_rgb(cairo_t* cr, uint32_t rgb) {
  // Reads 0xRRGGBB, so 0xFF0000 gives 1.0, 0, 0.
  cairo_set_source_rgb(cr, (rgb >> 16 & 255) / 255.0, (rgb >> 8 & 255) / 255.0, (rgb & 255) / 255.0);
}

// A tool button: its picture inset by 2 inside a 2-pixel frame, red for the chosen tool.
void draw_tool(MosaicDialog& m, int tool, cairo_t* cr) {
  // Tools count from 1 and items from kFirstTool, so tool 3 is item 8.
  platform::Rect const r = m.d->itemRect(kFirstTool + tool - 1);
  cairo_save(cr);
  set_rgb(cr, mosaic_dialog_state().tool == tool ? 0xFF0000 : 0xFFFFFF);
  cairo_rectangle(cr, r.x, r.y, r.width, r.height);
  cairo_rectangle(cr, r.x + 2, r.y + 2, r.width - 4, r.height - 4);
  // With the even-odd rule the area inside both rectangles is left out, which turns the two paths
  // into a frame. A 40 by 40 item gets a 36 by 36 hole and a 32 by 32 picture.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_restore(cr);
  platform::Surface const& picture = m.pictures[size_t(tool - 1)];
  // A picture that could not be loaded leaves just the frame, and the button can still be chosen.
  if (!picture.empty()) platform::paintImage(cr, picture, {r.x + 4, r.y + 4, r.width - 8, r.height - 8});
}

void draw_swatch(MosaicDialog& m, cairo_t* cr) {
  platform::Rect const r = m.d->itemRect(kSwatch);
  cairo_save(cr);
  // The half-pixel offset centres the 1-pixel outline on whole pixels, so it is drawn sharp and
  // stays inside the item.
  cairo_rectangle(cr, r.x + 0.5, r.y + 0.5, r.width - 1, r.height - 1);
  set_rgb(cr, m.doc->paper_color & 0xFFFFFF);
  // Keeps the path, which the black outline below strokes.
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void choose_tool(MosaicDialog& m, int tool) {
  MosaicDialogState& state = mosaic_dialog_state();
  // Saved before the change, so that the old button can be redrawn without its red frame.
  int const old = state.tool;
  state.tool = short(tool);
  m.d->drawItem(kFirstTool + old - 1);
  m.d->drawItem(kFirstTool + tool - 1);
  // The colour mode can be set only while tool 3 is chosen; do_mosaic applies the same test when
  // the dialog opens.
  m.d->setItemEnabled(kColourMode, tool == 3);
  m.d->drawItem(kColourMode);
}

void check_commands(MosaicDialog& m) {
  if (platform::Menu* menu = m.d->itemMenu(kCommands)) {
    MosaicToolState const& tools = mosaic_tool_state();
    menu->checkItem(kPointStart, tools.point_start);
    menu->checkItem(kRespectEdge, tools.respect_edge);
  }
}

void choose_grout(MosaicDialog& m) {
  auto choose = colour_hooks().choose_local_color;
  uint32_t chosen = 0;
  std::string const prompt = EntryText(kPromptList, kGroutPrompt);
  // With no chooser installed, or when it returns false, the grout colour and the swatch stay as
  // they are.
  if (!choose || !choose(m.doc->paper_color & 0xFFFFFF, &chosen, prompt.c_str())) return;
  change_grout_colour(m.doc, chosen);
  m.d->drawItem(kSwatch);
}

void run_command(MosaicDialog& m, int command) {
  MosaicToolState& tools = mosaic_tool_state();
  switch (command) {
    case kReset:
      // The reset goes ahead only when the alert returns 2; any other answer keeps the tiles.
      if (caution_alrt(kResetAlert) == 2) reset_mosaic(m.doc);
      break;
    case kRerender:
      rerender_whole_mosaic(m.doc);
      break;
    case kIntoMask:
      tiles_into_mask(m.doc);
      break;
    case kPointStart:
      tools.point_start = !tools.point_start;
      break;
    case kRespectEdge:
      set_respect_edge(m.doc, !tools.respect_edge);
      break;
    case kStrokeSelection:
      mosaic_stroke_all_selections(m.doc);
      break;
    case kFillSelection:
      mosaic_fill_all_selections(m.doc);
      break;
    default:
      break;
  }
  // Done after each command, whichever it was: the marks may have flipped and the tile count may
  // have changed. Setting the value to 0 leaves no command selected in the pop-up.
  check_commands(m);
  m.d->setItemValue(kCommands, 0);
  m.d->drawItem(kCommands);
  update_ntiles(m);
}

void toggle_tracing(MosaicDialog& m) {
  if (!can_use_tracing_paper(m.doc)) return;
  toggle_tracing_paper(false);
  // The box is set from the state read back after the toggle, not from an assumed flip.
  m.d->setItemValue(kTracing, tracing_paper_shown() ? 1 : 0);
  host_menu_update();
  m.doc->Invalidate();
}

// Keys the dialog acts on before passing them on; true when one was taken.
bool mosaic_key(MosaicDialog& m, platform::Event const& e) {
  bool const command = (e.modifiers & platform::kControl) != 0;
  // Events that carry no character fall back to the key code, so the letter and sign tests below
  // still have something to compare.
  char32_t const ch = e.character ? e.character : char32_t(e.keyCode);
  uint32_t const current =
      colour_state.cur_rgb_color ? *colour_state.cur_rgb_color : colour_state.fore_rgb_color;
  // The signs $, # and % are tested before the Control key, so they act with or without it.
  if (ch == U'$' || ch == U'#') {
    if (ch == U'$') show_outsets(*m.area);
    else show_boundaries(*m.area);
    if (platform::Window* w = m.area->GetWindow()) w->invalidate();
    return true;
  }
  if (ch == U'%') {
    recompute_outsets(m.doc);
    return true;
  }
  if (command) {
    // With Control held only z and y are taken. Other combinations go on to the dialog, so
    // Control+A does not reach the plain "a" below.
    if (e.keyCode != 'z' && e.keyCode != 'y') return false;
    if (e.keyCode == 'z') undo(false);
    else redo();
    // Undo and redo can add or remove tiles.
    update_ntiles(m);
    return true;
  }
  switch (ch) {
    case U'a':
    case U'd':
      select_all_tiles(m.doc, ch == U'a');
      return true;
    case U'c':
      colour_selected_tiles(m.doc, TileColourMode::kColour, current);
      return true;
    case U't':
      colour_selected_tiles(m.doc, TileColourMode::kTint, current);
      return true;
    case U'v':
      colour_selected_tiles(m.doc, TileColourMode::kVary, current);
      return true;
    default:
      return false;
  }
}

// Over the document: the tools' cross, or with the space bar held the view's move and zoom.
short document_cursor(std::uint32_t modifiers) {
  auto space = edit_pointer_hooks().space_bar_down;
  if (!space || !space()) return kToolCursor;
  bool const command = modifiers & platform::kControl, option = modifiers & platform::kAlt;
  // With the space bar held, Control and Alt together zoom out, Control alone zooms in, and Alt
  // alone or no key moves the view.
  return command && option ? kZoomOutCursor : command ? kZoomInCursor : kMoveCursor;
}

bool in_document(MosaicDialog& m, platform::Backend& backend, platform::Event const& e) {
  platform::Window* window = m.area->GetWindow();
  if (!window) return false;
  platform::WindowHit const hit = platform::findWindow(backend.screen(), e.where);
  // The point must fall on the document's own window and on its content; another window found
  // there, or the frame, does not count.
  return hit.window == window && hit.part == platform::WindowPart::Content;
}

platform::ModalFilter mosaic_filter(MosaicDialog& m, platform::Backend& backend, Point& press) {
  // Holds m and backend by reference, so the filter must not outlive them. The wrapped
  // press-noting filter is kept by value and gets the events that are not taken here.
  return [&m, &backend, notes = PressNotingModalFilter(press)](platform::Dialog& d, platform::Event& e,
                                                               int& hit) {
    // Backspace and Delete skip mosaic_key and go straight on to the wrapped filter.
    if (e.type == platform::EventType::KeyDown && e.keyCode != platform::kKeyBackspace &&
        e.keyCode != platform::kKeyDelete && mosaic_key(m, e))
      return true;
    // Idle events count as well as moves, so the cursor can follow the space bar and modifier keys
    // while the mouse rests.
    if ((e.type == platform::EventType::Null || e.type == platform::EventType::MouseMoved) &&
        in_document(m, backend, e)) {
      host_set_cursor(document_cursor(e.modifiers));
      return true;
    }
    if (e.type == platform::EventType::MouseDown && in_document(m, backend, e)) {
      DocEvent const press_event(e, false, true);
      MosaicPressResult const r = mosaic_document_press(backend, press_event);
      // A press can change the tile parameters, and the sliders would otherwise show the old
      // values.
      if (r.parameters_changed) m.sliders.reload();
      update_ntiles(m);
      return true;
    }
    return notes(d, e, hit);
  };
}

// A document without tiles starts its mosaic in the grout colour, as one undoable step; one with
// tiles gets its coverage plane back. False when that fails (the start undone).
bool start_mosaic(canvas* doc) {
  if (get_tile_count(doc) > 0) return reset_coverage_plane(doc);
  bool const framed = init_other_undo(doc, kUndoMosaicBuilt, kUndoTextInitMosaic, false);
  // The pixels must be saved before init_mosaic runs, so that undo can bring them back. If no undo
  // frame could be opened, the mosaic still starts but cannot be taken back.
  if (framed) save_pixels_for_undo(doc, doc, nullptr, false);
  bool const ok = init_mosaic(doc);
  // The frame is closed on success and failure alike, and before undo is asked to take a failed
  // start back.
  if (framed) done_with_undo();
  if (!ok && framed) undo(true);
  // Only ever adds the changed mark: a failed start does not clear one the document already had.
  doc->changed = doc->changed || ok;
  return ok && rtb_setup(doc);
}

void load_pictures(MosaicDialog& m, platform::DialogHost& host) {
  for (int i = 0; i < kTools; ++i) {
    // A missing resource or unreadable data is not an error here: that slot stays without a
    // picture.
    if (platform::ResourceHandle res =
            host.resources().Get(platform::MakeResType("PNG "), kToolPictures[i])) {
      std::string why;
      m.pictures[size_t(i)] = platform::readPngData(res->data.data(), res->data.size(), "tool picture", why);
    }
  }
}

}  // namespace

// Returns 0 without a document, 11 after a failure that was reported to the user, and 1 after a
// normal close.
short do_mosaic(platform::DialogHost& host, int left, int top) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return 0;
  MosaicDialogState& state = mosaic_dialog_state();
  // Only -1 for both means "no position given"; -1 and 40 would be taken as a real place. A given
  // position also ends first use, so it is applied below instead of the centred one.
  if (left != -1 || top != -1) {
    state.left = left, state.top = top;
    state.first_use = false;
  }
  for (short menu : {kCommandsMenu, kPagesMenu, kColourModesMenu})
    platform::MenuList::instance().load(menu, platform::MenuList::Placement::Off);
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, kMosaicDialog);
  if (!d) {
    host_stop_alert(kOutOfMemory);
    return kOutOfMemory;
  }
  if (!state.first_use) SetDialogPosition(*d, state.left, state.top);
  // A reference into the session: from here on each way out must clear it, which fail() and the
  // end of the function do.
  bool& doing = mosaic_session().doing_mosaic;
  doing = true;

  MosaicDialog m(*d);
  m.doc = doc, m.area = area;
  // Must be read before the first update_ntiles replaces the text.
  m.count_format = d->itemText(kCount);
  load_pictures(m, host);
  // Meant for failures before modal_menu_state(true), since it does not turn that state off again.
  auto fail = [&]() -> short {
    doing = false;
    host_stop_alert(kOutOfMemory);
    return kOutOfMemory;
  };
  if (!m.sliders.build()) return fail();
  d->setItemValue(kPage, state.slider_page);
  for (int tool = 1; tool <= kTools; ++tool)
    d->setUserItemDraw(kFirstTool + tool - 1,
                       [&m, tool](platform::Dialog&, int, cairo_t* cr) { draw_tool(m, tool, cr); });
  d->setUserItemDraw(kSwatch, [&m](platform::Dialog&, int, cairo_t* cr) { draw_swatch(m, cr); });
  check_commands(m);
  d->setItemValue(kCommands, 0);
  d->setItemValue(kColourMode, short(state.colour_mode));
  d->setItemEnabled(kColourMode, state.tool == 3);
  bool const tracing = can_use_tracing_paper(doc);
  d->setItemEnabled(kTracing, tracing);
  d->setItemValue(kTracing, tracing && tracing_paper_shown() ? 1 : 0);
  d->show();

  if (!start_mosaic(doc)) return fail();
  MosaicToolState& tools = mosaic_tool_state();
  // Clears the tile pointers so that none from earlier work is followed in this document.
  tools.top_tile = tools.left_tile = tools.bottom_tile = tools.right_tile = nullptr;
  // The option may already be on when the dialog opens; it is then applied to this document and
  // recorded.
  if (tools.respect_edge) {
    turn_on_respect_edge(doc);
    rec_respect_edge(true);
  }
  update_ntiles(m);
  doc->Invalidate();
  modal_menu_state(true);

  Point press{0, 0};
  bool no_sliders = false;
  platform::ModalFilter const filter = mosaic_filter(m, host.backend(), press);
  for (;;) {
    int const hit = d->modal(filter);
    // The loop ends on Done or on a hit of 0; other unlisted items fall through and the loop goes
    // on.
    if (hit == kDone || hit == 0) break;
    if (hit >= kFirstSlider && hit < kFirstSlider + MosaicSliders::kCount) {
      m.sliders.track(hit, press);
    } else if (hit >= kFirstTool && hit < kFirstTool + kTools) {
      // Turns the item back into a tool number: item 8 gives tool 3.
      choose_tool(m, hit - kFirstTool + 1);
    } else if (hit == kSwatch) {
      choose_grout(m);
    } else if (hit == kCommands) {
      run_command(m, d->itemValue(kCommands));
    } else if (hit == kPage) {
      // Any value other than 2 selects page 1, so the stored page is always valid.
      state.slider_page = short(d->itemValue(kPage) == 2 ? 2 : 1);
      if (!m.sliders.build()) {
        // Breaks out instead of calling fail(), because the menus are modal by now and the full
        // closing steps below are needed.
        no_sliders = true;
        break;
      }
      d->draw();  // the old page's labels and readouts go with it
    } else if (hit == kTracing) {
      toggle_tracing(m);
    } else if (hit == kColourMode) {
      // Clamped before the cast, so an item value of 0 becomes mode 1 and never a mode outside 1
      // to 5.
      state.colour_mode = TileColourMode(std::clamp(d->itemValue(kColourMode), 1, 5));
    }
  }

  if (tools.respect_edge) turn_off_respect_edge(doc);
  // The sliders are disposed of and the position is read while the dialog still exists; both must
  // come before d.reset().
  m.sliders.dispose();
  GetDialogPosition(*d, &state.left, &state.top);
  state.first_use = false;
  d.reset();
  modal_menu_state(false);
  rtb_terminate();
  doc->Invalidate();
  host_menu_update();
  doing = false;
  // Reported last, once the dialog is gone and the menus are back to normal.
  if (no_sliders) host_stop_alert(kOutOfMemory);
  return no_sliders ? kOutOfMemory : 1;
}

void CMDMakeMosaic(const CMDParams&) {
  // Does nothing without a dialog host. The two -1 values keep the remembered position, or centre
  // the dialog on first use.
  if (platform::DialogHost* host = platform::DialogHost::current()) do_mosaic(*host, -1, -1);
}
