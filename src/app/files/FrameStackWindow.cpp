/*
 * Runs the window that shows the current frame stack, with its step, play and stop buttons, speed
 * slider and thumbnails. make_frame_stack_window loads a dialog laid out for the stack's slot
 * count, attaches the drawing and event functions and shows it. A click goes from
 * FRA__mouse_down_event through frame_stack_item_at to FRA__process_item, which starts the
 * tracking for that item. Tracking changes the shared FrameStackWindowState and redraws, and
 * FS_draw_item_proc reads the state back. The stack itself is frame_chan, which may be null.
 */
#include "app/files/FrameStackWindow.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/base/ShellGlobals.h"
#include "app/dialogs/Alerts.h"
#include "app/files/FrameMovie.h"
#include "app/files/FrameStackPictures.h"
#include "base/Clock.h"
#include "documents/DocumentsHooks.h"
#include "documents/FrameNavigation.h"
#include "documents/FrameSheets.h"
#include "documents/FrameStack.h"
#include "palettes/WindowObjects.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/surfaces/Font.h"
#include "platform/windows/Frame.h"

namespace {

constexpr short kHoldTicks = 12;  // a step button repeats once held longer
constexpr platform::FontSpec kSliderFont{9.0};

FrameStackWindowState& fsw() { return frame_stack_window(); }

bool contains(const platform::Rect& r, platform::Point p) { return r.contains(p); }

// Items come in threes for a slot: thumbnail, frame number, marker. An item 7 past the first
// thumbnail belongs to slot 2.
short slot_of_item(short item) { return short((item - kFirstThumbnailItem) / 3); }

// A pressed or normal button picture by item; none for the other items.
short button_picture(short item, bool pressed) {
  short normal = 0;
  switch (item) {
    case kFirstFrameItem:
      normal = kFirstPicture;
      break;
    case kPreviousFrameItem:
      normal = kPreviousPicture;
      break;
    case kStopItem:
      normal = kStopPicture;
      break;
    case kPlayItem:
      // While a movie plays the button keeps its playing look, pressed or not.
      if (movie_playing) return kPlayingPicture;
      normal = kPlayPicture;
      break;
    case kNextFrameItem:
      normal = kNextPicture;
      break;
    case kLastFrameItem:
      normal = kLastPicture;
      break;
    default:
      return 0;
  }
  return short(normal + (pressed ? 1 : 0));
}

double text_width(cairo_t* cr, const std::string& text) {
  platform::setUiFont(cr, kSliderFont);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  return ext.x_advance;
}

// The slider's track: item 9 less its title on the left and its value text on the right, one
// pixel off its top and bottom.
platform::Rect slider_track(cairo_t* cr, const platform::Rect& item) {
  const int left = int(text_width(cr, EntryText(kFrameStackTexts, kFpsTitleText)) + 0.5) + 4;
  // Measured with the highest value and not the current one, so the track keeps its place while
  // the number beside it changes.
  const int right = int(text_width(cr, fps_report_proc(kMostFps)) + 0.5) + 4;
  // The width stays at least 1, however little room the texts leave.
  return platform::Rect{item.x + left, item.y + 1, std::max(1, item.width - left - right), item.height - 2};
}

void rgb(cairo_t* cr, unsigned c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0);
}

void draw_slider(cairo_t* cr, const platform::Rect& item) {
  const platform::Rect track = slider_track(cr, item);
  const int baseline = item.y + item.height / 2 + 3;
  rgb(cr, 0x000000);
  platform::setUiFont(cr, kSliderFont);
  cairo_move_to(cr, item.x, baseline);
  cairo_show_text(cr, EntryText(kFrameStackTexts, kFpsTitleText).c_str());
  cairo_move_to(cr, track.x + track.width + 4, baseline);
  cairo_show_text(cr, fps_report_proc(fsw().FPS_value).c_str());
  const int mid = track.y + track.height / 2;
  rgb(cr, 0x8C8C8C);
  cairo_rectangle(cr, track.x, mid - 2, track.width, 4);
  cairo_fill(cr);
  // Maps the value linearly onto the track: kLeastFps lands on its first pixel and kMostFps on its
  // last, and the middle value on a track of 101 pixels lies 50 in. The product is taken in 64
  // bits because a fixed-point value times a width can outgrow 32.
  const int x =
      track.x + int(std::int64_t{fsw().FPS_value - kLeastFps} * (track.width - 1) / (kMostFps - kLeastFps));
  rgb(cr, 0x3A6FC8);
  // The knob is 7 pixels wide around x, so at either end it sticks out 3 beyond the track;
  // track_slider accepts clicks there too.
  cairo_rectangle(cr, x - 3, track.y, 7, track.height);
  cairo_fill(cr);
}

// A thumbnail's pixels at the item's top-left with its shadow along the right and bottom.
void draw_thumbnail(cairo_t* cr, const platform::Rect& item, multiframe_file* mf, short k) {
  const short h = mf->thumb_height, w = mf->thumb_width;
  const std::vector<std::uint32_t>& pixels = mf->slots[k].thumbnail;
  // A slot whose thumbnail is missing or smaller than the stack's size is left blank, which keeps
  // the copy below within the vector.
  if (h < 1 || w < 1 || pixels.size() < std::size_t(h) * std::size_t(w)) return;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  auto* row = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  // Cairo gives the stride in bytes and may pad the rows, so it is turned into 32-bit pixels and
  // used in place of w.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      row[y * stride + x] = pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)];
  // Cairo has to be told that the pixels were written directly before it uses the surface as a
  // source.
  cairo_surface_mark_dirty(s);
  cairo_set_source_surface(cr, s, item.x, item.y);
  cairo_paint(cr);
  cairo_surface_destroy(s);
  const int right = item.x + w, bottom = item.y + h;
  draw_frame_picture(cr, kShadowTopRight, right, item.y);
  // The corner piece covers the first 4 rows, so the strips start below it. For a thumbnail 48
  // high they fill rows 4 to 47, and the bottom corner starts at 48.
  for (int y = item.y + 4; y < bottom; ++y) draw_frame_picture(cr, kShadowRight, right, y);
  draw_frame_picture(cr, kShadowBottomRight, right, bottom);
  for (int x = item.x + 4; x < right; ++x) draw_frame_picture(cr, kShadowBottom, x, bottom);
  draw_frame_picture(cr, kShadowBottomLeft, item.x, bottom);
}

void erase(cairo_t* cr, const platform::Rect& item) {
  rgb(cr, 0xECECEC);
  cairo_rectangle(cr, item.x, item.y, item.width, item.height);
  cairo_fill(cr);
}

void FS_draw_item_proc(platform::Dialog& dialog, int item, cairo_t* cr) {
  multiframe_file* mf = frame_chan;
  const platform::Rect r = dialog.itemRect(item);
  // Erased even without a stack, so that an old picture does not stay behind.
  erase(cr, r);
  if (!mf) return;
  const short i = short(item);
  if (i >= kFirstFrameItem && i <= kLastFrameItem) {
    // The step buttons have flags of their own, set by track_step_button; the other buttons go by
    // pressed_item alone.
    const bool pressed = fsw().pressed_item == i || (i == kPreviousFrameItem && fsw().page_down_down) ||
                         (i == kNextFrameItem && fsw().page_up_down);
    draw_frame_picture(cr, button_picture(i, pressed), r.x, r.y);
    return;
  }
  if (i == kFpsSliderItem) return draw_slider(cr, r);
  if (i < kFirstThumbnailItem) return;
  const short k = slot_of_item(i);
  if (k >= mf->slot_count) return;
  if ((i - kFirstThumbnailItem) % 3 == 0) {
    // A slot may stand for a frame before the first or after the last; it then stays empty.
    const long f = frame_of_slot(mf, k);
    if (f >= 0 && f < long{mf->header.frame_count}) draw_thumbnail(cr, r, mf, k);
  } else if ((i - kFirstThumbnailItem) % 3 == 2 && k == mf->current_slot) {
    draw_frame_picture(cr, kSlotMarker, r.x, r.y);
  }
}

platform::Backend* backend() {
  // The window's own host is preferred, the current one serves while no window is open, and the
  // result may be null.
  platform::DialogHost* host = fsw().fs_window ? &fsw().fs_window->host() : platform::DialogHost::current();
  return host ? &host->backend() : nullptr;
}

void redraw_item(short item) {
  if (fsw().fs_window) fsw().fs_window->drawItem(item);
}

// Items 3, 6 and 8: the picture follows the pointer in and out; true when released inside.
bool track_button(short item, platform::Point start) {
  platform::Backend* b = backend();
  const platform::Rect r = fsw().fs_window->itemRect(item);
  const platform::Rect content = fsw().fs_window->contentBounds();
  auto inside = [&](platform::Point screen) {
    return contains(r, platform::Point{screen.x - content.x, screen.y - content.y});
  };
  // start is relative to the window's content, while trackMouse works in screen coordinates.
  const platform::Point screen_start{start.x + content.x, start.y + content.y};
  fsw().pressed_item = item;
  redraw_item(item);
  // Without a backend there is nothing to track, and the press counts as released where it began.
  platform::Point released = screen_start;
  if (b)
    released = platform::trackMouse(*b, screen_start, [&](platform::Point p) {
      const short shown = inside(p) ? item : short(0);
      // Redraws only when the pointer crosses the button's edge.
      if (shown == fsw().pressed_item) return;
      fsw().pressed_item = shown;
      redraw_item(item);
    });
  fsw().pressed_item = 0;
  redraw_item(item);
  return inside(released);
}

// Items 4 and 7: one step on release, or a step on every pass once held inside past 12 ticks.
void track_step_button(short item, platform::Point start) {
  const bool up = item == kNextFrameItem;
  // A reference to the flag the drawing function reads, so assigning down is enough to change the
  // button's look at the next redraw.
  bool& down = up ? fsw().page_up_down : fsw().page_down_down;
  const platform::Rect r = fsw().fs_window->itemRect(item);
  const platform::Rect content = fsw().fs_window->contentBounds();
  auto inside = [&](platform::Point screen) {
    return contains(r, platform::Point{screen.x - content.x, screen.y - content.y});
  };
  auto step = [&] {
    if (up) frame_page_up(true);
    else frame_page_down();
    draw_frame_stack_window();
  };
  const std::uint64_t pressed_at = platform::clock().ticks();
  bool repeated = false;
  down = true;
  redraw_item(item);
  const platform::Point screen_start{start.x + content.x, start.y + content.y};
  platform::Point released = screen_start;
  if (platform::Backend* b = backend())
    released = platform::trackMouseWhileHeld(*b, screen_start, 1, [&](platform::Point p) {
      const bool in = inside(p);
      if (in != down) {
        down = in;
        redraw_item(item);
      }
      // Repeats only while the pointer is inside. Pressed at tick 100, the button starts stepping
      // at tick 113.
      if (in && platform::clock().ticks() > pressed_at + kHoldTicks) {
        repeated = true;
        step();
      }
    });
  down = false;
  redraw_item(item);
  // A hold that has already stepped adds no further step on release.
  if (!repeated && inside(released)) step();
}

void track_slider(platform::Point start) {
  platform::Dialog& d = *fsw().fs_window;
  const platform::Rect item = d.itemRect(kFpsSliderItem);
  // The track depends on text widths and no drawing context exists during a click, so a 1 × 1
  // surface serves for measuring. Sharing slider_track with draw_slider keeps the clickable area
  // on the drawn one.
  cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(probe);
  const platform::Rect track = slider_track(cr, item);
  cairo_destroy(cr);
  cairo_surface_destroy(probe);
  if (!contains(track, start) &&
      !contains(platform::Rect{track.x - 3, track.y, track.width + 6, track.height}, start))
    return;
  const platform::Rect content = d.contentBounds();
  auto set = [&](platform::Point local) {
    // A pointer dragged past an end holds the value at that end's limit.
    const int x = std::clamp(local.x, track.x, track.x + track.width - 1);
    const std::int64_t span = std::max(1, track.width - 1);
    // The reverse of the mapping in draw_slider; the last pixel gives exactly kMostFps. span is at
    // least 1, so a track one pixel wide does not divide by zero.
    fsw().FPS_value = std::int32_t(kLeastFps + std::int64_t{x - track.x} * (kMostFps - kLeastFps) / span);
    redraw_item(kFpsSliderItem);
  };
  set(start);
  // The press has already set the value; tracking follows the drag from there.
  if (platform::Backend* b = backend())
    platform::trackMouse(*b, platform::Point{start.x + content.x, start.y + content.y},
                         [&](platform::Point p) {
                           set(platform::Point{p.x - content.x, p.y - content.y});
                         });
}

void thumbnail_click(short k) {
  multiframe_file* mf = frame_chan;
  if (!mf || k >= mf->slot_count) return;
  const long f = frame_of_slot(mf, k);
  // Empty slots and the frame already shown ignore the click.
  if (f < 0 || f > long{mf->header.frame_count} - 1 || f == mf->current_frame) return;
  // The store of the frame left happens in the move; the slots are laid out round the new slot.
  if (!save_current_frame(mf)) return;
  // Reached only when the current frame could be saved; otherwise slot and frame stay as they are.
  mf->current_slot = k;
  if (mf->owner_canvas) init_sheets(mf, mf->owner_canvas);
  frame_goto(short(f));
  inval_thumbnails();
}

void FRA__update_event(window_obj*, const platform::Event*) { draw_frame_stack_window(); }

void FRA__mouse_down_event(window_obj* obj, const platform::Event& event) {
  WOI__mouse_down_event(obj, event);
  // event.where is compared with the item rectangles as it is, so it has to be relative to the
  // window's content. Item 0 means the click hit none.
  const short item = frame_stack_item_at(event.where);
  if (item > 0) FRA__process_item(obj, item, event);
}

}  // namespace

FrameStackWindowState& frame_stack_window() {
  static FrameStackWindowState state;
  return state;
}

short frame_stack_dialog_id(short slot_count) {
  if (slot_count < 2 || slot_count > 5) return 0;
  // The numbers run against the slot count: 5 slots give kFrameStackDialogFive and 2 give the
  // number 3 above it. Other counts give 0, for which no dialog is loaded.
  return short(kFrameStackDialogFive + 5 - slot_count);
}

std::string fps_report_proc(std::int32_t value) {
  std::string format = EntryText(kFrameStackTexts, kFpsValueText);
  // A text without a place for the number is replaced, so the value still shows.
  if (format.find("%d") == std::string::npos) format = "%d";
  char text[32];
  // Rounds the 16.16 value to the nearest whole: 0x18000, which is 1.5, reads 2.
  std::snprintf(text, sizeof text, format.c_str(), int((std::int64_t{value} + 0x8000) >> 16));
  return text;
}

void init_frame_stack_window_place() {
  Rect saved{};
  palettes::get_frame_stack_rect(saved);
  // An empty saved rectangle means no place was kept, and the window starts at (100, 40).
  fsw().fs_loc = saved.bottom > saved.top && saved.right > saved.left ? platform::Point{saved.left, saved.top}
                                                                      : platform::Point{100, 40};
  fsw().place_taken = true;
}

short frame_stack_item_at(platform::Point where) {
  platform::Dialog* d = fsw().fs_window.get();
  if (!d) return 0;
  // Items count from 1; where rectangles overlap, the lowest item wins.
  for (int item = 1; item <= d->itemCount(); ++item)
    if (contains(d->itemRect(item), where)) return short(item);
  return 0;
}

void draw_frame_stack_window() {
  if (fsw().fs_window) fsw().fs_window->draw();
}

void make_frame_stack_window() {
  multiframe_file* mf = frame_chan;
  if (!mf) return;
  FrameStackWindowState& s = fsw();
  // A window with the right number of slots is reused and only refreshed; another count needs
  // another dialog.
  if (s.fs_window && s.fs_window_sheets == std::uint16_t(mf->slot_count)) {
    inval_thumbnails();
    draw_frame_stack_window();
    return;
  }
  // Disposing stores the window's position in fs_loc, so its replacement opens in the same place.
  if (s.fs_window) dispose_frame_stack_window();
  if (!s.place_taken) init_frame_stack_window_place();
  platform::DialogHost* host = platform::DialogHost::current();
  const short id = frame_stack_dialog_id(mf->slot_count);
  std::string error;
  std::unique_ptr<platform::Dialog> dialog =
      host && id ? platform::Dialog::load(*host, id, error, platform::Dialog::Showing::Hidden) : nullptr;
  // The layout must have 9 fixed items and 3 for each slot, 24 for five slots, because
  // slot_of_item and the drawing compute slots from item numbers.
  if (!dialog || dialog->itemCount() != 9 + 3 * mf->slot_count) {
    stop_alert(kAlertFrameStackWindowMissing);
    return;
  }
  dialog->moveContentTo(s.fs_loc);
  for (int item = kFirstFrameItem; item <= dialog->itemCount(); ++item)
    if (dialog->itemType(item) == platform::DialogItemType::UserItem)
      dialog->setUserItemDraw(item, FS_draw_item_proc);
  auto object = std::make_unique<frame_stack_object>();
  blessD(object.get(), kFrameStackWindowKind);
  object->Init(object.get(), &dialog->window());
  object->update_event = FRA__update_event;
  object->mouse_down_event = FRA__mouse_down_event;
  object->process_item = FRA__process_item;
  object->go_away = FRA__go_away;
  // Moving the pointer leaves the dialog where it is in memory, so the window address given to
  // Init above stays valid.
  s.fs_window = std::move(dialog);
  s.fs_object = std::move(object);
  s.fs_window_sheets = std::uint16_t(mf->slot_count);
  // Needs fs_window in place, and fills in the texts before the window is first seen.
  inval_thumbnails();
  s.fs_window->show();
  s.fs_object->shown = true;
}

void dispose_frame_stack_window() {
  FrameStackWindowState& s = fsw();
  if (!s.fs_window) return;
  // The layout keeps the place for the next run.
  const platform::Rect content = s.fs_window->contentBounds();
  s.fs_loc = platform::Point{content.x, content.y};
  // This Rect takes top, left, bottom, right, while the Point above takes x first.
  palettes::remember_frame_stack_rect(Rect{short(content.y), short(content.x),
                                           short(content.y + content.height),
                                           short(content.x + content.width)});
  if (s.fs_object) {
    // The object goes before the dialog, since it was set up with the dialog's window.
    s.fs_object->Destroy(s.fs_object.get());
    s.fs_object.reset();
  }
  s.fs_window.reset();
  // Matches none of the slot counts a window is made for.
  s.fs_window_sheets = 0xFFFF;
  s.page_down_down = s.page_up_down = false;
  s.pressed_item = 0;
}

void inval_thumbnails() {
  platform::Dialog* d = fsw().fs_window.get();
  multiframe_file* mf = frame_chan;
  if (!d || !mf) return;
  const long count = long{mf->header.frame_count};
  for (short k = 0; k < mf->slot_count && k < kFrameStackSlots; ++k) {
    const long f = frame_of_slot(mf, k);
    // A frame one past the stored ones is numbered only while it is the current frame. With 10
    // stored frames and current_frame 10, its slot reads 11, and so does the total below.
    const bool numbered = (f >= 0 && f < count) || (f == mf->current_frame && f == count);
    d->setItemText(kFirstThumbnailItem + 3 * k + 1, numbered ? std::to_string(f + 1) : "---");
  }
  d->setItemText(kFrameCountItem, std::to_string(count + (long{mf->current_frame} >= count ? 1 : 0)));
  inval_index_only();
  d->draw();
}

// Updates just the current frame's number, cheap enough for frame_movie to call for each frame it
// plays; inval_thumbnails calls it and then redraws the whole window.
void inval_index_only() {
  platform::Dialog* d = fsw().fs_window.get();
  if (!d || !frame_chan) return;
  d->setItemText(kCurrentFrameItem, std::to_string(long{frame_chan->current_frame} + 1));
  d->drawItem(kCurrentFrameItem);
}

void FRA__process_item(window_obj*, short item, const platform::Event& event) {
  multiframe_file* mf = frame_chan;
  if (!fsw().fs_window || !mf) return;
  switch (item) {
    case kFirstFrameItem:
      // The step is taken only when the button is released inside.
      if (track_button(item, event.where)) frame_goto_start();
      return;
    case kLastFrameItem:
      if (track_button(item, event.where)) frame_goto_end();
      return;
    case kStopItem:
      // During a movie frame_movie reads the clicks itself and handles this button in its own
      // loop.
      if (!movie_playing) track_button(item, event.where);  // only a look while nothing plays
      return;
    case kPlayItem:
      if (track_button(item, event.where)) play_movie();
      return;
    case kPreviousFrameItem:
    case kNextFrameItem:
      return track_step_button(item, event.where);
    case kFpsSliderItem:
      return track_slider(event.where);
    default:
      break;
  }
  // Clicks on a slot's number or marker do nothing.
  if (item >= kFirstThumbnailItem && (item - kFirstThumbnailItem) % 3 == 0)
    thumbnail_click(slot_of_item(item));
}

// Deliberately empty: a request to close leaves the window open, and it goes through
// dispose_frame_stack_window.
void FRA__go_away(window_obj*) {}

// Lets the document code open, refresh and dispose of the window through its hooks.
void install_frame_stack_window_hooks() {
  DocumentsHooks& hooks = documents_hooks();
  hooks.make_frame_stack_window = make_frame_stack_window;
  hooks.inval_thumbnails = inval_thumbnails;
  hooks.dispose_frame_stack_window = dispose_frame_stack_window;
}
