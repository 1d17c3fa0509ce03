// The three small dialogs of the colour-management settings, headless with scripted answers:
// the import and export settings (both halves edited on copies, written back only by OK, the
// CMYK half as reviewed), the internal RGB settings (intent and engine), the name prompt, and
// what the settings dialog does with them (Save Style, the import and export arrows, a changed
// profile cancelled).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "EventBuilders.h"
#include "IccTestProfiles.h"
#include "RecordedDialogs.h"
#include "ReferenceScreens.h"
#include "TempDataHome.h"
#include "app/colour/ColourDialogKit.h"
#include "app/colour/ColourManagementDialog.h"
#include "app/colour/ImportExportDialog.h"
#include "app/colour/InternalRGBDialog.h"
#include "app/colour/StyleNameDialog.h"
#include "colour/ColourHooks.h"
#include "colour/KodakCML.h"
#include "colour/TessaryCMM.h"
#include "platform/dialogs/Dialog.h"
#include "platform/menus/Menu.h"

namespace {

namespace fs = std::filesystem;
// Item numbers in the dialogs start at 1, and these two are the same in the four dialogs scripted
// here. The key test below expects the same pair, 1 for Return and 2 for Escape.
constexpr int kOk = 1, kCancel = 2;
// The import and export dialog's items.
constexpr int kCMYK = 4, kRGB = 5, kExportPopup = 6, kEmbedded = 8, kDefaultPopup = 10, kConstant = 11,
              kConstantPopup = 12, kNoImport = 13, kWarning = 14, kNoExport = 15, kExportWorking = 17,
              kExportConstant = 18;
// The settings dialog's items.
constexpr int kInternalRGBButton = 3, kImportExportButton = 5, kCompositePopup = 20, kSaveStyle = 23,
              kStyles = 26;
// A number means something only within its own dialog: 4 is the CMYK radio, the intent pop-up or
// the name field, depending on which dialog the answer is queued for.
constexpr int kIntentPopup = 4, kEnginePopup = 6, kNameField = 4;

// Each pop-up puts "None" first, so the scripts choose 2 for the first name of a list and 3 for
// the second: "Scanner" in the RGB half, "Proofer" in the CMYK half.
std::vector<std::string> const kRGBNames{"Screen", "Scanner"};
std::vector<std::string> const kCMYKNames{"Press", "Proofer"};

// Menu items count from 1 to itemCount() inclusive. A null menu gives an empty list, so a missing
// pop-up shows up as a failed comparison in the test instead of a crash.
std::vector<std::string> Items(platform::Menu const* menu) {
  std::vector<std::string> items;
  for (short i = 1; menu && i <= menu->itemCount(); ++i) items.push_back(menu->item(i)->text);
  return items;
}

// The fields in which two styles differ (names as texts), empty when they are alike.
std::string Differences(StyleInfoRecStruct const& a, StyleInfoRecStruct const& b) {
  using NameField = char const(StyleInfoRecStruct::*)[kStyleNameSize];
  // Pointers to members let one loop compare all the names. The type accepts just char arrays of
  // kStyleNameSize. A name field added to the style must be added here too, or a change to it goes
  // unreported.
  static constexpr std::pair<char const*, NameField> kNames[] = {
      {"StyleName", &StyleInfoRecStruct::StyleName},
      {"InternalProf", &StyleInfoRecStruct::InternalProf},
      {"InputProf", &StyleInfoRecStruct::InputProf},
      {"MonitorProf", &StyleInfoRecStruct::MonitorProf},
      {"CompPrinterProf", &StyleInfoRecStruct::CompPrinterProf},
      {"SepsPrinterProf", &StyleInfoRecStruct::SepsPrinterProf},
      {"RGBDfltImportProf", &StyleInfoRecStruct::RGBDfltImportProf},
      {"RGBConstImportProf", &StyleInfoRecStruct::RGBConstImportProf},
      {"RGBConstExportProf", &StyleInfoRecStruct::RGBConstExportProf},
      {"CMYKDfltImportProf", &StyleInfoRecStruct::CMYKDfltImportProf},
      {"CMYKConstImportProf", &StyleInfoRecStruct::CMYKConstImportProf},
      {"CMYKConstExportProf", &StyleInfoRecStruct::CMYKConstExportProf},
  };
  // The same device for the int32_t fields, with the same duty to extend the table when the style
  // gains a number.
  static constexpr std::pair<char const*, int32_t StyleInfoRecStruct::*> kNumbers[] = {
      {"RGBImportAction", &StyleInfoRecStruct::RGBImportAction},
      {"RGBExportAction", &StyleInfoRecStruct::RGBExportAction},
      {"CMYKImportAction", &StyleInfoRecStruct::CMYKImportAction},
      {"CMYKExportAction", &StyleInfoRecStruct::CMYKExportAction},
      {"RGBRenderIntent", &StyleInfoRecStruct::RGBRenderIntent},
      {"ColorEngine", &StyleInfoRecStruct::ColorEngine},
  };
  std::string out;
  // strncmp stops at the terminating zero, so leftover bytes behind a shorter name do not count as
  // a difference.
  for (auto [key, field] : kNames)
    if (std::strncmp(a.*field, b.*field, kStyleNameSize) != 0) out += std::string(" ") + key;
  for (auto [key, field] : kNumbers)
    if (a.*field != b.*field) out += std::string(" ") + key;
  if (a.RGBImportShowWarning != b.RGBImportShowWarning) out += " RGBImportShowWarning";
  if (a.CMYKImportShowWarning != b.CMYKImportShowWarning) out += " CMYKImportShowWarning";
  for (int i = 0; i < kStyleArrowCount; ++i)
    if (a.ArrowStates[i] != b.ArrowStates[i]) out += " ArrowStates[" + std::to_string(i) + "]";
  // Each differing field adds a space and its name, for example " RGBImportAction ArrowStates[1]".
  // Comparing the result with "" therefore makes a failure print which fields changed.
  return out;
}

// Clearing the whole field first and copying at most kStyleNameSize - 1 bytes keeps the last byte
// zero, so the name is terminated even when a longer one is cut.
void Name(char* field, char const* name) {
  std::memset(field, 0, kStyleNameSize);
  std::strncpy(field, name, kStyleNameSize - 1);
}

// Every profile name of the style empty, so that the engine, which empties the names of the
// current style it cannot find, has nothing of its own to change.
void NoNames(StyleInfoRecStruct& s) {
  // StyleName is left out on purpose: the style must still be found by its name afterwards.
  for (char* field : {s.InternalProf, s.InputProf, s.MonitorProf, s.CompPrinterProf, s.SepsPrinterProf,
                      s.RGBDfltImportProf, s.RGBConstImportProf, s.RGBConstExportProf, s.CMYKDfltImportProf,
                      s.CMYKConstImportProf, s.CMYKConstExportProf})
    Name(field, "");
}

// A test queues its answers first and then runs a dialog, which takes its steps from the host's
// script while it is open. The small dialogs are called directly; the settings dialog is reached
// through cmm.ShowSettingsDialog() and the hook set in SetUp. What SetUp changes outside the
// fixture, the hooks, the profile folders and the current host, TearDown puts back.
class ColourStyleDialogsTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(dialogs.ready()) << "the program's resource file is missing";
    // Points the system profile folders into the temporary home, so that profiles installed on the
    // machine cannot turn up in the lists under test.
    SpSetSystemProfileFolders({home.root() + "/system"});
    // Any stop alert raised through this hook is answered with 1 at once; there is no user to
    // dismiss it.
    colour_hooks().stop_alrt = [](short) { return short(1); };
    // The settings hook below captures nothing and reads these two statics when it is called, so
    // they must point at the members of the fixture now running. They are set again for each test.
    facade = &cmm;
    host = &dialogs.host;
    saved_host = platform::DialogHost::current();
    platform::DialogHost::setCurrent(&dialogs.host);
    colour_hooks().show_settings_dialog = [] { return ColourManagementDialog(*host, *facade); };
  }
  // Runs while the fixture's members still exist. Restoring the hooks and the host here means that
  // nothing global still refers to cmm or dialogs once they are destroyed.
  void TearDown() override {
    platform::DialogHost::setCurrent(saved_host);
    colour_hooks() = saved_hooks;
    SpSetSystemProfileFolders(saved_folders);
  }
  // Styles "Alpha" (current) and "Beta" of the facade, in the styles file.
  void TwoStyles() {
    // Initialize comes before GetStyleList, and the styles are written to the file at the end.
    // Tests with a table call this once per case, to start again from "Alpha" and "Beta".
    cmm.Initialize();
    CCMStyleList* list = cmm.GetStyleList();
    for (char const* name : {"Alpha", "Beta"}) list->InsertNewRecByName(name);
    list->SetCurrentStyle(list->FindRecByName("Alpha"));
    ASSERT_TRUE(list->update_ini_file(cmm.GetIniPath()));
  }
  // Gives the record in the list itself, not a copy, so tests can prepare it in place. It is null
  // when no style has the name; the Save Style test relies on that for "Custom".
  StyleInfoRecStruct* Style(char const* name) { return cmm.GetStyleList()->FindRecByName(name); }
  StyleInfoRecStruct* Current() { return cmm.GetStyleList()->GetCurrentStyle(); }
  // The template number ties an answer to its dialog. When one dialog opens another, the tests
  // queue the outer dialog's answer first and then the inner one's, in the order in which the
  // dialogs open.
  void Answer(short dialog, platform::DialogAnswer answer) {
    answer.templateId = dialog;
    dialogs.host.script().push(std::move(answer));
  }
  // Returns true when the dialog ends with OK, false on Cancel or when there is no current style.
  // The fixed name lists stand in for installed profiles, so the item numbers do not depend on
  // profile files.
  bool RunImportExport() {
    return ImportExportDialog(dialogs.host, cmm.GetStyleList(), kRGBNames, kCMYKNames);
  }

  // Members are built in this order and destroyed in reverse, so the temporary home exists before
  // the colour engine objects and outlives them.
  TempDataHome home;
  // This and saved_hooks are filled while the fixture is constructed, before SetUp changes either,
  // so they hold the state found on entry.
  std::vector<std::string> saved_folders = SpGetSystemProfileFolders();
  ColourHooks saved_hooks = colour_hooks();
  RecordedDialogs dialogs{800, 600, RecordedDialogs::Texts::WithBundle};
  CTessaryCMM cmm;
  // Takes cmm by reference and so must be declared after it.
  CKodakCML engine{cmm};
  static inline CTessaryCMM* facade = nullptr;
  static inline platform::DialogHost* host = nullptr;
  platform::DialogHost* saved_host = nullptr;
};

// A taken event sets the item; one not taken must leave it alone. That is why item starts at -1,
// which no dialog item uses, and why the untaken cases expect -1 back.
TEST(ColourDialogKeys, ReturnAndEnterConfirmEscapeAndCommandPeriodCancel) {
  using namespace platform;
  struct Case {
    char const* name;
    Event event;
    bool taken;
    int item;
  } const cases[] = {
      {"Return", testevents::Key(kKeyReturn, 0, U'\r'), true, 1},
      {"keypad Enter", testevents::Key(kKeyEnter), true, 1},
      {"Return held down", testevents::Key(kKeyReturn, 0, U'\r', EventType::AutoKey), true, 1},
      {"Escape", testevents::Key(kKeyEscape, 0, 27), true, 2},
      {"Command-period", testevents::Key('.', kCommand, U'.'), true, 2},
      {"Control-period", testevents::Key('.', kControl, U'.'), true, 2},
      {"a plain period", testevents::Key('.', 0, U'.'), false, -1},
      {"a letter", testevents::Key('a', 0, U'a'), false, -1},
      {"Return let go", testevents::Key(kKeyReturn, 0, U'\r', EventType::KeyUp), false, -1},
  };
  for (Case const& c : cases) {
    int item = -1;
    EXPECT_EQ(ImplicitKeyboardEvent(c.event, item), c.taken) << c.name;
    EXPECT_EQ(item, c.item) << c.name;
  }
}

// --- Import and export ------------------------------------------------------------------

// A name in the list shows its item (index + 2); an empty name or one in no list shows item 1
// (no profile), and item 1 stores an empty name.
TEST_F(ColourStyleDialogsTest, ThePopUpsShowTheStylesNamesAndNoProfileForTheRest) {
  // Initialize must run first: it leaves a current style, which the tests then use without a null
  // check.
  cmm.Initialize();
  // The two names are in list order, not alphabetical: "Screen" at index 0 shows item 2 and
  // "Scanner" at index 1 shows item 3. A name found nowhere is lost on OK even if the pop-up is
  // not touched, so "Gone Profile" is stored as "".
  struct Case {
    char const* name;
    int shown;
    char const* stored;  // by OK
  } const cases[] = {
      {"Scanner", 3, "Scanner"}, {"Screen", 2, "Screen"}, {"", 1, ""},
      {"Gone Profile", 1, ""},   {"screen", 1, ""},  // names match exactly
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    Name(Current()->RGBDfltImportProf, c.name);
    int shown = 0;
    std::vector<std::string> items;
    platform::DialogAnswer answer;
    // The look runs while the dialog is open, before the OK that follows it. It may capture locals
    // by reference because RunImportExport returns within the same pass of the loop.
    answer.thenLook([&](platform::Dialog& d) {
      shown = d.itemValue(kDefaultPopup);
      items = Items(d.itemMenu(kDefaultPopup));
    });
    Answer(kImportExportDialog, std::move(answer.thenHit(kOk)));
    EXPECT_TRUE(RunImportExport());
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(items, (std::vector<std::string>{"None", "Screen", "Scanner"}));
    EXPECT_STREQ(Current()->RGBDfltImportProf, c.stored);
  }
}

// Action 0 and below shows the first radio, 1 the second, 2 and above the third.
TEST_F(ColourStyleDialogsTest, TheRadiosShowTheActions) {
  cmm.Initialize();
  struct Case {
    int32_t action;
    int import_on, export_on;
  } const cases[] = {
      {-3, kEmbedded, kExportWorking}, {0, kEmbedded, kExportWorking}, {1, kConstant, kExportConstant},
      {2, kNoImport, kNoExport},       {9, kNoImport, kNoExport},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.action);
    // Import and export get the same action, so one case checks both groups of radios.
    Current()->RGBImportAction = Current()->RGBExportAction = c.action;
    // Collects the radios that are on, import group first. The loop lists the items by group
    // because kNoExport (15) is numbered below the other export radios. Expecting exactly two
    // entries also proves that no second radio of a group is on.
    std::vector<int> on;
    platform::DialogAnswer answer;
    answer.thenLook([&on](platform::Dialog& d) {
      for (int item : {kEmbedded, kConstant, kNoImport, kExportWorking, kExportConstant, kNoExport})
        if (d.itemValue(item)) on.push_back(item);
    });
    Answer(kImportExportDialog, std::move(answer.thenHit(kCancel)));
    EXPECT_FALSE(RunImportExport());
    EXPECT_EQ(on, (std::vector<int>{c.import_on, c.export_on}));
  }
}

// Scripts of hits and choices over the dialog, and what OK or Cancel leaves in the style.
TEST_F(ColourStyleDialogsTest, EditsReachTheStyleOnlyThroughOk) {
  cmm.Initialize();
  // A reference to the live record: assigning `before` to it resets the style in place for the
  // next case.
  StyleInfoRecStruct& style = *Current();
  Name(style.RGBConstImportProf, "Screen");
  Name(style.CMYKConstExportProf, "Press");
  style.RGBImportAction = 0;
  style.CMYKImportAction = 2;
  style.RGBImportShowWarning = false;
  StyleInfoRecStruct const before = style;
  // Setting the value alone is half of a choice. In the scripts a hit on the same pop-up follows,
  // as it would when a user picks an item, and that hit makes the dialog take the value.
  auto const choose = [](int item, int value) {
    return [item, value](platform::Dialog& d) { d.setItemValue(item, value); };
  };
  // A null look stands for a plain hit. The dialog opens on the RGB half, so steps before the
  // first kCMYK act on RGB fields. The first case presses the RGB radio before and after a choice,
  // to show that pressing it again does not reload the half and lose "Scanner".
  struct Case {
    char const* name;
    std::vector<std::pair<std::function<void(platform::Dialog&)>, int>> steps;  // a look, then a hit
    int last;
    std::function<void(StyleInfoRecStruct&)> expected;  // applied to `before`
  } const cases[] = {
      {"the RGB radio while RGB is on show changes nothing",
       {{nullptr, kRGB}, {choose(kConstantPopup, 3), kConstantPopup}, {nullptr, kRGB}},
       kOk,
       [](StyleInfoRecStruct& s) { Name(s.RGBConstImportProf, "Scanner"); }},
      {"a constant profile chosen for RGB survives a switch to CMYK and back",
       {{choose(kConstantPopup, 3), kConstantPopup}, {nullptr, kCMYK}, {nullptr, kRGB}},
       kOk,
       [](StyleInfoRecStruct& s) { Name(s.RGBConstImportProf, "Scanner"); }},
      {"each half keeps its own choices",
       {{choose(kConstantPopup, 1), kConstantPopup},
        {nullptr, kCMYK},
        {choose(kExportPopup, 3), kExportPopup},
        {nullptr, kConstant},
        {nullptr, kWarning},
        {nullptr, kRGB},
        {nullptr, kNoImport}},
       kOk,
       [](StyleInfoRecStruct& s) {
         // Item 1 is "None" and stores an empty name; the 3 chosen after the switch to CMYK is
         // "Proofer".
         Name(s.RGBConstImportProf, "");
         Name(s.CMYKConstExportProf, "Proofer");
         s.CMYKImportAction = 1;
         // The warning was hit while CMYK was on show, so RGBImportShowWarning must stay false.
         // The last hit comes after the switch back, which is why kNoImport sets the RGB action to
         // 2 and leaves the CMYK action at 1.
         s.CMYKImportShowWarning = true;
         s.RGBImportAction = 2;
       }},
      {"Cancel after switching and choosing changes nothing",
       {{choose(kConstantPopup, 3), kConstantPopup},
        {nullptr, kWarning},
        {nullptr, kCMYK},
        {choose(kDefaultPopup, 2), kDefaultPopup},
        {nullptr, kNoExport},
        {nullptr, kRGB}},
       kCancel,
       [](StyleInfoRecStruct&) {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    style = before;
    platform::DialogAnswer answer;
    for (auto const& [look, hit] : c.steps) {
      // The look must be queued before its hit: it sets the pop-up's value that the hit then
      // reports.
      if (look) answer.thenLook(look);
      answer.thenHit(hit);
    }
    Answer(kImportExportDialog, std::move(answer.thenHit(c.last)));
    EXPECT_EQ(RunImportExport(), c.last == kOk);
    StyleInfoRecStruct expected = before;
    c.expected(expected);
    EXPECT_EQ(Differences(style, expected), "");
    // Differences names just the field; these two also print both texts when they fail.
    EXPECT_STREQ(style.RGBConstImportProf, expected.RGBConstImportProf);
    EXPECT_STREQ(style.CMYKConstExportProf, expected.CMYKConstExportProf);
  }
}

// Each dialog has to refuse before it opens anything, whether the list has no current style or
// there is no list at all. The empty recorder shows that no dialog appeared, which the false
// results alone would not.
TEST_F(ColourStyleDialogsTest, WithoutACurrentStyleNothingOpens) {
  cmm.Initialize();
  cmm.GetStyleList()->SetCurrentStyle(nullptr);
  EXPECT_FALSE(RunImportExport());
  EXPECT_FALSE(InternalRGBDialog(dialogs.host, cmm.GetStyleList()));
  EXPECT_FALSE(ImportExportDialog(dialogs.host, nullptr, kRGBNames, kCMYKNames));
  EXPECT_EQ(dialogs.host.recorder().records().size(), 0u);
}

// The CMYK half: its own names in the pop-ups, the separations printer's profile as what export
// embeds, its actions and warning.
TEST_F(ColourStyleDialogsTest, TheCMYKHalfAsReviewed) {
  cmm.Initialize();
  StyleInfoRecStruct& style = *Current();
  Name(style.CMYKDfltImportProf, "Press");
  Name(style.CMYKConstImportProf, "Proofer");
  Name(style.CMYKConstExportProf, "Proofer");
  style.CMYKImportAction = 1;
  style.CMYKImportShowWarning = true;
  style.CMYKExportAction = 0;
  std::vector<std::string> items;
  std::string caption;
  // The switch to CMYK is queued before the look, since the dialog opens on RGB; looking first
  // would read the RGB names and caption.
  platform::DialogAnswer answer(platform::DialogAnswer::hit(kCMYK));
  answer.thenLook([&](platform::Dialog& d) {
    items = Items(d.itemMenu(kConstantPopup));
    caption = d.itemText(kExportWorking);
    EXPECT_EQ(d.itemValue(kCMYK), 1);
    EXPECT_EQ(d.itemValue(kRGB), 0);
    // Composes the screen first, so that the surface compared holds the dialog as it stands after
    // the switch.
    dialogs.backend.screen().compose();
    referencescreens::ExpectLikeReference(dialogs.backend.screen().surface(), "colour-import-export-cmyk.png",
                                          24);
  });
  Answer(kImportExportDialog, std::move(answer.thenHit(kCancel)));
  EXPECT_FALSE(RunImportExport());
  EXPECT_EQ(items, (std::vector<std::string>{"None", "Press", "Proofer"}));
  EXPECT_EQ(caption, "Embed the separations printer profile");
}

// --- Internal RGB -----------------------------------------------------------------------

TEST(InternalRGBChoices, AnIntentOutsideTheMenuShowsTheFirst) {
  // The menu item is the intent plus 1, for the intents 0 to 4: 3 gives item 4, 4 gives item 5.
  // Beyond either end, as with 5, 7 or -1, the choice falls back to item 1.
  struct Case {
    int32_t intent;
    int16_t choice;
  } const cases[] = {{0, 1}, {3, 4}, {4, 5}, {5, 1}, {7, 1}, {-1, 1}};
  for (Case const& c : cases) EXPECT_EQ(RenderIntentChoice(c.intent), c.choice) << c.intent;
  EXPECT_EQ(ColourEngineChoice(0), 1);
}

TEST_F(ColourStyleDialogsTest, InternalRGBStoresTheIntentAndEngineWhenConfirmed) {
  cmm.Initialize();
  StyleInfoRecStruct& style = *Current();
  // Item 4 stores intent 3 and item 2 stores engine 1. The two fields treat a value outside the
  // menu differently: intent 7 shows item 1 and OK stores 0, while engine 6 is kept until another
  // engine is chosen.
  struct Case {
    char const* name;
    int32_t intent, engine;
    int chosen_intent, chosen_engine;  // 0: not chosen
    int last;
    int shown_intent;
    int32_t stored_intent, stored_engine;
  } const cases[] = {
      {"an intent of 7 opens on the first and OK stores it", 7, 0, 0, 0, kOk, 1, 0, 0},
      {"a chosen intent and the second engine", 0, 0, 4, 2, kOk, 1, 3, 1},
      {"Cancel stores nothing", 2, 0, 5, 2, kCancel, 3, 2, 0},
      {"an engine the menu lacks stays unless chosen", 1, 6, 0, 0, kOk, 2, 1, 6},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    style.RGBRenderIntent = c.intent;
    style.ColorEngine = c.engine;
    int shown = 0;
    std::vector<std::string> intents, engines;
    platform::DialogAnswer answer;
    answer.thenLook([&](platform::Dialog& d) {
      shown = d.itemValue(kIntentPopup);
      intents = Items(d.itemMenu(kIntentPopup));
      engines = Items(d.itemMenu(kEnginePopup));
    });
    // Items count from 1, so 0 can mean that the script leaves this pop-up alone.
    if (c.chosen_intent) {
      answer.thenLook([&c](platform::Dialog& d) { d.setItemValue(kIntentPopup, c.chosen_intent); });
      answer.thenHit(kIntentPopup);
    }
    if (c.chosen_engine) {
      answer.thenLook([&c](platform::Dialog& d) { d.setItemValue(kEnginePopup, c.chosen_engine); });
      answer.thenHit(kEnginePopup);
    }
    Answer(kInternalRGBDialog, std::move(answer.thenHit(c.last)));
    // Unlike the import and export dialog, this one returns true after Cancel as well. Whether it
    // was confirmed shows just in the stored values.
    EXPECT_TRUE(InternalRGBDialog(dialogs.host, cmm.GetStyleList()));
    EXPECT_EQ(shown, c.shown_intent);
    EXPECT_EQ(intents.size(), 5u);
    // Each opening appends the second engine to a copy of its own, never to the stored menu.
    EXPECT_EQ(engines, (std::vector<std::string>{"Built-in Engine", "Other Engine (not installed)"}));
    EXPECT_EQ(style.RGBRenderIntent, c.stored_intent);
    EXPECT_EQ(style.ColorEngine, c.stored_engine);
  }
}

// --- The style name ---------------------------------------------------------------------

TEST_F(ColourStyleDialogsTest, TheNamePromptGivesTheTypedNameOrNone) {
  std::string const accents(200, 'a');
  std::string long_name;
  // Each "é" takes two bytes, so 255 bytes would end inside the 128th character. The cut falls
  // back to 127 whole characters, the 254 bytes expected below.
  for (int i = 0; i < 150; ++i) long_name += "é";  // 300 bytes
  struct Case {
    char const* name;
    std::string typed;
    bool escape;
    int last;
    std::string expected;
  } const cases[] = {
      {"OK", "Proof on newsprint", false, kOk, "Proof on newsprint"},
      {"Cancel", "Proof", false, kCancel, ""},
      {"Escape", "Proof", true, 0, ""},
      {"control characters left out", "Two\nlines\t", false, kOk, "Twolines"},
      {"cut to 255 bytes between characters", long_name, false, kOk, long_name.substr(0, 254)},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    platform::DialogAnswer answer;
    answer.type(kNameField, c.typed);
    // Escape is posted as a real key event while the prompt is open, and no hit is queued. The
    // prompt has to end through its own key handling, so `last` is unused in that case.
    if (c.escape)
      answer.thenLook([this](platform::Dialog&) {
        dialogs.backend.events().post(testevents::Key(platform::kKeyEscape, 0, 27));
      });
    else answer.thenHit(c.last);
    Answer(kStyleNameDialog, std::move(answer));
    // Starts with a text so that the test notices when the prompt leaves the name alone: Cancel
    // and Escape must clear it. The call returns true in these cases too, so a caller tells a
    // cancelled prompt by the empty name.
    std::string name = "before";
    EXPECT_TRUE(StyleNameDialog(dialogs.host, name));
    EXPECT_EQ(name, c.expected);
  }
}

// --- In the settings dialog -------------------------------------------------------------

// Save Style makes a style of the current settings under the name given; it comes back from the
// styles file as it was saved. The custom name in any case, or no name, saves nothing.
TEST_F(ColourStyleDialogsTest, SaveStyleMakesANamedStyleThatTheStylesFileKeeps) {
  // The count is what the styles file holds afterwards: two to begin with, and three only when the
  // typed name is new. "Beta" already exists and is overwritten, not added a second time.
  struct Case {
    char const* name;  // typed; null: Cancel in the prompt
    char const* current;
    int styles;
  } const cases[] = {
      {"Épreuve — journal", "Épreuve — journal", 3},
      {"Beta", "Beta", 2},
      {"Custom", "Alpha", 2},
      {"cUSTOM", "Alpha", 2},
      {nullptr, "Alpha", 2},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name ? c.name : "cancelled");
    // Removes the file left by the case before, so that its saved style does not count in this
    // one.
    if (!cmm.GetIniPath().empty()) fs::remove(cmm.GetIniPath());
    TwoStyles();
    CCMStyleList* list = cmm.GetStyleList();
    // A "Custom" style would add to the count, so it is deleted if present. The current style is
    // set again afterwards, so the test does not depend on what the deletion leaves current.
    if (StyleInfoRecStruct* gone = list->FindRecByName("Custom"))
      list->DeleteRecByIndex(list->IndexOfRec(gone));
    list->SetCurrentStyle(Style("Alpha"));
    // The two styles differ in this arrow so that saving over "Beta" can be seen: its arrow is off
    // before and must be on afterwards, carried over from "Alpha".
    Style("Alpha")->ArrowStates[0] = true;
    Style("Beta")->ArrowStates[0] = false;
    std::string styles_item;
    platform::DialogAnswer answer(platform::DialogAnswer::hit(kSaveStyle));
    // Runs after the prompt has closed, because the hit on Save Style opens it first. The pop-up
    // must by then show the resulting current style.
    answer.thenLook([&styles_item](platform::Dialog& d) {
      styles_item = d.itemMenu(kStyles)->item(short(d.itemValue(kStyles)))->text;
    });
    Answer(kColourManagementDialog, std::move(answer.thenHit(kOk)));
    Answer(kStyleNameDialog, c.name ? std::move(platform::DialogAnswer::hit(kOk).type(kNameField, c.name))
                                    : platform::DialogAnswer::hit(kCancel));
    EXPECT_TRUE(cmm.ShowSettingsDialog());
    EXPECT_STREQ(Current()->StyleName, c.current);
    EXPECT_EQ(styles_item, c.current) << "the styles pop-up shows the current style";
    EXPECT_TRUE(Current()->ArrowStates[0]) << "the settings go with the name";

    // A separate list read from the file shows what was written, apart from what the engine holds
    // in memory. Restore returns an empty text on success.
    CCMStyleList read;
    EXPECT_EQ(read.Restore(cmm.GetIniPath()), "");
    ASSERT_NE(read.GetCurrentStyle(), nullptr);
    EXPECT_STREQ(read.GetCurrentStyle()->StyleName, c.current);
    EXPECT_TRUE(read.GetCurrentStyle()->ArrowStates[0]);
    // Given a null record, IndexOfRec yields the number of styles in the list.
    EXPECT_EQ(read.IndexOfRec(nullptr), c.styles);
  }
}

// The import and export settings go into the named style itself, before the temporary style
// takes a copy; the arrows of RGB import and export follow their actions there.
TEST_F(ColourStyleDialogsTest, ImportAndExportSettingsChangeTheNamedStyleAndTheArrows) {
  TwoStyles();
  StyleInfoRecStruct& alpha = *Style("Alpha");
  // Arrow 1 belongs to RGB import and arrow 2 to RGB export. Both start on, with the actions at 0,
  // so that a change in either can be seen.
  for (int arrow : {1, 2}) alpha.ArrowStates[arrow] = true;
  alpha.RGBImportAction = alpha.RGBExportAction = 0;
  Answer(kColourManagementDialog, std::move(platform::DialogAnswer::hit(kImportExportButton).thenHit(kOk)));
  // The dialog opens on its RGB half, so both hits set RGB actions: the third radio of each group
  // stores 2.
  Answer(kImportExportDialog,
         std::move(platform::DialogAnswer::hit(kNoImport).thenHit(kNoExport).thenHit(kOk)));
  EXPECT_TRUE(cmm.ShowSettingsDialog());
  EXPECT_EQ(alpha.RGBImportAction, 2);
  EXPECT_EQ(alpha.RGBExportAction, 2);
  EXPECT_TRUE(alpha.ArrowStates[1]) << "the named style keeps its arrows";
  // The named style and the current one part here: the new actions are in both, but the arrows go
  // off just in the temporary copy.
  ASSERT_TRUE(cmm.GetStyleList()->IsCurrentStyleTemporary());
  EXPECT_FALSE(Current()->ArrowStates[1]) << "no RGB import: its arrow is off";
  EXPECT_FALSE(Current()->ArrowStates[2]) << "no RGB export: its arrow is off";
  EXPECT_EQ(Current()->RGBImportAction, 2);
}

// Whichever dialog a profile is changed in, cancelling leaves the named style as it was (the
// profile pop-ups work on the temporary style; the import and export dialog on copies).
TEST_F(ColourStyleDialogsTest, AProfileChangedOnANamedStyleAndCancelledLeavesItAsItWas) {
  // The profiles must exist under these names: the engine empties names it cannot find, and losing
  // the "Press" set below would be reported as a change.
  fs::path const folder = CKodakCML::ColourProfileFolder();
  icctest::WriteInkProfile(folder / "c.icc", 4, "Press");
  icctest::WriteInkProfile(folder / "d.icc", 4, "Proofer");
  // Each script queues its answers through the fixture passed in, since the lambdas capture
  // nothing. C++ allows this because the fixture's members are public; protected ones could not be
  // reached through a reference to the base class.
  struct Case {
    char const* name;
    std::function<void(ColourStyleDialogsTest&)> script;
  } const cases[] = {
      {"a printer pop-up, then Cancel",
       [](ColourStyleDialogsTest& t) {
         platform::DialogAnswer a;
         a.thenLook([](platform::Dialog& d) { d.setItemValue(kCompositePopup, 2); });
         t.Answer(kColourManagementDialog, std::move(a.thenHit(kCompositePopup).thenHit(kCancel)));
       }},
      {"the import and export dialog, cancelled",
       [](ColourStyleDialogsTest& t) {
         // The outer dialog ends with OK here, unlike in the other two cases: confirming the
         // settings must not bring back what was cancelled in the inner dialog.
         t.Answer(kColourManagementDialog,
                  std::move(platform::DialogAnswer::hit(kImportExportButton).thenHit(kOk)));
         platform::DialogAnswer a(platform::DialogAnswer::hit(kCMYK));
         a.thenLook([](platform::Dialog& d) { d.setItemValue(kExportPopup, 3); });
         t.Answer(kImportExportDialog, std::move(a.thenHit(kExportPopup).thenHit(kCancel)));
       }},
      {"the internal RGB dialog, cancelled",
       [](ColourStyleDialogsTest& t) {
         t.Answer(kColourManagementDialog,
                  std::move(platform::DialogAnswer::hit(kInternalRGBButton).thenHit(kCancel)));
         platform::DialogAnswer a;
         a.thenLook([](platform::Dialog& d) { d.setItemValue(kIntentPopup, 4); });
         t.Answer(kInternalRGBDialog, std::move(a.thenHit(kIntentPopup).thenHit(kCancel)));
       }},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    TwoStyles();
    NoNames(*Style("Alpha"));
    // Opening the dialog makes the RGB actions agree with their arrows: here they do.
    Style("Alpha")->RGBImportAction = Style("Alpha")->RGBExportAction = 2;
    // Set after NoNames, which would clear them, and before the snapshot, so that both count as
    // part of the unchanged style.
    Name(Style("Alpha")->CompPrinterProf, "Press");
    Name(Style("Alpha")->CMYKConstExportProf, "Press");
    StyleInfoRecStruct const before = *Style("Alpha");
    c.script(*this);
    cmm.ShowSettingsDialog();
    // Without this check a case could pass because its inner dialog did not open and nothing was
    // changed at all.
    EXPECT_TRUE(dialogs.host.script().empty()) << "every dialog was shown";
    EXPECT_EQ(Differences(*Style("Alpha"), before), "");
    // The file is read back as well, since a change could be written there even when the record in
    // memory is intact.
    CCMStyleList read;
    read.Restore(cmm.GetIniPath());
    ASSERT_NE(read.FindRecByName("Alpha"), nullptr);
    EXPECT_EQ(Differences(*read.FindRecByName("Alpha"), before), "") << "nor in the styles file";
  }
}

}  // namespace
