// The legacy dispatcher: each family of operations with test functions bound,
// the paths by number and by key, and the operations with rules of their own.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/CommandsCurrentBrush.h"
#include "app/commands/CommandsMenuState.h"
#include "app/menus/CommandsTable.h"
#include "app/menus/FunctionDispatcher.h"
#include "app/core/FunctionDispatcherFunctions.h"
#include "app/core/Prefs.h"
#include "colour/ColourHooks.h"
#include "colour/ColourPicker.h"
#include "colour/CurrentColors.h"
#include "ScopedRestore.h"
#include "effects/fill/Fill.h"
#include "materials/gradients/Gradient.h"
#include "materials/papers/PaperGrain.h"
#include "materials/patterns/PatternSource.h"
#include "materials/patterns/PatternState.h"
#include "picture/model/Picture.h"
#include "scripting/sessions/SessionChannel.h"
#include "scripting/tokens/TokenStream.h"
#include "palettes/PaletteObj.h"
#include "platform/menus/Menu.h"

namespace {

// A control holding whichever values a test gives it.
class Control : public palette_obj {
 public:
  // An empty optional means the control has no value of that kind, and its Has call says so. That
  // is how a test makes a control of the wrong kind. Fixed values are 16.16: 0x10000 is 1.0.
  std::optional<long> fixed;
  std::optional<short> shortValue;
  std::optional<bool> boolValue;
  std::optional<std::string> text;

  bool HasFixed() const override { return fixed.has_value(); }
  // Falls back to 0 instead of throwing when no value is set, so only the Has call tells a missing
  // value from a real 0.
  long GetFixed() const override { return fixed.value_or(0); }
  bool HasShort() const override { return shortValue.has_value(); }
  short GetShort() const override { return shortValue.value_or(0); }
  bool HasBool() const override { return boolValue.has_value(); }
  bool GetBool() const override { return boolValue.value_or(false); }
  bool HasString() const override { return text.has_value(); }
  // Writes a Pascal string: a length byte, then the characters with no terminator. The buffer
  // needs one byte more than the text, and the length byte limits the text to 255 characters.
  void GetString(unsigned char* out) const override {
    const std::string s = text.value_or("");
    out[0] = static_cast<unsigned char>(s.size());
    s.copy(reinterpret_cast<char*>(out + 1), s.size());
  }
  // Keeps what the dispatcher writes back, so a test can see a button being switched off. The
  // second argument is not recorded.
  void SetBool(bool value, bool) override { boolValue = value; }
};

using Bytes = std::vector<std::uint8_t>;

// The calls the bound test functions saw, in order.
std::vector<std::string> gCalls;
void Log(const std::string& call) { gCalls.push_back(call); }

// Builds the Pascal string the dispatcher takes. A menu code holds the menu id in its upper part
// and the item in the low 16 bits: menu 130, item 4 is (130 << 16) | 4 = 8519684.
DispatchResult Dispatch(const std::string& name, palette_obj* control = nullptr, long menuCode = 0,
                        short modifiers = 0) {
  // One byte more than the name for the length. An empty name therefore still gives a valid
  // pointer to a zero length, which is a different case from passing null.
  std::vector<unsigned char> pascal(name.size() + 1);
  pascal[0] = static_cast<unsigned char>(name.size());
  name.copy(reinterpret_cast<char*>(pascal.data() + 1), name.size());
  return function_dispatcher(pascal.data(), control, menuCode, modifiers);
}

// The call log and the plug-in menu id are globals. With -1 no menu counts as the plug-in menu; an
// id left over from another test would capture the codes of that menu whatever the name, so it is
// reset before and after.
class Dispatcher : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls.clear();
    MenuIDPFloaters = -1;
  }
  void TearDown() override { MenuIDPFloaters = -1; }
};

// One operation of each family, with the value kinds it reads.
void SetBlue(long v) { Log("set_blue_fixed(" + std::to_string(v) + ")"); }
void RgbRespond() { Log("rgb_respond"); }
// Logs the flag as 0 or 1, so the text shows both the value and whether the modifier arrived.
void SetSize(long v, bool modifier) {
  Log("set_max_radius_log(" + std::to_string(v) + "," + std::to_string(modifier) + ")");
}
void SizeRespond() { Log("size_respond_proc"); }
void SetMethod(short v) { Log("set_brush_method(" + std::to_string(v) + ")"); }
void MethodsRespond() { Log("methods_respond_proc_2"); }
void UpdatePropBar() { Log("UpdateBrushPropBar"); }
void WandAntialias(bool v) { Log("set_wand_antialias(" + std::to_string(v) + ")"); }
void PreserveTransparency(short category, bool v) {
  Log("preserve_transparency_changeproc(" + std::to_string(category) + "," + std::to_string(v) + ")");
}
// The log holds text only, so the control is kept here to check that the operation passes on the
// very object it was given.
const palette_obj* gControlSeen = nullptr;
void PlayScript(palette_obj* control, bool v) {
  gControlSeen = control;
  Log("session_play_changeproc(" + std::to_string(v) + ")");
}
void ClearPath() { Log("frisket_clear_btn_proc"); }

// The controls are pointers to locals of the test, which outlive the table.
struct FamilyCase {
  const char* name;
  Control* rightKind;
  // Holds a value too, but of another kind, so a skip here comes from the kind and not from an
  // empty control.
  Control* wrongKind;
  std::vector<std::string> calls;  // with the right kind of value
};

// Takes each operation through three calls: no control, a control of the wrong kind, one of the
// right kind. The first two must call nothing, and the menus are brought up to date in all three.
TEST_F(Dispatcher, EachFamilyReadsItsKindOfValue) {
  // Functions are bound by name for as long as these objects live. Their parameter types have to
  // match what the operation expects, or the dispatch throws.
  ScopedDispatcherFunction b1("set_blue_fixed", &SetBlue), b2("rgb_respond", &RgbRespond),
      b3("set_max_radius_log", &SetSize), b4("size_respond_proc", &SizeRespond),
      b5("set_brush_method", &SetMethod), b6("methods_respond_proc_2", &MethodsRespond),
      b7("UpdateBrushPropBar", &UpdatePropBar), b8("set_wand_antialias", &WandAntialias),
      b9("preserve_transparency_changeproc", &PreserveTransparency),
      b10("session_play_changeproc", &PlayScript);
  Control fixed, shortValue, boolTrue;
  // 2.5 in 16.16, or 163840 in decimal. The setter gets the raw number, not a rounded one.
  fixed.fixed = 0x28000;
  shortValue.shortValue = 3;
  boolTrue.boolValue = true;
  const FamilyCase cases[] = {
      {"Set Blue", &fixed, &shortValue, {"set_blue_fixed(163840)", "rgb_respond"}},
      {"Set Brush Size", &fixed, &boolTrue, {"set_max_radius_log(163840,0)", "size_respond_proc"}},
      {"Set Brush Method",
       &shortValue,
       &fixed,
       {"set_brush_method(3)", "methods_respond_proc_2", "UpdateBrushPropBar"}},
      {"Toggle Wand Antialias", &boolTrue, &fixed, {"set_wand_antialias(1)"}},
      {"Toggle Preserve Transparency", &boolTrue, &shortValue, {"preserve_transparency_changeproc(0,1)"}},
      {"Play Script", &boolTrue, &fixed, {"session_play_changeproc(1)"}},
  };
  for (const FamilyCase& c : cases) {
    SCOPED_TRACE(c.name);
    gCalls.clear();
    DispatchResult r = Dispatch(c.name);  // no control
    EXPECT_EQ(r.status, DispatchStatus::skipped);
    EXPECT_TRUE(r.menusUpdated);
    r = Dispatch(c.name, c.wrongKind);
    EXPECT_EQ(r.status, DispatchStatus::skipped);
    EXPECT_TRUE(r.menusUpdated);
    // Covers both calls above: neither the setter nor the respond procedure may run without a
    // usable value.
    EXPECT_TRUE(gCalls.empty());
    r = Dispatch(c.name, c.rightKind);
    EXPECT_EQ(r.status, DispatchStatus::ran);
    EXPECT_TRUE(r.menusUpdated);
    // Compares the order as well: the setter comes first, so that the procedures after it respond
    // to the new value.
    EXPECT_EQ(gCalls, c.calls);
  }
  Control button;
  // False is still a value: HasBool asks whether one is set, not what it is. A new control is used
  // because the loop has already left another one in gControlSeen.
  button.boolValue = false;
  Dispatch("Play Script", &button);
  EXPECT_EQ(gControlSeen, &button);
}

TEST_F(Dispatcher, AModifierKeyReachesTheSettersThatAskForIt) {
  ScopedDispatcherFunction b1("set_max_radius_log", &SetSize), b2("size_respond_proc", &SizeRespond);
  Control slider;
  slider.fixed = 0x10000;
  Dispatch("Set Brush Size", &slider, 0, 0);
  // Differs from the call above only in the modifiers, which turn the setter's second argument
  // from 0 to 1. The value handed over stays 65536.
  Dispatch("Set Brush Size", &slider, 0, 0x0200);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"set_max_radius_log(65536,0)", "size_respond_proc",
                                              "set_max_radius_log(65536,1)", "size_respond_proc"}));
}

// Clear Path calls its function without reading a value. Interface Prefs has no function bound
// here and still reports that it ran, because the menu update is all it does.
TEST_F(Dispatcher, NoValueAndMenuUpdateOnlyOperationsNeedNoControl) {
  ScopedDispatcherFunction clear("frisket_clear_btn_proc", &ClearPath);
  DispatchResult r = Dispatch("Clear Path");
  EXPECT_EQ(r.status, DispatchStatus::ran);
  EXPECT_EQ(gCalls, std::vector<std::string>{"frisket_clear_btn_proc"});
  r = Dispatch("Interface Prefs");
  EXPECT_EQ(r.status, DispatchStatus::ran);
  EXPECT_TRUE(r.menusUpdated);
}

TEST_F(Dispatcher, MissingFunctionsMakeAnOperationUnavailable) {
  // The colour card's functions taken away for the test.
  ScopedDispatcherFunction no_setter("set_blue_fixed", static_cast<void (*)(long)>(nullptr)),
      no_respond("rgb_respond", static_cast<void (*)()>(nullptr));
  Control slider;
  slider.fixed = 0x10000;
  DispatchResult r = Dispatch("Set Blue", &slider);
  // The slider holds the right kind of value, so the missing functions are the reason. This status
  // is kept apart from skipped, which stands for a missing or unfit value.
  EXPECT_EQ(r.status, DispatchStatus::not_available);
  EXPECT_TRUE(r.menusUpdated);
  {
    // The setter alone is not enough: nothing runs until its respond procedure is there too.
    ScopedDispatcherFunction setter("set_blue_fixed", &SetBlue);
    // Inside this block the name leads to SetBlue; when the block ends the empty binding is back.
    EXPECT_EQ(Dispatch("Set Blue", &slider).status, DispatchStatus::not_available);
    // Both functions are looked up before the first is called. Otherwise the value would be set
    // with nothing responding to it.
    EXPECT_TRUE(gCalls.empty());
  }
  r = Dispatch("Edit Rectangular Selection");  // a rule whose parts are not there yet
  EXPECT_EQ(r.status, DispatchStatus::not_available);
  EXPECT_TRUE(r.menusUpdated);
  r = Dispatch("Select TWAIN Source");  // passed on to the command table's row, whose handler is missing
  EXPECT_EQ(r.status, DispatchStatus::not_available);
  EXPECT_TRUE(r.menusUpdated);
}

// The setter should take a long, and ClearPath takes nothing. The mismatch is reported by an
// exception rather than as not available, and the function is not called through the wrong type.
TEST_F(Dispatcher, ABindingWithTheWrongSignatureIsAnError) {
  ScopedDispatcherFunction wrong("set_blue_fixed", &ClearPath);
  // Bound correctly, so that the setter is the only possible cause of the exception.
  ScopedDispatcherFunction respond("rgb_respond", &RgbRespond);
  Control slider;
  slider.fixed = 1;
  EXPECT_THROW(Dispatch("Set Blue", &slider), std::logic_error);
}

CMDParams gParams(0, 0, false);
int gRuns = 0;
// The parameters arrive by reference, so they are copied to be looked at after the dispatch has
// returned.
void RecordingHandler(const CMDParams& params) {
  ++gRuns;
  gParams = params;
}

// Copy has no operation of its own, so its number leads to the command table's row and the handler
// bound there. The menu code is split again into menu id and item for it.
TEST_F(Dispatcher, NumbersWithoutAnOperationGoToTheCommandTable) {
  ScopedCommandHandler copy("CMDCopy", &RecordingHandler);
  // Would disable the item if it were called. The handler has to run all the same, which shows
  // that this way skips the enabled test.
  ScopedCommandUpdate copyUpdate("CMDCopyUpdate", [](const CMDUpdateParams& p) {
    platform::MenuList::instance().find(p.menuID)->disableItem(p.item);
  });
  gRuns = 0;
  // By number the enabled test is not asked.
  const DispatchResult r = Dispatch("Copy", nullptr, (130L << 16) | 4, static_cast<short>(0x8000));
  EXPECT_EQ(r.status, DispatchStatus::ran);
  EXPECT_TRUE(r.menusUpdated);
  EXPECT_EQ(gRuns, 1);
  EXPECT_EQ(gParams.menuID, 130);
  EXPECT_EQ(gParams.item, 4);
  EXPECT_TRUE(gParams.flag);
  EXPECT_EQ(gParams.keyEvent.modifiers, 0xFFFF8000u);  // sign-extended
}

// Two ways lead to a command: a legacy name through its number, and anything else as a command
// key. They differ in what follows, since only the legacy way reports the menus as updated.
TEST_F(Dispatcher, ANameThatIsNoLegacyNameIsTriedAsACommandKey) {
  DispatchResult r = Dispatch("No Such Command");
  EXPECT_EQ(r.status, DispatchStatus::unknown);
  EXPECT_FALSE(r.menusUpdated);
  ScopedCommandHandler group("CMDGeneralPrefs", &RecordingHandler);
  gRuns = 0;
  r = Dispatch("MenuPreferences|General");
  EXPECT_EQ(r.status, DispatchStatus::ran);
  // The handler ran, but a command key leaves the menu update out.
  EXPECT_FALSE(r.menusUpdated);
  EXPECT_EQ(gRuns, 1);
  // A legacy name without an operation or a row does nothing but the menu update.
  r = Dispatch("Grow");
  EXPECT_EQ(r.status, DispatchStatus::unknown);
  EXPECT_TRUE(r.menusUpdated);
  // A null name is accepted and ends at once, without the menu update a legacy name gets.
  EXPECT_EQ(function_dispatcher(nullptr, nullptr, 0, 0).menusUpdated, false);
}

// The menu id is tested before the name, because items of that menu are named after plug-ins and
// may happen to carry a legacy name.
TEST_F(Dispatcher, AnyItemOfThePluginFloaterMenuIs172) {
  ScopedCommandHandler copy("CMDCopy", &RecordingHandler);
  ScopedCommandUpdate copyUpdate("CMDCopyUpdate", [](const CMDUpdateParams&) {});
  gRuns = 0;
  MenuIDPFloaters = 3000;
  // A legacy name, an unknown one and an empty one all have to end the same way, since the name is
  // not looked at.
  for (const char* name : {"Copy", "Some Plug-in", ""}) {
    const DispatchResult r = Dispatch(name, nullptr, (3000L << 16) | 2);
    EXPECT_EQ(r.status, DispatchStatus::ran) << name;
    EXPECT_TRUE(r.menusUpdated);
  }
  EXPECT_EQ(gRuns, 0);  // "Copy" from that menu is the plug-in, not Copy
  // One menu id further on the name counts again, and Copy reaches its handler.
  EXPECT_EQ(Dispatch("Copy", nullptr, (3001L << 16) | 2).status, DispatchStatus::ran);
  EXPECT_EQ(gRuns, 1);
}

void SetBackgroundImage(short item) { Log("SetBrushLabBackgroundImage(" + std::to_string(item) + ")"); }

// 684 is the dispatcher's own: the item of the menu it came from, never the row by number.
TEST_F(Dispatcher, TheBackgroundImageItemComesFromItsMenu) {
  // Bound only to be counted. The check at the end that it never ran shows the row of the command
  // table was not used.
  ScopedCommandHandler row("CMDSetBrushLabBackgroundImage", &RecordingHandler);
  gRuns = 0;
  const char* name = "Set BrushLab Background Image";
  {
    // An empty binding for this block only, so the first dispatch finds no function and the later
    // ones find the real one.
    ScopedDispatcherFunction none("SetBrushLabBackgroundImage", static_cast<void (*)(short)>(nullptr));
    EXPECT_EQ(Dispatch(name, nullptr, (4000L << 16) | 2).status, DispatchStatus::not_available);
  }
  ScopedDispatcherFunction set("SetBrushLabBackgroundImage", &SetBackgroundImage);
  // The low 16 bits of the code are the item, so the function gets 3. The menu id plays no part in
  // the value.
  DispatchResult r = Dispatch(name, nullptr, (4000L << 16) | 3);
  EXPECT_EQ(r.status, DispatchStatus::ran);
  EXPECT_TRUE(r.menusUpdated);
  EXPECT_EQ(gCalls, std::vector<std::string>{"SetBrushLabBackgroundImage(3)"});
  r = Dispatch(name);  // no menu, no item
  // Without a menu code there is no item to choose, so the call is skipped and the log keeps its
  // single entry.
  EXPECT_EQ(r.status, DispatchStatus::skipped);
  EXPECT_TRUE(r.menusUpdated);
  EXPECT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gRuns, 0);
}

// Answers the question the operation asks before it changes anything. It is global, so the test
// that turns it off sets it back to true at the end.
bool gCanUseTracingPaper = true;
bool CanUseTracingPaper() { return gCanUseTracingPaper; }
void Invalidate() { Log("invalidate"); }

// The slider counts tenths of transparency: opacity is 1 - value / 10, held between 0 and 1. So 3
// gives 0.7, 12 would give -0.2 and becomes 0, and -2 would give 1.2 and becomes 1.
TEST_F(Dispatcher, TracingPaperOpacityIsClampedToZeroAndOne) {
  ScopedDispatcherFunction b1("can_use_tracing_paper", &CanUseTracingPaper),
      b2("inval_all_buffers", &Invalidate), b3("update_tracing_paper_frames", &Invalidate),
      b4("invalidate_main_canvas", &Invalidate);
  struct Case {
    short value;
    float opacity;
  } cases[] = {{3, 0.7f}, {0, 1.0f}, {10, 0.0f}, {12, 0.0f}, {-2, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Control slider;
    slider.shortValue = c.value;
    // No case expects 0.5, so an opacity that was not written shows up.
    prefs.tracing_paper_opacity = 0.5f;
    EXPECT_EQ(Dispatch("CS Tracing Paper Opacity", &slider).status, DispatchStatus::ran);
    EXPECT_NEAR(prefs.tracing_paper_opacity, c.opacity, 1e-6);
  }
  gCanUseTracingPaper = false;
  Control slider;
  slider.shortValue = 3;
  prefs.tracing_paper_opacity = 0.5f;
  // When tracing paper cannot be used the call is skipped before the preference is touched, so 0.5
  // stays.
  EXPECT_EQ(Dispatch("CS Tracing Paper Opacity", &slider).status, DispatchStatus::skipped);
  EXPECT_EQ(prefs.tracing_paper_opacity, 0.5f);
  gCanUseTracingPaper = true;
}

void SetTool(short id) { Log("set_tool(" + std::to_string(id) + ")"); }
void FiberType(bool v) { Log("fiber_type_changeproc(" + std::to_string(v) + ")"); }

// A pop-up's choice counts from 0 and is turned into a tool number by a list of its own for each
// pop-up. The numbers need not rise with the choice: in the design tools 2 gives 12 and 3 gives
// 11. A choice beyond either end of its list calls nothing.
TEST_F(Dispatcher, ToolPopUpsAskForAShortValueFirst) {
  ScopedDispatcherFunction setTool("set_tool", &SetTool), fiber("fiber_type_changeproc", &FiberType);
  struct Case {
    const char* name;
    short choice;
    const char* call;  // null: nothing
  } cases[] = {
      {"Set Shape Edit Tool", 0, "set_tool(18)"},
      {"Set Shape Edit Tool", 4, "set_tool(14)"},
      {"Set Shape Edit Tool", 5, nullptr},
      {"Set Shape Edit Tool", -1, nullptr},
      {"Set Selection Tool", 0, "set_tool(5)"},
      {"Set Selection Tool", 2, "set_tool(3)"},
      {"Set Selection Tool", 3, nullptr},
      {"Set Shape Design Tool", 2, "set_tool(12)"},
      {"Set Shape Design Tool", 3, "set_tool(11)"},
      {"Toggle Weaving Fiber Type", 2, "fiber_type_changeproc(1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.choice));
    gCalls.clear();
    Control popUp;
    popUp.shortValue = c.choice;
    Dispatch(c.name, &popUp);
    EXPECT_EQ(gCalls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{});
    // A control without a short value (a check box) gets nothing but the menu update.
    gCalls.clear();
    // Holds a bool and no short. Even the fiber type, whose function takes a bool, does not read
    // it: the pop-up's short decides.
    Control checkBox;
    checkBox.boolValue = true;
    const DispatchResult r = Dispatch(c.name, &checkBox);
    EXPECT_EQ(r.status, DispatchStatus::skipped);
    EXPECT_TRUE(r.menusUpdated);
    EXPECT_TRUE(gCalls.empty());
  }
}

// Read by the dispatcher through the bound CurrentTool, so a test chooses the current tool by
// setting this.
short gCurrentTool = 0;
short CurrentTool() { return gCurrentTool; }
// Logs the tool that is current at the moment of the reset, which ties the reset to the tool the
// command names.
void ResetTool() { Log("reset tool " + std::to_string(gCurrentTool)); }

TEST_F(Dispatcher, ToolResetsActOnlyOnTheToolTheyName) {
  // The names with colons are plain text keys for the binding; no member function of such a class
  // is called.
  ScopedDispatcherFunction current("CToolSelector::CurrentTool", &CurrentTool),
      reset("CTool::ResetTool", &ResetTool);
  struct Case {
    const char* name;
    short tool;
  } cases[] = {{"Reset Rubber Stamp", 25}, {"Reset Eraser", 26}, {"Reset Dodge", 19},
               {"Reset Burn", 20},         {"Reset Golden", 21}, {"Reset Proportional Grid", 22}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gCalls.clear();
    gCurrentTool = 1;  // the brush tool
    // Skipped, not unavailable: both functions are bound, but the tool in hand is not the one
    // named.
    EXPECT_EQ(Dispatch(c.name).status, DispatchStatus::skipped);
    EXPECT_TRUE(gCalls.empty());
    gCurrentTool = c.tool;
    EXPECT_EQ(Dispatch(c.name).status, DispatchStatus::ran);
    EXPECT_EQ(gCalls, std::vector<std::string>{"reset tool " + std::to_string(c.tool)});
  }
}

double gAngle = 0;
void RotateCanvas(double degrees) { gAngle = degrees; }

// The 16.16 value is divided by 65536 and passed on as a double, so fractions of a degree survive.
// Halves are exact in binary, which is why the results are compared without a tolerance.
TEST_F(Dispatcher, RotationAngleIsTheFixedValueInDegrees) {
  ScopedDispatcherFunction rotate("rotate_canvas", &RotateCanvas);
  Control angle;
  angle.fixed = 90L << 16;
  EXPECT_EQ(Dispatch("Set Rotation Angle", &angle).status, DispatchStatus::ran);
  EXPECT_EQ(gAngle, 90.0);
  // Half a degree is 0x8000, so this is -2949120 - 32768 = -2981888, and divided by 65536 it gives
  // -45.5.
  angle.fixed = -(45L << 16) - 0x8000;  // -45.5
  Dispatch("Set Rotation Angle", &angle);
  EXPECT_EQ(gAngle, -45.5);
  // Needs no control. The angle still holds -45.5 from the call before, so the 0 must come from
  // this one.
  Dispatch("Reset Rotate");
  EXPECT_EQ(gAngle, 0.0);
}

// Returns 0 for a name it does not know, and the dispatcher takes 0 as no tool.
short ToolId(const std::string& name) { return name == "Brush" ? 1 : 0; }
void SelectInToolbox(short id) { Log("set_tool_toolbox(" + std::to_string(id) + ")"); }

TEST_F(Dispatcher, SetToolByNameLeavesNoBrushCurrent) {
  ScopedDispatcherFunction resolve("ToolNameIdResolver::getId", &ToolId),
      select("set_tool_toolbox", &SelectInToolbox);
  // A known brush to start from, so the test can tell a brush that was left alone from one that
  // was cleared.
  DataSourceCurrentBrush::setCurrentBrush(static_cast<eQuillardBrushes>(4));
  Control field;
  field.text = "Nothing";
  EXPECT_EQ(Dispatch("Set Tool", &field).status, DispatchStatus::skipped);
  // A name that leads to no tool must not cost the user the current brush: it is given up only
  // once a tool has been found.
  EXPECT_EQ(DataSourceCurrentBrush::getInstance().getValue(), 4);
  field.text = "Brush";
  EXPECT_EQ(Dispatch("Set BL Tool", &field).status, DispatchStatus::ran);
  EXPECT_EQ(gCalls, std::vector<std::string>{"set_tool_toolbox(1)"});
  // The value for no brush. Choosing a tool by its name sets it, so the earlier brush no longer
  // counts as current.
  EXPECT_EQ(DataSourceCurrentBrush::getInstance().getValue(), 999);
}

// A custom palette's button runs the command it carries through "Use Command", then the menus
// are brought up to date; a press without a command does nothing.
TEST_F(Dispatcher, UseCommandRunsTheCommandOfTheButtonPressed) {
  // Leaves a line in the log when it is executed, so the test sees both that it ran and that it
  // ran once.
  struct Counted : Vonti::Tessary::Commands::CCommand {
    void Execute() override { Log("Execute"); }
  };
  Control button;
  // This control exists but carries no command; the next line passes no control at all. Both must
  // be skipped without a null command being executed.
  EXPECT_EQ(Dispatch("Use Command", &button).status, DispatchStatus::skipped);
  EXPECT_EQ(Dispatch("Use Command").status, DispatchStatus::skipped);
  // The button owns its command, and the dispatcher runs it from there.
  button.command = std::make_unique<Counted>();
  const DispatchResult result = Dispatch("Use Command", &button);
  EXPECT_EQ(result.status, DispatchStatus::ran);
  EXPECT_TRUE(result.menusUpdated);
  EXPECT_EQ(gCalls, std::vector<std::string>{"Execute"});
}

TEST_F(Dispatcher, TheStopScriptButtonGoesBackToOffOnceItActed) {
  Control stop;
  stop.boolValue = true;
  EXPECT_EQ(Dispatch("Stop Script", &stop).status, DispatchStatus::ran);
  // Compared as an optional, so the value must be present and false, not merely unset.
  EXPECT_EQ(stop.boolValue, std::optional<bool>(false));
  // The other script buttons keep the state the user gave them.
  for (const char* name : {"Pause Script", "Single Step Script"}) {
    Control button;
    button.boolValue = false;
    EXPECT_EQ(Dispatch(name, &button).status, DispatchStatus::ran) << name;
    EXPECT_EQ(button.boolValue, std::optional<bool>(false)) << name;
  }
}

// A paper slider let go sets its value and records it; the directional toggle flips and records.
TEST_F(Dispatcher, PaperSlidersAreRecordedOnRelease) {
  // The sliders and the toggle write to the global materials state, so all of it is put back after
  // the test.
  ScopedRestore<MaterialsState> keep{materials_state};
  struct Case {
    const char* name;
    long value;
    Bytes token;
    // Reads the value back through the paper's own getter, so the check does not depend on the
    // recorded bytes.
    int32_t (*read)();
  } const cases[] = {
      {"Set Paper Scale", 98304, {0, 5, 0, 7, 0, 0, 0, 12, 0, 1, 0x80, 0}, GetPaperScale},
      {"Set Paper Contrast", 49152, {0, 5, 0, 124, 0, 0, 0, 12, 0, 0, 0xC0, 0}, GetPaperContrast},
      {"Set Paper Brightness", 16384, {0, 5, 0, 125, 0, 0, 0, 12, 0, 0, 0x40, 0}, GetPaperBrightness},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Control slider;
    slider.fixed = c.value;
    // Opened anew in each pass and before the dispatch, so the stream holds the record of this
    // slider and nothing from the one before.
    auto recording = open_memory_writer(true);
    EXPECT_EQ(Dispatch(c.name, &slider).status, DispatchStatus::ran);
    EXPECT_EQ(c.read(), c.value);
    const auto bytes = memory_stream_bytes(*recording);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), c.token);
  }
  // A known start: the toggle carries no value, so its result can only be judged against the state
  // before it.
  set_directional_grain(false);
  auto recording = open_memory_writer(true);
  EXPECT_EQ(Dispatch("Toggle Directional Paper Grain").status, DispatchStatus::ran);
  EXPECT_TRUE(GetDirectionalGrain());
  const auto bytes = memory_stream_bytes(*recording);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{0, 6, 0, 151, 0, 0, 0, 10, 0, 1}));
}

// The pattern card's offset slider and type buttons reach the library pattern, and each is
// recorded as the pattern's type and offset.
TEST_F(Dispatcher, PatternOffsetAndTypeReachTheLibraryPattern) {
  // Declared before the pattern and so destroyed after it. The pointer to the pattern is therefore
  // cleared by hand at the end of the test.
  ScopedRestore<PatternLibraryState> keepLibrary{pattern_library_state};
  ScopedRestore<PatternSourceState> keepSource{pattern_source_state};
  picture pattern;
  pattern.width = 75;
  pattern.height = 40;
  pattern.wrap_mode = 2;
  pattern_library_state.current_pattern_from_library = &pattern;
  Control slider;
  // Half in 16.16. The shift is that part of the pattern's width, 75 * 0.5 = 37.5, rounded up to
  // 38; the height of 40 would have given 20.
  slider.fixed = 32768;
  // One recording for both operations, so the bytes compared at the end also fix their order.
  auto recording = open_memory_writer(true);
  EXPECT_EQ(Dispatch("Set Pattern Offset", &slider).status, DispatchStatus::ran);
  EXPECT_EQ(pattern.wrap_shift, 38);
  Control buttons;
  buttons.shortValue = 0;
  EXPECT_EQ(Dispatch("Set Pattern Type", &buttons).status, DispatchStatus::ran);
  EXPECT_EQ(pattern.wrap_mode, 1);
  // Choosing this type also clears the shift of 38 set above, so an offset does not live on in a
  // type that was chosen afterwards.
  EXPECT_EQ(pattern.wrap_shift, 0);
  const auto bytes = memory_stream_bytes(*recording);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), (Bytes{0, 253, 0, 0, 0, 0, 0, 14, 0, 1, 0, 0, 0x80, 0,  //
                                                      0, 253, 0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0,    0}));
  // The local pattern is destroyed before the saved library state is put back, so without this
  // line the global pointer would for a moment lead to a dead object.
  pattern_library_state.current_pattern_from_library = nullptr;
}

// The colour card's sliders: each hands its 16.16 value over, then the edited colour is made of
// the three, each rounded half up; in HLS mode they are hue, saturation and lightness.
TEST_F(Dispatcher, TheColourSlidersMakeTheEditedColour) {
  ScopedRestore<ColourState> keep{colour_state};
  ScopedRestore<ColourHooks> hooks{colour_hooks()};
  // Starts from empty hooks, so that no hook set elsewhere takes part in the change of colour.
  colour_hooks() = ColourHooks{};
  // Turns a component into the slider's 16.16 form: 128.5 becomes 8421376.
  auto fixed = [](double v) { return std::lround(v * 65536); };
  struct Case {
    const char* what;
    bool foreground, hls;
    // In slider order. For the first case 254.6 rounds to 255, 0.4 to 0 and 128.5 to 129, which
    // gives 0xFF0081. In the second 12.49 goes down to 12 and 200.5 up to 201, or 0x0C and 0xC9.
    double red, green, blue;
    uint32_t edited;  // the edited colour: RGB, or HLS in HLS mode
  } const cases[] = {
      {"foreground, RGB", true, false, 254.6, 0.4, 128.5, 0xFF0081},
      {"background, RGB", false, false, 12.49, 200.5, 255, 0x0CC9FF},
      {"foreground, HLS", true, true, 170, 254.5, 127.6, 0xAAFF8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Two different colours that no case expects, so a change to the wrong one or a missing change
    // can be seen.
    colour_state.fore_rgb_color = 0x123456;
    colour_state.back_rgb_color = 0x654321;
    // The edited colour is chosen by pointers into the same state. Both must be turned before the
    // sliders act, or they would change the colour of the case before.
    colour_state.cur_rgb_color = c.foreground ? &colour_state.fore_rgb_color : &colour_state.back_rgb_color;
    colour_state.cur_hsv_color = c.foreground ? &colour_state.fore_hsv_color : &colour_state.back_hsv_color;
    colour_state.bColorInfoHSV = c.hls;
    const struct {
      const char* name;
      double value;
    } sliders[] = {{"Set Red", c.red}, {"Set Green", c.green}, {"Set Blue", c.blue}};
    // The colour is checked only after all three. Until then it is partly made of components left
    // from before.
    for (const auto& s : sliders) {
      Control slider;
      slider.fixed = fixed(s.value);
      EXPECT_EQ(Dispatch(s.name, &slider).status, DispatchStatus::ran) << s.name;
    }
    // Each form leaves one byte out of the comparison: the lowest in HLS mode, the highest in RGB.
    if (c.hls) EXPECT_EQ(*colour_state.cur_hsv_color & 0xFFFFFF00, c.edited);
    else EXPECT_EQ(*colour_state.cur_rgb_color & 0xFFFFFF, c.edited);
    EXPECT_EQ(c.foreground ? colour_state.back_rgb_color : colour_state.fore_rgb_color,
              c.foreground ? 0x654321u : 0x123456u)
        << "the other colour stays";
  }
}

// The Gradients card's pop-ups hand their item's value to the current gradient (made when there is
// none), and make the gradient what fills paint with.
TEST_F(Dispatcher, GradientPopupsSetTheTypeAndOrderAndFillWithTheGradient) {
  ScopedRestore<GradientState> keepGradient{gradient_state};
  ScopedRestore<short> keepFill{fill_with};
  // Starts without a current gradient, so the first case also covers making one.
  gradient_state = GradientState{};
  struct Case {
    const char* name;
    short value;
    // The cases build on each other, as the gradient is kept between them. Each names both values
    // to show that setting one leaves the other: order 5 stays 5 when the type goes from 2 to 3.
    int16_t type, order;  // the current gradient's afterwards
  } const cases[] = {
      {"Set Grad Type", 2, 2, 0},  {"Set Grad Order", 5, 2, 5}, {"Set Grad Type", 3, 3, 5},
      {"Set Grad Order", 0, 3, 0}, {"Set Grad Type", 0, 0, 0},  {"Set Grad Order", 3, 0, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    // Put back to 0 in each pass, so the 1 expected at the end has to come from this dispatch and
    // not from an earlier one.
    fill_with = 0;
    Control popup;
    popup.shortValue = c.value;
    EXPECT_EQ(Dispatch(c.name, &popup).status, DispatchStatus::ran);
    EXPECT_EQ(get_global_ramp_type(), c.type);
    EXPECT_EQ(get_global_ramp_grad_order(), c.order);
    // The type is held in two places, in the gradient and in the index that painting reads; a
    // pop-up that changed only the first would show a type that fills do not use.
    EXPECT_EQ(gradient_state.ramp_type_index, c.type) << "painting uses the type";
    EXPECT_EQ(fill_with, 1);
  }
}

}  // namespace
