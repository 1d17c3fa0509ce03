/*
 * Lets the user draw sites over the document in a modal dialog, shows the triangles or cells they
 * form, and turns the result into mosaic tiles when the dialog ends. do_voronoi opens the shared
 * tessellation state and runs the dialog; its filter takes mouse events over the document and lays
 * sites, zooms or scrolls, while tesselation_draw paints the lines on redraw. finish_tessellation
 * then builds the tiles from that state and closes it, so the state must stay open until the tiles
 * exist.
 */
#include "app/mosaic/TessellationDialog.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/DialogServices.h"
#include "app/mosaic/MosaicDocumentPress.h"
#include "docwindow/Documents.h"
#include "docwindow/input/DocEvent.h"
#include "docwindow/input/EditPointer.h"
#include "docwindow/tools/Tool.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/MosaicMarks.h"
#include "docwindow/view/TsryEditArea.h"
#include "effects/core/EffectsState.h"
#include "effects/paint/Tessellation.h"
#include "effects/paint/TessellationTiles.h"
#include "mosaic/TileRender.h"
#include "mosaic/tools/MosaicCommands.h"
#include "mosaic/tools/StrokeTiles.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/PictureState.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "platform/backends/Backend.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/menus/Menu.h"
#include "platform/surfaces/Surface.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr int kDone = 1, kCount = 2, kMode = 4, kActions = 5;
constexpr short kSiteCursor = 2, kMoveCursor = 205, kZoomInCursor = 208, kZoomOutCursor = 209;
constexpr uint32_t kTrianglePen = 0x800000, kCellPen = 0x000080;
constexpr short kHandTool = 30;
// Zoom scales are 16.16, so 65536 is full size; the lower limit comes to 655 after integer
// division.
constexpr int32_t kMostScale = 16 << 16, kLeastScale = 65536 / 100;

// A picture point in doubles as a whole window pixel.
platform::Point window_pixel(TsryEditArea const& area, Point2 const& p) {
  // Goes through 16.16 in both spaces and rounds at the end, so lines and site dots land on the
  // same pixels for the same picture point.
  int32_t at[2] = {int32_t(p.x * 65536 + 0.5), int32_t(p.y * 65536 + 0.5)}, w[2] = {0, 0};
  area.picture_fixed_to_window_fixed(at, w);
  return {int((int64_t(w[0]) + 0x8000) >> 16), int((int64_t(w[1]) + 0x8000) >> 16)};
}

// Pen lines in the window's content, clipped to the image area, shown at once.
template <class Draw>
void with_pen(TsryEditArea& area, uint32_t rgb, Draw draw) {
  with_image_pen(area, rgb, draw);
  if (platform::Window* window = area.GetWindow()) window->invalidate();
}

void draw_subdivision(TsryEditArea& area, Subdivision* s, short mode) {
  std::vector<std::vector<Point2>> const lines = tessellation_lines(s, mode);
  with_pen(area, mode == kTessellationTriangles ? kTrianglePen : kCellPen, [&](cairo_t* cr) {
    for (auto const& line : lines) {
      platform::Point const first = window_pixel(area, line.front());
      // Cairo centres a stroke on its path, so the half pixel puts a one-pixel line at x 7 exactly
      // over the column from 7 to 8. Each line needs at least one point, as its front is read
      // unchecked.
      cairo_move_to(cr, first.x + 0.5, first.y + 0.5);
      for (std::size_t i = 1; i < line.size(); ++i) {
        platform::Point const p = window_pixel(area, line[i]);
        cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
      }
      cairo_stroke(cr);
    }
  });
}

void show_count(platform::Dialog& d) {
  d.setItemText(kCount, std::to_string(tessellation_state().nodes));
  d.drawItem(kCount);
}

bool space_held() {
  // The hook may be unset, in which case the space bar counts as up.
  auto space = edit_pointer_hooks().space_bar_down;
  return space && space();
}

short document_cursor(std::uint32_t modifiers) {
  if (!space_held()) return kSiteCursor;
  // Alt matters only while both space and Control are down.
  if (!(modifiers & platform::kControl)) return kMoveCursor;
  return modifiers & platform::kAlt ? kZoomOutCursor : kZoomInCursor;
}

bool in_document(TsryEditArea& area, platform::Backend& backend, platform::Event const& e) {
  platform::Window* window = area.GetWindow();
  if (!window) return false;
  platform::WindowHit const hit = platform::findWindow(backend.screen(), e.where);
  // The window found under the point must be the document's own, hit in its content; a point over
  // the dialog or the window's frame is left to the dialog.
  return hit.window == window && hit.part == platform::WindowPart::Content;
}

// Space and Command: a tenth in or out about the point pressed, within 1/100 and 16.
void zoom_about(DocEvent const& e) {
  canvas* doc = e.doc;
  long scale = doc->zoom;
  if (e.modifiers & kDocOptionKey) {
    if (scale <= kLeastScale) return;
    // Integer steps truncate: 65536 goes in to 72817, and one step back out gives 65535, not
    // 65536. At a limit the function returns early without a redraw.
    scale = std::max<long>(scale * 9 / 10, kLeastScale);
  } else {
    if (scale >= kMostScale) return;
    scale = std::min<long>(scale * 10 / 9, kMostScale);
  }
  zoom_window(scale, e.area, &e.docPoint);
  e.area->Invalidate();
}

// Space alone: the scrolling hand takes the press for the time of its drag.
void grab(DocEvent const& press) {
  CToolSelector& tools = CToolSelector::Instance();
  tools.EnterTool(kHandTool);
  // The current tool is asked for after EnterTool, so the press reaches the hand.
  CToolSelector::GetCurrentTool()->OnMouseDown(press);
  tools.LeaveTool();
}

// A drag laying sites, each marked by a dot as it goes in.
void site_stroke(platform::Backend& backend, DocEvent const& event) {
  host_set_cursor(kSiteCursor);
  TsryEditArea& area = *event.area;
  // Read once at the press, so the whole stroke lays either single sites or pairs.
  bool const pairs = (event.modifiers & kDocCommandKey) != 0;
  SiteStroke stroke(pairs, [&](int32_t x, int32_t y) {
    // Sites arrive in 16.16 picture units and become doubles here: 163840 is 2.5.
    platform::Point const p = window_pixel(area, {x / 65536.0, y / 65536.0});
    with_pen(area, 0, [&](cairo_t* cr) {
      cairo_rectangle(cr, p.x, p.y, 1, 1);
      cairo_fill(cr);
    });
  });
  follow_stroke(backend, event, [&](stroke_sample const& s) {
    stroke.sample(s.at.x, s.at.y, s.window.h, s.window.v, s.ticks);
  });
  stroke.finish();
}

platform::ModalFilter tessellation_filter(TsryEditArea& area, platform::Backend& backend) {
  // Returning true keeps the event from the dialog, false lets the dialog handle it. The area and
  // backend are held by reference and must outlive the filter.
  return [&area, &backend](platform::Dialog& d, platform::Event& e, int&) {
    // Null events count too, so the cursor follows the space bar and modifiers even while the
    // mouse rests.
    if ((e.type == platform::EventType::Null || e.type == platform::EventType::MouseMoved) &&
        in_document(area, backend, e)) {
      host_set_cursor(document_cursor(e.modifiers));
      return true;
    }
    if (e.type != platform::EventType::MouseDown || !in_document(area, backend, e)) return false;
    DocEvent const press(e, false, true);
    if (!press.doc || !press.area) return true;
    if (space_held()) {
      if (press.modifiers & kDocCommandKey) zoom_about(press);
      else grab(press);
      return true;
    }
    site_stroke(backend, press);
    // The stroke itself drew only dots; this redraw brings the new lines, and the count is read
    // again.
    area.Invalidate();
    show_count(d);
    return true;
  };
}

void end_overlay() { tessellation_close(); }

}  // namespace

void tesselation_draw(TsryEditArea* area, canvas* pic) {
  TessellationState& t = tessellation_state();
  // Paints nothing unless a tessellation is under way and the area shows this same canvas.
  if (!area || !t.doing || area->GetCanvas() != pic) return;
  draw_subdivision(*area, t.s, t.mode);
}

bool finish_tessellation(canvas* doc) {
  TessellationState& t = tessellation_state();
  effects::effects_state().aborted = false;
  bool const framed = init_other_undo(doc, kUndoMosaicBuilt, kUndoTextInitMosaic, false);
  Rect const all{0, 0, doc->height, doc->width};
  // The whole picture is saved before anything changes, so a failed start can be rolled back.
  if (framed) background_undo_save(doc, &all, false);
  if (!init_mosaic(doc)) {
    if (framed) {
      // The undo record is closed first, then undone, which puts the picture back before the alert
      // appears.
      done_with_undo();
      undo(true);
    }
    end_overlay();
    host_stop_alert(kAlertTessellationNoMosaic);
    return false;
  }
  rtb_setup(doc);
  // The old tiles go into an undo record, the edges are no longer respected and the paper
  // colour covers the image; recorded as the mosaic's reset.
  reset_mosaic(doc);
  doc->Invalidate();
  // Reads the subdivision, so it must run before end_overlay closes the state.
  subdivision_to_tiles(doc, t.s, t.mode);
  // The bounds are 16.16, so a width of 640 is passed as 640 * 65536 and the whole picture is
  // rendered.
  rerender_mosaic_rect(doc, fixed_bounds{0, 0, int32_t(doc->width) << 16, int32_t(doc->height) << 16}, true);
  doc->Invalidate();
  end_overlay();
  host_menu_update();
  done_with_undo();
  return true;
}

void do_voronoi(platform::DialogHost& host) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  canvas* doc = area ? area->GetCanvas() : nullptr;
  if (!doc) return;
  host_set_cursor(0);
  for (short menu : {kTessellationModesMenu, kTessellationActionsMenu})
    platform::MenuList::instance().load(menu, platform::MenuList::Placement::Off);
  std::unique_ptr<platform::Dialog> d = GetCenterDialogNoShow(host, kTessellationDialog);
  if (!d) return;
  // Without room for the first records there is nothing to draw sites into.
  if (!tessellation_open(doc->width, doc->height)) {
    host_stop_alert(kAlertTilesNoMemory);
    return;
  }
  TessellationState& t = tessellation_state();
  d->setItemValue(kMode, t.mode);
  d->setItemValue(kActions, 0);
  d->show();
  show_count(*d);
  modal_menu_state(true);
  doc->Invalidate();

  platform::ModalFilter const filter = tessellation_filter(*area, host.backend());
  for (;;) {
    int const hit = d->modal(filter);
    // Done and a zero result both end the loop and lead to building the tiles; neither abandons
    // the sites.
    if (hit == kDone || hit == 0) break;
    if (hit == kMode) {
      // A value outside the three modes is brought to the nearest one, so 0 becomes 1.
      t.mode = short(std::clamp(d->itemValue(kMode), 1, 3));
      area->Invalidate();
    } else if (hit == kActions) {
      tessellation_action(short(d->itemValue(kActions)), clone_source);
      // The menu goes back to no choice after an action, which may have changed the sites, hence
      // the redraw and new count.
      d->setItemValue(kActions, 0);
      d->drawItem(kActions);
      area->Invalidate();
      show_count(*d);
    }
  }
  // The dialog is gone and the menus are restored before the tiles are built, since that step may
  // raise an alert of its own.
  d.reset();
  modal_menu_state(false);
  finish_tessellation(doc);
}

void CMDMakeTesselation(const CMDParams&) {
  if (platform::DialogHost* host = platform::DialogHost::current()) do_voronoi(*host);
}
