/*
 * Shows a group's buttons in a window of their own over the held button, follows the pointer and
 * switches to the member it is released on. popup_tool_change runs the steps in order: the
 * constructor opens and draws, track follows, finish closes and picks. chosen_ carries the result
 * between them, starting at 0 and becoming -1 off the members. Drawing and hit testing both take
 * their rectangles from popup_get_button_rect, so they agree on where a member lies.
 */
#include "docwindow/tools/ToolPopup.h"

#include "docwindow/Documents.h"
#include "docwindow/tools/ToolSwitch.h"
#include "palettes/PaletteObjectIterator.h"
#include "palettes/PaletteRecords.h"
#include "palettes/UpdateTable.h"
#include "palettes/iconbuttons/IconButton.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "palettes/WindowObjects.h"
#include "palettes/windows/ToolTips.h"
#include "picture/pixels/PicBuffers.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

using palettes::rb_group;
using palettes::rect_rb_icon_object;

namespace {

constexpr short kMargin = 2;

bool is_icon_button(const palettes::palette_obj* o) {
  return o->type == palettes::kIconButtonType || o->type == palettes::kIconButtonXType;
}

}  // namespace

Rect popup_get_button_rect(short index, short width, short height) {
  // Each step is width - 1, so that neighbours share one column: at width 30, member 1 covers 31
  // to 60 and member 2 starts at 60.
  const short left = short(index * width + kMargin - index);
  return Rect{kMargin, left, short(height + kMargin), short(left + width)};
}

rect_rb_icon_object* find_rb_object(palettes::palette* p, const rb_group* group, short value) {
  if (!p || !group) return nullptr;
  // A negative kind could pass the bit test through its sign bits, so it is ruled out first.
  const bool mirrored = group->group_kind >= 0 && (group->group_kind & palettes::kMirrorGroup);
  palettes::TPaletteObjectIterator it;
  it.Init(p, p->current_state, nullptr);
  palettes::palette_obj* o = nullptr;
  while (it.Next(o)) {
    if (!is_icon_button(o)) continue;
    auto* b = dynamic_cast<rect_rb_icon_object*>(o);
    // A button belongs either by its own group or by the mirror group it stands in; the rest of
    // the palette is passed over.
    if (!b || (b->group != group && b->mirror != group)) continue;
    if (mirrored ? b->id == value : b->position == value) return b;
  }
  return nullptr;
}

void popup_draw_button(platform::Window* window, rect_rb_icon_object* member, short index, short width,
                       short height, bool pressed) {
  if (!window) return;
  const Rect r = popup_get_button_rect(index, width, height);
  {
    palettes::PalettePort cr(*window);
    palettes::draw_theme_bevel(cr, r, palettes::kThemeStateActive, pressed);
  }
  // Without a member or a picture the bevel alone is drawn, so the slot still shows.
  if (!member || !member->picture) return;
  const short w = pic_columns(member->picture), h = pic_rows(member->picture);
  // Centres the picture in the button: 24 columns in a width of 30 start 3 in from the left.
  const short left = short(r.left + (width - w) / 2), top = short(r.top + (height - h) / 2);
  palettes::AlphaBlit(window, member->picture, Rect{top, left, short(top + h), short(left + w)}, r, false);
}

// Each early return leaves window_ null, which open() reports and on which track and finish do
// nothing.
ToolPopup::ToolPopup(rect_rb_icon_object* button, rb_group* group) : button_(button), group_(group) {
  if (!button || !group || group->count < 1 || !button->palette || !button->palette->window) return;
  width_ = short(button->rect.right - button->rect.left);
  height_ = short(button->rect.bottom - button->rect.top);
  if (width_ < 1 || height_ < 1) return;
  // Over the held button, growing to the right for the other members.
  const platform::Rect content = platform::contentRect(*button->palette->window);
  Rect r = button->rect;
  // Three members of width 30 need 30 + 2 * 29 = 88 columns, and the margins added next make 92:
  // the last member ends at 90 and two columns remain.
  r.right = short(r.right + (group->count - 1) * (width_ - 1));
  r = Rect{short(r.top - kMargin + content.y), short(r.left - kMargin + content.x),
           short(r.bottom + kMargin + content.y), short(r.right + kMargin + content.x)};
  Monitors::instance().ensureVisible(r, false);
  window_ = palettes::create_popup_window(r);
  if (!window_) return;
  // No title bar: the members' content lies where the rectangle says.
  window_->setTitleBar(false);
  // Done after the title bar is turned off, since the frame style read here decides how far the
  // outer rectangle reaches beyond the content.
  const platform::Rect structure = platform::structureForContent(
      platform::frameStyle(*window_), {r.left, r.top, r.right - r.left, r.bottom - r.top});
  window_->moveTo({structure.x, structure.y});
  window_->resize(structure.width, structure.height);
  {
    palettes::PalettePort cr(*window_);
    // The background goes down before the members, which it would otherwise cover.
    palettes::fill_rect(cr, Rect{0, 0, short(r.bottom - r.top), short(r.right - r.left)},
                        palettes::theme_brush_colour(palettes::kBrushDialogBackground));
  }
  for (short k = 0; k < group->count; ++k) draw_member(k, k == chosen_);
}

// Closes a pop-up that finish did not reach; finish clears window_, so the window is not closed
// twice.
ToolPopup::~ToolPopup() {
  if (!window_) return;
  if (platform::Backend* b = window_object_hooks().backend) b->screen().closeWindow(window_->id());
  window_ = nullptr;
}

void ToolPopup::draw_member(short index, bool pressed) {
  // Members are found by consecutive values from first_id, so index 2 of a group starting at 10 is
  // looked up as 12.
  popup_draw_button(window_, find_rb_object(button_->palette, group_, short(group_->first_id + index)), index,
                    width_, height_, pressed);
}

// Needs an open window. Brings the screen point into the window's content, where the button
// rectangles are measured; the margin belongs to no member and gives -1.
short ToolPopup::member_at(int screen_x, int screen_y) const {
  const platform::Rect content = platform::contentRect(*window_);
  const Point local{short(screen_y - content.y), short(screen_x - content.x)};
  // Later members lie over the pixel they share with the one before.
  for (short k = short(group_->count - 1); k >= 0; --k) {
    const Rect r = popup_get_button_rect(k, width_, height_);
    if (local.v >= r.top && local.v < r.bottom && local.h >= r.left && local.h < r.right) return k;
  }
  return -1;
}

void ToolPopup::track(platform::Backend& backend) {
  if (!window_) return;
  const bool live = backend.deliversLiveInput();
  // Redraws only when the member under the pointer changes: the old one is released, the new one
  // pressed, and the result presented once.
  auto follow = [&](platform::Point at) {
    const short now = member_at(at.x, at.y);
    if (now == chosen_) return;
    if (chosen_ >= 0) draw_member(chosen_, false);
    chosen_ = now;
    if (chosen_ >= 0) draw_member(chosen_, true);
    backend.present();
  };
  backend.present();
  for (;;) {
    // Live input waits with a timeout of 2 and treats an empty result as a reason to wait again;
    // otherwise an empty result means the queue has run out and ends the tracking.
    const platform::Event e = backend.waitNextEvent(platform::kMouseEvents, live ? 2 : 0);
    if (e.type == platform::EventType::Null) {
      if (!live) return;  // nothing more queued: released where the pointer last was
      continue;
    }
    if (e.type == platform::EventType::MouseDown) continue;
    backend.notePointerTaken(e.where);
    // Comes before the release test, so the point of release itself decides the choice.
    follow(e.where);
    if (e.type == platform::EventType::MouseUp) return;
  }
}

// The window goes away before the tool changes, and a choice of -1 stops there with group and tool
// as they were.
void ToolPopup::finish() {
  if (!window_) return;
  if (platform::Backend* b = window_object_hooks().backend) b->screen().closeWindow(window_->id());
  window_ = nullptr;
  if (chosen_ < 0) return;
  palettes::update_rb_group(group_, short(group_->first_id + chosen_), true);
  // The members' toolbox positions follow one another from the first member's.
  const rect_rb_icon_object* first = find_rb_object(button_->palette, group_, group_->first_id);
  // With the first member at position 9, choosing index 2 picks position 11.
  if (first) set_tool_toolbox(short(first->position + chosen_));
}

// If the window opened but there is no backend to track with, the destructor clears up and no tool
// is picked.
void popup_tool_change(rect_rb_icon_object* button, rb_group* group) {
  ToolPopup popup(button, group);
  platform::Backend* backend = window_object_hooks().backend;
  if (!popup.open() || !backend) return;
  popup.track(*backend);
  popup.finish();
}
