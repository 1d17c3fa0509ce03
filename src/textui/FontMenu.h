// The text tool's font menu (menu 1033) and the named list of font names beside it: every outline
// font of the program's font list that suits the Roman keyboard script, in the list's order. The
// chosen entry is the text settings' font index; choosing one applies it to the current text layer.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/DataSource.h"
#include "kvcore/strings/KVString.h"

class CFont;
struct popup_record;

inline constexpr short kFontMenuId = 1033;
// String list 3006: faces the menu never takes as its default entry.
inline constexpr short kNotDefaultFontList = 3006;

class FontList {
 public:
  FontList();
  ~FontList();
  FontList(FontList const&) = delete;
  FontList& operator=(FontList const&) = delete;

  Vonti::Tessary::Framework::DataSource<std::vector<TKVDynamicString>>& getMenuList() { return *menuList_; }
  int getMaxMenuLength() const { return -1; }
  bool exceedsMenuLimit(short n) const { return getMaxMenuLength() != -1 && getMaxMenuLength() <= n; }
  popup_record* getPopupRecord(int i) const { return popups_[std::size_t(i)]; }
  int getNumPopupRecord() const { return int(popups_.size()); }
  // A pop-up is filled by every stuffing from its first on, once however often it asks.
  void addPopupRecord(popup_record* p) {
    if (std::find(popups_.begin(), popups_.end(), p) == popups_.end()) popups_.push_back(p);
  }
  void clearPopupRecords() { popups_.clear(); }
  CFont* getCFont(int i) const { return fonts_[std::size_t(i)]; }
  void copyCFont(int to, int from) { fonts_[std::size_t(to)] = fonts_[std::size_t(from)]; }
  void setCFont(int i, CFont* f) { fonts_[std::size_t(i)] = f; }
  int getCFontCount() const { return int(fonts_.size()); }
  void clearCFonts() { fonts_.clear(); }
  void addCFont(CFont* f) { fonts_.push_back(f); }

 private:
  std::vector<CFont*> fonts_;
  std::vector<popup_record*> popups_;
  std::unique_ptr<Vonti::Tessary::Framework::DataSource<std::vector<TKVDynamicString>>> menuList_;
};

// The one list of the run, made on first use.
FontList& font_list();
// Forgets the list and the menu (tests; the next use builds them again).
void reset_font_menu();

bool buildFontList();
void stuff_font_menu();
void pre_stuff_font_menu(popup_record* popup);
// Fills the menu a pop-up asked for while the installed fonts waited to be listed; else nothing.
void stuff_waiting_font_menu();
// The pop-ups the menu fills go away (their palette is disposed): it forgets them all.
void forget_font_popups();
// The menu follows the keyboard's script: one made for another script is made again.
void check_font_menu();
void font_respond_proc();
void update_text_font();
void change_font(CFont* font);
CFont* get_current_text_font();
// The first outline font of that name, or the interface font.
CFont* translate_font_name(char const* name);
bool valid_default_font(short item);
void verify_desired_default_font();
void build_font_name(CFont* font, unsigned char* out);
