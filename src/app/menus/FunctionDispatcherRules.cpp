/*
 * Holds the operations that do not fit a plain pattern of one setter and its respond procedures,
 * and lists them by legacy number for the dispatcher. A handler gets the control, the menu choice
 * and the modifiers in a DispatchCall and answers with a status. Nearly all keep one order: bind
 * every function by name, return not_available if one is missing, return skipped if the call lacks
 * what is needed, and only then act. That order means a handler either does all its steps or
 * changes nothing, so new calls should be bound above the missing() test. Handlers that differ
 * only in a name, a tool or a few numbers are instances of one template.
 */
#include "app/menus/FunctionDispatcherRules.h"

#include <algorithm>
#include <string>

#include "app/commands/CommandsCurrentBrush.h"
#include "app/menus/CommandBarMenus.h"
#include "app/menus/CommandsTable.h"
#include "app/core/Prefs.h"
#include "palettes/PaletteObj.h"
#include "platform/menus/Menu.h"

namespace {

using Status = DispatchStatus;
using Procedure = void();
using ShortSetter = void(short);
using FixedSetter = void(long);
using BoolSetter = void(bool);
using DocumentQuery = bool();
using ShortUpdate = void(short category, short value, bool);
using BoolUpdate = void(short category, bool value, bool);
using FixedUpdate = void(short category, long value, bool);
using StringSetter = void(const std::string&);

// Settings of type FixedSetter take a long scaled by this, so 24 * kFixedOne is 24.0.
constexpr long kFixedOne = 0x10000;  // 1.0 in 16.16

// A call with menu code 0 has both parts 0 and did not come from a menu; a menu id without an item
// does not count either.
bool FromMenu(const DispatchCall& call) { return call.params.menuID != 0 && call.params.item != 0; }
bool HasShort(const DispatchCall& call) { return call.control && call.control->HasShort(); }
bool HasString(const DispatchCall& call) { return call.control && call.control->HasString(); }

// The buffer holds a length byte and up to 255 characters. It starts zeroed, so a control that
// writes nothing gives an empty string. Callers test HasString first, as the control is taken by
// reference.
std::string ControlString(const palette_obj& control) {
  unsigned char text[256] = {};
  control.GetString(text);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// 170, 174, 175: a plug-in of one kind, chosen from its menu.
template <short kKind>
Status InvokePlugin(const DispatchCall& call) {
  // Kind 2 alone needs an open document and gets the menu id along with the item; kinds 0 and 1
  // run without a document and get 0 as the menu id.
  constexpr short kFilter = 2;
  OperationFunctions fns;
  auto* invoke = fns.get<void(short kind, short item, short menuID)>("invoke_plugin");
  auto* documentOpen = fns.get<DocumentQuery>("has_open_document");
  if (fns.missing()) return Status::not_available;
  if (!FromMenu(call) || (kKind == kFilter && !documentOpen())) return Status::skipped;
  invoke(kKind, call.params.item, kKind == kFilter ? call.params.menuID : 0);
  return Status::ran;
}

// Takes no kind, and unlike InvokePlugin it asks for an open document in every case.
Status InvokeAIFilterPlugin(const DispatchCall& call) {
  OperationFunctions fns;
  auto* invoke = fns.get<void(short item, short menuID)>("invoke_AIplugin_filter");
  auto* documentOpen = fns.get<DocumentQuery>("has_open_document");
  if (fns.missing()) return Status::not_available;
  if (!FromMenu(call) || !documentOpen()) return Status::skipped;
  invoke(call.params.item, call.params.menuID);
  return Status::ran;
}

// The argument is a constant 0 and nothing in the call is looked at, so this never answers
// skipped.
Status PrintableColors(const DispatchCall&) {
  OperationFunctions fns;
  auto* enforce = fns.get<ShortSetter>("do_enforce_printables");
  if (fns.missing()) return Status::not_available;
  enforce(0);
  return Status::ran;
}

// 445: the palette layout of the chosen item; the menu's check mark follows it.
Status SetPaletteLayout(const DispatchCall& call) {
  // Layouts count from 0 and menu items from 1. With layout 2 in force, choosing item 1 clears the
  // mark on item 3, sets layout 0 and marks item 1. The old mark has to go before the layout
  // changes, since current() is what tells where it is.
  OperationFunctions fns;
  auto* current = fns.get<short()>("get_palette_layout");
  auto* set = fns.get<ShortSetter>("set_palette_layout");
  if (fns.missing()) return Status::not_available;
  if (!FromMenu(call)) return Status::skipped;
  platform::Menu* menu = platform::MenuList::instance().find(call.params.menuID);
  if (menu) menu->checkItem(static_cast<short>(current() + 1), false);
  set(static_cast<short>(call.params.item - 1));
  // Asks for the layout again instead of using the chosen item, so the mark shows the layout that
  // is really in force. A menu that is not found only loses the marks; the layout is set all the
  // same.
  if (menu) menu->checkItem(static_cast<short>(current() + 1), true);
  return Status::ran;
}

Status SetDefaultShapeAttributes(const DispatchCall&) {
  OperationFunctions fns;
  auto* dialog = fns.get<BoolSetter>("shape_name_dialog");
  if (fns.missing()) return Status::not_available;
  dialog(true);
  return Status::ran;
}

// 485 and 709: the tool the control names; no brush is current afterwards.
Status SetToolByName(const DispatchCall& call) {
  OperationFunctions fns;
  auto* toolId = fns.get<short(const std::string&)>("ToolNameIdResolver::getId");
  auto* select = fns.get<ShortSetter>("set_tool_toolbox");
  if (fns.missing()) return Status::not_available;
  if (!HasString(call)) return Status::skipped;
  const short id = toolId(ControlString(*call.control));
  // An id of 0 or less means there is no tool to select; the current tool and the current brush
  // then stay as they are.
  if (id <= 0) return Status::skipped;
  select(id);
  // Comes after the tool has been selected, and only on this path, so a skipped call does not drop
  // the brush.
  DataSourceCurrentBrush::setCurrentBrush(kQuillardNoBrush);
  return Status::ran;
}

Status WeavingFiberType(const DispatchCall& call) {
  OperationFunctions fns;
  auto* change = fns.get<BoolSetter>("fiber_type_changeproc");
  if (fns.missing()) return Status::not_available;
  if (!HasShort(call)) return Status::skipped;
  // The control's choice becomes a flag: 0 is false, any other value true.
  change(call.control->GetShort() != 0);
  return Status::ran;
}

// Goes through the same rotate_canvas as SetRotationAngle, with a constant angle and no need for a
// control.
Status ResetRotate(const DispatchCall&) {
  OperationFunctions fns;
  auto* rotate = fns.get<void(double)>("rotate_canvas");
  if (fns.missing()) return Status::not_available;
  rotate(0.0);
  return Status::ran;
}

Status SetRotationAngle(const DispatchCall& call) {
  OperationFunctions fns;
  auto* rotate = fns.get<void(double)>("rotate_canvas");
  if (fns.missing()) return Status::not_available;
  if (!call.control || !call.control->HasFixed()) return Status::skipped;
  // The control's value is 16.16 fixed point and the function takes a double: 0x2D0000 becomes
  // 45.0.
  rotate(static_cast<double>(call.control->GetFixed()) / 65536.0);
  return Status::ran;
}

// 638, 640, 678: a choice of a pop-up selects one tool of a family.
template <const short* kTools, std::size_t kCount>
Status SelectToolOfFamily(const DispatchCall& call) {
  OperationFunctions fns;
  auto* setTool = fns.get<ShortSetter>("set_tool");
  if (fns.missing()) return Status::not_available;
  if (!HasShort(call)) return Status::skipped;
  const short choice = call.control->GetShort();
  // The negative test comes first because the cast would turn -1 into a huge number. For the shape
  // edit tools, choice 1 selects tool 17, choice 4 selects tool 14 and choice 5 is skipped.
  if (choice < 0 || static_cast<std::size_t>(choice) >= kCount) return Status::skipped;
  setTool(kTools[choice]);
  return Status::ran;
}
// The position in each of these arrays is the pop-up's choice, counted from 0, so reordering one
// changes which tool a choice selects. The length is passed to the template with the array and
// sets the upper limit.
constexpr short kShapeEditTools[] = {18, 17, 16, 15, 14};
constexpr short kSelectionTools[] = {5, 4, 3};
constexpr short kShapeDesignTools[] = {10, 9, 12, 11};

Status ResetSelectionTool(const DispatchCall&) {
  OperationFunctions fns;
  auto* setMode = fns.get<ShortSetter>("SetSelectionMode");
  auto* refresh = fns.get<ShortUpdate>("update_short_dispatcher");
  auto* documentOpen = fns.get<DocumentQuery>("has_open_document");
  auto* removeSelection = fns.get<Procedure>("do_selection_remove");
  if (fns.missing()) return Status::not_available;
  // The mode set and the value sent to category 397 must be the same 2, or the controls would show
  // another mode than the one in force.
  setMode(2);
  refresh(397, 2, false);
  // Only the removal of the selection depends on a document; the mode is reset without one too.
  if (documentOpen()) removeSelection();
  return Status::ran;
}

Status ResetLayerAdjuster(const DispatchCall&) {
  OperationFunctions fns;
  auto* autoSelect = fns.get<void(short, bool)>("auto_select_layer_changeproc");
  auto* refresh = fns.get<BoolUpdate>("update_bool_dispatcher");
  if (fns.missing()) return Status::not_available;
  // Sets the option off for category 0, then passes the same false to category 3 through the
  // update dispatcher.
  autoSelect(0, false);
  refresh(3, false, false);
  return Status::ran;
}

// The preset is picked by name alone, so a control without a string is skipped, whatever other
// value it holds.
Status GridPresetsPopup(const DispatchCall& call) {
  OperationFunctions fns;
  auto* select = fns.get<StringSetter>("PB_select_grid_preset");
  if (fns.missing()) return Status::not_available;
  if (!HasString(call)) return Status::skipped;
  select(ControlString(*call.control));
  return Status::ran;
}

// Needs both the choice's index and its name from the same control; with either one absent nothing
// is set.
Status UnderpaintingStyle(const DispatchCall& call) {
  OperationFunctions fns;
  auto* set = fns.get<void(short, const std::string&, bool)>("SetUnderpaintingStyle");
  if (fns.missing()) return Status::not_available;
  if (!HasString(call) || !HasShort(call)) return Status::skipped;
  const std::string name = ControlString(*call.control);
  set(call.control->GetShort(), name, true);
  return Status::ran;
}

// 791 and 806: a preset chosen by its index and name.
template <const char* kFunction>
Status GridPresetByIndexAndName(const DispatchCall& call) {
  // The function's name is the template argument, so 791 and 806 share this body and differ only
  // in what is bound here.
  OperationFunctions fns;
  auto* select = fns.get<void(short, const std::string&)>(kFunction);
  if (fns.missing()) return Status::not_available;
  if (!HasString(call) || !HasShort(call)) return Status::skipped;
  const std::string name = ControlString(*call.control);
  select(call.control->GetShort(), name);
  return Status::ran;
}
// Function names used as template arguments have to be named arrays like these, because a string
// literal cannot be a template argument. The same holds for the other name constants further down.
constexpr char kGoldenPresetSelect[] = "golden_grid_preset_select";
constexpr char kLayoutPresetSelect[] = "layout_grid_preset_select";

// The control must hold a string as well as a short, although only the short is passed on, with a
// constant false.
Status AutoPaintingStyle(const DispatchCall& call) {
  OperationFunctions fns;
  auto* set = fns.get<void(short, bool)>("AutoPainting::SetAutoPaintingStyle");
  if (fns.missing()) return Status::not_available;
  if (!HasString(call) || !HasShort(call)) return Status::skipped;
  set(call.control->GetShort(), false);
  return Status::ran;
}

// Has the same two conditions as AutoPaintingStyle; its setter takes the index alone.
Status AutoPaintingColor(const DispatchCall& call) {
  OperationFunctions fns;
  auto* set = fns.get<ShortSetter>("AutoPainting::SetAutoPaintingColor");
  if (fns.missing()) return Status::not_available;
  if (!HasString(call) || !HasShort(call)) return Status::skipped;
  set(call.control->GetShort());
  return Status::ran;
}

Status ResetPaintBucket(const DispatchCall&) {
  OperationFunctions fns;
  auto* fillWith = fns.get<ShortSetter>("external_set_fill_with");
  auto* whatToFill = fns.get<ShortSetter>("external_set_what_to_fill");
  auto* tolerance = fns.get<FixedSetter>("set_bucket_tolerance");
  auto* feather = fns.get<FixedSetter>("set_bucket_color_feather");
  auto* antialias = fns.get<BoolSetter>("toggle_bucket_antialias");
  if (fns.missing()) return Status::not_available;
  fillWith(0);
  whatToFill(0);
  // The tolerance goes in as fixed point, 32.0 or 0x200000; a bare 32 would be nearly zero.
  tolerance(32 * kFixedOne);
  feather(0);
  antialias(true);
  return Status::ran;
}

// All eight functions must be there before the first setting changes, so the wand is never left
// half reset.
Status ResetMagicWand(const DispatchCall&) {
  OperationFunctions fns;
  auto* setMode = fns.get<ShortSetter>("SetWandSelectionMode");
  auto* refresh = fns.get<ShortUpdate>("update_short_dispatcher");
  auto* tolerance = fns.get<FixedSetter>("set_wand_tolerance");
  auto* antialias = fns.get<BoolSetter>("set_wand_antialias");
  auto* contiguous = fns.get<BoolSetter>("set_wand_contiguous");
  auto* documentOpen = fns.get<DocumentQuery>("has_open_document");
  auto* removeSelection = fns.get<Procedure>("do_selection_remove");
  auto* resetInternals = fns.get<Procedure>("reset_wand_internals");
  if (fns.missing()) return Status::not_available;
  setMode(2);
  // Repeats the mode just set for category 398; the two values have to stay equal.
  refresh(398, 2, false);
  tolerance(32 * kFixedOne);
  antialias(true);
  contiguous(true);
  // Without a document this step alone is left out. The internals are reset after it in either
  // case.
  if (documentOpen()) removeSelection();
  resetInternals();
  return Status::ran;
}

Status ResetCrop(const DispatchCall&) {
  OperationFunctions fns;
  auto* width = fns.get<FixedSetter>("set_crop_ratio_width");
  auto* height = fns.get<FixedSetter>("set_crop_ratio_height");
  auto* lockRatio = fns.get<BoolSetter>("toggle_crop_aspect_ratio");
  auto* refreshFixed = fns.get<FixedUpdate>("update_fixed_dispatcher");
  auto* refreshBool = fns.get<BoolUpdate>("update_bool_dispatcher");
  if (fns.missing()) return Status::not_available;
  // The ratio goes back to 1.0 by 1.0 with the lock off. These setters come first, and the three
  // updates below then pass the same values on to categories 125, 126 and 124, so a changed
  // default has to be changed in both places.
  width(kFixedOne);
  height(kFixedOne);
  lockRatio(false);
  refreshFixed(125, kFixedOne, false);
  refreshFixed(126, kFixedOne, false);
  refreshBool(124, false, false);
  return Status::ran;
}

Status ResetShapeTool(const DispatchCall&) {
  OperationFunctions fns;
  auto* reset = fns.get<Procedure>("ResetShapePB");
  if (fns.missing()) return Status::not_available;
  reset();
  return Status::ran;
}

// 708: every text setting back to its default, each followed by its respond procedure.
struct TextDefault {
  bool isFixed;  // else a short
  const char* setter;
  // In 16.16 when isFixed is set, otherwise a plain number that is narrowed to a short when it is
  // used.
  long value;
  const char* respond;  // null: none
};
// The rows are applied from top to bottom. The point size, for example, is 24.0, stored as
// 0x180000, while the font index is a plain 1.
constexpr TextDefault kTextDefaults[] = {
    {false, "set_text_shadow_state", 0, nullptr},
    {false, "set_text_settings_for", 0, nullptr},
    {false, "set_text_align", 0, nullptr},
    {true, "set_text_blur_amount", 0, "text_blur_respond_proc"},
    {true, "set_text_blur_direction_amount", 0, "text_blur_direction_respond_proc"},
    {false, "set_text_composite_method", 0, nullptr},
    {false, "set_text_curve_style", 0, nullptr},
    {true, "set_text_curve_centering_amount", 0, "text_curve_centering_respond_proc"},
    {false, "set_font_index", 1, "font_respond_proc"},
    {true, "set_leading_amount", kFixedOne, "leading_respond_proc"},
    {true, "set_text_opacity_amount", kFixedOne, "text_opacity_respond_proc"},
    {true, "set_point_size", 24 * kFixedOne, "point_size_respond_proc"},
    {true, "set_tracking_amount", 0, "tracking_respond_proc"},
};

Status ResetTextTool(const DispatchCall&) {
  OperationFunctions fns;
  // The bound functions of one table row. Exactly one of the two setters is asked for, according
  // to isFixed; the other stays null and is passed over in the second loop.
  struct Bound {
    FixedSetter* fixed = nullptr;
    ShortSetter* shortSetter = nullptr;
    Procedure* respond = nullptr;
  } bound[std::size(kTextDefaults)];
  // The first pass only binds. If any name in the table is missing, the function returns before a
  // single text setting has changed.
  for (std::size_t i = 0; i < std::size(kTextDefaults); ++i) {
    const TextDefault& d = kTextDefaults[i];
    if (d.isFixed) bound[i].fixed = fns.get<FixedSetter>(d.setter);
    else bound[i].shortSetter = fns.get<ShortSetter>(d.setter);
    if (d.respond) bound[i].respond = fns.get<Procedure>(d.respond);
  }
  if (fns.missing()) return Status::not_available;
  for (std::size_t i = 0; i < std::size(kTextDefaults); ++i) {
    if (bound[i].fixed) bound[i].fixed(kTextDefaults[i].value);
    if (bound[i].shortSetter) bound[i].shortSetter(static_cast<short>(kTextDefaults[i].value));
    // Runs straight after its own row's setter, before the next setting is touched.
    if (bound[i].respond) bound[i].respond();
  }
  return Status::ran;
}

constexpr char kNoRespond[] = "";
// 472, 478, 482, 483: a text setting whose controls show the value moved: the alignment, the
// settings target and the shadow state as `kBase` less the value, the font as its 1-based
// index less 1. The control's item goes back through the same sum, then the respond procedure.
template <const char* kSetter, short kBase, short kSign, const char* kRespond = kNoRespond>
Status TextShownSetting(const DispatchCall& call) {
  OperationFunctions fns;
  auto* set = fns.get<ShortSetter>(kSetter);
  auto* respond = *kRespond ? fns.get<Procedure>(kRespond) : nullptr;
  if (fns.missing()) return Status::not_available;
  if (!HasShort(call)) return Status::skipped;
  const short shown = call.control->GetShort();
  // For the alignment (base 2, sign -1) a shown 0 becomes 2 and a shown 2 becomes 0, while a shown
  // 3 gives -1 and is skipped. For the font (base 1, sign 1) a shown 0 becomes index 1. The sum is
  // an int, so it is tested before it is narrowed.
  const int value = kBase + kSign * shown;
  if (shown < 0 || value < 0) return Status::skipped;
  set(static_cast<short>(value));
  if (respond) respond();
  return Status::ran;
}
constexpr char kSetTextAlign[] = "set_text_align";
constexpr char kSetFontIndex[] = "set_font_index";
constexpr char kFontRespond[] = "font_respond_proc";
constexpr char kSetTextSettingsFor[] = "set_text_settings_for";
constexpr char kSetTextShadowState[] = "set_text_shadow_state";

// The index and both flags are constants, so neither a control nor a menu choice is needed.
Status LaunchColorSet(const DispatchCall&) {
  OperationFunctions fns;
  auto* show = fns.get<void(short, bool, bool)>("ShowHideScoreCardByIndex");
  if (fns.missing()) return Status::not_available;
  show(9, true, true);
  return Status::ran;
}

// 721: a custom palette's button runs the command it carries.
Status UseCommand(const DispatchCall& call) {
  // Binds no functions by name, so the only outcomes are skipped, for no control or a control
  // without a command, and ran.
  if (!call.control || !call.control->command) return Status::skipped;
  call.control->command->Execute();
  return Status::ran;
}

Status SetCloneTool(const DispatchCall& call) {
  CommandHandler cloner = bound_command_handler("CMDSetClonerTool");
  CommandHandler rubberStamp = bound_command_handler("CMDSetRubberStampTool");
  // Both handlers must be bound although only one runs, so whether the operation is available does
  // not depend on the control's value. A value other than 0 picks the cloner, 0 the rubber stamp,
  // and the chosen handler gets the call's own params.
  if (!cloner || !rubberStamp) return Status::not_available;
  if (!HasShort(call)) return Status::skipped;
  (call.control->GetShort() != 0 ? cloner : rubberStamp)(call.params);
  return Status::ran;
}

// Tool ids of the tools whose settings the property bar resets.
constexpr short kRubberStampTool = 25;
constexpr short kEraserTool = 26;
constexpr short kDodgeTool = 19;
constexpr short kBurnTool = 20;
constexpr short kGoldenTool = 21;
constexpr short kProportionalGridTool = 22;
constexpr char kCurrentTool[] = "CToolSelector::CurrentTool";

// 732 and 733: hard or soft, for the tool the name says when it is current.
template <short kTool, const char* kSetMode>
Status SetToolMode(const DispatchCall& call) {
  OperationFunctions fns;
  auto* current = fns.get<short()>(kCurrentTool);
  auto* setMode = fns.get<BoolSetter>(kSetMode);
  if (fns.missing()) return Status::not_available;
  // The tool is compared first; while another tool is current the control's value is not read and
  // nothing is set.
  if (current() != kTool || !HasShort(call)) return Status::skipped;
  // The mode is the reverse of the choice: 0 passes true, any other value false.
  setMode(call.control->GetShort() == 0);
  return Status::ran;
}
constexpr char kRubberStampSetMode[] = "CRubberStampTool::SetMode";
constexpr char kEraserSetMode[] = "CEraserTool::SetMode";

// 734 to 739: only the tool the name says is reset, and only while it is current;
// another tool's settings are left alone.
template <short kTool>
Status ResetToolSettings(const DispatchCall&) {
  OperationFunctions fns;
  auto* current = fns.get<short()>(kCurrentTool);
  // Takes no tool id, so the comparison with kTool below is all that ties the reset to the tool of
  // this number.
  auto* reset = fns.get<Procedure>("CTool::ResetTool");
  if (fns.missing()) return Status::not_available;
  if (current() != kTool) return Status::skipped;
  reset();
  return Status::ran;
}

// For operations that are one call without arguments or conditions: the result is ran, or
// not_available when the function is missing.
template <const char* kFunction>
Status CallProcedure(const DispatchCall&) {
  OperationFunctions fns;
  auto* procedure = fns.get<Procedure>(kFunction);
  if (fns.missing()) return Status::not_available;
  procedure();
  return Status::ran;
}
constexpr char kAutoPaintPlay[] = "AutoPainting::play";
constexpr char kAutoPaintStop[] = "AutoPainting::stop";
constexpr char kCustomStrokes[] = "AutoPainting::CustomStrokesDialog";
constexpr char kResetGridPosition[] = "reset_grid_position";
constexpr char kToggleShowVerticalGrid[] = "toggle_show_vertical_grid";
constexpr char kToggleShowHorizontalGrid[] = "toggle_show_horizontal_grid";
constexpr char kResetPerspectiveGrid[] = "reset_perspective_grid";

Status AutoPaintStroke(const DispatchCall& call) {
  OperationFunctions fns;
  auto* setStroke = fns.get<ShortSetter>("AutoPainting::set_stroke");
  if (fns.missing()) return Status::not_available;
  if (!HasShort(call)) return Status::skipped;
  // The control's value is passed on as it is, with no range test here.
  setStroke(call.control->GetShort());
  return Status::ran;
}

// 826: the slider's 0..10 is the tracing paper's transparency in tenths.
Status TracingPaperOpacity(const DispatchCall& call) {
  OperationFunctions fns;
  auto* canUse = fns.get<DocumentQuery>("can_use_tracing_paper");
  auto* invalidateAll = fns.get<Procedure>("inval_all_buffers");
  auto* updateFrames = fns.get<Procedure>("update_tracing_paper_frames");
  auto* invalidateMain = fns.get<Procedure>("invalidate_main_canvas");
  if (fns.missing()) return Status::not_available;
  if (!canUse() || !HasShort(call)) return Status::skipped;
  // The slider runs against the opacity: 0 gives 1.0, 3 gives 0.7 and 10 gives 0.0. A value
  // outside the range is clamped, so 12 would give -0.2 and is stored as 0.
  const float opacity = 1.0f - static_cast<float>(call.control->GetShort()) / 10.0f;
  prefs.tracing_paper_opacity = std::clamp(opacity, 0.0f, 1.0f);
  // These three calls follow the store, so whatever they bring up to date already finds the new
  // opacity in prefs.
  invalidateAll();
  updateFrames();
  invalidateMain();
  return Status::ran;
}

// 684: an item of the Brush Creator's background image list, by the item's number; only a menu
// has one.
Status SetBrushLabBackgroundImage(const DispatchCall& call) {
  // The item number is passed on unchanged, not less 1 as for the palette layout. The image is set
  // even if the menu cannot be found afterwards; only the update of its items is then left out.
  OperationFunctions fns;
  auto* set = fns.get<ShortSetter>("SetBrushLabBackgroundImage");
  if (fns.missing()) return Status::not_available;
  if (!FromMenu(call)) return Status::skipped;
  set(call.params.item);
  // The list's check mark moves to the chosen item at once, not only when the list opens next.
  if (platform::Menu* list = platform::MenuList::instance().find(call.params.menuID)) UpdateMenuItems(*list);
  return Status::ran;
}

// Pairs a legacy number with its handler. A null handler keeps the number known but makes the
// dispatcher answer not_available. The order of the rows does not matter, since the dispatcher
// puts them into a map, but a number should appear once, as a later row would replace an earlier
// one. A number that also has a family row never reaches its handler here.
constexpr RuleOperation kRuleOperations[] = {
    {124, nullptr},  // Edit Rectangular Selection: the document window and its selection
    {170, InvokePlugin<0>},
    {171, InvokeAIFilterPlugin},
    {174, InvokePlugin<1>},
    {175, InvokePlugin<2>},
    {262, PrintableColors},
    {282, CallProcedure<kResetGridPosition>},
    {353, nullptr},  // Set Clone Source: the pattern library and the window list
    {445, SetPaletteLayout},
    {465, SetDefaultShapeAttributes},
    {466, nullptr},  // Set Cur Shape Attributes: the document's current object
    {472, TextShownSetting<kSetTextAlign, 2, -1>},
    {478, TextShownSetting<kSetFontIndex, 1, 1, kFontRespond>},
    {482, TextShownSetting<kSetTextSettingsFor, 1, -1>},
    {483, TextShownSetting<kSetTextShadowState, 2, -1>},
    {485, SetToolByName},
    {573, nullptr},  // Toggle Palette Closed State: the control's palette
    {601, WeavingFiberType},
    {625, nullptr},  // Zoom Actual Pixels: the document window
    {626, nullptr},  // Reset Zoom: the document window
    {627, nullptr},  // Center Image: the document window
    {633, CallProcedure<kToggleShowVerticalGrid>},
    {634, CallProcedure<kToggleShowHorizontalGrid>},
    {636, ResetRotate},
    {637, SetRotationAngle},
    {638, SelectToolOfFamily<kShapeEditTools, std::size(kShapeEditTools)>},
    {639, ResetSelectionTool},
    {640, SelectToolOfFamily<kSelectionTools, std::size(kSelectionTools)>},
    {642, ResetLayerAdjuster},
    {678, SelectToolOfFamily<kShapeDesignTools, std::size(kShapeDesignTools)>},
    {682, nullptr},  // Reset Grabber: the document window
    {684, SetBrushLabBackgroundImage},
    {702, GridPresetsPopup},
    {703, CallProcedure<kResetPerspectiveGrid>},
    {704, ResetPaintBucket},
    {705, ResetMagicWand},
    {706, ResetCrop},
    {707, ResetShapeTool},
    {708, ResetTextTool},
    {709, SetToolByName},
    {719, LaunchColorSet},
    {721, UseCommand},
    {731, SetCloneTool},
    {732, SetToolMode<kRubberStampTool, kRubberStampSetMode>},
    {733, SetToolMode<kEraserTool, kEraserSetMode>},
    {734, ResetToolSettings<kRubberStampTool>},
    {735, ResetToolSettings<kEraserTool>},
    {736, ResetToolSettings<kDodgeTool>},
    {737, ResetToolSettings<kBurnTool>},
    {738, ResetToolSettings<kGoldenTool>},
    {739, ResetToolSettings<kProportionalGridTool>},
    {752, CallProcedure<kAutoPaintPlay>},
    {753, CallProcedure<kAutoPaintStop>},
    {754, AutoPaintStroke},
    {770, UnderpaintingStyle},
    {791, GridPresetByIndexAndName<kGoldenPresetSelect>},
    {806, GridPresetByIndexAndName<kLayoutPresetSelect>},
    {826, TracingPaperOpacity},
    {827, AutoPaintingStyle},
    {828, AutoPaintingColor},
    {830, CallProcedure<kCustomStrokes>},
};

}  // namespace

// The span views the static table, so the pointers to rows that FindOperation keeps stay valid for
// the whole run.
std::span<const RuleOperation> rule_operations() { return kRuleOperations; }
