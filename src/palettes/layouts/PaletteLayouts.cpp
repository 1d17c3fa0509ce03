/*
 * Keeps the arrangement of the palettes across runs and under names the user gives. Saving gathers
 * window places, snapped edges and cards into a PaletteLayout, encodes it and writes it as a
 * resource. Restoring decodes one, moves, fills and stacks the palettes entry by entry, then
 * disposes of score-card palettes left without a visible card. The layout being applied passes
 * through palette_layout_state, so the restore without arguments does nothing until
 * load_interface_data has filled it. That state also holds the number of the checked menu item,
 * which saving, removing and choosing named layouts must keep in step with the resources.
 */
#include "palettes/layouts/PaletteLayouts.h"

#include <algorithm>

#include "base/hooks/HooksRegistry.h"
#include "base/ResourceStore.h"
#include "palettes/objects/BrowserObject.h"
#include "palettes/scorecards/BrushControlsPalette.h"
#include "palettes/colorsets/ColorSetWindow.h"
#include "palettes/windows/PaletteClicks.h"
#include "palettes/layouts/PaletteLayoutHooks.h"
#include "palettes/PaletteMgr.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/PalettesState.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCardPalettes.h"
#include "palettes/WindowObjects.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/menus/Menu.h"
#include "platform/windows/Screen.h"
#include "platform/windows/Window.h"

JOT_HOOKS_RECORD(PaletteLayoutHooks, palette_layout_hooks)

namespace palettes {

PaletteLayoutState palette_layout_state;

namespace {

platform::ResourceStore& store() { return platform::ResourceStore::Instance(); }

// Answers -1 when the hook is unset; callers take a negative number to mean that there is no
// settings file.
std::int16_t settings_file() {
  auto f = palette_layout_hooks().settings_file;
  return f ? f() : std::int16_t(-1);
}

// Makes the settings file current for the scope and puts the current file back afterwards.
class InSettings {
 public:
  InSettings() : previous_(store().CurrentFile()), file_(settings_file()) {
    if (file_ >= 0) store().UseFile(file_);
  }
  // Scopes may nest: save_palette_layout holds one while save_interface_data opens its own. The
  // inner one puts the settings file back, the outer one the file that was current before both.
  ~InSettings() {
    if (previous_ >= 0) store().UseFile(previous_);
  }
  // Not copyable, since a copy's destructor would switch the current file a second time, too
  // early.
  InSettings(const InSettings&) = delete;
  InSettings& operator=(const InSettings&) = delete;
  bool ok() const { return file_ >= 0; }
  std::int16_t file() const { return file_; }

 private:
  std::int16_t previous_, file_;
};

void tell_user(const std::string& text) {
  if (auto f = palette_layout_hooks().tell_user) f(text);
}

std::string list_string(short list, short index) {
  auto f = palette_layout_hooks().list_string;
  return f ? f(list, index) : std::string();
}

// With no hook the answer is 1, which save_palette_layout takes as consent to replace a layout of
// the same name; 2 is the answer that gives up.
short layout_alert(short alert, const std::string& text = {}) {
  auto f = palette_layout_hooks().layout_alert;
  return f ? f(alert, text) : short(1);
}

// Rect lists top, left, bottom, right, so the height comes before the width. Without a backend the
// screen is an empty rectangle.
Rect screen_rect() {
  platform::Backend* b = window_object_hooks().backend;
  if (!b) return Rect{0, 0, 0, 0};
  return Rect{0, 0, short(b->screen().height()), short(b->screen().width())};
}

// Turns x, y, width, height into top, left, bottom, right: content at x 40, y 60, 200 wide and 100
// high becomes {60, 40, 160, 240}.
Rect global_content(const platform::Window& w) {
  const platform::Rect c = platform::contentRect(w);
  return Rect{short(c.y), short(c.x), short(c.y + c.height), short(c.x + c.width)};
}

// Reads a layout resource of the settings file: nullopt when missing; invalid data is removed.
std::optional<PaletteLayout> read_layout(ResType type, short id, bool& invalid, std::string& why) {
  // Tells a damaged resource from a missing one, since both give nullopt; load_interface_data
  // speaks to the user for the first alone.
  invalid = false;
  InSettings in;
  if (!in.ok()) return std::nullopt;
  platform::ResourceHandle res = store().GetOne(type, id);
  if (!res) return std::nullopt;
  PaletteLayout layout;
  if (decode_layout(res->data, layout, &why)) {
    store().Release(res);
    return layout;
  }
  invalid = true;
  store().Remove(res);
  // The removal is written out at once, so that the next run does not meet the same bad data
  // again.
  store().UpdateFile(in.file());
  return std::nullopt;
}

// 'PLOC' 2 of the files opened before the settings file (the program's own resources).
std::optional<PaletteLayout> default_layout() {
  InSettings in;
  if (!in.ok()) return std::nullopt;
  platform::ResourceHandle res = store().Get(kPLOC, kInterfaceDataId);
  if (!res) return std::nullopt;
  PaletteLayout layout;
  // Unlike read_layout, data that does not decode is left where it is: this resource is not the
  // settings file's to remove.
  const bool ok = res->homeFile() != in.file() && decode_layout(res->data, layout);
  store().Release(res);
  if (!ok) return std::nullopt;
  return layout;
}

template <typename F>
void each_palette(F&& f) {
  // The next link is read before f runs, because f may dispose of the palette it is given, as the
  // restore does. The queue is circular, with `palettes` itself as the end mark.
  for (TQueue* q = palettes.Begin(); q != &palettes;) {
    TQueue* next = q->next;
    f(static_cast<palette*>(q));
    q = next;
  }
}

// Puts one palette as its saved entry says. A score-card palette that does not exist is created
// from the saved rectangle; another kind that is missing is passed over.
void apply_entry(const PaletteLayoutEntry& e) {
  palette* p = CPaletteMgr::GetAt(e.number);
  if (!p && e.score_card) {
    const platform::Rect r{e.rect.left, e.rect.top, e.rect.right - e.rect.left, e.rect.bottom - e.rect.top};
    p = create_empty_score_card_palette(r);
  }
  if (!p || !p->window) return;
  if (e.score_card) {
    // The cards come back before the scroll offset, which is measured against them.
    score_card_restore_layout(p, &e.cards);
    score_card_set_scroll_translate(p, e.scroll_offset);
  }
  Rect r = e.rect;
  // Snapping comes before the frame is worked out, so that a palette saved against an edge meets
  // that edge on the present screen, even if its size has changed.
  edge_snap(e.edges, r);
  short height = short(r.bottom - r.top);
  // Palette 1 takes its height from the hook instead of the saved rectangle. Saved with top 50 and
  // bottom 250 it would be 200 high; if the hook answers 400 it becomes 400, its top still at 50.
  // An answer below 1 keeps the saved height.
  if (e.number == 1)
    if (auto f = palette_layout_hooks().toolbox_default_height; f && f() >= 1) height = f();
  // The saved rectangle is the content, while moveTo places the outer frame. Moving to r.left and
  // r.top directly would shift the content by the thickness of the frame on each save and restore.
  const platform::Rect structure = platform::structureForContent(platform::frameStyle(*p->window),
                                                                 {r.left, r.top, r.right - r.left, height});
  p->window->moveTo({structure.x, structure.y});
  palette_to_front(p);
  // Must follow palette_to_front, which would otherwise leave the palette's window over its
  // browser panes.
  browsers_follow_palette(p);
  p->width = short(r.right - r.left);
  p->height = height;
  size_palette_content(p, p->width, p->height);
  if (p->window->visible() != e.visible) {
    if (FindPaletteWindowObj(p)) toggle_palette(p);
    else ShowHidePaletteWindow(p, e.visible, true, false);
  }
  // Set last, so that the saved flag stands whatever showing or hiding the palette did to it.
  if (compiled_interface_object* obj = FindPaletteWindowObj(p)) obj->open = e.open;
}

}  // namespace

bool verify_PLOC(const std::optional<std::vector<std::uint8_t>>& data) {
  if (!data) return true;
  PaletteLayout ignored;
  return decode_layout(*data, ignored);
}

bool load_interface_data() {
  PaletteLayoutState& s = palette_layout_state;
  s.bCallCleanupPalettes = false;
  bool invalid = false;
  std::string why;
  s.interface_data = read_layout(kPLOC, kInterfaceDataId, invalid, why);
  if (invalid)
    tell_user("The saved palette arrangement could not be used (" + why +
              "); the palettes start in their standard places.");
  // Taken before the fallback below, so it is true for the user's own arrangement and false for
  // the program's.
  s.relocate_palettes = s.interface_data.has_value();
  if (!s.interface_data) {
    s.bCallCleanupPalettes = true;
    // The first run's arrangement, from the program's resources: where the palettes of cards go
    // when none of the user's can be used.
    s.interface_data = default_layout();
  }
  return true;
}

// True means that a layout was there, not that the number was found. With entries 1 and 3, asking
// for 2 answers true and changes nothing, so the caller should fill `entry` with usable values
// first.
bool get_interface_palette_data(short number, PaletteLayoutEntry* entry) {
  const auto& data = palette_layout_state.interface_data;
  if (!data || !entry) return false;
  for (const PaletteLayoutEntry& e : data->entries)
    if (e.number == number) {
      *entry = e;
      break;
    }
  return true;
}

// Leaves both arguments as they are when no layout is loaded, so the caller's own values serve as
// defaults.
void get_color_set_rect(Rect& rect, bool& visible) {
  if (const auto& data = palette_layout_state.interface_data) {
    rect = data->color_set;
    visible = data->color_set_visible;
  }
}

void get_frame_stack_rect(Rect& rect) {
  if (palette_layout_state.frame_stack_place) rect = *palette_layout_state.frame_stack_place;
  else if (const auto& data = palette_layout_state.interface_data) rect = data->frame_stack;
}

void remember_frame_stack_rect(const Rect& rect) { palette_layout_state.frame_stack_place = rect; }

PaletteLayout pack_interface_data() {
  PaletteLayout layout;
  // The colour-set window where it stands; one never made keeps the place it was saved with. The
  // frame stack window likewise: where it stands, else where it last closed or was saved.
  if (!csw_place(layout.color_set, layout.color_set_visible))
    get_color_set_rect(layout.color_set, layout.color_set_visible);
  get_frame_stack_rect(layout.frame_stack);
  // The list is circular and may not exist yet. The first frame stack window that has a real
  // window overrides the place fetched above.
  if (windows)
    for (Queue* q = windows->next; q != windows; q = q->next)
      if (member(q, kFrameStackWindowKind))
        if (auto* w = static_cast<window_obj*>(q); w->window) {
          layout.frame_stack = global_content(*w->window);
          break;
        }
  layout.palettes_hidden = palettes_state.palettes_hidden;
  layout.colour_form = colour_form();
  // Entries follow the order of the palette queue. A restore applies them in that order and brings
  // each window to the front, so the last one ends up foremost.
  each_palette([&](palette* p) {
    PaletteLayoutEntry e;
    e.number = p->index;
    e.score_card = (p->flags & kScoreCardPalette) != 0;
    e.switched = p->switched;
    e.visible = p->window && p->window->visible();
    const compiled_interface_object* obj = FindPaletteWindowObj(p);
    // A palette without an interface object has no open flag of its own, so its visibility stands
    // in for it.
    e.open = obj ? obj->open : e.visible;
    e.state = p->state;
    if (p->window) e.rect = global_content(*p->window);
    // The edges are kept beside the rectangle because coordinates alone would not tell, on a
    // screen of another size, that the palette stood against the right or bottom side.
    e.edges = find_snap_borders(e.rect);
    if (e.score_card) {
      e.cards = score_card_save_state(p);
      e.scroll_offset = p->scroll_offset;
    }
    layout.entries.push_back(std::move(e));
  });
  return layout;
}

bool save_interface_data(short id, const std::string& name, ResType type) {
  InSettings in;
  if (!in.ok()) return false;
  // An unset hook counts as writable.
  if (auto writable = palette_layout_hooks().settings_writable; writable && !writable()) return false;
  const bool small = colour_form() == kSmallColours;
  if (small) ToggleColorPalType(false);
  std::vector<short> cut;
  std::vector<std::uint8_t> bytes = encode_layout(pack_interface_data(), &cut);
  if (small) ToggleColorPalType(false);
  for (short number : cut)
    tell_user("Palette " + std::to_string(number) +
              " holds more than 45 cards: its first 45 are kept in the layout.");
  platform::ResourceHandle res = store().GetOne(type, id);
  // Data of the same length is overwritten in place; a change of length drops the old resource and
  // adds a new one under the same type and id.
  if (res && store().SizeOnDisk(res) != long(bytes.size())) {
    store().Remove(res);
    res = nullptr;
  }
  if (res) {
    res->data = std::move(bytes);
    store().MarkChanged(res);
  } else {
    res = store().Add(std::move(bytes), type, id, name);
    if (!res) return false;
  }
  const bool ok = store().Write(res) == platform::kResOK;
  store().Release(res);
  // UpdateFile stands first in the condition so that it runs even when Write failed; success needs
  // both.
  return store().UpdateFile(in.file()) == platform::kResOK && ok;
}

bool save_palette_arrangement() {
  // With no palettes there is nothing to record, and writing would replace the saved arrangement
  // with an empty one. This counts as success.
  if (palettes.Empty()) return true;
  return save_interface_data(kInterfaceDataId, std::string(), kPLOC);
}

void restore_palette_layout() {
  const auto& data = palette_layout_state.interface_data;
  if (!data) return;
  // Each palette shown asks for the whole screen: it is shown once, as the layout leaves it.
  const platform::HeldPresents held(window_object_hooks().backend);
  for (const PaletteLayoutEntry& e : data->entries) apply_entry(e);
  // Compares whether a colour form is on, not its exact value: 0 now against any nonzero saved
  // form toggles, while two nonzero forms do not.
  if ((colour_form() != 0) != (data->colour_form != 0)) {
    ToggleColorPalType(false);
    if (auto set = palette_layout_hooks().set_colour_form) set(data->colour_form ? kSmallColours : 0);
  }
  each_palette([](palette* p) {
    // Fixed palettes and those that hold no score cards stay whatever they contain; the pruning
    // below is for the others.
    if (p->index < CPaletteMgr::kFixedPalettes || !(p->flags & kScoreCardPalette)) return;
    compiled_interface_object* obj = FindPaletteWindowObj(p);
    // Read now and written back at the end, so that synchronising the cards cannot lose the flag
    // apply_entry restored.
    const bool was_open = obj && obj->open;
    bool shows = false;
    for (TQueue* q = p->objects.Begin(); q != &p->objects; q = q->next) {
      auto* o = static_cast<palette_obj*>(q);
      if (o->type == kScoreCardType && static_cast<score_card_object*>(o)->Visible()) shows = true;
    }
    // A score-card palette with no visible card, or whose cards cannot be synchronised, is removed
    // rather than left as an empty window.
    if (!shows || !score_card_synch(p, true, false)) {
      DisposePalette(p);
      return;
    }
    score_card_redo_scroll_bar(p, true);
    if (p->window) p->window->invalidate();
    score_card_palette_update_menu(p);
    if (obj) obj->open = was_open;
  });
  adjust_docking_windows();
  // Sets the flag alone; which windows show was settled by the visible flag of their entries.
  palettes_state.palettes_hidden = data->palettes_hidden;
}

// The restore without arguments reads the shared state, so this layout is lent to it for the call.
// The start-up layout then goes back, and later lookups of saved places still use it.
bool restore_palette_layout(const PaletteLayout& data) {
  PaletteLayoutState& s = palette_layout_state;
  auto saved = std::move(s.interface_data);
  s.interface_data = data;
  restore_palette_layout();
  s.interface_data = std::move(saved);
  return true;
}

bool restore_palette_layout(ResType type, short id) {
  bool invalid = false;
  std::string why;
  std::optional<PaletteLayout> layout = read_layout(type, id, invalid, why);
  if (!layout) return false;
  return restore_palette_layout(*layout);
}

namespace {

struct NamedLayout {
  short id;
  std::string name;
};

// Lists the layouts in resource order, which is also their order in the menu. Ids from 10000 to
// 10999 are layouts; those from 11000 are their companions and are left out. The index starts at
// 1, and the first missing one ends the walk.
std::vector<NamedLayout> named_layouts() {
  std::vector<NamedLayout> out;
  InSettings in;
  if (!in.ok()) return out;
  for (int index = 1; index <= 33; ++index) {
    platform::ResourceHandle res = store().GetOneIndexed(kPLYT, index);
    if (!res) break;
    if (res->id() >= kFirstNamedLayout && res->id() < kFirstLayoutCompanion)
      out.push_back({res->id(), res->name()});
    store().Release(res);
  }
  return out;
}

// Opens no scope of its own, so the caller must already have made the settings file current.
void remove_layout_resource(short id) {
  if (platform::ResourceHandle res = store().GetOne(kPLYT, id)) store().Remove(res);
}

}  // namespace

std::vector<std::string> palette_layout_names() {
  std::vector<std::string> names;
  for (const NamedLayout& l : named_layouts()) names.push_back(l.name);
  return names;
}

namespace {
platform::Menu* layout_menu() {
  auto menu_hook = palette_layout_hooks().layout_menu;
  return menu_hook ? menu_hook() : nullptr;
}
}  // namespace

void rebuild_palette_layout_menu() {
  platform::Menu* menu = layout_menu();
  PaletteLayoutState& s = palette_layout_state;
  const std::vector<NamedLayout> layouts = named_layouts();
  s.num_palette_layouts = short(layouts.size());
  // A layout deleted takes its check mark with it: the standard arrangement is the one checked.
  if (s.palette_layout_mode > s.num_palette_layouts) s.palette_layout_mode = 0;
  if (!menu) return;
  // Never below 1, so the removal loop ends at an empty menu; with 0 its condition would still
  // hold when no item is left.
  const short first = std::max<short>(s.first_pal_layout_menu_id, 1);
  while (menu->itemCount() >= first) menu->removeItem(menu->itemCount());
  auto tag = palette_layout_hooks().tag_layout_item;
  for (const NamedLayout& l : layouts) {
    const short item = menu->appendItem(l.name);
    if (tag) tag(*menu, item);
  }
  // Mode 0 is the first item, so mode 2 checks the third.
  for (short item = 1; item <= menu->itemCount(); ++item)
    menu->checkItem(item, item == s.palette_layout_mode + 1);
}

bool choose_palette_layout(short layout) {
  PaletteLayoutState& s = palette_layout_state;
  bool done = false;
  if (layout <= 0) {
    layout = 0;
    if (std::optional<PaletteLayout> standard = default_layout()) done = restore_palette_layout(*standard);
  } else {
    const std::vector<NamedLayout> layouts = named_layouts();
    // Menu numbers start at 1 and the vector at 0: layout 2 is layouts[1]. A number past the end
    // leaves `done` false, and neither the mode nor the check mark moves.
    if (layout <= short(layouts.size())) done = restore_palette_layout(kPLYT, layouts[layout - 1].id);
  }
  if (!done) return false;
  platform::Menu* menu = layout_menu();
  // The old mark is cleared before set_palette_layout, which overwrites the number it is found by.
  if (menu) menu->checkItem(short(s.palette_layout_mode + 1), false);
  set_palette_layout(layout);
  if (menu) menu->checkItem(short(layout + 1), true);
  return true;
}

bool save_palette_layout(std::string name) {
  const std::vector<NamedLayout> layouts = named_layouts();
  // Checked before a name is asked for, so with 16 layouts the alert comes whatever the name.
  if (short(layouts.size()) >= kMaxNamedLayouts) {
    layout_alert(598);
    return false;
  }
  if (name.empty()) {
    auto ask = palette_layout_hooks().ask_layout_name;
    name = list_string(1, 6);
    if (!ask || !ask(name, 1)) return false;
  }
  // Counts bytes: 63 pass, 64 are refused.
  if (name.size() > 63) {
    layout_alert(596, "63");
    return false;
  }
  const std::string reserved = list_string(400, 105);
  if (!reserved.empty() && name == reserved) {
    layout_alert(595);
    return false;
  }
  InSettings in;
  if (!in.ok()) return false;
  // Walks the list taken earlier, so removing resources on the way does not disturb it. The
  // companion goes too: 10003 takes 11003 with it.
  for (const NamedLayout& l : layouts)
    if (l.name == name) {
      if (layout_alert(217, name) == 2) return false;
      remove_layout_resource(l.id);
      remove_layout_resource(short(l.id + 1000));
    }
  // The lowest free id is used, so gaps left by removed layouts fill up: with 10000 and 10002
  // taken, the new one is 10001.
  short id = kFirstNamedLayout;
  while (id < kFirstLayoutCompanion && store().GetOne(kPLYT, id)) ++id;
  if (id >= kFirstLayoutCompanion) return false;
  const bool ok = save_interface_data(id, name, kPLYT);
  // Rebuilt even when saving failed, since a layout of the same name may already have been removed
  // above.
  rebuild_palette_layout_menu();
  return ok;
}

void remove_palette_layout(const std::string& name) {
  InSettings in;
  if (!in.ok()) return;
  // Taken before the removal, because the position of the layout in the old menu decides how the
  // check mark moves.
  const std::vector<NamedLayout> before = named_layouts();
  platform::ResourceHandle res = store().GetOneNamed(kPLYT, name);
  if (!res) return;
  const short id = res->id();
  // The check mark stays with the layout it was on: gone with it, or one item up.
  PaletteLayoutState& s = palette_layout_state;
  for (short at = 0; at < short(before.size()); ++at)
    if (before[at].id == id) {
      // With three layouts and the third checked, removing the second (at is 1) turns mode 3 into
      // 2, the third layout's new place.
      if (s.palette_layout_mode == at + 1) s.palette_layout_mode = 0;
      else if (s.palette_layout_mode > at + 1) --s.palette_layout_mode;
    }
  store().Remove(res);
  // Whichever of the pair the name found, the other follows: 10002 takes 11002, and 11002 takes
  // 10002.
  remove_layout_resource(short(id < kFirstLayoutCompanion ? id + 1000 : id - 1000));
  store().UpdateFile(in.file());
  rebuild_palette_layout_menu();
}

void remove_palette_layout() {
  if (named_layouts().empty()) return;
  auto choose = palette_layout_hooks().choose_layout_to_remove;
  std::string name;
  if (choose && choose(name) && !name.empty()) remove_palette_layout(name);
}

short get_palette_layout() { return palette_layout_state.palette_layout_mode; }
void set_palette_layout(short mode) { palette_layout_state.palette_layout_mode = mode; }

// An edge counts as touched within 2 units either way: a left side at 2 does, at 3 does not.
// Several bits may be set, as for a palette in a corner.
short find_snap_borders(const Rect& r) {
  const Rect screen = screen_rect();
  short bits = 0;
  if (std::abs(r.left - screen.left) <= 2) bits |= kEdgeLeft;
  if (std::abs(r.top - screen.top) <= 2) bits |= kEdgeTop;
  if (std::abs(r.right - screen.right) <= 2) bits |= kEdgeRight;
  if (std::abs(r.bottom - screen.bottom) <= 2) bits |= kEdgeBottom;
  return bits;
}

// Moves the rectangle without resizing it. On a screen 1000 wide, a palette from 1000 to 1200 with
// kEdgeRight goes to 800 to 1000. With both left and right set, the right is applied later and
// wins; likewise the bottom over the top.
void edge_snap(short bits, Rect& r) {
  const Rect screen = screen_rect();
  auto shift = [&](short dh, short dv) {
    r.left = short(r.left + dh);
    r.right = short(r.right + dh);
    r.top = short(r.top + dv);
    r.bottom = short(r.bottom + dv);
  };
  if (bits & kEdgeLeft) shift(short(screen.left - r.left), 0);
  if (bits & kEdgeRight) shift(short(screen.right - r.right), 0);
  if (bits & kEdgeTop) shift(0, short(screen.top - r.top));
  if (bits & kEdgeBottom) shift(0, short(screen.bottom - r.bottom));
}

void verify_onscreen(Rect& r, short bits) {
  const Rect screen = screen_rect();
  if (screen.right > screen.left) {
    // At least the top left part of the palette comes back onto the screen.
    short dh = 0, dv = 0;
    // The larger of two negative shifts is the smaller move, so the left side never passes the
    // screen's. On a screen 1000 wide, 900 to 1200 moves by -200 to 700 to 1000; 100 to 1300 moves
    // by only -100, and its right part stays outside.
    if (r.right > screen.right) dh = short(std::max<int>(screen.right - r.right, screen.left - r.left));
    if (r.left < screen.left) dh = short(screen.left - r.left);
    if (r.bottom > screen.bottom) dv = short(std::max<int>(screen.bottom - r.bottom, screen.top - r.top));
    if (r.top < screen.top) dv = short(screen.top - r.top);
    r = Rect{short(r.top + dv), short(r.left + dh), short(r.bottom + dv), short(r.right + dh)};
  }
  edge_snap(bits, r);
}

}  // namespace palettes
