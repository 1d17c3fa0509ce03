// Colour management: the facade's forwarding, styles and settings dialog, and the engine's
// profiles, transforms and conversions, with profiles the tests write into the user's
// "Color Profiles" folder and styles they write into the styles file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "IccTestProfiles.h"
#include "PreviewStyle.h"
#include "TempDataHome.h"
#include "base/ParamText.h"
#include "colour/ColourHooks.h"
#include "colour/KodakCML.h"
#include "colour/TessaryCMM.h"
#include "framework/IndexString.h"

namespace {

namespace fs = std::filesystem;

// Tests two layers: the facade CTessaryCMM, set against fake engines that answer status requests
// with their own identifier, and CKodakCML over LittleCMS, set against real profiles. Engine tests
// write profiles into a temporary home, initialize the facade, name profiles and arrows in the
// current style, rebuild the transforms and then compare converted pixels with expected ones. The
// hooks, the system profile folders, the index string source and the program's own facade are
// shared by the whole process, so a test that changes one puts it back or resets it.
class FakeEngine : public ITessaryCML {
 public:
  explicit FakeEngine(int32_t id) : id_(id) {}
  // The comma counts the call first and then answers true; CompleteOptions and RebuildTransforms
  // do the same.
  bool Initialize() override { return ++started, true; }
  void DeIntialize() override {}
  void SetImportProfile(void const*, int32_t) override {}
  // False is the good answer here: true reports that no profile was found, which is also what the
  // facade gives without an engine.
  bool CreateProfileGroups() override { return false; }
  int32_t SaveExportProfile(char const*, bool, std::string const&) override { return id_; }
  int32_t GetExportProfileSize(bool, int32_t&) override { return id_; }
  int32_t SaveExportProfileToBuffer(void*, int32_t&, bool) override { return id_; }
  int32_t PrepareIETransform(int32_t, int32_t) override { return id_; }
  bool CompleteOptions() override { return ++completed, true; }
  bool RebuildTransforms() override { return ++rebuilt, true; }
  void FreeAllProfiles() override {}
  bool IsSepsHexachromeConversionAvailable() const override { return true; }
  bool IsHexachromeConversionAvailable() const override { return true; }
  bool IsSepsCMYKConversionAvailable() const override { return true; }
  bool IsCMYKConversionAvailable() const override { return true; }
  bool IsRGBConversionAvailable() const override { return true; }
  bool IsInternalToSepConvertionAvailable() const override { return true; }
  bool PrepareTransformForAcquiredImage() override { return true; }
  void MatchPixelsPreview(void const*, void*, int32_t) override {}
  bool MatchPixelsAcquire(uint32_t const*, uint32_t*, int32_t) override { return true; }
  int32_t ApplyImportTransform(uint32_t const*, uint32_t*, int32_t, int32_t, int32_t) override { return id_; }
  int32_t ConvertInternalToSepPrinter(uint32_t const*, void*, int32_t) override { return id_; }
  bool ConvertCMYKtoRGB(void const*, void*, int32_t) override { return true; }
  bool ConvertRGBtoCMYK(void const*, void*, int32_t) override { return true; }
  bool ConvertRGBtoRGB(void const*, void*, int32_t) override { return true; }
  bool ConvertRGBtoHexachrome(void const*, uint8_t*, int32_t) override { return true; }
  int32_t OutputPreview(CMBitMap const&, uint32_t*, CMRect const&) override { return id_; }
  int32_t GetID() const override { return id_; }
  // Public so that tests can tell how often the facade started, resolved or rebuilt this engine.
  int started = 0, completed = 0, rebuilt = 0;

 private:
  int32_t id_;
};

// Every request of a facade, with what it gives: a status, or a truth as 0/1.
struct Request {
  // Also decides the expected answer: the tests look for the prefixes Is and Convert, so renaming
  // an entry changes what is expected of it.
  char const* name;
  std::function<int32_t(CTessaryCMM&)> call;
};
// The pixel and the size are static so that the lambdas can use them without a capture and the
// addresses stay valid for as long as the list does. One pixel serves as both source and
// destination.
std::vector<Request> const& Requests() {
  static uint32_t pixel = 0;
  static int32_t size = 0;
  static std::vector<Request> const requests = {
      {"PrepareIETransform", [](CTessaryCMM& c) { return c.PrepareIETransform(3, 0); }},
      {"ApplyImportTransform",
       [](CTessaryCMM& c) { return c.ApplyImportTransform(&pixel, &pixel, 1, 3, 3); }},
      {"ConvertInternalToSepPrinter",
       [](CTessaryCMM& c) { return c.ConvertInternalToSepPrinter(&pixel, &pixel, 1); }},
      {"GetExportProfileSize", [](CTessaryCMM& c) { return c.GetExportProfileSize(true, size); }},
      {"SaveExportProfileToBuffer",
       [](CTessaryCMM& c) { return c.SaveExportProfileToBuffer(&pixel, size, true); }},
      {"OutputPreview",
       [](CTessaryCMM& c) {
         // One pixel: a row of four bytes and a rectangle one pixel high and wide.
         return c.OutputPreview({&pixel, 4}, &pixel, {0, 0, 1, 1});
       }},
      {"IsSepsHexachromeConversionAvailable",
       [](CTessaryCMM& c) { return int32_t(c.IsSepsHexachromeConversionAvailable()); }},
      {"IsHexachromeConversionAvailable",
       [](CTessaryCMM& c) { return int32_t(c.IsHexachromeConversionAvailable()); }},
      {"IsSepsCMYKConversionAvailable",
       [](CTessaryCMM& c) { return int32_t(c.IsSepsCMYKConversionAvailable()); }},
      {"IsCMYKConversionAvailable", [](CTessaryCMM& c) { return int32_t(c.IsCMYKConversionAvailable()); }},
      {"IsRGBConversionAvailable", [](CTessaryCMM& c) { return int32_t(c.IsRGBConversionAvailable()); }},
      {"ConvertCMYKtoRGB", [](CTessaryCMM& c) { return int32_t(c.ConvertCMYKtoRGB(&pixel, &pixel, 1)); }},
      {"ConvertRGBtoCMYK", [](CTessaryCMM& c) { return int32_t(c.ConvertRGBtoCMYK(&pixel, &pixel, 1)); }},
      {"ConvertRGBtoRGB", [](CTessaryCMM& c) { return int32_t(c.ConvertRGBtoRGB(&pixel, &pixel, 1)); }},
      {"CreateProfileGroups", [](CTessaryCMM& c) { return int32_t(c.CreateProfileGroups()); }},
  };
  return requests;
}

TEST(TessaryCMM, WithoutAnEngineStatusesAreNoEngineAndConversionsFail) {
  // All three codes are nonzero, so one returned where a bool is expected would read as true. That
  // is why the conversions must answer false here and not pass the status on.
  EXPECT_EQ(kCMNoEngine, 0x21494D50);
  EXPECT_EQ(kCMNotAvailable, 0x2141564C);
  EXPECT_EQ(kCMParameter, 0x5041524D);
  CTessaryCMM cmm;
  for (Request const& r : Requests()) {
    std::string const name = r.name;
    // rfind with position 0 asks whether the name starts with the prefix.
    // ConvertInternalToSepPrinter matches Convert too but returns a status, so it is dealt with
    // below before this value is used.
    int32_t const want = name.rfind("Is", 0) == 0 || name.rfind("Convert", 0) == 0 ? 0
                         : name == "CreateProfileGroups"                           ? 1
                                                                                   : kCMNoEngine;
    if (name == "ConvertInternalToSepPrinter") {
      EXPECT_EQ(r.call(cmm), kCMNoEngine) << name;
      continue;
    }
    EXPECT_EQ(r.call(cmm), want) << name << ": a failed conversion, never '!IMP' taken as done";
  }
  uint32_t pixel = 0x00123456;
  // These calls return nothing, so the unchanged pixel is the only visible result of having no
  // engine.
  cmm.MatchPixelsPreview(&pixel, &pixel, 1);
  cmm.SetImportProfile(&pixel, 4);
  cmm.FreeAllProfiles();
  EXPECT_EQ(pixel, 0x00123456u);
  EXPECT_FALSE(cmm.ShowSettingsDialog());
}

TEST(TessaryCMM, RequestsGoToTheLastRegisteredEngine) {
  CTessaryCMM cmm;
  // Registering null is ignored and leaves the facade without an engine.
  cmm.RegisterCML(nullptr);
  EXPECT_EQ(cmm.CurrentEngine(), nullptr);
  // The engines live on the stack, so the facade must not delete what is registered with it. Two
  // share identifier 7: requests go to the later one, c, while the search by identifier below
  // finds the earlier one, a.
  FakeEngine a(7), b(9), c(7);
  for (FakeEngine* e : {&a, &b, &c}) cmm.RegisterCML(e);
  EXPECT_EQ(cmm.CurrentEngine(), &c);
  for (Request const& r : Requests()) {
    std::string const name = r.name;
    // Fake engines answer true to every Is and Convert request, seen here as 1; the separation
    // conversion is left out because it gives the identifier, 7.
    bool const truth =
        name.rfind("Is", 0) == 0 || (name.rfind("Convert", 0) == 0 && name != "ConvertInternalToSepPrinter");
    EXPECT_EQ(r.call(cmm), name == "CreateProfileGroups" ? 0 : truth ? 1 : 7) << name;
  }
  EXPECT_EQ(cmm.GetCMMById(7), &a);
  EXPECT_EQ(cmm.GetCMMById(9), &b);
  EXPECT_EQ(cmm.GetCMMById(3), nullptr);
}

TEST(TessaryCMM, TheProgramsFacadeHasTheBuiltInEngine) {
  ASSERT_NE(GetTessaryCMM().CurrentEngine(), nullptr);
  // 0 is the identifier a style's ColorEngine has to hold to choose the built-in engine.
  EXPECT_EQ(GetTessaryCMM().CurrentEngine()->GetID(), 0);
  EXPECT_EQ(&GetTessaryCMM(), &GetTessaryCMM());
}

TEST(TessaryCMM, InitializeReadsTheStylesFileAfreshAndResetDropsIt) {
  TempDataHome home;
  fs::create_directories(home.root() + "/user");
  struct Case {
    std::string folder;
  } const cases[] = {{home.root() + "/user"}, {home.root() + "/user/"}};
  // The two folders differ only in the closing slash and must lead to the same path.
  for (Case const& c : cases) {
    CTessaryCMM cmm;
    FakeEngine engine(0);
    cmm.RegisterCML(&engine);
    EXPECT_EQ(cmm.GetStyleList(), nullptr);
    EXPECT_EQ(cmm.GetIniPath(), "");
    cmm.Initialize(c.folder);
    EXPECT_EQ(cmm.GetIniPath(), home.root() + "/user/KodakOP.ini") << "one separator for " << c.folder;
    ASSERT_NE(cmm.GetStyleList(), nullptr);
    EXPECT_EQ(engine.started, 1);
    CCMStyleList* first = cmm.GetStyleList();
    // Saved to the file through the old list, so that the new list can be seen empty first and
    // holding the entry after Restore.
    first->InsertNewRecByName("Mine");
    ASSERT_TRUE(first->update_ini_file(cmm.GetIniPath()));
    cmm.Initialize(c.folder);  // again, without Reset
    // The second Initialize starts the engine again rather than taking it as already running.
    EXPECT_EQ(engine.started, 2);
    ASSERT_NE(cmm.GetStyleList(), nullptr);
    // A new list, empty until an engine restores it from the file.
    EXPECT_NE(cmm.GetStyleList(), first);
    EXPECT_EQ(cmm.GetStyleList()->FindRecByName("Mine"), nullptr);
    EXPECT_EQ(cmm.GetStyleList()->Restore(cmm.GetIniPath()), "");
    EXPECT_NE(cmm.GetStyleList()->FindRecByName("Mine"), nullptr);
    cmm.Reset();
    EXPECT_EQ(cmm.GetStyleList(), nullptr);
    // Removes the saved style so that the second spelling of the folder starts without it.
    fs::remove(cmm.GetIniPath());
  }
}

// An Initialize left for first use starts nothing until it is finished, then does what
// Initialize does, once; one called directly in the meantime takes its place.
TEST(TessaryCMM, AnInitializeLeftForFirstUseRunsOnceWhenFinished) {
  TempDataHome home;
  fs::create_directories(home.root() + "/user");
  for (bool const direct : {false, true}) {
    SCOPED_TRACE(direct ? "Initialize called in the meantime" : "finished");
    CTessaryCMM cmm;
    FakeEngine engine(0);
    cmm.RegisterCML(&engine);
    cmm.InitializeOnFirstUse(home.root() + "/user");
    EXPECT_TRUE(cmm.InitializeWaiting());
    EXPECT_EQ(cmm.GetStyleList(), nullptr);
    EXPECT_EQ(engine.started, 0);
    // The direct call uses up the waiting one: FinishInitialize then finds nothing to do and the
    // engine has started once, not twice.
    if (direct) cmm.Initialize(home.root() + "/user");
    cmm.FinishInitialize();
    EXPECT_FALSE(cmm.InitializeWaiting());
    EXPECT_EQ(engine.started, 1);
    ASSERT_NE(cmm.GetStyleList(), nullptr);
    EXPECT_EQ(cmm.GetIniPath(), home.root() + "/user/KodakOP.ini");
    // A second FinishInitialize must do nothing, so styles changed since the first one are not
    // lost with their list.
    CCMStyleList* list = cmm.GetStyleList();
    cmm.FinishInitialize();
    EXPECT_EQ(engine.started, 1);
    EXPECT_EQ(cmm.GetStyleList(), list);
  }
  // The program's facade finishes a waiting Initialize when it is next asked for.
  GetTessaryCMM().InitializeOnFirstUse(home.root() + "/user");
  // GetTessaryCMM() itself finishes the waiting Initialize before it returns, so the answer is
  // already false by the time the question is put.
  EXPECT_FALSE(GetTessaryCMM().InitializeWaiting());
  EXPECT_EQ(GetTessaryCMM().GetIniPath(), home.root() + "/user/KodakOP.ini");
  // The facade outlives this test while the temporary home does not, so its styles are dropped
  // here.
  GetTessaryCMM().Reset();
}

// The dialog answers through colour_hooks(); a confirmed change of the style's engine picks that
// engine, or the last registered when none has its identifier.
TEST(TessaryCMM, TheSettingsDialogPicksTheStylesEngineWhenConfirmed) {
  TempDataHome home;
  ColourHooks const saved = colour_hooks();
  // The hook's lambda captures nothing, so whatever varies from case to case reaches it through
  // these statics.
  static bool confirm = false;
  static int32_t engine_chosen = 0;
  static CTessaryCMM* facade = nullptr;
  colour_hooks().show_settings_dialog = [] {
    // Writes the choice into the style even when the dialog is then cancelled, so the first case
    // shows that the answer, not the style alone, decides whether the engine changes.
    facade->GetStyleList()->GetCurrentStyle()->ColorEngine = engine_chosen;
    return confirm;
  };
  struct Case {
    bool confirm;
    int32_t engine;
    // The identifiers are 0, 9 and 0, and index 2 is current at the start because it was
    // registered last. With the engine unchanged the current one stays: a search for 0 would have
    // given index 0, the first with that identifier.
    int want;  // index into the engines
    int completed, rebuilt;
  } const cases[] = {
      {false, 9, 2, 1, 0},  // cancelled: the current engine resolves again, nothing rebuilt
      {true, 0, 2, 1, 1},   // the same engine: rebuilt
      {true, 9, 1, 1, 1},   // engine 9
      {true, 42, 2, 1, 1},  // no engine 42: the last registered
  };
  for (Case const& c : cases) {
    CTessaryCMM cmm;
    // Points at this round's facade; the hook is called only from ShowSettingsDialog below, while
    // that facade still exists.
    facade = &cmm;
    FakeEngine engines[] = {FakeEngine(0), FakeEngine(9), FakeEngine(0)};
    for (FakeEngine& e : engines) cmm.RegisterCML(&e);
    cmm.Initialize(home.root());
    cmm.GetStyleList()->INISelectCurrentStyle(0, {});
    cmm.GetStyleList()->GetCurrentStyle()->ColorEngine = 0;
    confirm = c.confirm;
    engine_chosen = c.engine;
    EXPECT_EQ(cmm.ShowSettingsDialog(), c.confirm);
    // The engines are new in each round, so the counts belong to this one dialog. Even a cancelled
    // dialog resolves the options once.
    FakeEngine& now = engines[c.want];
    EXPECT_EQ(cmm.CurrentEngine(), &now) << c.engine;
    EXPECT_EQ(now.completed, c.completed);
    EXPECT_EQ(now.rebuilt, c.rebuilt);
  }
  colour_hooks() = saved;
}

// The engine over LittleCMS with its own facade, the user's folders in a temporary home, and
// alert 6 caught with its text.
class EngineTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the engine goes before the facade it
  // was given, and the home with its files goes last.
  TempDataHome home;
  std::vector<std::string> saved = SpGetSystemProfileFolders();
  ColourHooks saved_hooks = colour_hooks();
  CTessaryCMM cmm;
  CKodakCML engine{cmm};
  // Static because the alert hook below has no capture and could not reach a member of the
  // fixture.
  static inline std::vector<std::string> alerts;

  void SetUp() override {
    // Keeps profiles installed on the machine out of the lists, so the expected names and counts
    // depend only on what a test writes.
    SpSetSystemProfileFolders({home.root() + "/system"});
    alerts.clear();
    // Each alert is stored as its number, a colon and its text, for example "6: missing", so one
    // comparison checks both.
    colour_hooks().stop_alrt = [](short id) {
      alerts.push_back(std::to_string(id) + ": " + platform::paramText(0));
      return short(1);
    };
  }
  void TearDown() override {
    colour_hooks() = saved_hooks;
    SpSetSystemProfileFolders(saved);
  }
  fs::path Profiles() const { return CKodakCML::ColourProfileFolder(); }
  StyleInfoRecStruct* Style() { return cmm.GetStyleList()->GetCurrentStyle(); }
  // Names the style's profiles and arrows, then resolves and rebuilds as the dialog's OK does.
  void Use(std::function<void(StyleInfoRecStruct&)> const& edit) {
    // The order matters: CompleteOptions looks the names up in the groups listed here, and
    // RebuildTransforms works from the profiles it resolved. The facade must have been initialized
    // before, since the edit goes to its current style.
    engine.CreateProfileGroups();
    edit(*Style());
    ASSERT_TRUE(engine.CompleteOptions());
    engine.RebuildTransforms();
  }
  // strncpy fills the rest with zeros, so a short name leaves nothing behind of a longer one. At
  // most kStyleNameSize - 1 characters are written and the last byte is not touched.
  static void Name(char* field, char const* name) { std::strncpy(field, name, kStyleNameSize - 1); }
};

TEST_F(EngineTest, TheUsersFolderIsColorProfilesInTheProgramsDataFolder) {
  EXPECT_EQ(Profiles().string(), home.folder() + "/Color Profiles/");
}

// The lists show the description inside a profile, not its file name. Kind 0 holds input profiles,
// 1 output and 2 display; the abstract profile belongs to none of them.
TEST_F(EngineTest, ProfileGroupsByClassWithReadableNames) {
  icctest::WriteProfile(Profiles() / "1.icc", icctest::kNarrow, cmsSigOutputClass, "Press");
  icctest::WriteProfile(Profiles() / "2.icc", icctest::kNarrow, cmsSigInputClass, "Scanner");
  icctest::WriteProfile(Profiles() / "3.icc", icctest::kNarrow, cmsSigDisplayClass, "Screen");
  icctest::WriteProfile(Profiles() / "4.icc", icctest::kNarrow, cmsSigOutputClass, "Proofer");
  icctest::WriteProfile(Profiles() / "5.icc", icctest::kNarrow, cmsSigAbstractClass, "Effect");
  // The same file in the system's folder and the user's is listed twice.
  icctest::WriteProfile(home.root() + "/system/1.icc", icctest::kNarrow, cmsSigOutputClass, "Press");
  cmm.Initialize();
  EXPECT_FALSE(engine.CreateProfileGroups());
  EXPECT_EQ(engine.GetProfileStrings2(0), std::vector<std::string>{"Scanner"});
  EXPECT_EQ(engine.GetProfileStrings2(1), (std::vector<std::string>{"Press", "Press", "Proofer"}));
  EXPECT_EQ(engine.GetProfileStrings2(2), std::vector<std::string>{"Screen"});
  EXPECT_TRUE(alerts.empty());
  // With both folders gone the same engine lists again, so the groups must be emptied and not just
  // added to.
  fs::remove_all(Profiles());
  fs::remove_all(home.root() + "/system");
  EXPECT_TRUE(engine.CreateProfileGroups()) << "no profile at all";
  EXPECT_TRUE(alerts.empty()) << "a system without profiles starts without an alert";
  for (int kind = 0; kind < 3; ++kind) EXPECT_TRUE(engine.GetProfileStrings2(kind).empty());
}

TEST_F(EngineTest, OnlyTheFirst200ProfilesAreTaken) {
  // One more than the limit. The three-digit numbers make name order equal to number order, so
  // p200 is the one left out and p199 the last one kept.
  for (int i = 0; i < 201; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "p%03d.icc", i);
    icctest::WriteProfile(Profiles() / name, icctest::kNarrow, cmsSigOutputClass, name);
  }
  cmm.Initialize();
  engine.CreateProfileGroups();
  ASSERT_EQ(engine.GetProfileStrings2(1).size(), 200u);
  EXPECT_EQ(engine.GetProfileStrings2(1).back(), "p199.icc");
}

TEST_F(EngineTest, RenderIntentsOfTheStyle) {
  StyleInfoRecStruct style{};
  // Values 1 to 4 map to the intent one lower and 0 maps to 4. Values outside that range, like a
  // null style, give 1, which is relative colorimetric in LittleCMS.
  struct Case {
    int32_t value, intent;
  } const cases[] = {{0, 4}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 1}, {-1, 1}};
  for (Case const& c : cases) {
    style.RGBRenderIntent = c.value;
    EXPECT_EQ(CKodakCML::RenderIntentOf(&style), c.intent) << c.value;
  }
  EXPECT_EQ(CKodakCML::RenderIntentOf(nullptr), 1);
}

// Names the style holds are resolved exactly; one in no list ends empty; a printer named for both
// kinds of printing is one handle (released once: the sanitizer would catch a second free).
TEST_F(EngineTest, AStylesNamesResolveToProfilesAndTheStylesFileIsWritten) {
  icctest::WriteSrgbProfile(Profiles() / "screen.icc", cmsSigDisplayClass, "screen");
  icctest::WriteInkProfile(Profiles() / "press.icc", 4, "press");
  cmm.Initialize();
  Use([](StyleInfoRecStruct& s) {
    Name(s.InternalProf, "screen");
    Name(s.MonitorProf, "screen");
    Name(s.CompPrinterProf, "press");
    Name(s.SepsPrinterProf, "press");
    Name(s.InputProf, "Press");  // case counts
    // Arrow 3 goes with the composite printer and arrow 4 with the separations printer; naming a
    // printer without its arrow does not make its conversion available.
    s.ArrowStates[3] = s.ArrowStates[4] = true;
  });
  EXPECT_STREQ(Style()->InternalProf, "screen");
  EXPECT_STREQ(Style()->CompPrinterProf, "press");
  // "Press" differs from the listed "press" only in case, yet the field is emptied rather than
  // matched loosely.
  EXPECT_STREQ(Style()->InputProf, "");
  EXPECT_STREQ(Style()->CMYKDfltImportProf, "") << "the default name is in no list";
  EXPECT_TRUE(engine.PrintersShareAProfile());
  EXPECT_TRUE(engine.IsCMYKConversionAvailable());
  EXPECT_TRUE(engine.IsSepsCMYKConversionAvailable());
  // What is available depends on the printer's inks: the four-ink press offers CMYK only, not RGB
  // or six inks.
  EXPECT_FALSE(engine.IsRGBConversionAvailable());
  EXPECT_FALSE(engine.IsHexachromeConversionAvailable());
  std::ifstream file(cmm.GetIniPath());
  std::string text((std::istreambuf_iterator<char>(file)), {});
  // The test never saves the list itself, so the name is in the file because resolving the style
  // wrote it there.
  EXPECT_NE(text.find("CompPrinterProf=press"), std::string::npos);
  engine.FreeAllProfiles();
  // Once released, two empty handles must not count as a shared profile.
  EXPECT_FALSE(engine.PrintersShareAProfile());
}

// Which chain the preview takes for each set of arrows: the printer's colours on screen, the
// screen's own, or none.
TEST_F(EngineTest, ThePreviewFollowsTheArrows) {
  icctest::WriteSrgbProfile(Profiles() / "screen.icc", cmsSigDisplayClass, "screen");
  icctest::WriteProfile(Profiles() / "printer.icc", icctest::kNarrow, cmsSigOutputClass, "printer");
  cmm.Initialize();
  enum Shown { kNone, kAsIs, kPrinted };
  struct Case {
    // Arrows 3 and 6 together show the composite printer, 4 and 7 the separations printer, and one
    // half of a pair shows nothing. Arrow 5 shows the colours as they are and wins over a complete
    // pair. In {4, 8, 6} neither pair is complete.
    std::vector<int> arrows;
    Shown shown;
  } const cases[] = {
      {{}, kNone},  {{3}, kNone},       {{6}, kNone},       {{3, 6}, kPrinted},
      {{5}, kAsIs}, {{5, 3, 6}, kAsIs}, {{4, 8, 6}, kNone}, {{4, 7}, kPrinted},
  };
  for (Case const& c : cases) {
    Use([&](StyleInfoRecStruct& s) {
      Name(s.InternalProf, "screen");
      Name(s.MonitorProf, "screen");
      Name(s.CompPrinterProf, "");
      Name(s.SepsPrinterProf, "printer");
      // The composite printer is named only when arrow 3 is set, so the case {4, 7} can get its
      // result only from the separations printer.
      if (std::find(c.arrows.begin(), c.arrows.end(), 3) != c.arrows.end())
        Name(s.CompPrinterProf, "printer");
      // The style carries over from the case before, so its arrows are cleared first.
      for (bool& a : s.ArrowStates) a = false;
      for (int a : c.arrows) s.ArrowStates[a] = true;
    });
    SCOPED_TRACE(testing::Message() << "arrows " << ::testing::PrintToString(c.arrows));
    // Asserted, because calling OutputPreview after a wrong answer here would test nothing useful.
    ASSERT_EQ(engine.HasPreviewTransform(), c.shown != kNone);
    if (c.shown == kNone) continue;
    std::vector<uint32_t> band = {0x11FF0000, 0x22808080};
    ASSERT_EQ(engine.OutputPreview({band.data(), 8}, band.data(), {0, 0, 1, 2}), kCMSuccess);
    // The narrow printer changes red visibly, so red tells the printed chain from the plain one.
    // Grey stays within 2 in both and shows that neutral colours are not tinted.
    uint32_t const red = c.shown == kPrinted ? icctest::Proof(0x00FF0000, icctest::kNarrow) : 0x00FF0000;
    EXPECT_LE(icctest::ChannelDistance(band[0], red), 2) << std::hex << band[0];
    EXPECT_LE(icctest::ChannelDistance(band[1], 0x00808080), 2);
    EXPECT_EQ(band[0] >> 24, 0x11u) << "the top byte stays";
  }
}

TEST_F(EngineTest, APrinterChangesThePreviewOfItsRectangleOnly) {
  // The style comes from a file here, so it must be written before Initialize; no call to Use
  // follows that could build the transform instead.
  WritePreviewStyle(home.folder(), "printer");
  icctest::WriteProfile(Profiles() / "printer.icc", icctest::kNarrow, cmsSigOutputClass, "printer");
  cmm.Initialize();
  ASSERT_TRUE(engine.HasPreviewTransform());
  uint32_t const colours[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0x00808080, 0x00C03020, 0x00FFFF00};
  std::vector<uint32_t> band(12), before;
  // The top byte carries the pixel's index, so a lost or moved byte shows up for that very pixel.
  for (int i = 0; i < 12; ++i) band[size_t(i)] = uint32_t(i) << 24 | colours[i % 6];
  before = band;
  // Sixteen bytes a row make four pixels, so the band has three rows. The rectangle covers rows 1
  // and 2 and columns 1 and 2, which are pixels 5, 6, 9 and 10.
  ASSERT_EQ(engine.OutputPreview({band.data(), 16}, band.data(), {1, 1, 3, 3}), 0);
  for (int i = 0; i < 12; ++i) {
    // For i = 6, 6 / 4 = 1 and 6 % 4 = 2, so it is inside. The bottom edge needs no test because
    // row 2 is the last row of the band.
    bool const inside = i / 4 >= 1 && i % 4 >= 1 && i % 4 < 3;
    uint32_t const want = inside ? icctest::Proof(before[size_t(i)] & 0xFFFFFF, icctest::kNarrow)
                                 : before[size_t(i)] & 0xFFFFFF;
    // Converted pixels may be off by 2 through rounding, but those outside must be exactly as
    // before.
    EXPECT_LE(icctest::ChannelDistance(band[size_t(i)], want), inside ? 2 : 0) << "pixel " << i;
    EXPECT_EQ(band[size_t(i)] >> 24, before[size_t(i)] >> 24);
  }
  // The swatches' memory-ordered rows go through the same transform.
  std::vector<uint8_t> row = {9, 255, 0, 0};
  engine.MatchPixelsPreview(row.data(), row.data(), 1);
  uint32_t const red = uint32_t(row[1]) << 16 | uint32_t(row[2]) << 8 | row[3];
  EXPECT_LE(icctest::ChannelDistance(red, icctest::Proof(0x00FF0000, icctest::kNarrow)), 2);
  EXPECT_EQ(row[0], 9);
}

// The transforms over a table of printers: sRGB to an sRGB printer is the identity; to a CMYK
// printer and back returns the colour; a six-ink printer's separations give six bytes a pixel.
TEST_F(EngineTest, ConversionsThroughThePrinters) {
  icctest::WriteSrgbProfile(Profiles() / "screen.icc", cmsSigDisplayClass, "screen");
  icctest::WriteSrgbProfile(Profiles() / "srgb printer.icc", cmsSigOutputClass, "sRGB printer");
  icctest::WriteInkProfile(Profiles() / "press.icc", 4, "press");
  icctest::WriteInkProfile(Profiles() / "six.icc", 6, "six inks");
  cmm.Initialize();
  uint32_t const colours[] = {0x00000000, 0x00FFFFFF, 0x00808080, 0x00C04020, 0x00306090};
  constexpr int n = int(std::size(colours));
  // Builds a fresh buffer on each call. The temporary lives until the end of the full expression,
  // so memory().data() is valid throughout the conversion it is passed to, but must not be kept.
  auto memory = [&] {
    std::vector<uint8_t> m;
    for (uint32_t c : colours) m.insert(m.end(), {0xEE, uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    return m;
  };

  Use([](StyleInfoRecStruct& s) {
    Name(s.InternalProf, "screen");
    Name(s.CompPrinterProf, "sRGB printer");
    s.ArrowStates[3] = true;
  });
  ASSERT_TRUE(engine.IsRGBConversionAvailable());
  // The output has three bytes a pixel without the leading byte, so pixel i starts at 3 * i.
  std::vector<uint8_t> packed(size_t(n) * 3, 0);
  ASSERT_TRUE(engine.ConvertRGBtoRGB(memory().data(), packed.data(), n));
  for (int i = 0; i < n; ++i) {
    uint32_t const got = uint32_t(packed[size_t(3 * i)]) << 16 | uint32_t(packed[size_t(3 * i + 1)]) << 8 |
                         packed[size_t(3 * i + 2)];
    EXPECT_LE(icctest::ChannelDistance(got, colours[i]), 1) << std::hex << colours[i];
  }
  // The conversion has to match the printer in use: an RGB printer refuses CMYK although a
  // transform for it exists.
  EXPECT_FALSE(engine.ConvertRGBtoCMYK(memory().data(), packed.data(), 1)) << "not a CMYK printer";

  Use([](StyleInfoRecStruct& s) {
    Name(s.InternalProf, "screen");
    Name(s.CompPrinterProf, "press");
    Name(s.SepsPrinterProf, "press");
    s.ArrowStates[3] = s.ArrowStates[4] = true;
  });
  ASSERT_TRUE(engine.IsCMYKConversionAvailable());
  std::vector<uint8_t> inks(size_t(n) * 4, 0), back = memory();
  ASSERT_TRUE(engine.ConvertRGBtoCMYK(memory().data(), inks.data(), n));
  // Inks run C, M, Y, K, four bytes a pixel: inks[3] is the black ink of pixel 0, which is black,
  // and inks[4 + 3] that of pixel 1, which is white.
  EXPECT_GE(inks[3], 250) << "black is all black ink";
  EXPECT_LE(inks[4 + 3], 2) << "white takes no ink";
  ASSERT_TRUE(engine.ConvertCMYKtoRGB(inks.data(), back.data(), n));
  for (int i = 0; i < n; ++i) {
    uint32_t const got = uint32_t(back[size_t(4 * i + 1)]) << 16 | uint32_t(back[size_t(4 * i + 2)]) << 8 |
                         back[size_t(4 * i + 3)];
    // The colour has been through two conversions with byte rounding in each, so more difference
    // is allowed than the 1 for the single RGB conversion.
    EXPECT_LE(icctest::ChannelDistance(got, colours[i]), 4) << std::hex << colours[i] << " came back " << got;
  }
  // This call takes pixels as whole 0x00RRGGBB words, unlike the byte rows above, and returns one
  // word a pixel for four inks with cyan in the top byte. Ink 0 is therefore shifted down by 24
  // and ink 3 by 0.
  std::vector<uint32_t> host(colours, colours + n), separated(size_t(n), 0);
  ASSERT_EQ(engine.ConvertInternalToSepPrinter(host.data(), separated.data(), n), kCMSuccess);
  for (int i = 0; i < n; ++i)
    for (int ink = 0; ink < 4; ++ink)
      EXPECT_NEAR(int(separated[size_t(i)] >> (24 - 8 * ink) & 0xFF), int(inks[size_t(4 * i + ink)]), 1)
          << "0xCCMMYYKK words, pixel " << i << " ink " << ink;

  Use([](StyleInfoRecStruct& s) {
    Name(s.InternalProf, "screen");
    Name(s.CompPrinterProf, "six inks");
    Name(s.SepsPrinterProf, "six inks");
    s.ArrowStates[3] = s.ArrowStates[4] = true;
  });
  ASSERT_TRUE(engine.IsHexachromeConversionAvailable());
  ASSERT_TRUE(engine.IsSepsHexachromeConversionAvailable());
  // Six bytes a pixel make 30 for the five colours. The fill value is neither near 0 nor near 255,
  // so a byte left unwritten would stand out.
  std::vector<uint8_t> six(size_t(n) * 6, 0x5A), seps(size_t(n) * 6, 0x5A);
  ASSERT_TRUE(engine.ConvertRGBtoHexachrome(memory().data(), six.data(), n));
  // The same call that wrote four bytes a pixel for the press writes six here, so the caller must
  // size the buffer by the printer's inks.
  ASSERT_EQ(engine.ConvertInternalToSepPrinter(host.data(), seps.data(), n), kCMSuccess);
  EXPECT_GE(six[3], 250);
  for (size_t i = 0; i < six.size(); ++i) EXPECT_NEAR(int(six[i]), int(seps[i]), 1) << i;
  for (int i = 0; i < n; ++i) EXPECT_LE(six[size_t(6 * i + 4)], 1) << "the extra inks stay unused";
}

// A chain LittleCMS cannot build (a printer profile with no table into its inks) fails when it
// is used: the conversion says so and the engine reports why.
TEST_F(EngineTest, AConversionThatFailsSaysSo) {
  icctest::WriteSrgbProfile(Profiles() / "screen.icc", cmsSigDisplayClass, "screen");
  // The last argument leaves out the table into the inks; the file still opens as a four-ink
  // profile.
  icctest::WriteInkProfile(Profiles() / "half.icc", 4, "half a press", false);
  cmm.Initialize();
  Use([](StyleInfoRecStruct& s) {
    Name(s.InternalProf, "screen");
    Name(s.CompPrinterProf, "half a press");
    s.ArrowStates[3] = true;
  });
  // Availability only says that a suitable printer is selected, not that its chain can be built,
  // so callers must check the result of the conversion as well.
  ASSERT_TRUE(engine.IsCMYKConversionAvailable());
  std::vector<uint8_t> in = {0, 200, 100, 50}, out = {1, 2, 3, 4};
  // Drops whatever was reported while the style was resolved, so the list below holds only what
  // the conversion reports.
  alerts.clear();
  EXPECT_FALSE(engine.ConvertRGBtoCMYK(in.data(), out.data(), 1));
  // The output is left alone on failure, so a caller never receives half-converted inks.
  EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(alerts, std::vector<std::string>{"6: The transforms cannot be combined"});
}

// Reading a document: its embedded profile converts the rows into internal RGB, unless the style
// says not to or the profile is the internal one (by name); a damaged profile is refused with
// its error and the rows stay as they are.
TEST_F(EngineTest, ImportThroughTheEmbeddedProfile) {
  icctest::WriteSrgbProfile(Profiles() / "screen.icc", cmsSigDisplayClass, "screen");
  cmm.Initialize();
  Use([](StyleInfoRecStruct& s) { Name(s.InternalProf, "screen"); });
  // Asks for the size with a null buffer, then saves into one of that size. It closes the handle
  // it is given, so callers pass a new profile and keep no handle.
  auto profile_bytes = [](cmsHPROFILE h) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(h, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(h, bytes.data(), &size);
    cmsCloseProfile(h);
    return bytes;
  };
  std::vector<uint8_t> const camera =
      profile_bytes(icctest::MakeRgbProfile(icctest::kNarrow, cmsSigInputClass));
  int32_t size = 0;
  ASSERT_EQ(engine.GetExportProfileSize(true, size), kCMSuccess);
  std::vector<uint8_t> own(static_cast<size_t>(size));
  ASSERT_EQ(engine.SaveExportProfileToBuffer(own.data(), size, true), kCMSuccess);
  // One byte too few must be refused with a status instead of cutting the profile short. The size
  // is passed by reference, so it needs a variable of its own.
  int32_t small = size - 1;
  EXPECT_EQ(engine.SaveExportProfileToBuffer(own.data(), small, true), SpStatBufferTooSmall);
  std::vector<uint8_t> damaged = camera;
  // An ICC header takes 128 bytes, so 200 keep the header but not the complete profile.
  damaged.resize(200);

  struct Case {
    char const* name;
    std::vector<uint8_t> const* profile;
    int32_t action;
    int32_t status;
    bool converted;
    char const* alert;
  } const cases[] = {
      {"another space", &camera, 0, kCMSuccess, true, nullptr},
      {"the internal one, written out and read back", &own, 0, kCMSuccess, false, nullptr},
      {"not converted by the style", &camera, 2, kCMParameter, false, nullptr},
      {"damaged, and no default", &damaged, 0, kCMParameter, false, "6: The profile could not be read"},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.name);
    alerts.clear();
    Style()->RGBImportAction = c.action;
    // The order is fixed: hand over the profile, prepare the transform, then apply it. The action
    // is set in the style beforehand because it decides whether a transform is prepared.
    engine.SetImportProfile(c.profile->data(), int32_t(c.profile->size()));
    EXPECT_EQ(engine.PrepareIETransform(kCMImportRGB, 0), c.status);
    EXPECT_EQ(alerts, c.alert ? std::vector<std::string>{c.alert} : std::vector<std::string>{});
    std::vector<uint32_t> row = {0x7FFF0000, 0x00808080}, before = row;
    int32_t const applied = engine.ApplyImportTransform(row.data(), row.data(), 2, 3, 3);
    // The case before may have converted, as the first one does, so this also shows that a
    // transform from an earlier document is not used again for the next.
    if (!c.converted) {
      EXPECT_EQ(applied, kCMParameter);
      EXPECT_EQ(row, before);
      continue;
    }
    ASSERT_EQ(applied, kCMSuccess);
    // The camera's red in sRGB, computed directly.
    cmsHPROFILE from = cmsOpenProfileFromMem(camera.data(), cmsUInt32Number(camera.size()));
    // The expected red is computed with LittleCMS alone, from the same bytes, so it does not
    // depend on the engine under test.
    cmsHPROFILE to = cmsCreate_sRGBProfile();
    cmsHTRANSFORM t = cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    uint8_t in[3] = {255, 0, 0}, out[3];
    cmsDoTransform(t, in, out, 1);
    cmsDeleteTransform(t);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    EXPECT_LE(icctest::ChannelDistance(row[0], uint32_t(out[0]) << 16 | uint32_t(out[1]) << 8 | out[2]), 1);
    EXPECT_EQ(row[0] >> 24, 0x7Fu) << "the top byte stays";
    EXPECT_LE(icctest::ChannelDistance(row[1], 0x808080), 1);
  }
}

// The engine's reports: the framework's text, entry 4 of list 15501 for a missing file, entry 1
// when the framework has none.
TEST_F(EngineTest, ErrorsAreShownAsAlertSixWithTheirText) {
  SetIndexStringSource([](short list, short index) -> unsigned char const* {
    // These are Pascal strings: the first byte is the length, 7 for "missing" and 4 for "none".
    static unsigned char missing[] = "\x07missing", none[] = "\x04none";
    if (list != 15501) return nullptr;
    return index == 4 ? missing : index == 1 ? none : nullptr;
  });
  struct Case {
    SpStatus_t status;
    char const* shown;
  } const cases[] = {{SpStatBadProfile, "6: The profile could not be read"},
                     {SpStatFileNotFound, "6: missing"},
                     {4242, "6: none"}};
  for (Case const& c : cases) {
    alerts.clear();
    kodak_error(c.status);
    EXPECT_EQ(alerts, std::vector<std::string>{c.shown}) << c.status;
  }
  // The source is shared by the whole process, so it is taken out again once the test is done.
  SetIndexStringSource(nullptr);
}

TEST_F(EngineTest, TheAcquireTransformNeedsItsArrow) {
  icctest::WriteSrgbProfile(Profiles() / "screen.icc", cmsSigDisplayClass, "screen");
  icctest::WriteProfile(Profiles() / "scanner.icc", icctest::kNarrow, cmsSigInputClass, "scanner");
  cmm.Initialize();
  // Arrow 0 admits the scanner profile. Without it both calls answer false although the profile is
  // named and resolved; the second round changes only the arrow.
  for (bool arrow : {false, true}) {
    Use([&](StyleInfoRecStruct& s) {
      Name(s.InternalProf, "screen");
      Name(s.InputProf, "scanner");
      s.ArrowStates[0] = arrow;
    });
    EXPECT_EQ(engine.PrepareTransformForAcquiredImage(), arrow);
    std::vector<uint32_t> row = {0x00FF0000};
    EXPECT_EQ(engine.MatchPixelsAcquire(row.data(), row.data(), 1), arrow);
    if (arrow) {
      // A distance above 20 is far more than rounding could cause, so the pixel really went
      // through the scanner's profile.
      EXPECT_GT(icctest::ChannelDistance(row[0], 0x00FF0000), 20) << "the scanner's red is duller";
    }
  }
}

}  // namespace
