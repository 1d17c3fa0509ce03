/*
 * Runs the modal dialog that edits the current colour style: the arrows of the diagram and a
 * profile of each kind. KodakOPDlgState holds the settings on screen; LoadStyle fills it from the
 * current style and SaveStyle writes it back, so a step that replaces the style or the profile
 * lists saves first and loads afterwards. The first change makes a temporary style current, which
 * is dropped once a named style takes over. The styles menu mirrors the style list, item = index +
 * 1, so both must be changed together.
 */
#include "app/colour/ColourManagementDialog.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/colour/ColourDialogKit.h"
#include "app/colour/ImportExportDialog.h"
#include "app/colour/InternalRGBDialog.h"
#include "app/colour/StyleNameDialog.h"
#include "app/commands/CommandsMenuState.h"
#include "app/dialogs/Alerts.h"
#include "app/dialogs/DialogServices.h"
#include "colour/KodakCML.h"
#include "colour/StyleIniFile.h"
#include "colour/TessaryCMM.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogHost.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/menus/Menu.h"

namespace {

// Arrow i of the diagram is item 9 + i, so arrow 8 is item 17.
constexpr int kOk = 1, kCancel = 2, kInternalRGBButton = 3, kImportExportButton = 5, kFirstArrow = 9,
              kSaveStyle = 23, kDeleteStyle = 24, kStyles = 26;
constexpr short kFirstMenu = 15500, kStylesMenu = 15505, kStrings = 15501, kLoadProfileEntry = 8;
// The pop-up of each profile kind.
constexpr int kProfilePopups[kProfileKinds] = {19, 18, 22, 20, 21};
using NameField = char (StyleInfoRecStruct::*)[kStyleNameSize];
// In the same order of kinds as kProfilePopups and Names(), so one index finds a kind's pop-up,
// its field in the style and its list of names.
constexpr NameField kNameFields[kProfileKinds] = {
    &StyleInfoRecStruct::InternalProf, &StyleInfoRecStruct::InputProf, &StyleInfoRecStruct::MonitorProf,
    &StyleInfoRecStruct::CompPrinterProf, &StyleInfoRecStruct::SepsPrinterProf};
constexpr std::size_t kMenuTextLimit = 249;

// What switching an arrow switches in turn, applied through the same rules.
struct ArrowEffect {
  // A negative number means no effect and fills the unused places of a rule.
  int8_t arrow;
  bool state;
  bool only_while_8_off;
};
struct ArrowRule {
  ArrowEffect on[3];
  ArrowEffect off[2];
};
constexpr ArrowEffect kNone{-1, false, false};
// One row for each arrow, by its number: first what switching it on does, then what switching it
// off does. Effects run from left to right, and each may set off the rules of the arrow it
// switches.
constexpr ArrowRule kArrowRules[kStyleArrowCount] = {
    {{kNone, kNone, kNone}, {kNone, kNone}},
    {{kNone, kNone, kNone}, {kNone, kNone}},
    {{kNone, kNone, kNone}, {kNone, kNone}},
    {{{8, false, false}, kNone, kNone}, {{6, false, true}, kNone}},
    {{kNone, kNone, kNone}, {{8, false, false}, {7, false, false}}},
    {{{6, false, false}, {7, false, false}, kNone}, {kNone, kNone}},
    {{{5, false, false}, {7, false, false}, {3, true, true}}, {kNone, kNone}},
    {{{6, false, false}, {5, false, false}, {4, true, false}}, {kNone, kNone}},
    {{{3, false, false}, {4, true, false}, kNone}, {{3, true, false}, kNone}},
};

// Arrow 1 converts RGB documents on import, arrow 2 on export: their actions follow the arrow
// (2 is "leave alone").
void FollowAction(int32_t& action, bool on) {
  // An arrow switched on keeps an action of 0 or 1 and turns 2 into 0; switched off, it turns 0 or
  // 1 into 2. An action that already agrees with its arrow is not touched.
  if (on && action == 2) action = 0;
  else if (!on && action < 2) action = 2;
}

void Name(char* field, std::string const& name) {
  // The zero fill and the limit of one less than the size keep the field terminated; a longer name
  // is cut.
  std::memset(field, 0, kStyleNameSize);
  std::memcpy(field, name.data(), std::min(name.size(), kStyleNameSize - 1));
}

}  // namespace

std::vector<std::string> const& KodakOPDlgState::Names(int kind) const {
  // Kind 0, the internal RGB, chooses from the display and input profiles together; both printer
  // kinds share the output list.
  switch (kind) {
    case 0:
      return rgb;
    case 1:
      return input;
    case 2:
      return display;
    default:
      return output;
  }
}

void KodakOPDlgState::CreateProfileStrings() {
  input = cmm.GetProfileStrings(0);
  output = cmm.GetProfileStrings(1);
  display = cmm.GetProfileStrings(2);
  // The display names come first. With 2 display and 3 input profiles, choice 3 of this list is
  // the first input profile.
  rgb = display;
  rgb.insert(rgb.end(), input.begin(), input.end());
}

void KodakOPDlgState::DestroyProfileStrings() { input.clear(), output.clear(), display.clear(), rgb.clear(); }

bool KodakOPDlgState::LoadStyle() {
  StyleInfoRecStruct* style = cmm.GetStyleList() ? cmm.GetStyleList()->GetCurrentStyle() : nullptr;
  if (!style) return false;
  for (int i = 0; i < kStyleArrowCount; ++i) arrows[size_t(i)] = style->ArrowStates[i];
  // Loading also writes to the style: its import and export actions are brought into line with
  // arrows 1 and 2.
  FollowAction(style->RGBImportAction, arrows[1]);
  FollowAction(style->RGBExportAction, arrows[2]);
  for (int k = 0; k < kProfileKinds; ++k) {
    std::vector<std::string> const& names = Names(k);
    // Choices count from 1, as the pop-up's items do, and 0 means that the stored name is not in
    // the list. Of equal names the first is taken.
    choice[size_t(k)] = 0;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == style->*kNameFields[k]) {
        choice[size_t(k)] = int16_t(i + 1);
        break;
      }
  }
  return true;
}

void KodakOPDlgState::SaveStyle() {
  StyleInfoRecStruct* style = cmm.GetStyleList() ? cmm.GetStyleList()->GetCurrentStyle() : nullptr;
  if (!style) return;
  for (int i = 0; i < kStyleArrowCount; ++i) style->ArrowStates[i] = arrows[size_t(i)];
  for (int k = 0; k < kProfileKinds; ++k) {
    std::vector<std::string> const& names = Names(k);
    int const c = choice[size_t(k)];
    // The style stores names, not numbers, because the numbers change with the profiles found. A
    // choice outside the list is stored as an empty name.
    Name(style->*kNameFields[k], c >= 1 && size_t(c) <= names.size() ? names[size_t(c - 1)] : std::string());
  }
}

void KodakOPDlgState::SetArrowState(int arrow, bool state, std::vector<int>* changed) {
  // Stopping at an arrow that already has the wanted state is also what ends the chain of rules,
  // since arrows switch one another.
  if (arrow < 0 || arrow >= kStyleArrowCount || arrows[size_t(arrow)] == state) return;
  arrows[size_t(arrow)] = state;
  if (changed) changed->push_back(arrow);
  StyleInfoRecStruct* style = cmm.GetStyleList() ? cmm.GetStyleList()->GetCurrentStyle() : nullptr;
  if (style && arrow == 1) FollowAction(style->RGBImportAction, state);
  if (style && arrow == 2) FollowAction(style->RGBExportAction, state);
  ArrowRule const& rule = kArrowRules[arrow];
  auto const apply = [&](ArrowEffect const& e) {
    // Arrow 8 is read at this moment, after earlier effects. Switching 8 on while 3 is on turns 3
    // off; the rule of 3 would then turn 6 off, but 8 is already on, so 6 stays. Last, 4 is
    // switched on.
    if (e.arrow < 0 || (e.only_while_8_off && arrows[8])) return;
    SetArrowState(e.arrow, e.state, changed);
  };
  if (state)
    for (ArrowEffect const& e : rule.on) apply(e);
  else
    for (ArrowEffect const& e : rule.off) apply(e);
}

namespace {

// One arrow of the diagram from `from` to `to` (content coordinates): solid when on, a pale
// outline when off.
void DrawArrow(cairo_t* cr, double x0, double y0, double x1, double y1, bool on) {
  double const len = std::hypot(x1 - x0, y1 - y0);
  // A line shorter than one unit has no usable direction, and a length of 0 would be divided by
  // below.
  if (len < 1) return;
  double const ux = (x1 - x0) / len, uy = (y1 - y0) / len, head = 9, half = 5;
  // The shaft ends at the base of the head, so a thick line does not stick out at the tip. From
  // (0,0) to (100,0) the base is at (91,0) and the corners are at (91,5) and (91,-5).
  double const bx = x1 - ux * head, by = y1 - uy * head;
  cairo_save(cr);
  if (on) cairo_set_source_rgb(cr, 0.05, 0.25, 0.65);
  else cairo_set_source_rgb(cr, 0.62, 0.62, 0.62);
  cairo_set_line_width(cr, on ? 3 : 1.5);
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, bx, by);
  cairo_stroke(cr);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, bx - uy * half, by + ux * half);
  cairo_line_to(cr, bx + uy * half, by - ux * half);
  cairo_close_path(cr);
  if (on) cairo_fill(cr);
  else cairo_stroke(cr);
  cairo_restore(cr);
}

// Where each arrow runs in its item's rectangle, as fractions of it.
struct ArrowPath {
  double x0, y0, x1, y1;
};
// Vertical fractions count downwards, so a path from 0.95 to 0.05 points up. The order must be
// that of kArrowRules.
constexpr ArrowPath kArrowPaths[kStyleArrowCount] = {
    {0.05, 0.5, 0.95, 0.5},  // input device -> internal RGB
    {0.5, 0.95, 0.5, 0.05},  // files imported into internal RGB
    {0.5, 0.05, 0.5, 0.95},  // internal RGB exported to files
    {0.0, 0.0, 1.0, 1.0},    // internal RGB -> composite printer
    {0.5, 0.0, 0.5, 1.0},    // internal RGB -> separations printer
    {0.05, 0.5, 0.95, 0.5},  // internal RGB -> display
    {0.5, 1.0, 0.5, 0.0},    // composite printer -> display
    {0.0, 1.0, 1.0, 0.0},    // separations printer -> display
    {0.05, 0.5, 0.95, 0.5},  // separations printer -> composite printer
};

std::unique_ptr<platform::Menu> ProfileMenu(int kind, std::vector<std::string> const& names) {
  auto menu = std::make_unique<platform::Menu>(short(kFirstMenu + kind), "");
  // Only the text shown is cut; the style is given the full name from the list.
  for (std::string const& n : names) menu->appendItem(n.substr(0, kMenuTextLimit));
  // After n names come the separator as item n + 1 and the load entry as item n + 2. ChooseProfile
  // counts on this layout.
  menu->appendItem("(-");
  menu->appendItem(EntryText(kStrings, kLoadProfileEntry));
  return menu;
}

// Distance of `p` from the segment of an arrow in `r`.
double DistanceToArrow(platform::Rect const& r, ArrowPath const& a, double px, double py) {
  double const x0 = r.x + a.x0 * r.width, y0 = r.y + a.y0 * r.height, x1 = r.x + a.x1 * r.width,
               y1 = r.y + a.y1 * r.height;
  double const dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  // The nearest point is kept between the two ends. For a segment from (0,0) to (10,0) and the
  // point (13,4), t is 1.3 and becomes 1, so the distance is 5, measured from the end.
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(px - (x0 + t * dx), py - (y0 + t * dy));
}

class SettingsDialog {
 public:
  // The style list is dereferenced here, so the caller must have checked that there is one.
  SettingsDialog(platform::Dialog& d, KodakOPDlgState& s) : d_(d), s_(s), list_(*s.cmm.GetStyleList()) {}
  bool Run();

 private:
  void BuildProfileMenus();
  void RefreshProfilePopups();
  void RefreshStylePopup();
  void DrawArrows();
  // Makes the style of that name current with the current settings, inserting it when absent.
  void CreateNewCurrentStyle(char const* name);
  void DeleteTemporaryStyle();
  void DeleteStyle();
  void ChooseStyle();
  bool ChooseProfile(int kind);
  // The import and export settings, written into the current style; the arrows of RGB import
  // and export follow its actions. True when confirmed.
  bool ImportExport();
  // Asks for a name and makes a style of it with the current settings.
  void SaveNamedStyle();
  // Copies a profile the user chooses into the user's profile folder and finds the profiles
  // again; false when cancelled or not copied (the lists stay as they were).
  bool GetProfileFromDisk();
  platform::ModalFilter Filter();

  platform::Dialog& d_;
  KodakOPDlgState& s_;
  CCMStyleList& list_;
  // The dialog is given plain pointers to these menus, so Run takes them out of the dialog before
  // this object goes.
  std::unique_ptr<platform::Menu> profile_menus_[kProfileKinds];
  std::unique_ptr<platform::Menu> styles_menu_;
  // True once a change has been dealt with by making the temporary style current; later changes
  // then need no new one.
  bool temporary_in_use_ = false;
};

void SettingsDialog::BuildProfileMenus() {
  for (int k = 0; k < kProfileKinds; ++k) {
    profile_menus_[k] = ProfileMenu(k, s_.Names(k));
    d_.setItemMenu(kProfilePopups[k], profile_menus_[k].get(), short(kFirstMenu + k));
  }
  RefreshProfilePopups();
}

void SettingsDialog::RefreshProfilePopups() {
  for (int k = 0; k < kProfileKinds; ++k) {
    d_.setItemMaximum(kProfilePopups[k], profile_menus_[k]->itemCount());
    d_.setItemValue(kProfilePopups[k], s_.choice[size_t(k)]);
    d_.drawItem(kProfilePopups[k]);
  }
}

void SettingsDialog::RefreshStylePopup() {
  d_.setItemMaximum(kStyles, styles_menu_->itemCount());
  d_.setItemValue(kStyles, list_.IndexOfRec(list_.GetCurrentStyle()) + 1);
  d_.drawItem(kStyles);
}

void SettingsDialog::DrawArrows() {
  for (int i = 0; i < kStyleArrowCount; ++i) d_.drawItem(kFirstArrow + i);
}

void SettingsDialog::DeleteTemporaryStyle() {
  StyleInfoRecStruct* temporary = list_.FindRecByName(list_.GetCCustomString());
  if (!temporary || temporary == list_.GetCurrentStyle()) return;
  // The index is taken before anything is removed, and serves both the menu item and the record.
  int const index = list_.IndexOfRec(temporary);
  styles_menu_->removeItem(short(index + 1));
  list_.DeleteRecByIndex(index);
}

void SettingsDialog::CreateNewCurrentStyle(char const* name) {
  StyleInfoRecStruct* style = list_.FindRecByName(name);
  bool const inserted = style == nullptr;
  if (inserted) style = list_.InsertNewRecByName(name);
  if (!style) return;
  StyleInfoRecStruct* current = list_.GetCurrentStyle();
  if (style != current) {
    if (current) {
      // The copy brings over the whole record, including its link and its name. Both are put back,
      // or the list would be broken and two styles would share a name.
      StyleInfoRecStruct* const next = style->next;
      char kept[kStyleNameSize];
      std::memcpy(kept, style->StyleName, kStyleNameSize);
      *style = *current;
      style->next = next;
      std::memcpy(style->StyleName, kept, kStyleNameSize);
    }
    list_.SetCurrentStyle(style);
  }
  if (inserted)
    styles_menu_->insertItem(short(list_.IndexOfRec(style) + 1), std::string(name).substr(0, kMenuTextLimit));
  // This must follow the copy, because the temporary style may have been the one copied from.
  if (!list_.IsCurrentStyleTemporary()) DeleteTemporaryStyle();
  RefreshStylePopup();
}

void SettingsDialog::DeleteStyle() {
  int const index = d_.itemValue(kStyles) - 1;
  if (!list_.FindRecByIndex(index)) return;
  styles_menu_->removeItem(short(index + 1));
  list_.DeleteRecByIndex(index);
  // The dialog needs a current style: the first one left, or a new temporary one when the list has
  // become empty.
  if (StyleInfoRecStruct* first = list_.FindRecByIndex(0)) list_.SetCurrentStyle(first);
  else CreateNewCurrentStyle(list_.GetCCustomString());
  temporary_in_use_ = list_.IsCurrentStyleTemporary();
  s_.LoadStyle();
  DrawArrows();
  RefreshProfilePopups();
  RefreshStylePopup();
}

void SettingsDialog::ChooseStyle() {
  int chosen = d_.itemValue(kStyles);
  int const before = list_.IndexOfRec(list_.GetCurrentStyle()) + 1;
  if (chosen == before) return;
  // Settings changed on screen go into the style being left before another one is loaded over
  // them.
  s_.SaveStyle();
  StyleInfoRecStruct* temporary = list_.FindRecByName(list_.GetCCustomString());
  if (temporary && list_.IndexOfRec(temporary) + 1 != chosen) {
    int const index = list_.IndexOfRec(temporary);
    // The current style is cleared first, so the list does not go on pointing at a record that is
    // deleted.
    if (temporary == list_.GetCurrentStyle()) list_.SetCurrentStyle(nullptr);
    styles_menu_->removeItem(short(index + 1));
    list_.DeleteRecByIndex(index);
    // Entries below the removed one move up: with the temporary style as item 1 and item 3 chosen,
    // the chosen style is now item 2.
    if (index + 1 < chosen) --chosen;
  }
  if (StyleInfoRecStruct* style = list_.FindRecByIndex(chosen - 1)) {
    list_.SetCurrentStyle(style);
    s_.LoadStyle();
    DrawArrows();
    RefreshProfilePopups();
  }
  temporary_in_use_ = false;
  RefreshStylePopup();
}

bool SettingsDialog::GetProfileFromDisk() {
  namespace fs = std::filesystem;
  platform::FileDialogRequest request;
  request.title = EntryText(kStrings, kLoadProfileEntry);
  request.show = [](std::string const& path, bool folder) {
    if (folder) return true;
    std::string ext = fs::path(path).extension().string();
    // The extension is compared in lower case, so ".ICC" is shown too. The cast is needed because
    // tolower is undefined for negative characters.
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".icc" || ext == ".icm";
  };
  std::string const chosen = platform::RunFileDialog(request);
  std::string const folder = CKodakCML::ColourProfileFolder();
  if (chosen.empty() || folder.empty()) return false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  fs::path const destination = fs::path(folder) / fs::path(chosen).filename();
  // A profile already in the folder is not copied onto itself (that would empty it).
  if (!fs::equivalent(chosen, destination, ec)) {
    // The comparison can report an error when the destination does not exist yet; it is cleared so
    // that only the result of the copy decides.
    ec.clear();
    fs::copy_file(chosen, destination, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  // The choices are positions in the old lists, so they are saved as names before the lists are
  // rebuilt and looked up again afterwards: a profile that was entry 3 may come back as entry 4.
  s_.SaveStyle();
  s_.cmm.FreeAllProfiles();
  s_.cmm.CreateProfileGroups();
  s_.CreateProfileStrings();
  s_.LoadStyle();
  return true;
}

bool SettingsDialog::ChooseProfile(int kind) {
  int const item = kProfilePopups[kind];
  int const value = d_.itemValue(item);
  int const old = s_.choice[size_t(kind)];
  int const names = int(s_.Names(kind).size());
  // After a successful load the style keeps its profiles, so this is no change. A cancelled one
  // goes on to the next test, which puts the old choice back.
  if (value == names + 2 && GetProfileFromDisk()) {
    BuildProfileMenus();
    return false;
  }
  if (value < 1 || value > names) {  // the separator, or no profile loaded
    d_.setItemValue(item, old);
    d_.drawItem(item);
    return false;
  }
  s_.choice[size_t(kind)] = int16_t(value);
  return value != old;
}

bool SettingsDialog::ImportExport() {
  if (!ImportExportDialog(d_.host(), &list_, s_.rgb, s_.output)) return false;
  StyleInfoRecStruct const* style = list_.GetCurrentStyle();
  // Actions 0 and 1 mean that the arrow is on. The dialog has already set the actions, so
  // SetArrowState finds them in agreement and leaves them as they are.
  s_.SetArrowState(2, style->RGBExportAction < 2);
  s_.SetArrowState(1, style->RGBImportAction < 2);
  DrawArrows();
  return true;
}

void SettingsDialog::SaveNamedStyle() {
  std::string name;
  if (!StyleNameDialog(d_.host(), name) || name.empty()) return;
  // The list matches names whatever their case: the custom name in any case is the temporary
  // style itself.
  if (LocalStricmp(name.c_str(), list_.GetCCustomString()) == 0) return;
  // CreateNewCurrentStyle copies the current record, not the settings on screen, so these must be
  // written into it first.
  s_.SaveStyle();
  CreateNewCurrentStyle(name.c_str());
  s_.LoadStyle();
  temporary_in_use_ = false;
}

platform::ModalFilter SettingsDialog::Filter() {
  // The key filter is captured by value because the returned filter outlives this function.
  platform::ModalFilter const keys = ImplicitKeyboardFilter();
  return [this, keys](platform::Dialog& d, platform::Event& e, int& hit) {
    // Arrows 3 and 7 cross in one rectangle: a press goes to the nearer.
    if (e.type == platform::EventType::MouseDown) {
      platform::Rect const c = d.contentBounds(), r = d.itemRect(kFirstArrow + 3);
      // Item rectangles are relative to the dialog's content, so its origin is subtracted from the
      // press: 110 with the content at 100 gives 10.
      double const px = e.where.x - c.x, py = e.where.y - c.y;
      if (px >= r.x && px < r.x + r.width && py >= r.y && py < r.y + r.height) {
        bool const three =
            DistanceToArrow(r, kArrowPaths[3], px, py) <= DistanceToArrow(r, kArrowPaths[7], px, py);
        // At equal distance arrow 3 wins. A press in the top left corner lies on arrow 3, one in
        // the bottom left corner on arrow 7.
        hit = kFirstArrow + (three ? 3 : 7);
        return true;
      }
    }
    return keys(d, e, hit);
  };
}

bool SettingsDialog::Run() {
  styles_menu_ = std::make_unique<platform::Menu>(kStylesMenu, "");
  list_.InitMenu(styles_menu_.get(), 1);
  d_.setItemMenu(kStyles, styles_menu_.get(), kStylesMenu);
  for (int i = 0; i < kStyleArrowCount; ++i)
    d_.setUserItemDraw(kFirstArrow + i, [this, i](platform::Dialog& d, int item, cairo_t* cr) {
      // The number is captured by value, while the arrow's state is read at drawing time, so
      // redrawing an item is enough to show a change.
      platform::Rect const r = d.itemRect(item);
      ArrowPath const& a = kArrowPaths[i];
      DrawArrow(cr, r.x + a.x0 * r.width, r.y + a.y0 * r.height, r.x + a.x1 * r.width, r.y + a.y1 * r.height,
                s_.arrows[size_t(i)]);
      // The two crossing arrows share a rectangle: each item draws both.
      if (i == 3 || i == 7) {
        int const other = i == 3 ? 7 : 3;
        ArrowPath const& b = kArrowPaths[other];
        DrawArrow(cr, r.x + b.x0 * r.width, r.y + b.y0 * r.height, r.x + b.x1 * r.width,
                  r.y + b.y1 * r.height, s_.arrows[size_t(other)]);
      }
    });
  // The style is loaded before the menus are built, because the pop-ups take their values from the
  // choices found here.
  s_.LoadStyle();
  BuildProfileMenus();
  RefreshStylePopup();
  ModalMenus modal;
  d_.show();
  platform::ModalFilter const filter = Filter();
  bool confirmed = false;
  for (;;) {
    int const item = d_.modal(filter);
    if (item == kOk) {
      confirmed = true;
      break;
    }
    // An item of 0 or less ends the dialog in the same way as Cancel.
    if (item == kCancel || item <= 0) break;
    bool changed = false;
    if (item >= kFirstArrow && item < kFirstArrow + kStyleArrowCount) {
      int const arrow = item - kFirstArrow;
      s_.SetArrowState(arrow, !s_.arrows[size_t(arrow)]);
      // Every arrow is redrawn, since the rules may have switched others along with the one
      // pressed.
      DrawArrows();
      changed = true;
    } else if (item == kInternalRGBButton) {
      // It writes the current style itself: nothing for the temporary style to take.
      InternalRGBDialog(d_.host(), &list_);
    } else if (item == kImportExportButton) {
      changed = ImportExport();
    } else if (item == kSaveStyle) {
      SaveNamedStyle();
    } else if (item == kDeleteStyle) {
      DeleteStyle();
    } else if (item == kStyles) {
      ChooseStyle();
    } else {
      for (int k = 0; k < kProfileKinds; ++k)
        if (item == kProfilePopups[k]) changed = ChooseProfile(k);
    }
    if (changed && !temporary_in_use_) {
      // When the user has picked the temporary style itself it is already current, and only the
      // flag is set.
      if (!list_.IsCurrentStyleTemporary()) CreateNewCurrentStyle(list_.GetCCustomString());
      temporary_in_use_ = true;
    }
  }
  // Cancel skips this write. Switching styles and saving under a name have written their settings
  // earlier.
  if (confirmed) s_.SaveStyle();
  s_.DestroyProfileStrings();
  // The dialog belongs to the caller and outlives this object, so it must let go of the menus that
  // are destroyed with it.
  d_.setItemMenu(kStyles, nullptr, 0);
  for (int popup : kProfilePopups) d_.setItemMenu(popup, nullptr, 0);
  return confirmed;
}

}  // namespace

bool ColourManagementDialog(platform::DialogHost& host, CTessaryCMM& cmm) {
  // Checked first, because SettingsDialog takes a reference to the list.
  if (!cmm.GetStyleList()) return false;
  KodakOPDlgState state(cmm);
  // The profile groups must exist before their names are collected, and the names before the
  // dialog fills its pop-ups.
  cmm.CreateProfileGroups();
  state.CreateProfileStrings();
  std::unique_ptr<platform::Dialog> dialog = GetCenterDialogNoShow(host, kColourManagementDialog);
  if (!dialog) return false;
  SettingsDialog settings(*dialog, state);
  return settings.Run();
}

bool ColourManagementDialog() {
  platform::DialogHost* host = platform::DialogHost::current();
  // Without a current host the answer is false, as for a cancelled dialog, and the colour manager
  // is not asked for.
  return host && ColourManagementDialog(*host, GetTessaryCMM());
}
