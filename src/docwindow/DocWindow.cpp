#include "docwindow/DocWindow.h"

#include <malloc.h>

#include <algorithm>

#include "documents/FrameNavigation.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/DocumentWindow.h"
#include "docwindow/Documents.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/PixelAlignedView.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/view/TsryEditArea.h"
#include "documents/opening/ReadFile.h"
#include "documents/saving/SaveCommands.h"
#include "documents/files/ShortenFileName.h"
#include "palettes/WindowObjects.h"
#include "picture/model/Canvas.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Window.h"
#include "sketchbook/Sketchbook.h"
#include "platform/windows/ScreenMetrics.h"
#include "workspace/PreferencesData.h"
#include "base/hooks/HooksRegistry.h"

JOT_HOOKS_RECORD(DocWindowHooks, docwindow_hooks)

namespace {

constexpr int kBrushLabExtraWidth = 389, kBrushLabExtraHeight = 68;

platform::Backend* backend() { return window_object_hooks().backend; }

}  // namespace

TsryDocWindow::TsryDocWindow(platform::Window* w) : TsryWindow(w) {}

TsryDocWindow* TsryDocWindow::GetCurrent() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  return area ? area->GetDocWindow() : nullptr;
}

TsryEditArea* TsryDocWindow::MakeEditArea(TKVRect const& b, canvas& c, bool isScratchPad) {
  return new TsryMacEditArea(b, c, windowRef, isScratchPad);
}

void TsryDocWindow::CreateControls(canvas& c, bool isScratchPad) {
  EditPad const& pad = kEditPads[isScratchPad ? 1 : 0];
  TKVRect const& b = bounds;
  const int R = b.right - pad.right, B = b.bottom - pad.bottom;
  editArea =
      MakeEditArea(TKVRect(pad.left, pad.top, R - platform::kScrollBarWidth, B - platform::kScrollBarWidth),
                   c, isScratchPad);
  editArea->GetBindings() = {true, true, true, true};
  AddChild(*editArea);
  c.edit_area = editArea;
  vScrollBar = new TsryDocScrollBar(
      TKVRect(R - platform::kScrollBarWidth, b.top + pad.top, R + 1, B - platform::kScrollBarWidth + 1));
  vScrollBar->GetBindings() = {false, true, true, true};
  AddChild(*vScrollBar);
  hScrollBar = new TsryDocScrollBar(
      TKVRect(b.left + pad.left, B - platform::kScrollBarWidth, R - platform::kScrollBarWidth + 1, B + 1));
  hScrollBar->GetBindings() = {true, true, false, true};
  AddChild(*hScrollBar);
}

void TsryDocWindow::UpdateScrollBarPositions() {
  if (vScrollBar) vScrollBar->UpdateBarPosition();
  if (hScrollBar) hScrollBar->UpdateBarPosition();
}

void TsryDocWindow::resize_window() {
  if (!editArea || !windowRef) return;
  canvas* doc = editArea->GetCanvas();
  EditPad const& pad = editArea->GetPad();
  platform::Rect const content = platform::contentRect(*windowRef);
  const int bar = PreferencesData::mgShowScrollbars ? platform::kScrollBarWidth : 0;
  // The picture has the content less the pad (the creator's controls around its scratch pad) and
  // the scroll bars, as when the edit area was made.
  const int H = content.height - pad.top - pad.bottom - bar, W = content.width - pad.left - pad.right - bar;
  doc->content_rect = Rect{pad.top, pad.left, short(pad.top + H), short(pad.left + W)};
  init_pixel_aligned_view_transforms(*doc);
  editArea->compute_edit_rect();
}

void TsryDocWindow::BoundsChanged() {
  if (!editArea) return;
  resize_window();
  editArea->set_view_transform();
  UpdateScrollBarPositions();
}

void TsryDocWindow::ShowControls(bool show) {
  for (TsryView* child : children)
    if (child != editArea) child->Show(show);
  if (!editArea) return;
  EditPad const& pad = editArea->GetPad();
  const int extra = show ? platform::kScrollBarWidth : 0;
  const int wantW = int(bounds.GetWidth()) - pad.left - pad.right - extra;
  const int wantH = int(bounds.GetHeight()) - pad.top - pad.bottom - extra;
  TKVRect const& now = editArea->GetBounds();
  if (editArea->Resize(wantW - int(now.GetWidth()), wantH - int(now.GetHeight()), true, true)) {
    resize_window();
    editArea->set_view_transform();
  }
}

void TsryDocWindow::ShowScrollBars(bool show) {
  if (show) UpdateScrollBarPositions();
  ShowControls(show);
  if (editArea) {
    canvas* doc = editArea->GetCanvas();
    editArea->screen_bounding_rect(&doc->selection_bounds, &doc->screen_bounds);
  }
}

void TsryDocWindow::window_into_full_screen() {
  if (!windowRef) return;
  platform::Backend* b = backend();
  const int screenW = b ? b->screen().width() : windowRef->bounds().width;
  const int screenH = b ? b->screen().height() : windowRef->bounds().height;
  // Below the menu bar.
  constexpr int kMenuBarHeight = platform::kMenuBarHeight;
  // A title bar and close box; no grow box, since the window keeps the screen's size.
  windowRef->setFrameBoxes(true, false);
  windowRef->moveTo(platform::Point{0, kMenuBarHeight});
  const platform::Rect before = platform::contentRect(*windowRef);
  windowRef->resize(screenW, screenH - kMenuBarHeight);
  const platform::Rect after = platform::contentRect(*windowRef);
  fullScreen = true;
  Resize(after.width - before.width, after.height - before.height, true, true);
  ShowControls(false);
  if (editArea) {
    canvas* doc = editArea->GetCanvas();
    editArea->screen_bounding_rect(&doc->selection_bounds, &doc->screen_bounds);
  }
}

Point TsryDocWindow::GetIdealSize() const {
  if (editArea && editArea->GetCanvas()->is_scratch_pad) {
    canvas const* doc = editArea->GetCanvas();
    const double scale = doc->zoom / 65536.0;
    return Point{short(int(doc->height * scale) + platform::kScrollBarWidth + kBrushLabExtraHeight),
                 short(int(doc->width * scale) + platform::kScrollBarWidth + kBrushLabExtraWidth)};
  }
  platform::Backend* b = backend();
  if (!b || !windowRef) return Point{0, 0};
  // The largest working area less the window's frame, one pixel in from each edge.
  const platform::FrameStyle style = platform::frameStyle(*windowRef);
  const int width = b->screen().width() - 2 * style.border - 2;
  const int height = b->screen().height() - style.titleBarHeight - 2 * style.border - 2;
  return Point{short(height), short(width)};
}

bool TsryDocWindow::LastGlobalMouseLocation(Point p) {
  if (p.h == lastGlobalMouse.h && p.v == lastGlobalMouse.v) return true;
  lastGlobalMouse = p;
  return false;
}

void TsryDocWindow::ShowToolTip(Point local) {
  // No view of a document window has a tooltip yet.
  TsryView* child = FindChildView(TKVPoint(local.h, local.v));
  if (!child || child->GetToolTipIndex() == 0) return;
  CToolSelector::GetCurrentTool()->EraseGhost(editArea, false);
}

void TsryDocWindow::Activate(bool on) {
  if (hilited == on || !windowRef) return;
  hilited = on;
  platform::drawFrame(*windowRef, on);
}

void TsryDocWindow::OnActivate(bool on) {
  if (editArea) {
    if (on) {
      editArea->UpdateCursor();
      if (!editArea->IsCurrent()) make_buffer_active(editArea->GetCanvas());
    } else {
      CToolSelector::GetCurrentTool()->EraseGhost(editArea, false);
    }
  }
  if (auto update = docwindow_hooks().menu_update) update();
}

void TsryDocWindow::BringWindowToFront() {
  // The window-object queue keeps documents front to back.
  if (window_obj* object = find_object(windowRef)) move_behind_first(object);
}

bool test_changes(canvas* doc) {
  if (!doc || !doc->changed || doc->is_scratch_pad) return true;
  if (auto cursor = docwindow_hooks().set_cursor) cursor(-1);
  auto ask = docwindow_hooks().unsaved_changes_alert;
  if (!ask) return false;  // nobody to ask: the changes are kept
  TKVStringUTF8 name = doc->getFileName();
  shortenFileName(name, 25);
  switch (ask(name.ToUTF8())) {
    case kDiscardChanges:
      return true;
    case kSaveChanges: {
      // In place when it has a file, else through Save As; a cancelled or failed save keeps it open.
      if (write_file(doc, false, true, true) != 1) return false;
      if (auto const recent = open_file_hooks().add_to_recent)
        recent(doc->getFullPathPOSIX(), doc->getFileName());
      return true;
    }
    default:
      return false;
  }
}

bool TsryDocWindow::CloseFile(bool ask) {
  canvas* doc = editArea ? editArea->GetCanvas() : nullptr;
  const bool wasCurrent = editArea && editArea->IsCurrent();
  if (ask && !test_changes(doc)) return false;
  if (hilited || wasCurrent) {
    // The next document in front-to-back order becomes current.
    TsryDocWindow* next = nullptr;
    if (platform::Backend* b = backend()) {
      auto windows = b->screen().windowsBackToFront();
      for (auto it = windows.rbegin(); it != windows.rend() && !next; ++it) {
        if (*it == windowRef) continue;
        TsryEditArea* area = TsryEditArea::GetFromWindow(*it);
        // An embedded clone source's hidden window is no document's to become current.
        if (area && area->GetCanvas() && std::ranges::count(open_documents(), area->GetCanvas()))
          next = area->GetDocWindow();
      }
    }
    if (next) {
      next->BringWindowToFront();
      make_buffer_active(next->GetEditArea()->GetCanvas());
    } else {
      make_buffer_active(nullptr);
    }
  }
  Dispose();
  return true;
}

void TsryDocWindow::Dispose() {
  CToolSelector::GetCurrentTool()->ResetAction();
  canvas* doc = editArea ? editArea->GetCanvas() : nullptr;
  platform::Window* w = windowRef;
  // The window's object was made with the window (make_edit_window) and goes with it.
  if (window_obj* object = find_object(w); object && member(object, kEditWindowKind))
    destroy_document_window(static_cast<document_window_obj*>(object));
  // Its frame is stored and its stack closed while the document is whole.
  end_frame_access(doc);
  forget_document(doc);
  // The document may outlive its edit area (and an edit area its document): each forgets the other
  // here, where both are known to exist.
  if (doc && doc->edit_area == editArea) doc->edit_area = nullptr;
  delete this;                  // the view tree with its edit area goes too
  Sketchbook::forgetPage(doc);  // a page closed by its window is no longer the book's to save
  if (doc) dispose_picture(doc);
  if (platform::Backend* b = backend(); b && w) b->screen().closeWindow(w->id());
  // The document's tiles, its display caches and its window's surfaces are all free now: the
  // allocator gives the pages back, so that a closed document leaves the program as it found it.
  malloc_trim(0);
}

TsryDocScrollBar::TsryDocScrollBar(TKVRect const& b)
    : TsryDocControl(b), isVertical(b.GetWidth() < b.GetHeight()) {}

void TsryDocScrollBar::Create() {
  TsryWindow* root = GetTsryWindow();
  if (!root || !root->GetWindowRef()) return;
  // Made in its place, so that it knows whether it is vertical.
  auto bar = std::make_unique<platform::ScrollBar>(
      platform::Rect{bounds.left, bounds.top, int(bounds.GetWidth()), int(bounds.GetHeight())});
  bar->setMaximum(100);
  bar->setViewSize(100);
  bar->setValue(50);
  bar->setRefCon(this);
  bar->action = [](platform::ScrollBar& b, platform::ControlPart part) {
    ScrollBarActionProcPtr(&b, short(part));
  };
  platform::ScrollBar* raw = bar.get();
  platform::Window* window = root->GetWindowRef();
  raw->onClick = [raw, window](platform::Point p, std::uint16_t, platform::ControlPart, std::uint64_t) {
    platform::Backend* b = backend();
    return b && raw->track(*b, *window, p) != 0;
  };
  controlRef = &window->addControl(std::move(bar));
  BoundsChanged();
  value = 50;
}

void TsryDocScrollBar::ScrollBarActionProcPtr(platform::Control* control, short part) {
  auto* bar = static_cast<platform::ScrollBar*>(control);
  auto* self = static_cast<TsryDocScrollBar*>(bar->refCon());
  TsryDocWindow* window = self ? self->GetDocWindow() : nullptr;
  TsryEditArea* area = window ? window->GetEditArea() : nullptr;
  if (!area) return;
  Rect const& port = area->GetCanvas()->content_rect;
  const int extent = self->isVertical ? port.bottom - port.top : port.right - port.left;
  const int page = extent < 32 ? 16 : extent / 2;
  int next = bar->value();
  switch (part) {
    case platform::ScrollBar::kUpArrow:
      next = self->value - 8;
      break;
    case platform::ScrollBar::kDownArrow:
      next = self->value + 8;
      break;
    case platform::ScrollBar::kPageUp:
      next = self->value - page;
      break;
    case platform::ScrollBar::kPageDown:
      next = self->value + page;
      break;
    default:
      break;  // the thumb: the bar's own value
  }
  next = std::clamp(next, bar->minimum(), bar->maximum());
  if (next == self->value) return;
  bar->setValue(next);
  const int moved = self->value - next;
  self->value = next;
  if (self->isVertical) area->MoveViewport(0, moved);
  else area->MoveViewport(moved, 0);
}

void TsryDocScrollBar::UpdateBarPosition() {
  auto* bar = static_cast<platform::ScrollBar*>(controlRef);
  TsryDocWindow* window = GetDocWindow();
  TsryEditArea* area = window ? window->GetEditArea() : nullptr;
  if (!bar || !area) return;
  canvas const* doc = area->GetCanvas();
  const int d = std::max<int>(1, doc->scroll_divisor);
  long_rect const& visible = doc->visible_rect;
  int maximum = isVertical ? (doc->raster_height - (visible.bottom - visible.top)) / d
                           : (doc->raster_width - (visible.right - visible.left)) / d;
  const int at = isVertical ? visible.top / d : visible.left / d;
  maximum = std::max(maximum, 0);
  if (maximum != bar->maximum()) bar->setMaximum(maximum);
  bar->setValue(at);
  value = bar->value();
}

TsryDocWindow* TsryDocControl::GetDocWindow() const { return dynamic_cast<TsryDocWindow*>(GetTsryWindow()); }
