/*
 * Keeps a platform scroll bar in step with a palette object. The window owns the control and the
 * object keeps a plain pointer to it, so every replacement or removal goes through dispose_control
 * while the palette still names that window. Update pulls range and value from the metrics
 * procedure of the object's kind, and hit passes presses to the hit procedure of the same kind.
 * Changes of layout reach the control through place_control, which copies the object's rectangle.
 */
#include "palettes/controls/PaletteScrollBar.h"

#include <cstring>
#include <memory>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ControlProcedures.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "platform/windows/Frame.h"
#include "platform/controls/ScrollBar.h"
#include "platform/windows/Window.h"

namespace palettes {
namespace {

// Edges become origin and size: left 10 and right 26 give x 10 and width 16.
platform::Rect bounds_of(const Rect& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

}  // namespace

scroll_bar_object::scroll_bar_object(short id_, std::int32_t flags_, palettes::palette* owner, const Rect* r,
                                     const unsigned char* name_)
    : palette_obj(id_, kScrollBarType, flags_, owner, nullptr, r, name_) {}

scroll_bar_object::scroll_bar_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                                     palette_state* state_, const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {}

scroll_bar_object::scroll_bar_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                                     bool* ok)
    : palette_obj(cursor, size, ok) {
  // Must come before make_control, which needs the palette's window.
  palette = owner;
  if (ok && !*ok) return;
  // `size` includes the header the base has read. A smaller size gives an empty reader rather than
  // an unsigned wrap.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  const bool whole =
      in.read(proc_number) && read_name(in, kind) && read_name(in, category) && in.read(reserved2);
  if (ok) *ok = whole;
  if (!whole) return;
  // The cursor passes this record only once all of it was read: two shorts and two 64-byte names,
  // 132 bytes.
  cursor += kScrollBarRecordSize;
  make_control(false, 0, 0, 0);
  // Joins after the names are read, because the table entry is made under `category`.
  update_table_manager(true, category, this);
}

// The control holds this object as its reference, so it must not outlive it in the window.
scroll_bar_object::~scroll_bar_object() { dispose_control(); }

void scroll_bar_object::make_control(bool visible, int value, int minimum, int maximum) {
  // Runs before the window check, so a call without a window leaves no control at all rather than
  // the old one.
  dispose_control();
  if (!palette || !palette->window) return;
  auto bar = std::make_unique<platform::ScrollBar>(bounds_of(rect));
  bar->setMinimum(minimum);
  bar->setMaximum(maximum);
  bar->setValue(value);
  bar->setShown(visible);
  bar->setRefCon(this);
  // The window takes ownership; the reference it returns is the bar just handed over, which makes
  // the cast valid.
  control = static_cast<platform::ScrollBar*>(&palette->window->addControl(std::move(bar)));
}

void scroll_bar_object::dispose_control() {
  if (control && palette && palette->window) palette->window->removeControl(control);
  control = nullptr;
}

bool scroll_bar_object::draw(char**, const Rect* area, short pass) {
  // Drawn straight to the window's surface on pass 3; the offscreen buffer is not used.
  if (pass != 3 || !control || !area || !palette || !palette->window) return false;
  // Strict comparisons: rectangles that only share an edge do not meet.
  const bool meets = rect.left < area->right && area->left < rect.right && rect.top < area->bottom &&
                     area->top < rect.bottom;
  if (!meets || !control->shown()) return false;
  platform::Window& w = *palette->window;
  control->draw(w.surface(), platform::contentOrigin(w));
  return true;
}

bool scroll_bar_object::hit(const platform::Event& event) {
  bool handled = false;
  if (proc_number == -1) {
    if (ObjectHitProc proc = sb_hit_proc_dispatcher(kind)) {
      proc(this, &event);
      handled = true;
    }
  }
  // Focus is dropped whether or not a procedure took the press, and only after it has run.
  deactivate_obj_with_focus();
  return handled;
}

void scroll_bar_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  // The order must match the reads in the record constructor.
  out.write(proc_number);
  write_name(out, kind);
  write_name(out, category);
  out.write(reserved2);
}

void scroll_bar_object::Update(bool) {
  // These zeros stand when the kind has no metrics procedure; 0 <= 0 then leaves the bar inactive.
  short min = 0, total = 0, value = 0, visible = 0;
  if (ScrollMetricsProc metrics = sb_metrics_proc_dispatcher(kind))
    metrics(this, &min, &total, &value, &visible);
  if (!control) return;
  control->setMinimum(min);
  if (total <= visible) {
    // Nothing to scroll: the bar rests inactive.
    control->setMaximum(0);
    control->setValue(min);
  } else {
    // The value is the first row shown: 40 rows with 10 visible give a maximum of 30, where the
    // last row is in view.
    control->setMaximum(total - visible);
    control->setValue(value);
  }
  control->setViewSize(visible);
  if (palette && palette->window && control->shown())
    platform::invalidateContent(*palette->window, bounds_of(rect));
}

void scroll_bar_object::ShowHide(bool show) {
  if (!control) return;
  control->setShown(show);
  // Invalidated when hiding too, so that what lay under the bar is drawn again.
  if (palette && palette->window) platform::invalidateContent(*palette->window, bounds_of(rect));
}

void scroll_bar_object::place_control(bool resize) {
  if (!control) return;
  const platform::Rect b = bounds_of(rect);
  // A move keeps the control's own size; a resize takes the size of `rect` as well.
  control->setBounds(resize ? b
                            : platform::Rect{b.x, b.y, control->bounds().width, control->bounds().height});
  if (palette && palette->window && control->shown()) platform::invalidateContent(*palette->window, b);
}

// The offsets are not used: the position comes from `rect`, which must already have been moved.
void scroll_bar_object::translatedeep(short, short) { place_control(false); }

void scroll_bar_object::OnParentResize(short dx, short dy) {
  // The base goes first, since place_control reads `rect`.
  palette_obj::OnParentResize(dx, dy);
  place_control(true);
}

void scroll_bar_object::MoveToPalette(palettes::palette* p) {
  // Read before the control goes; without one the new bar starts at zero.
  const int minimum = control ? control->minimum() : 0;
  const int value = control ? control->value() : 0;
  const int maximum = control ? control->maximum() : 0;
  // Must precede the change of palette, because removal goes through the old palette's window.
  dispose_control();
  palette = p;
  make_control(true, value, minimum, maximum);
  // The moved bar ends hidden, whatever it was before, until ShowHide shows it.
  ShowHide(false);
}

void scroll_bar_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

bool scroll_part_delta(int part, short page, short* delta) {
  switch (part) {
    case platform::ScrollBar::kUpArrow:
      *delta = -1;
      return true;
    case platform::ScrollBar::kDownArrow:
      *delta = 1;
      return true;
    case platform::ScrollBar::kPageUp:
      *delta = short(-page);
      return true;
    case platform::ScrollBar::kPageDown:
      *delta = page;
      return true;
    // A delta of 0 with true marks a thumb press, unlike the false below, which leaves `delta`
    // untouched.
    case platform::ScrollBar::kThumb:
      *delta = 0;
      return true;
    default:
      return false;
  }
}

}  // namespace palettes
