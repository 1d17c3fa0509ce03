/*
 * Draws, tracks, stores and resizes the palette controls that open menus. Pop-ups and picture
 * menus keep their choice in a popup record counted from 1, while callers see it counted from 0;
 * the menu bar has no such record and finds its menus by id when needed. The bar paints into the
 * offscreen buffer in pass 2, the other two onto the window in pass 3. A press opens the menu,
 * then runs the control's named procedure or passes the choice on as a menu command. Constructors
 * read stored records in the field order packdeep writes, so both must change together.
 */
#include "palettes/controls/MenuControls.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/ResourceStore.h"
#include "palettes/ControlProcedures.h"
#include "palettes/ObjectPictures.h"
#include "palettes/controls/OutlineText.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/sliders/PaletteControls.h"
#include "palettes/windows/PaletteDrawing.h"
#include "palettes/windows/PaletteMenus.h"
#include "palettes/windows/PaletteTheme.h"
#include "palettes/windows/PictureBlit.h"
#include "palettes/RecordFields.h"
#include "palettes/PalettesState.h"
#include "palettes/windows/ThemeText.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/pixels/PicBuffers.h"
#include "picture/pixels/PicConversions.h"
#include "platform/surfaces/CurrentPort.h"
#include "platform/menus/LegacyMenuIds.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Window.h"
#include "raster/MemoryHelpers.h"
#include "raster/math/RectFunctions.h"
#include "text_outline/OutlineState.h"

namespace palettes {
namespace {

constexpr platform::ResType kMenuType = platform::MakeResType("MENU");
constexpr long kTenPoints = 0xA0000;

// A null area meets nothing, which lets the draw methods dereference `area` once this test has
// passed.
bool meets(const Rect& a, const Rect* area) { return area && rects_overlap(a, *area); }

// Ids of 0 and below stand for no menu and are not looked up.
platform::Menu* menu_by_id(short id) { return id > 0 ? platform::MenuList::instance().find(id) : nullptr; }

// The text of item `value` of `menu`, length-prefixed; empty for none.
void item_text(const popup_record& popup, const platform::Menu* menu, unsigned char* out) {
  // Set first, so that each early return leaves a valid empty string.
  out[0] = 0;
  if (!menu || popup.value < 1) return;
  const platform::MenuItem* item = menu->item(popup.value);
  if (!item) return;
  // The length has to fit in one byte, so longer text is cut at 255 and `out` needs room for 256
  // bytes.
  const std::size_t n = std::min<std::size_t>(item->text.size(), 255);
  out[0] = static_cast<unsigned char>(n);
  std::memcpy(out + 1, item->text.data(), n);
}

// Control procedures are reached by name through a hook; with no hook set the call does nothing.
void run(const unsigned char* name, palette_obj* control, long item, short modifiers) {
  if (auto f = window_object_hooks().run_procedure) f(name, control, item, modifiers);
}

}  // namespace

// The floaters menu takes its id from a hook when there is one; without it, that number goes
// through the ordinary map like the others.
short GetMenuIDFromMap(short legacy) {
  if (legacy == kLegacyFloatersMenu) {
    if (auto f = window_object_hooks().floaters_menu_id) return f();
  }
  return platform::current_menu_id(legacy);
}

// --- What both menu controls share ------------------------------------------------------------

// Start-up makes every standard card's pop-ups long before one is drawn or pressed: a menu is
// loaded or listed for a pop-up when it is first needed, not for all of them then.
platform::Menu* menu_control::find_menu() {
  // A menu once found is kept in the record. While none is found the pointer stays null, so the
  // next call tries again.
  if (!popup.menu && popup.menu_id > 0) {
    popup.menu = loads_menu
                     ? platform::MenuList::instance().load(popup.menu_id, platform::MenuList::Placement::Off)
                     : menu_by_id(popup.menu_id);
    // The value may have been set before the menu was there, so the record is checked again now.
    recheck_popup(&popup, false);
  }
  return popup.menu;
}

void menu_control::GetString(unsigned char* out) const {
  // Finding the menu only fills in what the record names.
  if (out) item_text(popup, const_cast<menu_control*>(this)->find_menu(), out);
}

// The category is the key under which the control is entered and removed, so it must not change
// while the control is in the table.
void menu_control::AddRemoveUpdateTable(bool add) { update_table_manager(add, category, this); }

// A menu not found yet is checked at the value when it is.
void menu_control::SetShort(short value, bool now) {
  // `value` counts from 0 and the record from 1: SetShort(2) stores 3, and GetShort gives 2 back.
  const bool same = popup.value == value + 1;
  if (!same) popup.value = short(value + 1);
  recheck_popup(&popup, false);
  // An unchanged value never asks for an immediate redraw, whatever `now` says.
  Update(same ? false : now);
}

void menu_control::MoveToPalette(palettes::palette* p) {
  palette = p;
  // The record holds its own window pointer, which must follow the palette; without a palette it
  // is null.
  popup.window = p ? p->window : nullptr;
}

// Each edge moves by its own flag. With dx 8, a box from 10 to 50 becomes 18 to 58 under
// kRightFollows alone, and 10 to 58 when kLeftStays is set as well.
void menu_control::resize_menu_rects(short dx, short dy, bool title_moves) {
  Rect& item = popup.item_rect;
  Rect& title = popup.title_rect;
  if (flags & kRightFollows) item.right = short(item.right + dx);
  if (!(flags & kLeftStays)) item.left = short(item.left + dx);
  if (title_moves) {
    title.left = short(title.left + dx);
    title.right = short(title.right + dx);
  }
  // The title shares the vertical flags of the box, so the two stay level.
  if (flags & kBottomFollows) {
    item.bottom = short(item.bottom + dy);
    title.bottom = short(title.bottom + dy);
  }
  if (!(flags & kTopStays)) {
    item.top = short(item.top + dy);
    title.top = short(title.top + dy);
  }
}

// --- Pop-up ------------------------------------------------------------------------------------

popup_object::popup_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner, bool* ok)
    : menu_control(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  // A size smaller than the header would wrap round in the unsigned subtraction, so it becomes an
  // empty reader and the reads fail.
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  short dialog_item = 0, title_item = 0, menu_id = 0;
  std::uint8_t active = 0, popup_flags = 0;
  const bool whole = in.read(dialog_item) && in.read(title_item) && read_rect(in, popup.item_rect) &&
                     read_rect(in, popup.title_rect) && in.read(menu_id) && in.read(active) &&
                     in.read(popup_flags) && in.read(proc_number) && in.read(show_title) &&
                     in.read(disabled) && read_name(in, tool_tip) && read_name(in, procedure) &&
                     read_name(in, category);
  // A record cut short ends here: the cursor is not moved past the body, and the control is
  // neither marked as built nor entered in the update table.
  if (ok) *ok = whole;
  if (!whole) return;
  cursor += kPopupRecordSize;
  // The record is filled by popup_install, so the stored rectangles are copied first and put back
  // after it, along with the active byte and the flags.
  const Rect item_rect = popup.item_rect, title_rect = popup.title_rect;
  popup_install(&popup, owner ? owner->window : nullptr, GetMenuIDFromMap(menu_id),
                menu_by_id(GetMenuIDFromMap(menu_id)), 1);
  popup.item_rect = item_rect;
  popup.title_rect = title_rect;
  popup.active = active;
  popup.flags = popup_flags;
  if (title_item != -1 || show_title) {
    // The title is fitted to its text from the right edge: a right edge of 100 and a width of 40
    // give a left edge of 58. The update rectangle then grows to take it in, since draw skips
    // areas that miss that rectangle.
    popup.title_rect.left = short(popup.title_rect.right - MeasureQDText(name, kThemeLabelFont).h - 2);
    update_rect.left = std::min(update_rect.left, popup.title_rect.left);
  }
  // A procedure number of -1 means that the contents come from the stuffing procedure registered
  // under the control's name.
  if (proc_number == -1)
    if (StuffingProc stuff = stuffing_proc_dispatcher(name)) stuff(&popup);
  update_table_manager(true, category, this);
  flags |= kBuiltControl;
}

// With a title, the bounds are split between name and box: from a left edge of 20 and a name 40
// wide, the title spans 20 to 62 and the box starts at 64. Without one the box takes the whole
// bounds.
popup_object::popup_object(short id_, short type_, std::int32_t flags_, palettes::palette* owner,
                           palette_state* state_, const ::picture* pic, bool title)
    : menu_control(id_, type_, flags_, owner, state_, pic) {
  popup_install(&popup, owner ? owner->window : nullptr, 0, nullptr, 0);
  flags |= kBuiltControl;
  proc_number = -1;
  popup.item_rect = rect;
  show_title = title ? 1 : 0;
  if (!title) return;
  const short width = MeasureQDText(name, kThemeLabelFont).h;
  popup.title_rect = Rect{rect.top, rect.left, short(rect.bottom - 2), short(rect.left + width + 2)};
  popup.item_rect.left = short(rect.left + width + 4);
}

popup_object::popup_object(short id_, std::int32_t flags_, palettes::palette* owner, palette_state* state_,
                           const Rect& r, short menu_id, const char* category_, const char* procedure_,
                           const char* tool_tip_)
    : menu_control(id_, kPopupType, flags_ | kBuiltControl, owner, state_, &r, nullptr) {
  // Named as a stored pop-up names it: a legacy number finds its menu under the program's id, never
  // the menu-bar menu that took the number.
  popup_install(&popup, owner ? owner->window : nullptr, 0, nullptr, 1);
  // Only the id is set here. The menu pointer stays as popup_install left it from a null menu, and
  // find_menu loads the menu on first use because `loads_menu` is set.
  popup.menu_id = GetMenuIDFromMap(menu_id);
  loads_menu = true;
  popup.item_rect = rect;
  // Named by its category, as a stored pop-up is, so that the category's stuffing procedure fills it.
  const std::size_t named = std::min(std::strlen(category_ ? category_ : ""), sizeof name - 1);
  name[0] = static_cast<unsigned char>(named);
  if (named) std::memcpy(name + 1, category_, named);
  set_name(category, category_);
  set_name(procedure, procedure_);
  set_name(tool_tip, tool_tip_);
  // Comes after the category is set, because the table entry is made under it.
  update_table_manager(true, category, this);
}

void popup_object::stuff() {
  if (StuffingProc fill = stuffing_proc_dispatcher(name)) {
    // The menu is looked up first, so that the procedure gets a record with its menu filled in
    // when there is one.
    find_menu();
    fill(&popup);
  }
}

bool popup_object::draw(char**, const Rect* area, short pass) {
  // Declining with false covers the wrong pass, an area that misses the control and a control not
  // yet in a window.
  if (pass != 3 || !meets(update_rect, area) || !palette || !palette->window) return false;
  find_menu();
  // The current port is global, so it is switched to the palette's window for the drawing and put
  // back before returning.
  platform::Window* saved = platform::currentPort();
  platform::setCurrentPort(palette->window);
  if (show_title)
    DrawQDText(
        name,
        Rect{popup.item_rect.top, popup.title_rect.left, popup.item_rect.bottom, popup.title_rect.right},
        kThemeLabelFont, kJustRight, disabled != 0);
  const bool live = popup.active && !disabled;
  {
    PalettePort cr(*palette->window);
    Rect box = popup.item_rect;
    // The theme box is drawn one pixel short of the item rectangle on the right and at the bottom.
    box.right = short(box.right - 1);
    box.bottom = short(box.bottom - 1);
    draw_theme_popup(cr, box, live ? kThemeStateActive : kThemeStateInactive);
  }
  const Rect& r = popup.item_rect;
  // The item's text is left out of narrow boxes: one 20 high must be at least 26 wide to show it.
  // An inactive or disabled pop-up shows an empty box.
  if (popup.menu && live && (r.right - r.left) > (r.bottom - r.top) + 5) {
    unsigned char text[256];
    item_text(popup, popup.menu, text);
    DrawQDText(text, Rect{short(r.top + 2), short(r.left + 6), short(r.bottom - 2), short(r.right - 22)},
               kThemeLabelFont, kJustLeft, false);
  }
  platform::setCurrentPort(saved);
  return true;
}

bool popup_object::hit(const platform::Event& event) {
  // While menu choices are being captured, a pop-up takes no press, just as when it is disabled.
  if (disabled || capturing_menu_choices()) return false;
  deactivate_obj_with_focus();
  find_menu();
  // Kept so that choosing the current item again does not run the procedure.
  const short before = popup.value;
  if (popup_respond(&popup) && popup.value != before) run(procedure, this, 0, short(event.modifiers));
  recheck_popup(&popup, false);
  return true;
}

// Follows the read order of the stored-record constructor and must fill kPopupRecordSize bytes,
// the distance that constructor moves its cursor.
void popup_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(short(-1));
  // The constructor takes a value other than -1 here as a sign that there is a title.
  out.write(short(show_title ? 0 : -1));
  write_rect(out, popup.item_rect);
  write_rect(out, popup.title_rect);
  out.write(popup.menu_id);
  out.write(popup.active);
  out.write(popup.flags);
  out.write(proc_number);
  out.write(show_title);
  out.write(disabled);
  write_name(out, tool_tip);
  write_name(out, procedure);
  write_name(out, category);
}

// Moves only the rectangles inside the popup record; `rect` and `update_rect` are not touched
// here.
void popup_object::translatedeep(short dx, short dy) {
  offset_rect(popup.item_rect, dx, dy);
  offset_rect(popup.title_rect, dx, dy);
}

void popup_object::IdealResize() {
  const short w = MeasureQDText(name, kThemeLabelFont).h;
  // A name 40 wide at left edge 10 gives a right edge of 74. An empty name keeps the present
  // width, and the height becomes 20 either way.
  if (w > 0) rect.right = short(rect.left + w + 24);
  rect.bottom = short(rect.top + 20);
  update_rect = rect;
  popup.item_rect = rect;
}

void popup_object::OnParentResize(short dx, short dy) {
  palette_obj::OnParentResize(dx, dy);
  // The title moves sideways exactly when the left edge of the box does, which keeps the gap
  // between them.
  resize_menu_rects(dx, dy, !(flags & kLeftStays));
}

void popup_object::Enable(bool enable, bool now) {
  // The field holds the opposite of the argument: enabling stores 0. An unchanged state causes no
  // redraw.
  const std::uint8_t value = enable ? 0 : 1;
  if (disabled == value) return;
  disabled = value;
  Update(now);
}

// --- Picture menu ------------------------------------------------------------------------------

rect_picture_menu_object::rect_picture_menu_object(const std::uint8_t*& cursor, std::size_t size,
                                                   palettes::palette* owner, bool* ok)
    : menu_control(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  short menu_id = 0;
  const bool whole =
      in.read(picture_id) && in.read(menu_id) && read_name(in, procedure) && read_name(in, category);
  if (ok) *ok = whole;
  if (!whole) return;
  // Moves by the fixed record size, and only after a complete read.
  cursor += kPictureMenuRecordSize;
  // Looked up now, loaded when first drawn.
  if (picture_id != -1) find_object_picture(picture_id);
  const short mapped = GetMenuIDFromMap(menu_id);
  popup_install(&popup, owner ? owner->window : nullptr, mapped, menu_by_id(mapped), 0);
  popup.item_rect = rect;
  // Without a picture number, the stuffing procedure of the control's name gets the record
  // instead.
  if (picture_id == -1)
    if (StuffingProc stuff = stuffing_proc_dispatcher(name)) stuff(&popup);
  flags |= kBuiltControl;
  update_table_manager(true, category, this);
}

rect_picture_menu_object::rect_picture_menu_object(short id_, std::int32_t flags_, palettes::palette* owner,
                                                   const Rect& r, char** pic, platform::Menu* menu,
                                                   const unsigned char* procedure_name)
    : menu_control(id_, kPictureMenuType, flags_, owner, nullptr, &r, nullptr) {
  // The control disposes of its picture in the destructor, so it takes a copy and the caller keeps
  // its own.
  if (pic) picture = copy_object_picture(pic);
  popup_install(&popup, owner ? owner->window : nullptr, menu ? menu->id() : short(0), menu, 0);
  popup.item_rect = r;
  if (procedure_name)
    std::memcpy(procedure, procedure_name, std::min<std::size_t>(procedure_name[0], 63) + 1);
}

rect_picture_menu_object::rect_picture_menu_object(short id_, short type_, std::int32_t flags_,
                                                   palettes::palette* owner, palette_state* state_,
                                                   ::picture* pic)
    : menu_control(id_, type_, flags_, owner, state_, pic) {
  // The conversion makes a separate picture that this control owns; a null argument is treated
  // like a failed conversion and raises the alert.
  picture = pic ? buffer_to_pic(pic) : nullptr;
  if (!picture) host_stop_alert(kAlertOutOfMemory);
  popup_install(&popup, owner ? owner->window : nullptr, 0, nullptr, 0);
  popup.item_rect = rect;
}

rect_picture_menu_object::~rect_picture_menu_object() {
  // Copied, converted and loaded pictures all end here, so `picture` must never point at a handle
  // that someone else disposes of.
  if (picture) FullDisposeHandle(picture);
}

bool rect_picture_menu_object::draw(char**, const Rect* area, short pass) {
  if (pass != 3 || !meets(update_rect, area) || !palette || !palette->window) return false;
  // A failed load leaves the pointer null, so the next draw tries again.
  if (!picture && picture_id != -1) picture = load_object_picture(picture_id);
  if (!picture) return false;
  const bool hilited = (flags & kHilited) != 0;
  {
    PalettePort cr(*palette->window);
    draw_theme_bevel(cr, rect, kThemeStateActive, hilited);
  }
  // The picture over the button, centred, dimmed while the menu is down.
  const short w = pic_columns(picture), h = pic_rows(picture);
  // A picture 24 wide on a button 40 wide is set in by 8. One larger than the button starts at its
  // top left corner instead of at a negative inset.
  const short left = short(rect.left + std::max(0, (rect.right - rect.left - w) / 2));
  const short top = short(rect.top + std::max(0, (rect.bottom - rect.top - h) / 2));
  AlphaBlit(palette->window, picture, Rect{top, left, short(top + h), short(left + w)}, *area, hilited);
  return true;
}

bool rect_picture_menu_object::hit(const platform::Event& event) {
  // Set and drawn at once, before the menu opens, so that the button looks pressed while the menu
  // is down.
  flags |= kHilited;
  Update(true);
  const short chosen = popup.menu
                           ? pop_up_palette_menu(palette, *popup.menu, popup.item_rect.left,
                                                 popup.item_rect.bottom, popup.menu->itemCount() > 0 ? 1 : 0)
                           : short(0);
  if (chosen > 0) {
    // The menu id goes in the high 16 bits and the item in the low ones: item 3 of menu 130 gives
    // 8519683.
    const long selection = (long(popup.menu->id()) << 16) | chosen;
    auto name_to_command = window_object_hooks().name_to_command;
    char name[64];
    ConvertPascalToCString(procedure, name);
    // When the procedure's name matches no command, the choice is handled as an ordinary menu
    // command. A known name runs the procedure, except while the menu is being torn off.
    if (!name_to_command || name_to_command(name) == -1)
      run_menu_choice(selection, short(event.modifiers), this);
    else if (!tearing_off_menu()) run(procedure, this, selection, short(event.modifiers));
  }
  flags &= ~kHilited;
  Update(true);
  recheck_popup(&popup, false);
  return true;
}

void rect_picture_menu_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(picture_id);
  out.write(popup.menu_id);
  write_name(out, procedure);
  write_name(out, category);
}

void rect_picture_menu_object::translatedeep(short dx, short dy) { offset_rect(popup.item_rect, dx, dy); }

void rect_picture_menu_object::OnParentResize(short dx, short dy) {
  palette_obj::OnParentResize(dx, dy);
  // Here the title rectangle follows the right edge, whereas in popup_object it follows the left.
  resize_menu_rects(dx, dy, (flags & kRightFollows) != 0);
}

// --- Menu bar ----------------------------------------------------------------------------------

menu_bar_object::menu_bar_object(const std::uint8_t*& cursor, std::size_t size, palettes::palette* owner,
                                 bool* ok)
    : palette_obj(cursor, size, ok) {
  palette = owner;
  if (ok && !*ok) return;
  platform::ByteReader in(cursor, size >= kObjectHeaderSize ? size - kObjectHeaderSize : 0);
  bool whole = in.read(title_left) && in.read(title_spacing) && in.read(menu_count);
  // After the first failed read, `whole` stops the remaining ones.
  for (short& id : menu_ids) whole = whole && in.read(id);
  whole = whole && in.read(back_color) && in.read(text_color) && in.read(aux1) && in.read(aux2);
  if (ok) *ok = whole;
  if (!whole) return;
  // `menu_ids` has five places, so a stored count beyond that is cut to 5 and a negative one
  // becomes 0.
  menu_count = std::clamp<short>(menu_count, 0, 5);
  // The 28 bytes are three shorts, five ids, two 4-byte colours and two more shorts.
  cursor += kMenuBarRecordSize;
}

void menu_bar_object::packdeep(std::vector<std::uint8_t>& bytes, short) {
  platform::ByteWriter out(bytes);
  out.write(title_left);
  out.write(title_spacing);
  out.write(menu_count);
  for (short id : menu_ids) out.write(id);
  out.write(back_color);
  out.write(text_color);
  out.write(aux1);
  out.write(aux2);
}

short menu_bar_object::title_offset(short i) const {
  // Callers may ask for the slot after the last; menu_at does so with i + 1 and relies on getting
  // 0.
  if (i < 0 || i >= 5) return 0;
  platform::ResourceHandle res = platform::ResourceStore::Instance().Get(kMenuType, menu_ids[i]);
  if (!res || !res->hasName()) return 0;
  const std::string& text = res->name();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole name has to be a number: "-6" gives -6, while "12px" or an empty name gives 0. A
  // fraction is dropped.
  return end && end != text.c_str() && *end == '\0' ? short(value) : short(0);
}

bool menu_bar_object::draw(char** offscreen, const Rect* area, short pass) {
  if (pass != 2 || !offscreen || !meets(update_rect, area)) return false;
  palette_fill_rect(offscreen, area, &update_rect, back_color & 0xFFFFFF);
  // A line one pixel high along the bottom, in the text colour, closes off the bar.
  const Rect line{short(update_rect.bottom - 1), update_rect.left, update_rect.bottom, update_rect.right};
  palette_fill_rect(offscreen, area, &line, text_color & 0xFFFFFF);
  CPicture picture;
  // Wraps the offscreen pixels without copying them, so the titles drawn below land directly in
  // the buffer.
  picture.Init(pic_rows(offscreen), pic_columns(offscreen), reinterpret_cast<CPixel*>(pic_pixels(offscreen)));
  short x = short(update_rect.left + title_left);
  // The position advances in the loop header, so a slot without a menu still takes up its width.
  for (short i = 0; i < std::min<short>(menu_count, 5); ++i, x = short(x + title_spacing)) {
    unsigned char title[257];
    if (!shown_title(i, title)) continue;
    // DrawCStr needs a terminating zero, hence 257 bytes: the length, up to 255 characters and the
    // zero.
    title[title[0] + 1] = 0;
    // The pen is 16.16 fixed point and counts from the corner of `area`: x 40, offset -6 and area
    // left 10 put it at 24, shifted up 16 bits.
    const CFixedPoint2 pen(long(x + title_offset(i) - area->left) << 16,
                           long(update_rect.bottom - 4 - area->top) << 16);
    DrawCStr(&picture, UI_font, title + 1, kTenPoints, &pen, CPixel{text_color & 0xFFFFFF}, 0x15000, 0,
             false);
  }
  return true;
}

bool menu_bar_object::shown_title(short i, unsigned char* title) const {
  const platform::Menu* menu = i >= 0 && i < 5 ? menu_by_id(menu_ids[i]) : nullptr;
  // On false, `title` has not been written.
  if (!menu) return false;
  const std::size_t n = std::min<std::size_t>(menu->title().size(), 255);
  title[0] = static_cast<unsigned char>(n);
  std::memcpy(title + 1, menu->title().data(), n);
  // A title that would run into the next one ends in an ellipsis; the last has room.
  if (i != menu_count - 1 && interface_string_width(title) >= title_spacing - 2)
    interface_limit_length(title, short(title_spacing - 2));
  return true;
}

short menu_bar_object::menu_at(short h) const {
  // Counts up to the last slot that has a menu, so an empty slot between two filled ones is
  // included.
  short count = 0;
  for (short i = 0; i < 5; ++i)
    if (menu_by_id(menu_ids[i])) count = short(i + 1);
  // A spacing of 0 or less is refused before it is used as a divisor.
  if (count == 0 || title_spacing <= 0) return -1;
  // A first guess by equal slots, clamped so that a point left of the bar's titles gives the first
  // and one beyond them the last.
  short i = short(std::clamp((h - update_rect.left - title_left) / title_spacing, 0, count - 1));
  // The span of title i, moved left by a negative offset, its right end pulled in by the next
  // title's offset when that one lies further left.
  const short offset = title_offset(i);
  short left = short(update_rect.left + title_left + i * title_spacing);
  if (offset < 0) left = short(left + offset);
  short right = short(left + title_spacing);
  // With the bar at 0, title_left 10 and spacing 60, h 125 is first put in slot 1, which spans 70
  // to 130. If title 2 has offset -8 and title 1 none, the right end becomes 122, and 125 passes
  // the two-pixel margin, so slot 2 is returned.
  const short step = short(title_offset(short(i + 1)) - offset);
  if (step < 0) right = short(right + step);
  if (h < left - 4 && i > 0) --i;
  else if (h >= right + 2 && i < count - 1) ++i;
  return i;
}

bool menu_bar_object::hit(const platform::Event& event) {
  if (!palette || !palette->window) return false;
  // Pending updates are drawn first, because the highlight below inverts the pixels already in the
  // window.
  if (palette->window->needsUpdate()) draw_palette(palette, nullptr, 0);
  const short i = menu_at(short(event.where.x));
  if (i < 0) return false;
  deactivate_obj_with_focus();
  platform::Menu* menu = menu_by_id(menu_ids[i]);
  // An empty slot between filled ones can still be returned by menu_at, and there is nothing to
  // open for it.
  if (!menu) return false;
  const short x0 = short(update_rect.left + title_left + i * title_spacing + title_offset(i));
  unsigned char title[257];
  shown_title(i, title);
  const short width = interface_string_width(title);
  // Two pixels of margin on each side of the title as shown, stopping above the line at the bottom
  // of the bar.
  const Rect inverted{update_rect.top, short(x0 - 2), short(update_rect.bottom - 1), short(x0 + width + 2)};
  {
    PalettePort cr(*palette->window);
    // Difference with white turns each colour channel c into 1 - c, which inverts the title
    // whatever the bar's colours are.
    cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, inverted.left, inverted.top, inverted.right - inverted.left,
                    inverted.bottom - inverted.top);
    cairo_fill(cr);
  }
  const short chosen = pop_up_palette_menu(palette, *menu, short(x0 - 1), update_rect.bottom, 1,
                                           platform::kSmallPopupTextSize);
  // The command may dispose of the palette, and this bar with it: only what is kept here is used
  // afterwards.
  palettes::palette* const owner = palette;
  platform::Window* const window = palette->window;
  if (chosen > 0) {
    const long selection = (long(menu->id()) << 16) | chosen;
    // In capture mode the choice goes back to whoever asked for it and no command runs.
    if (capturing_menu_choices()) hand_back_menu_choice(selection);
    else run_menu_choice(selection, short(event.modifiers), this);
  }
  // A command that disposed of this palette left no window to redraw.
  if (palettes_state.closed_palette != owner) window->invalidate();
  return true;
}

}  // namespace palettes
