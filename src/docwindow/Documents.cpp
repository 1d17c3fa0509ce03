/*
 * Opens windows for documents, keeps the list of open ones, and switches, redraws and zooms them.
 * Opening builds a platform window and its document window, adds the document to the list and
 * hands it to make_buffer_active, which tells both edit areas and calls goto_buffer to change the
 * shared canvas::main_buffer. Zooming ends in zoom_window, which stores the zoom before the window
 * is sized and the view transform set. Monitors supplies the screen rectangle that new windows are
 * placed by.
 */
#include "docwindow/Documents.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "documents/DocumentsHooks.h"
#include "documents/FrameStack.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/view/DragHighlight.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/MosaicMarks.h"
#include "docwindow/tools/CropRect.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewZoom.h"
#include "palettes/UpdateTable.h"
#include "materials/papers/PaperGrain.h"
#include "materials/papers/PaperLibrary.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/CanvasHooks.h"
#include "picture/model/Canvas.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/LayerSelectionHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/display/BandImagingRegion.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"
#include "platform/windows/ScreenMetrics.h"
#include "workspace/PreferencesData.h"
#include "selection/SelectionCommands.h"
#include "selection/marquee/MarqueeDrawing.h"

namespace {

// 1.0 in the 16.16 numbers of the zoom, the picture centre and the rotation matrix; 0x8000 is 50
// %.
constexpr int32_t kFixedOne = 0x10000;
constexpr short kNoMemoryAlert = 11;
constexpr short kZoomUpdateItem = 23;  // the zoom shown in the palettes

// The one list behind open_documents(). New documents go on at the back, which keeps it oldest
// first.
std::vector<canvas*>& buffers() {
  static std::vector<canvas*> list;
  return list;
}

// Asked for at each call and may be null, so callers test it before they use a screen.
platform::Backend* backend() { return window_object_hooks().backend; }

// Turns edges into a position and a size: top 25, left 1, bottom 767, right 1023 becomes x 1, y
// 25, width 1022, height 742.
platform::Rect toPlatform(Rect const& r) {
  return platform::Rect{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

}  // namespace

// This is the live list, not a copy: opening or forgetting a document while looping over it
// invalidates the loop's iterators.
std::vector<canvas*> const& open_documents() { return buffers(); }

// Clears the shared pointers to the document but does not free it. The document leaves the list
// first, so the updates that goto_buffer runs no longer find it there.
void forget_document(canvas* doc) {
  std::erase(buffers(), doc);
  if (canvas::main_buffer == doc) goto_buffer(nullptr);
  if (main_drawing_buffer == doc) main_drawing_buffer = nullptr;
}

// Takes charge of the document: after false for a non-null `doc` the caller must not use it again,
// as it has been disposed of.
bool make_edit_window(canvas* doc, bool isScratchPad) {
  if (!doc) return false;
  CToolSelector::GetCurrentTool()->ResetAction();
  platform::Backend* b = backend();
  if (!b) {
    dispose_picture(doc);
    return false;
  }
  if (TsryDocWindow* current = TsryDocWindow::GetCurrent()) current->Activate(false);
  Rect r{};
  Rect const screen = Monitors::instance().getActive();
  // Below the menu bar: the window fits the document to what it will show.
  const short top = short(std::max<int>(screen.top, platform::kMenuBarHeight) + 1);
  r = Rect{top, short(screen.left + 1), short(screen.bottom - 1), short(screen.right - 1)};
  platform::Window& window =
      b->screen().createWindow(platform::WindowLayer::Document, "", toPlatform(r), false);
  // doc->window is still unset here, so a failure has just the bare platform window to close and
  // the document to dispose of.
  document_window_obj* object = make_document_window(&window);
  if (!object) {
    if (auto alert = picture_hooks().stop_alert) alert(kNoMemoryAlert);
    b->screen().closeWindow(window.id());
    dispose_picture(doc);
    return false;
  }
  // The save type record knows its window; a scratch pad's window is not attached, as it stands for no file.
  if (doc->file_type) doc->file_type->SetWindow(&window, !isScratchPad);
  object->doc = doc;
  doc->window = &window;
  doc->rotation = 0;
  // The sizing, transform, scroll bars and title below work through this window and the document's
  // edit area, so it has to be made before them.
  auto* docWindow = new TsryMacDocWindow(&window, *doc, isScratchPad);
  docWindow->resize_window();
  doc->edit_area->set_view_transform();
  docWindow->UpdateScrollBarPositions();
  doc->edit_area->UpdateWindowTitle();
  doc->changed = false;
  buffers().push_back(doc);
  // A new document keeps a copy of the current paper; one read from a file brought its own.
  if (!doc->getPaperTexture() && !GetCurrentGrainName().empty())
    doc->setPaperTexture(get_paper_handle_by_name(GetCurrentGrainName()));
  make_buffer_active(doc);
  // With false a picture smaller than the window stays at 100 %. A scratch pad is not fitted at
  // all.
  if (!isScratchPad) zoom_to_fit(doc->edit_area, false);
  docWindow->window_into_full_screen();
  docWindow->ShowScrollBars(PreferencesData::mgShowScrollbars);
  docWindow->Activate(true);
  // Shown after the size, zoom and scroll bars are settled, so that the steps in between are not
  // seen.
  if (!isScratchPad) window.setVisible(true);
  // A creator window: its handler lays out the creator's views and shows the window.
  if (auto make = docwindow_hooks().make_brush_lab; isScratchPad && make && doc->edit_area)
    if (BrushLabEvents* creator = make(doc->edit_area)) {
      // The edit area takes ownership here; the plain pointer serves for the one call that
      // follows.
      doc->edit_area->SetBrushLabEvents(std::unique_ptr<BrushLabEvents>(creator));
      creator->windowActivate(true);
    }
  return true;
}

// Unlike make_edit_window, this makes no window object, leaves the current document alone and does
// not add `doc` to the open documents. On failure `doc` is not disposed of and stays the caller's.
bool make_hidden_edit_window(canvas* doc) {
  platform::Backend* b = backend();
  if (!doc || !b) return false;
  const Rect r{0, 0, doc->height, doc->width};
  platform::Window& window =
      b->screen().createWindow(platform::WindowLayer::Document, "", toPlatform(r), false);
  doc->window = &window;
  auto* docWindow = new (std::nothrow) TsryMacDocWindow(&window, *doc, false);
  if (!docWindow || !doc->edit_area) {
    delete docWindow;
    // Cleared so that the surviving document does not point at a closed window.
    doc->window = nullptr;
    b->screen().closeWindow(window.id());
    return false;
  }
  docWindow->resize_window();
  doc->edit_area->set_view_transform();
  return true;
}

void fit_document_windows_to_screen() {
  for (canvas* doc : open_documents()) {
    TsryDocWindow* window = doc->edit_area ? doc->edit_area->GetDocWindow() : nullptr;
    // A window that is not in full screen mode keeps its place and size.
    if (!window || !window->isFullScreenMode()) continue;
    window->window_into_full_screen();
    window->ShowScrollBars(PreferencesData::mgShowScrollbars);
    doc->edit_area->Invalidate();
  }
}

// Changes the shared state without activating edit areas or raising windows, which
// make_buffer_active does around it. The current edit area and main_buffer are set first, so that
// the updates after them see the new document. Null leaves no document current.
void goto_buffer(canvas* doc) {
  TsryEditArea::SetCurrent(doc ? doc->edit_area : nullptr);
  canvas::main_buffer = doc;
  // The frame commands work on the current document's stack.
  frame_chan = get_frame_stack(doc);
  if (frame_chan) {
    frame_window_make();
    frame_window_inval_thumbnails();
  }
  // The ants shown were the last document's.
  inval_marquee_bits();
  // A switch drops the layer choice, so a document comes back with no current layer.
  if (doc) doc->current_layer = nullptr;
  if (doc && doc->edit_area) doc->edit_area->Invalidate();
  // The layer controls and the list show the document now current, or nothing.
  host_flo_reset(true);
  // The composition guides' cards show the guides of the document now current.
  if (auto update = canvas_hooks().update_golden_grid_controls) update(true);
  if (auto update = canvas_hooks().update_layout_grid_controls) update(true);
  if (auto update = docwindow_hooks().menu_update) update();
  document_activated(doc);
}

// goto_buffer calls this last, when main_buffer is already the new document. With no document the
// crop numbers are still updated, so they do not go on showing the last one's.
void document_activated(canvas* doc) {
  if (CToolSelector::CurrentTool() != kCropTool) return;
  if (doc) {
    do_selection_none(doc);
    selection_deselect_floater(doc, false);
  }
  update_crop_info();
}

// Asking for the document that is already current does nothing, which also keeps its current
// layer. Otherwise the old document's creator is told while main_buffer is still the old one, and
// the new document's creator after goto_buffer has changed it.
void make_buffer_active(canvas* doc) {
  canvas* old = canvas::main_buffer;
  if (doc == old) return;
  TsryEditArea* oldArea = old ? old->edit_area : nullptr;
  TsryEditArea* newArea = doc ? doc->edit_area : nullptr;
  if (oldArea) oldArea->OnActivate(false);
  // The creator's mode goes with its document: palettes, menus, keys and tool swap back and forth.
  if (BrushLabEvents* creator = oldArea ? oldArea->GetBrushLabEvents() : nullptr)
    creator->documentSwitchedAway();
  if (newArea) newArea->OnActivate(true);
  CToolSelector::GetCurrentTool()->ResetAction();
  if (newArea && newArea->GetDocWindow()) newArea->GetDocWindow()->BringWindowToFront();
  if (oldArea && oldArea->GetDocWindow()) oldArea->GetDocWindow()->Activate(false);
  goto_buffer(doc);
  if (BrushLabEvents* creator = newArea ? newArea->GetBrushLabEvents() : nullptr)
    creator->documentSwitchedTo();
  // Each document paints on its own paper.
  if (doc && doc->getPaperTexture()) load_paper_from_handle(doc->getPaperTexture());
  if (newArea) newArea->UpdateWindowTitle();
}

void update_canvas(TsryEditArea& area) {
  canvas* doc = area.GetCanvas();
  // The ghost goes before anything is redrawn beneath it.
  if (area.IsCurrent()) CToolSelector::GetCurrentTool()->EraseGhost(&area, false);
  area.draw_gray_area();
  // When the tool allows it, drawing may break off and report the rectangles it missed. Otherwise
  // no region is passed and nothing is queued for later.
  if (CToolSelector::GetCurrentTool()->IsDrawAbortable()) {
    PixelRegion undrawn;
    if (draw_picture(doc, nullptr, &undrawn)) {
      // Interrupted: what was left undrawn waits for the next update.
      for (Rect const& r : undrawn.Rects()) area.InvalidateWindow(r);
    }
  } else {
    draw_picture(doc, nullptr, nullptr);
  }
  // The highlight, tiles and marks lie over the picture, so they are drawn after it or it would
  // cover them.
  draw_drag_highlight(area);
  show_selected_tiles(area);
  if (auto marks = docwindow_hooks().draw_view_marks) marks(&area);
  if (auto tessellation = docwindow_hooks().tesselation_draw) tessellation(&area, doc);
  if (area.IsCurrent()) area.screen_bounding_rect(&doc->selection_bounds, &doc->screen_bounds);
}

// Puts the four corners through the 2 by 2 rotation matrix and measures the box around them,
// rounded up. A picture 100 wide and 50 high under a quarter turn has x from -50 to 0 and y from 0
// to 100, so width is 50 and height 100. Both are 0 without a current document.
void compute_picture_needed_size(short& height, short& width) {
  canvas* doc = canvas::main_buffer;
  height = width = 0;
  if (!doc) return;
  const int32_t* m = doc->rotation_matrix;
  const double corners[4][2] = {
      {0, 0}, {double(doc->width), 0}, {0, double(doc->height)}, {double(doc->width), double(doc->height)}};
  double minX = 1e18, maxX = -1e18, minY = 1e18, maxY = -1e18;
  for (auto const& c : corners) {
    const double x = (m[0] * c[0] + m[1] * c[1]) / kFixedOne, y = (m[2] * c[0] + m[3] * c[1]) / kFixedOne;
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  width = short(std::ceil(maxX - minX));
  height = short(std::ceil(maxY - minY));
}

void zoom_window(long scale, TsryEditArea* area, DocPoint const* centre) {
  if (!area) return;
  canvas* doc = area->GetCanvas();
  if (centre) {
    doc->picture_center[0] = centre->x * kFixedOne;
    doc->picture_center[1] = centre->y * kFixedOne;
  }
  // The logarithm round trip of a zoom slider misses 50 % by a little.
  if (scale >= 0x8001 && scale <= 0x800F) scale = 0x8000;
  doc->zoom = int32_t(scale);
  // The transform is set once the window has its new size, and the scroll bars follow the finished
  // transform.
  if (TsryDocWindow* w = area->GetDocWindow()) {
    w->resize_window();
    area->set_view_transform();
    w->UpdateScrollBarPositions();
  } else {
    area->set_view_transform();
  }
  palettes::update_void_dispatcher(kZoomUpdateItem, true);
  update_zoom_menus();
  area->UpdateWindowTitle();
  if (auto update = docwindow_hooks().menu_update) update();
}

void zoom_to_fit(TsryEditArea* area, bool allowEnlarge) {
  if (!area || !area->GetWindow()) return;
  platform::Rect const content = platform::contentRect(*area->GetWindow());
  short nh = 0, nw = 0;
  // A plain swap, put back at once: goto_buffer would drop the current layer and refresh the
  // palettes.
  canvas* saved = canvas::main_buffer;
  canvas::main_buffer = area->GetCanvas();  // the size is the shown document's
  compute_picture_needed_size(nh, nw);
  canvas::main_buffer = saved;
  // An empty picture has no fitting scale, and the division below needs sizes above zero.
  if (nh <= 0 || nw <= 0) return;
  float scale = std::min(float(content.height - platform::kScrollBarWidth) / nh,
                         float(content.width - platform::kScrollBarWidth) / nw);
  if (!allowEnlarge) scale = std::min(scale, 1.0f);
  zoom_window(long(scale * kFixedOne), area, nullptr);
  TsryDocWindow* w = area->GetDocWindow();
  if (w && !w->isFullScreenMode()) {
    canvas* doc = area->GetCanvas();
    // 32768 is one half in 16.16, so a width of 1001 puts the centre at 500.5. A full screen
    // window keeps the centre it had.
    doc->picture_center[0] = int32_t(doc->width) * 32768;
    doc->picture_center[1] = int32_t(doc->height) * 32768;
    w->resize_window();
    area->set_view_transform();
    w->UpdateScrollBarPositions();
  }
  area->Invalidate();
}

void zoom_to_fit(bool allowEnlarge) { zoom_to_fit(TsryEditArea::GetCurrent(), allowEnlarge); }

Monitors& Monitors::instance() {
  static Monitors monitors;
  return monitors;
}

// Without a backend the list stays empty, and the callers then fall back to an empty rectangle or
// false.
void Monitors::recalculate() {
  rects.clear();
  if (platform::Backend* b = backend())
    rects.push_back(Rect{0, 0, short(b->screen().height()), short(b->screen().width())});
}

// Reads the screen afresh at each call, hence the cast. An index out of range gives an empty
// rectangle.
Rect Monitors::getRect(int i) const {
  const_cast<Monitors*>(this)->recalculate();
  return i >= 0 && i < int(rects.size()) ? rects[i] : Rect{0, 0, 0, 0};
}

Rect Monitors::getActive() const {
  const_cast<Monitors*>(this)->recalculate();
  if (rects.empty()) return Rect{0, 0, 0, 0};
  TsryEditArea* area = TsryEditArea::GetCurrent();
  if (!area || !area->GetWindow()) return rects.front();
  platform::Rect const b = area->GetWindow()->bounds();
  return findBestMonitor(Rect{short(b.y), short(b.x), short(b.y + b.height), short(b.x + b.width)});
}

// Uses the list as it stands, so getActive and ensureVisible refresh it beforehand.
Rect Monitors::findBestMonitor(Rect const& r) const {
  if (rects.empty()) return Rect{0, 0, 0, 0};
  Rect best = rects.front();
  long bestArea = 0;
  for (Rect const& m : rects) {
    const long w = std::min(m.right, r.right) - std::max(m.left, r.left);
    const long h = std::min(m.bottom, r.bottom) - std::max(m.top, r.top);
    // Both sides must be positive: for a rectangle apart in both directions, -10 times -20 would
    // pass for an overlap of 200.
    const long area = w > 0 && h > 0 ? w * h : 0;
    if (area > bestArea) best = m, bestArea = area;
  }
  return best;
}

bool Monitors::ensureVisible(Rect& r, bool) {
  recalculate();
  if (rects.empty()) return false;
  const Rect m = findBestMonitor(r);
  // In from the far side, then from the near side: one larger than the monitor shows its
  // top-left corner.
  const auto shift = [](int low, int high, int lowest, int highest) {
    // On a monitor from 0 to 768, a span of 700 to 900 moves by -132 to 568 to 768. A span of 10
    // to 900 would then start at -122, so it moves by -10 instead and starts at 0.
    const int in = high > highest ? highest - high : 0;
    return low + in < lowest ? lowest - low : in;
  };
  const int dy = shift(r.top, r.bottom, m.top, m.bottom);
  const int dx = shift(r.left, r.right, m.left, m.right);
  if (dx == 0 && dy == 0) return false;
  r = Rect{short(r.top + dy), short(r.left + dx), short(r.bottom + dy), short(r.right + dx)};
  return true;
}

bool Monitors::queryDPI(float* x, float* y) {
  if (!x || !y) return false;
  platform::Backend* b = backend();
  return b && b->queryDPI(x, y);
}

// Widths up to 1023 give 72, 1024 to 1679 give 96, and 1680 or more give 120.
bool Monitors::estimateDPI(int width, float* out) {
  if (!out) return false;
  *out = width < 1024 ? 72.0f : width > 1679 ? 120.0f : 96.0f;
  return true;
}

// The index matters just for the estimate; the resolution the system reports is asked for without
// it.
float Monitors::getDPI(int i) const {
  float x = 0, y = 0;
  if (queryDPI(&x, &y)) return std::max(x, y);
  Rect const r = getRect(i);
  float estimate = 0;
  if (estimateDPI(r.right - r.left, &estimate)) return estimate;
  return 96.0f;
}
