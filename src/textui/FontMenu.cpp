/*
 * Keeps the font menu, the list of font names and the list of CFont pointers in step, and carries
 * a chosen entry to the current text layer. buildFontList fills the names and the pointers in one
 * walk, and stuff_font_menu copies the names into the menu and refreshes the registered pop-ups.
 * Menu items and text_settings.font_index count from 1, while the two lists and the values sent to
 * the palettes count from 0. A fill asked for too early is put off by a flag in the shared state;
 * font_respond_proc, get_current_text_font and change_font first call stuff_waiting_font_menu to
 * make up for it.
 */
#include "textui/FontMenu.h"

#include <cstring>

#include "framework/DataSourceNames.h"
#include "framework/IndexString.h"
#include "palettes/UpdateTable.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/UndoSave.h"
#include "platform/menus/Menu.h"
#include "text/TextObject.h"
#include "text_outline/OutlineState.h"
#include "textui/TextParameterToken.h"
#include "textui/TextSettings.h"

namespace {

namespace fw = Vonti::Tessary::Framework;

constexpr short kRomanScript = 0;
constexpr short kAlertTextRefused = 2;

// The list is owned here; menu is borrowed from MenuList, and the list in turn borrows its CFont
// and popup_record pointers.
struct FontMenuState {
  std::unique_ptr<FontList> list;
  platform::Menu* menu = nullptr;
  short previous = -1;        // the checked entry
  short builtForScript = -1;  // the keyboard script of the list
  bool stuffWaiting = false;  // a pop-up asked for the menu before the installed fonts were listed
};
FontMenuState state;

// A CFont without a font behind it is refused too, so code after this test can use f->Font()
// unchecked.
bool Outline(CFont* f) {
  if (!f || !f->Font()) return false;
  const auto type = f->Font()->GetFontType();
  return type == KVFontType(0) || type == KVFontType(1);
}

std::string NameOf(CFont* f) {
  unsigned char name[256];
  build_font_name(f, name);
  return std::string(reinterpret_cast<char const*>(name + 1), name[0]);
}

void Check(short entry) {
  if (!state.menu) return;
  // previous is -1 when no entry is checked, as after the items were removed; unchecking is
  // skipped then.
  if (state.previous >= 0) state.menu->checkItem(state.previous, false);
  state.menu->checkItem(entry, true);
  state.previous = entry;
}

}  // namespace

FontList::FontList()
    : menuList_(std::make_unique<fw::DataSource<std::vector<TKVDynamicString>>>(
          fw::DataSourceNames::kTextFontDataSource, std::vector<TKVDynamicString>{})) {}

FontList::~FontList() = default;

// A reference kept across reset_font_menu dangles, since that destroys the list.
FontList& font_list() {
  if (!state.list) state.list = std::make_unique<FontList>();
  return *state.list;
}

void reset_font_menu() {
  if (state.menu) platform::MenuList::instance().remove(kFontMenuId);
  state = FontMenuState{};
}

void build_font_name(CFont* font, unsigned char* out) {
  out[0] = 0;
  if (!font || !font->Font()) return;
  TKVDynamicString name;
  font->Font()->GetName(name);
  name.ToPPtr(out);
}

// Returns true when it built the lists anew and false when the names already there were kept. If
// no font qualifies, the names stay empty and the next call builds again.
bool buildFontList() {
  FontList& list = font_list();
  auto& names = list.getMenuList();
  // The keyboard script is Roman for the whole run; a list built for another is cleared.
  if (!names.getValue().empty() && state.builtForScript != kRomanScript) names->clear();
  state.builtForScript = kRomanScript;
  if (!names.getValue().empty()) return false;
  set_font_index(1);
  state.previous = -1;
  list.clearCFonts();
  if (the_font_list) {
    CQueue* head = &the_font_list->Fonts();
    // The queue is a ring whose head is no font: the walk ends on coming back to it, and an empty
    // ring gives no turn.
    for (CQueue* q = CQueue::Next(head); q != head; q = CQueue::Next(q)) {
      auto* f = static_cast<CFont*>(q);
      if (!Outline(f) || !f->WorksWithScript(kRomanScript)) continue;
      names->push_back(TKVDynamicString(NameOf(f).c_str()));
      list.addCFont(f);
    }
    // Every font knows its characters now: fontconfig's list of them need not stay (with many
    // fonts installed it is large).
    the_font_list->ForgetCharsets();
  }
  state.previous = text_settings.font_index;
  names.notify();
  return true;
}

bool valid_default_font(short item) {
  if (!state.menu || !state.menu->item(item)) return false;
  const std::string text = state.menu->item(item)->text;
  // An empty string or one starting with a tilde ends the list; until then the item's whole text
  // is compared.
  for (short i = 1;; ++i) {
    unsigned char listed[256];
    GetIndexString(listed, kNotDefaultFontList, i);
    if (listed[0] == 0 || listed[1] == '~') return true;
    if (text == std::string(reinterpret_cast<char const*>(listed + 1), listed[0])) return false;
  }
}

// Takes the first item that passes; if none does, the font index stays as it was.
void verify_desired_default_font() {
  if (!state.menu) return;
  for (short i = 1; i <= state.menu->itemCount(); ++i)
    if (valid_default_font(i)) {
      set_font_index(i);
      return;
    }
}

namespace {

void EnsureMenu() {
  // The menu list may have been emptied since (a new run in the same process): a menu no longer
  // listed is made anew.
  if (state.menu && platform::MenuList::instance().find(kFontMenuId) != state.menu) state.menu = nullptr;
  if (!state.menu)
    state.menu = &platform::MenuList::instance().insert(kFontMenuId, "AbbrevFonts",
                                                        platform::MenuList::Placement::Hierarchical);
}

}  // namespace

void stuff_font_menu() {
  // Cleared before anything else: font_respond_proc below calls stuff_waiting_font_menu, which
  // would start this function again if the flag still stood.
  state.stuffWaiting = false;
  EnsureMenu();
  if (buildFontList()) {
    set_font_index(1);
    // buildFontList left the font index here; without -1, Check would uncheck an entry of the new
    // menu that was not checked.
    state.previous = -1;
    while (state.menu->itemCount() > 0) state.menu->removeItem(1);
    for (TKVDynamicString const& name : font_list().getMenuList().getValue()) {
      const short item = state.menu->appendItem(" ");
      state.menu->setItemText(item, std::string(name.GetString(), name.ByteLength()));
    }
    verify_desired_default_font();
    if (state.menu->itemCount() > 0) Check(text_settings.font_index);
  }
  FontList& list = font_list();
  for (int i = 0; i < list.getNumPopupRecord(); ++i) {
    popup_record* p = list.getPopupRecord(i);
    p->menu = state.menu;
    p->value = text_settings.font_index;
    if (state.menu->itemCount() == 0) {
      p->active = 0;
    } else if (!p->active) {
      p->active = 1;
      if (auto recheck = palette_hooks().recheck_popup) recheck(p, true);
      font_respond_proc();
    }
  }
  // Zero-based for the palettes: font index 3 is sent as 2.
  palettes::update_short_dispatcher(kCatFont, short(text_settings.font_index - 1), true);
}

void pre_stuff_font_menu(popup_record* popup) {
  if (popup) font_list().addPopupRecord(popup);
  // The property bar's pop-up is built at start-up, hidden until the text tool is picked: its
  // entries wait for the installed fonts to be listed (at idle, or by the first use).
  if (the_font_list && the_font_list->Waiting()) {
    EnsureMenu();
    state.stuffWaiting = true;
    return;
  }
  stuff_font_menu();
}

void stuff_waiting_font_menu() {
  if (state.stuffWaiting) stuff_font_menu();
}

void forget_font_popups() { font_list().clearPopupRecords(); }

void check_font_menu() {
  // The keyboard's script is Roman for the whole run.
  if (state.menu && state.builtForScript != kRomanScript) stuff_font_menu();
}

// Does its work when the index differs from the checked entry; Check then makes them equal, so a
// repeated call changes nothing.
void font_respond_proc() {
  stuff_waiting_font_menu();
  if (!state.menu || text_settings.font_index == state.previous) return;
  Check(text_settings.font_index);
  update_text_font();
}

CFont* get_current_text_font() {
  stuff_waiting_font_menu();
  if (!state.menu) return nullptr;
  FontList& list = font_list();
  // Index 4 gives place 3; 0 or less falls back to place 0, and a place past the end gives null.
  const int entry = text_settings.font_index > 0 ? text_settings.font_index - 1 : 0;
  return entry < list.getCFontCount() ? list.getCFont(entry) : nullptr;
}

void update_text_font() {
  canvas* doc;
  text_cruiser* t;
  if (!text_layer_active(doc, t)) return;
  // The undo record is taken before ChangeFont, while the layer still has its old parameters.
  init_operations_undo(kUndoTextSettings);
  add_undo_text_parameters(t);
  done_with_undo();
  const int result = text_object(t)->ChangeFont(get_current_text_font());
  if (result < 0) {
    host_stop_alert(kAlertTextRefused);
    return;
  }
  if (result == 1) text_object(t)->RedrawFloater();
  rec_text_parameter_change(t);
}

// Moves the menu to the font without touching the text layer. Check sets the previous entry too,
// so a later font_respond_proc sees no new choice.
void change_font(CFont* font) {
  stuff_waiting_font_menu();
  if (!font || !state.menu) return;
  FontList& list = font_list();
  int found = -1;
  for (int i = list.getCFontCount() - 1; i >= 0; --i)
    if (list.getCFont(i) == font) {
      found = i;
      break;
    }
  if (found < 0) {
    // A font the menu does not offer takes its first entry.
    if (state.menu->itemCount() == 0) return;
    state.menu->setItemText(1, NameOf(font));
    if (list.getCFontCount() > 0) list.setCFont(0, font);
    else list.addCFont(font);
    found = 0;
  }
  text_settings.font_index = short(found + 1);
  Check(text_settings.font_index);
  palettes::update_short_dispatcher(kCatFont, short(text_settings.font_index - 1), true);
}

CFont* translate_font_name(char const* name) {
  if (the_font_list && name) {
    const TKVDynamicString wanted(name);
    CQueue* head = &the_font_list->Fonts();
    for (CQueue* q = CQueue::Next(head); q != head; q = CQueue::Next(q)) {
      auto* f = static_cast<CFont*>(q);
      if (!Outline(f)) continue;
      TKVDynamicString own;
      f->Font()->GetName(own);
      if (own == wanted) return f;
    }
  }
  return UI_font;
}
