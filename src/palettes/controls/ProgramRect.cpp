/*
 * Draws and runs a palette rectangle through procedures looked up by name: `compute_name` finds
 * the one that fills its picture, `command_name` those for a click and a double click. On pass 2
 * draw has the picture computed and copies the visible part into the offscreen buffer; on pass 3
 * it only calls the compute procedure. One click record is shared by all these objects, so that
 * hit can tell a double click and the destructor can forget it. The record constructor and
 * packdeep must keep the same field order.
 */
#include "palettes/controls/ProgramRect.h"

#include <cstdlib>
#include <cstring>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "palettes/ControlProcedures.h"
#include "palettes/ObjectPictures.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/RecordFields.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"

namespace palettes {
namespace {

constexpr std::int32_t kNoOffscreenDrawing = 0x2000000;
constexpr std::uint64_t kDoubleClickTicks = 16;
constexpr short kDoubleClickSlop = 3;
constexpr short kComputePass = 2;

// Point takes the vertical coordinate first.
Point local(const platform::Event& event) { return Point{short(event.where.y), short(event.where.x)}; }

// Half the picture's colour and half the background's.
std::uint32_t dimmed(std::uint32_t picture, std::uint32_t background) {
  std::uint32_t out = 0;
  // Each of the three colour bytes is averaged by itself, so no carry crosses channels: 0x00 over
  // 0xFF gives 0x7F. The top byte comes out 0.
  for (int shift = 0; shift < 24; shift += 8)
    out |= ((((picture >> shift) & 0xFF) + ((background >> shift) & 0xFF)) / 2) << shift;
  return out;
}

}  // namespace

ProgramRectClick& last_rect_prog_mouse_up() {
  // One record for the whole process, made on first use.
  static ProgramRectClick click;
  return click;
}

rect_program_object::rect_program_object(short id_, std::int32_t flags_, palettes::palette* owner,
                                         palette_state* state_, const Rect& r, const char* category_,
                                         const char* command_name_, const char* compute_name_,
                                         const char* tool_tip_)
    : palette_obj(id_, kProgramRectType, flags_, owner, state_, &r, nullptr) {
  set_name(category, category_);
  set_name(command_name, command_name_);
  set_name(compute_name, compute_name_);
  set_name(tool_tip, tool_tip_);
  // Rows come first. The object owns this picture and the destructor disposes of it.
  picture = make_new_pic(short(r.bottom - r.top), short(r.right - r.left));
  update_table_manager(true, category, this);
}

rect_program_object::rect_program_object(const std::uint8_t*& cursor, std::size_t size, bool* ok)
    : palette_obj(cursor, size, ok) {
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  // Read into locals first, so a record that ends early leaves the members at their defaults.
  short read_id = 0, read_proc = 0;
  std::uint8_t bytes[4] = {};
  unsigned char read_tip[64] = {}, read_command[64] = {}, read_category[64] = {}, read_compute[64] = {};
  const bool whole = in.read(read_id) && in.read(read_proc) && in.readBytes(bytes, sizeof bytes) &&
                     read_name(in, read_tip) && read_name(in, read_command) && read_name(in, read_category) &&
                     read_name(in, read_compute);
  if (ok) *ok = whole;
  if (!whole) return;
  picture_id = read_id;
  proc_number = read_proc;
  flag_bytes[0] = bytes[0];
  flag_bytes[1] = bytes[1];
  disabled = bytes[2];
  spare = bytes[3];
  std::memcpy(tool_tip, read_tip, sizeof tool_tip);
  std::memcpy(command_name, read_command, sizeof command_name);
  std::memcpy(category, read_category, sizeof category);
  std::memcpy(compute_name, read_compute, sizeof compute_name);
  // Moved before the picture is loaded, so the next record can be read even if loading fails.
  cursor += kProgramRectRecordSize;
  // -1 means no stored picture: a new one of the rectangle's size is made. A loaded picture may
  // have another size, which is why draw checks against the picture's own rows and columns.
  if (picture_id == -1) {
    picture = make_new_pic(short(rect.bottom - rect.top), short(rect.right - rect.left));
  } else if (!(picture = load_object_picture(picture_id))) {
    host_stop_alert(kAlertOutOfMemory);
    // The object stays without a picture and out of the update table; draw then paints it white.
    return;
  }
  update_table_manager(true, category, this);
}

rect_program_object::rect_program_object(short id_, short type_, std::int32_t flags_,
                                         palettes::palette* owner, palette_state* state_,
                                         const ::picture* pic)
    : palette_obj(id_, type_, flags_, owner, state_, pic) {
  // No category is set here, so the object is not entered in the update table;
  // AddRemoveUpdateTable can do that later.
  picture = make_new_pic(short(rect.bottom - rect.top), short(rect.right - rect.left));
}

rect_program_object::~rect_program_object() {
  if (picture) FullDisposeHandle(picture);
  // A click remembered from an object that is gone must not pair with the next object's first
  // click (a palette made again, or the program started again in one process) as a double click.
  last_rect_prog_mouse_up() = {};
}

bool rect_program_object::draw(char** offscreen, const Rect* area, short pass) {
  if (!area || (pass != 2 && pass != 3)) return false;
  // The result tells whether `update_rect` meets the area, not whether anything was painted: the
  // next test returns true although the rectangle itself lies outside.
  if (!rects_overlap(update_rect, *area)) return false;
  if (!rects_overlap(rect, *area)) return true;
  Rect dst = *area;
  // `dst` becomes the visible part: a rectangle from 50 to 90 in an area from 60 to 200 leaves 60
  // to 90, which is 10 to 40 in the picture's coordinates below.
  intersect_rect(rect, dst);
  ComputeProc compute = compute_proc_dispatcher(compute_name);
  if (pass == 3) {
    Rect r = rect;
    // On this pass the procedure gets the whole rectangle in palette coordinates, not the visible
    // part, and a disabled object is skipped.
    if (compute && !disabled && picture) compute(picture, &r, 3);
    return true;
  }
  if ((flags & kNoOffscreenDrawing) || !offscreen) return true;
  // The picture's part that shows, in its own coordinates.
  Rect src{short(dst.top - rect.top), short(dst.left - rect.left), short(dst.bottom - rect.top),
           short(dst.right - rect.left)};
  const short columns = pic_columns(offscreen), rows = pic_rows(offscreen);
  std::uint32_t* out = pic_pixels(offscreen);
  // The buffer's top left stands at the area's. Null for a point outside the buffer, so the loops
  // can skip it.
  auto at = [&](short y, short x) -> std::uint32_t* {
    const int oy = y - area->top, ox = x - area->left;
    return oy >= 0 && oy < rows && ox >= 0 && ox < columns ? out + std::size_t(oy) * columns + ox : nullptr;
  };
  // With proc_number -1 the picture's content comes from the compute procedure, so without one
  // white is painted. For other values the picture is shown as it stands.
  if (!picture || (proc_number == -1 && !compute)) {
    for (short y = dst.top; y < dst.bottom; ++y)
      for (short x = dst.left; x < dst.right; ++x)
        if (std::uint32_t* p = at(y, x)) *p = 0x00FFFFFF;
    return true;
  }
  if (compute) {
    // With -1 the procedure is told the visible part in the picture's coordinates, otherwise in
    // the palette's.
    Rect r = proc_number == -1 ? src : dst;
    compute(picture, &r, kComputePass);
  }
  // Size and pixels are fetched after the procedure has run, so they are right even if it changed
  // the picture.
  const short width = pic_columns(picture), height = pic_rows(picture);
  const std::uint32_t* in = pic_pixels(picture);
  for (short y = src.top; y < src.bottom && y < height; ++y)
    for (short x = src.left; x < src.right && x < width; ++x)
      if (std::uint32_t* p = at(short(y + rect.top), short(x + rect.left))) {
        // The top byte is cleared. A disabled object is mixed with what the buffer already holds,
        // so the background must be drawn before it.
        const std::uint32_t colour = in[std::size_t(y) * width + x] & 0x00FFFFFF;
        *p = disabled ? dimmed(colour, *p) : colour;
      }
  return true;
}

bool rect_program_object::hit(const platform::Event& event) {
  // A click on a disabled object changes neither the focus nor the remembered click.
  if (disabled) return false;
  deactivate_obj_with_focus();
  ProgramRectClick& last = last_rect_prog_mouse_up();
  const Point where = local(event);
  // A click 15 ticks later and 2 pixels away still pairs; 16 ticks or 3 pixels do not.
  const bool twice = event.when - last.when < kDoubleClickTicks &&
                     std::abs(where.h - last.where.h) < kDoubleClickSlop &&
                     std::abs(where.v - last.where.v) < kDoubleClickSlop;
  // Stored before any procedure runs: if one destroys this object, the destructor's reset of the
  // record then stands. A double click is stored as well, so a quick third click pairs with the
  // second.
  last.when = event.when;
  last.where = where;
  if (proc_number != -1) return false;
  // The first click of the pair has already run the hit procedure. The second runs only the
  // double-click one and reports false even when that was found.
  if (twice) {
    if (DoubleClickProc proc = rect_prog_dblclick_proc_dispatcher(command_name)) proc();
    return false;
  }
  ObjectHitProc proc = rect_prog_hit_proc_dispatcher(command_name);
  if (!proc) return false;
  proc(this, &event);
  return true;
}

void rect_program_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  // Written in place of `picture_id`, so an object read back starts with a new picture of its
  // rectangle's size.
  out.write(short(-1));
  out.write(proc_number);
  out.write(flag_bytes[0]);
  out.write(flag_bytes[1]);
  out.write(disabled);
  out.write(spare);
  write_name(out, tool_tip);
  write_name(out, command_name);
  write_name(out, category);
  write_name(out, compute_name);
}

void rect_program_object::OnParentResize(short dx, short dy) {
  // It moves with the palette and never stretches: its picture keeps its size.
  short h = 0, v = 0;
  // Widening by 20 moves the object 20 when only its right side follows, 10 when its left side
  // stays too, and not at all when the right does not follow.
  if (flags & kRightFollows) h = (flags & kLeftStays) ? short(dx / 2) : dx;
  if (flags & kBottomFollows) v = (flags & kTopStays) ? short(dy / 2) : dy;
  rect = Rect{short(rect.top + v), short(rect.left + h), short(rect.bottom + v), short(rect.right + h)};
  // Keeps the test at the top of draw in step with the new place.
  update_rect = rect;
}

void rect_program_object::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

void rect_program_object::Enable(bool enable, bool now) {
  // `disabled` is part of the stored record, so this state is saved with the object.
  disabled = enable ? 0 : 1;
  Update(now);
}

}  // namespace palettes
