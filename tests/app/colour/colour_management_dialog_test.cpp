// Canvas ▸ Color Management… headless with scripted answers, over a facade of its own whose
// engine finds the profiles written into the user's profile folder: OK with another style makes
// it current and writes the styles file, Cancel keeps the named style's settings, the profile
// menus list the profiles found (none on a system without profiles), a changed profile of a named
// style lands in the temporary style, the arrows switch by the diagram's rules, and the dialog
// looks as reviewed.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "TempDataHome.h"
#include "app/colour/ColourManagementDialog.h"
#include "colour/ColourHooks.h"
#include "colour/KodakCML.h"
#include "colour/TessaryCMM.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/FileDialog.h"
#include "platform/menus/Menu.h"

namespace {

namespace fs = std::filesystem;
constexpr int kOk = 1, kCancel = 2, kFirstArrow = 9, kInputPopup = 18, kRGBPopup = 19, kCompositePopup = 20,
              kSepsPopup = 21, kDisplayPopup = 22, kDeleteStyle = 24, kStyles = 26;

class ColourManagementDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    SpSetSystemProfileFolders({home.root() + "/system"});
    colour_hooks().stop_alrt = [](short) { return short(1); };
    facade = &cmm;
    host = &dialogs.host;
    saved_host = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    colour_hooks().show_settings_dialog = [] { return ColourManagementDialog(*host, *facade); };
  }
  void TearDown() override {
    platform::DialogHost::setCurrent(saved_host);
    colour_hooks() = saved_hooks;
    SpSetSystemProfileFolders(saved_folders);
  }
  // Styles "Alpha" (current) and "Beta", written to the styles file and read again.
  void TwoStyles() {
    cmm.Initialize();
    CCMStyleList* list = cmm.GetStyleList();
    for (char const* name : {"Alpha", "Beta"}) list->InsertNewRecByName(name);
    list->SetCurrentStyle(list->FindRecByName("Alpha"));
    ASSERT_TRUE(list->update_ini_file(cmm.GetIniPath()));
  }
  StyleInfoRecStruct* Style(char const* name) { return cmm.GetStyleList()->FindRecByName(name); }
  StyleInfoRecStruct* Current() { return cmm.GetStyleList()->GetCurrentStyle(); }
  void Answer(platform::DialogAnswer answer) {
    answer.templateId = kColourManagementDialog;
    dialogs.host.script().push(std::move(answer));
  }
  static std::vector<std::string> Items(platform::Dialog& d, int item) {
    std::vector<std::string> items;
    platform::Menu* menu = d.itemMenu(item);
    for (short i = 1; menu && i <= menu->itemCount(); ++i) items.push_back(menu->item(i)->text);
    return items;
  }
  // The current style named in the styles file.
  std::string StyleInFile() const {
    CCMStyleList read;
    read.Restore(cmm.GetIniPath());
    return read.GetCurrentStyle() ? read.GetCurrentStyle()->StyleName : "";
  }

  TempDataHome home;
  std::vector<std::string> saved_folders = SpGetSystemProfileFolders();
  ColourHooks saved_hooks = colour_hooks();
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  CTessaryCMM cmm;
  CKodakCML engine{cmm};
  static inline CTessaryCMM* facade = nullptr;
  static inline platform::DialogHost* host = nullptr;
  platform::DialogHost* saved_host = nullptr;
};

TEST_F(ColourManagementDialogTest, OkWithAnotherStyleMakesItCurrentAndWritesTheStylesFile) {
  TwoStyles();
  ASSERT_EQ(StyleInFile(), "Alpha");
  int shown = 0;
  platform::DialogAnswer answer;
  answer.thenLook([&shown](platform::Dialog& d) {
    shown = d.itemValue(kStyles);
    d.setItemValue(kStyles, 2);
  });
  Answer(std::move(answer.thenHit(kStyles).thenHit(kOk)));
  EXPECT_TRUE(cmm.ShowSettingsDialog());
  EXPECT_EQ(shown, 1) << "the style pop-up opens on the current style";
  EXPECT_STREQ(Current()->StyleName, "Beta");
  EXPECT_EQ(StyleInFile(), "Beta");
  EXPECT_EQ(dialogs.shown(kColourManagementDialog), 1);
}

TEST_F(ColourManagementDialogTest, CancelKeepsTheNamedStylesSettings) {
  TwoStyles();
  Answer(std::move(platform::DialogAnswer::hit(kFirstArrow + 5).thenHit(kCancel)));
  EXPECT_FALSE(cmm.ShowSettingsDialog());
  EXPECT_FALSE(Style("Alpha")->ArrowStates[5]);
  EXPECT_FALSE(Current()->ArrowStates[5]) << "the switched arrow was not stored";
  EXPECT_EQ(Style("Beta")->ArrowStates[5], false);
}

// The five menus each list their group's names, a separator and the load item; the internal RGB
// menu lists the display names, then the input names. A system without profiles shows the
// separator and the load item only, and OK still works.
TEST_F(ColourManagementDialogTest, TheProfileMenusListTheProfilesFound) {
  struct Case {
    bool profiles;
    std::vector<std::string> input, rgb, display, output;
  } const cases[] = {
      {true, {"Scanner"}, {"Screen", "Scanner"}, {"Screen"}, {"Press", "Proofer"}},
      {false, {}, {}, {}, {}},
  };
  fs::path const folder = CKodakCML::ColourProfileFolder();
  for (Case const& c : cases) {
    SCOPED_TRACE(c.profiles ? "profiles" : "no profiles");
    fs::remove_all(folder);
    if (c.profiles) {
      icctest::WriteProfile(folder / "a.icc", icctest::kNarrow, cmsSigInputClass, "Scanner");
      icctest::WriteProfile(folder / "b.icc", icctest::kNarrow, cmsSigDisplayClass, "Screen");
      icctest::WriteProfile(folder / "c.icc", icctest::kNarrow, cmsSigOutputClass, "Press");
      icctest::WriteProfile(folder / "d.icc", icctest::kNarrow, cmsSigOutputClass, "Proofer");
    }
    cmm.Initialize();
    std::vector<std::string> seen[5];
    platform::DialogAnswer answer;
    answer.thenLook([&seen](platform::Dialog& d) {
      int i = 0;
      for (int item : {kInputPopup, kRGBPopup, kDisplayPopup, kCompositePopup, kSepsPopup})
        seen[i++] = Items(d, item);
    });
    Answer(std::move(answer.thenHit(kOk)));
    EXPECT_TRUE(cmm.ShowSettingsDialog());
    auto const with_tail = [](std::vector<std::string> names) {
      names.push_back("(-");
      names.push_back("Load Profile…");
      return names;
    };
    EXPECT_EQ(seen[0], with_tail(c.input));
    EXPECT_EQ(seen[1], with_tail(c.rgb));
    EXPECT_EQ(seen[2], with_tail(c.display));
    EXPECT_EQ(seen[3], with_tail(c.output));
    EXPECT_EQ(seen[4], with_tail(c.output));
  }
}

// A changed profile of a named style goes into the temporary style, which becomes current and is
// what OK stores; the named style keeps its settings. The separator chooses nothing.
TEST_F(ColourManagementDialogTest, AChangedProfileLandsInTheTemporaryStyle) {
  fs::path const folder = CKodakCML::ColourProfileFolder();
  icctest::WriteInkProfile(folder / "c.icc", 4, "Press");
  icctest::WriteInkProfile(folder / "d.icc", 4, "Proofer");
  TwoStyles();
  int styles_shown = 0;
  platform::DialogAnswer answer;
  answer.thenLook([](platform::Dialog& d) { d.setItemValue(kSepsPopup, 3); });  // the separator
  answer.thenHit(kSepsPopup);
  answer.thenLook([](platform::Dialog& d) { d.setItemValue(kCompositePopup, 2); });
  answer.thenHit(kCompositePopup);
  answer.thenLook([&styles_shown](platform::Dialog& d) { styles_shown = d.itemValue(kStyles); });
  Answer(std::move(answer.thenHit(kOk)));
  EXPECT_TRUE(cmm.ShowSettingsDialog());
  CCMStyleList* list = cmm.GetStyleList();
  ASSERT_TRUE(list->IsCurrentStyleTemporary());
  EXPECT_EQ(styles_shown, list->IndexOfRec(Current()) + 1) << "the temporary style is chosen in the menu";
  EXPECT_STREQ(Current()->CompPrinterProf, "Proofer");
  EXPECT_STREQ(Current()->SepsPrinterProf, "") << "the default name is in no list";
  EXPECT_STRNE(Style("Alpha")->CompPrinterProf, "Proofer");
  EXPECT_EQ(StyleInFile(), list->GetCCustomString());
}

// The load item copies the chosen profile into the user's folder and lists it; Cancel in the
// file dialog, or a folder given as the file, changes no list.
TEST_F(ColourManagementDialogTest, TheLoadItemAddsAProfileFromDisk) {
  fs::path const outside = fs::path(home.root()) / "elsewhere";
  icctest::WriteInkProfile(outside / "new.icc", 4, "Loaded");
  fs::create_directories(outside / "folder.icc");  // never offered as a file
  cmm.Initialize();
  struct Case {
    char const* name;
    std::string path;  // empty: Cancel
    std::vector<std::string> after;
  } const cases[] = {
      {"cancelled", "", {"(-", "Load Profile…"}},
      {"a folder", (outside / "folder.icc").string(), {"(-", "Load Profile…"}},
      {"copied", (outside / "new.icc").string(), {"Loaded", "(-", "Load Profile…"}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    platform::DialogAnswer answer;
    answer.thenLook([](platform::Dialog& d) {
      d.setItemValue(kCompositePopup, d.itemMenu(kCompositePopup)->itemCount());
    });
    answer.thenHit(kCompositePopup);
    answer.thenLook([&seen](platform::Dialog& d) { seen = Items(d, kCompositePopup); });
    Answer(std::move(answer.thenHit(kCancel)));
    dialogs.host.script().push(c.path.empty() ? platform::DialogAnswer::hit(platform::kFileDialogCancel)
                                              : platform::DialogAnswer::hit(platform::kFileDialogChoose)
                                                    .type(platform::kFileDialogPath, c.path));
    EXPECT_FALSE(cmm.ShowSettingsDialog());
    EXPECT_EQ(seen, c.after);
  }
  EXPECT_TRUE(fs::is_regular_file(CKodakCML::ColourProfileFolder() + "new.icc"));
  EXPECT_TRUE(fs::is_regular_file(outside / "new.icc")) << "the chosen file stays";
}

TEST_F(ColourManagementDialogTest, DeletingTheLastStyleLeavesTheTemporaryStyleWithTheDefaults) {
  cmm.Initialize();
  CCMStyleList* list = cmm.GetStyleList();
  while (list->FindRecByIndex(0)) list->DeleteRecByIndex(0);
  list->SetCurrentStyle(list->InsertNewRecByName("Only"));
  Current()->ArrowStates[0] = true;
  Answer(std::move(platform::DialogAnswer::hit(kDeleteStyle).thenHit(kOk)));
  EXPECT_TRUE(cmm.ShowSettingsDialog());
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(list->IsCurrentStyleTemporary());
  EXPECT_EQ(Style("Only"), nullptr);
  EXPECT_EQ(list->IndexOfRec(nullptr), 1) << "one style left";
  EXPECT_FALSE(Current()->ArrowStates[0]) << "a new style's arrows are off";
}

// The diagram's rules, applied through one another.
TEST_F(ColourManagementDialogTest, ArrowsSwitchByTheDiagramsRules) {
  cmm.Initialize();
  cmm.GetStyleList()->INISelectCurrentStyle(0, {});
  struct Case {
    char const* name;
    char const* before;  // arrows 0..8, T on
    int arrow;
    char const* after;
  } const cases[] = {
      {"8 on: 3 off, 4 on", "FFFTFFFFF", 8, "FFFFTFFFT"},
      {"8 off: 3 on", "FFFFTFFFT", 8, "FFFTTFFFF"},
      {"6 on with 8 off: 3 on, 5 and 7 off", "FFFFTTFTF", 6, "FFFTTFTFF"},
      {"4 off: 7 and 8 off, 3 on as 8 goes", "FFFFTFFTT", 4, "FFFTFFFFF"},
      {"3 off with 8 off: 6 off", "FFFTFFTFF", 3, "FFFFFFFFF"},
      {"5 on: 6 and 7 off", "FFFFTFTTF", 5, "FFFFTTFFF"},
      {"7 on: 5 and 6 off, 4 on", "FFFFFTTFF", 7, "FFFFTFFTF"},
  };
  for (Case const& c : cases) {
    KodakOPDlgState state(cmm);
    for (int i = 0; i < kStyleArrowCount; ++i) state.arrows[size_t(i)] = c.before[i] == 'T';
    state.SetArrowState(c.arrow, !state.arrows[size_t(c.arrow)]);
    std::string got;
    for (bool on : state.arrows) got += on ? 'T' : 'F';
    EXPECT_EQ(got, c.after) << c.name;
  }
  // Arrows 1 and 2 carry the RGB import and export actions with them.
  StyleInfoRecStruct* style = Current();
  ASSERT_NE(style, nullptr);
  style->RGBImportAction = 2;
  style->RGBExportAction = 1;
  KodakOPDlgState state(cmm);
  state.SetArrowState(1, true);
  state.SetArrowState(2, true);
  EXPECT_EQ(style->RGBImportAction, 0);
  EXPECT_EQ(style->RGBExportAction, 1);
  state.SetArrowState(2, false);
  EXPECT_EQ(style->RGBExportAction, 2);
}

TEST_F(ColourManagementDialogTest, TheDialogAsReviewed) {
  fs::path const folder = CKodakCML::ColourProfileFolder();
  icctest::WriteSrgbProfile(folder / "screen.icc", cmsSigDisplayClass, "Screen");
  icctest::WriteInkProfile(folder / "press.icc", 4, "Press");
  TwoStyles();
  StyleInfoRecStruct* alpha = Style("Alpha");
  for (int arrow : {3, 5}) alpha->ArrowStates[arrow] = true;
  std::strcpy(alpha->InternalProf, "Screen");
  std::strcpy(alpha->MonitorProf, "Screen");
  std::strcpy(alpha->CompPrinterProf, "Press");
  platform::DialogAnswer answer;
  answer.thenLook([this](platform::Dialog&) {
    dialogs.backend.screen().compose();
    referencescreens::ExpectLikeReference(dialogs.backend.screen().surface(), "colour-management-dialog.png",
                                          24);
  });
  Answer(std::move(answer.thenHit(kCancel)));
  EXPECT_FALSE(cmm.ShowSettingsDialog());
}

}  // namespace
