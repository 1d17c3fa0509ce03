/*
 * Carries a tool change through the program and answers clicks and double-clicks on the toolbox. A
 * button is turned into a tool id and handed to set_tool, which runs the set-up hook, lets
 * new_mode do the switch, then refreshes the shape bar and the info palette. new_mode compares the
 * new id with the selector's current one, so whatever depends on the old tool comes before the
 * selector is told; the data sources, toolbox and property bar follow after. Tool ids start at 1,
 * while toolbox indexes and the name resolver count from 0.
 */
#include "docwindow/tools/ToolSwitch.h"

#include <algorithm>

#include "brushlibrary/BrushVariables.h"
#include "docwindow/view/DocPoints.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/Documents.h"
#include "docwindow/shapetools/ShapeDisplay.h"
#include "docwindow/tools/ToolHooks.h"
#include "docwindow/tools/ToolNameIdResolver.h"
#include "docwindow/tools/ToolSelector.h"
#include "docwindow/tools/ToolTokens.h"
#include "docwindow/view/TsryEditArea.h"
#include "framework/DataSourceNames.h"
#include "palettes/PaletteRecords.h"
#include "palettes/layers/InfoReadout.h"
#include "palettes/windows/PaletteWindows.h"
#include "palettes/scorecards/PropertyBar.h"
#include "palettes/UpdateTable.h"
#include "picture/commands/LayerDisplaySettings.h"
#include "picture/commands/LayerSelect.h"
#include "picture/hooks/LayerControlHooks.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/records/GridDefinition.h"
#include "picture/tree/LayerVisitors.h"
#include "selection/floaters/FloaterSelection.h"
#include "selection/SelectionCommands.h"
#include "selection/SelectionQueries.h"
#include "strokes/BrushCautionIcon.h"

using Vonti::Tessary::Framework::DataSource;
namespace SourceNames = Vonti::Tessary::Framework::DataSourceNames;

namespace {

constexpr short kBrushTool = 1;
constexpr short kLayerAdjusterTool = 2;
constexpr short kRectSelectionTool = 3;
constexpr short kOvalSelectionTool = 4;
constexpr short kSelectionAdjusterTool = 8;
constexpr short kMagnifierTool = 29;
constexpr short kHandTool = 30;
constexpr short kRotateTool = 31;
constexpr short kPerspectiveGridTool = 23;
constexpr short kDropperTool = 27;
constexpr short kDirectSelectionAltTool = 32;
constexpr short kBrushControlsPalette = 2;
constexpr std::int32_t kFixedOne = 0x10000;

canvas* focused_document() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  return area ? area->GetCanvas() : nullptr;
}

bool in_brush_creator() {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  return area && area->IsBrushLab();
}

// The tools that edit a text layer's text while it is current.
bool edits_text(short id) { return id == 13 || id == 14 || id == 16 || id == 17; }

// False without a document or a current layer, so a true answer also tells the caller that `doc`
// is not null.
bool current_layer_is_text(canvas* doc) {
  return doc && doc->current_layer && kind_of(doc->current_layer).text_item;
}

// The toolbox shows the current tool: the direct-selection button for its second id, a position
// in the Brush Creator's toolbox, otherwise the tool's toolbox name (empty without one).
void show_in_toolbox(short id) {
  if (id == kDirectSelectionAltTool) {
    palettes::update_short_dispatcher(kToolboxCategory, kDirectSelectionToolboxIndex, true);
    return;
  }
  if (in_brush_creator()) {
    // This toolbox is told a position, not an id: tool 29 stands fifth in the table, so 4 is sent.
    // For a tool the table lacks no update goes out.
    const auto at = std::find(kBrushCreatorTools.begin(), kBrushCreatorTools.end(), id);
    if (at != kBrushCreatorTools.end())
      palettes::update_short_dispatcher(kBrushCreatorToolboxCategory, short(at - kBrushCreatorTools.begin()),
                                        true);
    return;
  }
  // Room for the length byte and 255 characters. Zeroed, it reads as an empty name until it is
  // filled.
  unsigned char name[256] = {};
  ToolNameIdResolver::instance().getName(short(id - 1)).ToPPtr(name);
  palettes::update_text_dispatcher(kToolboxCategory, name, true);
}

// The tool at a position of the Brush Creator's toolbox; 0 for a position it does not have.
short brush_creator_tool(short index) {
  return index >= 0 && index < short(kBrushCreatorTools.size()) ? kBrushCreatorTools[std::size_t(index)] : 0;
}

}  // namespace

DataSource<bool>& any_brush_tool_active() {
  static DataSource<bool> source(SourceNames::kAnyBrushToolActive, false);
  return source;
}

DataSource<bool>& any_brush_tool_using_grain_active() {
  static DataSource<bool> source(SourceNames::kAnyBrushToolUsingGrainActive, false);
  return source;
}

DataSource<bool>& dropper_tool_active() {
  static DataSource<bool> source(SourceNames::kDropperToolActive, false);
  return source;
}

short get_tool() { return short(CToolSelector::CurrentTool() - 1); }

// Ids 9, 10, 14 to 18 and 32. new_mode compares the answers for the old and the new tool: going
// from 9 to 14 leaves the shapes alone, going from 9 to 1 redraws them.
bool shows_control_points(short id) { return (id >= 9 && id <= 10) || (id >= 14 && id <= 18) || id == 32; }

void set_tool(short id) {
  // Runs while the selector still holds the old tool; new_mode replaces it in the next step.
  if (auto set_up = docwindow_hooks().tool_set_up) set_up(id);
  new_mode(id);
  if (auto shape_bar = layer_control_hooks().update_shape_pb; shape_bar && canvas::main_buffer)
    shape_bar(canvas::main_buffer->current_layer);
  if (auto f = picture_hooks().update_layer_corner_info) f(false);
  palettes::UpdateInfoPalette();
}

void new_mode(short id) {
  canvas* doc = focused_document();
  // Called for the side effect alone: a source is made, holding false, by the first call to its
  // function, so all three exist before the work below starts.
  any_brush_tool_active(), any_brush_tool_using_grain_active(), dropper_tool_active();
  const bool textCurrent = current_layer_is_text(doc);
  // The old tool is read here, with what follows from it, because after SetNewTool the selector
  // answers with the new one.
  const short current = CToolSelector::CurrentTool();
  const bool wasEditingText = textCurrent && edits_text(current);
  const bool adjusterChanges =
      id != current && (id == kSelectionAdjusterTool || current == kSelectionAdjusterTool);

  // Picking the tool that is already current skips this whole block, so it redraws nothing here
  // and records no script token. The steps after the block run either way.
  if (id != current) {
    if (doc && is_floating(doc) && (id == kLayerAdjusterTool || current == kLayerAdjusterTool))
      for_all_selected_floaters(do_floater_inval);
    // The selection's handles show only under the selection adjuster.
    if (adjusterChanges && doc)
      if (auto show = tool_hooks().set_frisket_hotspot_display)
        show(TsryEditArea::GetCurrent(), id == kSelectionAdjusterTool);
    if (id == kLayerAdjusterTool && textCurrent) display_marquee_changeproc(0, true);
    // The perspective grid shows its horizon and handles only while its tool is current.
    if (id == kPerspectiveGridTool || current == kPerspectiveGridTool) {
      // Set before the window is invalidated, so that the repaint finds the new state.
      global_grid_definition.toolActive = id == kPerspectiveGridTool ? 1 : 0;
      if (TsryEditArea* area = TsryEditArea::GetCurrent()) area->Invalidate();
    }
    // The shapes' editing display comes or goes with the tool.
    if (doc && shows_control_points(id) != shows_control_points(current)) inval_shapes(doc);
    rec_new_mode(id);
  }
  // Divides the function: the comparisons above need the old tool in the selector, while the
  // toolbox and property bar below ask it for the current one.
  CToolSelector::Instance().SetNewTool(id);

  any_brush_tool_active() = id == kBrushTool;
  // Grain counts only together with the brush tool; under another tool this is false whatever the
  // brush uses.
  any_brush_tool_using_grain_active() = id == kBrushTool && bdef.uses_grain();
  dropper_tool_active() = id == kDropperTool;
  show_in_toolbox(CToolSelector::CurrentTool());
  // The property bar shows the settings of the tool (its state of the tool's number), or hides.
  if (auto row = tool_hooks().update_brush_prop_bar) row();
  palettes::show_property_bar_state(CToolSelector::CurrentTool());
  display_brush_caution_icon();
  host_menu_update();
  // Runs when text editing starts or ends on a text layer. From tool 13 to 1 the answer goes from
  // true to false and an empty text layer is removed; from 13 to 14 both edit text and nothing
  // happens. It comes last, with the new tool already in place.
  if (textCurrent && edits_text(id) != wasEditingText) delete_empty_text_floater(doc);
}

void set_tool_toolbox(short index) {
  // Index 0 gives tool 1 in the normal toolbox; in the Brush Creator index 4 gives tool 29. A
  // position outside that table yields 0, which the test below drops.
  const short id = in_brush_creator() ? brush_creator_tool(index) : short(index + 1);
  if (id > 0) set_tool(id);
}

void tool_double_click(unsigned char* name) {
  if (!name) return;
  // The first byte is the length and the text follows without needing a terminator: 5 and then
  // "Brush" gives a string of five characters.
  const std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  const short index = ToolNameIdResolver::instance().getId(TKVDynamicString(text));
  // A negative index means the name was not found. Being a short, the index selects the other
  // overload.
  if (index >= 0) tool_double_click(index);
}

void tool_double_click(short index) {
  TsryEditArea* area = TsryEditArea::GetCurrent();
  short id = short(index + 1);
  if (in_brush_creator()) {
    id = brush_creator_tool(index);
    if (!id) return;
  }
  switch (id) {
    case kBrushTool:
      // The brush lab's own brush controls stand in for the palette there.
      if (in_brush_creator()) return;
      // The palette is shown or hidden first, then the docked windows are arranged around the
      // result.
      if (palettes::palette* p = palettes::find_palette_using_index(kBrushControlsPalette)) {
        palettes::toggle_palette(p);
        palettes::adjust_docking_windows();
      }
      return;
    case kRectSelectionTool:
    case kOvalSelectionTool: {
      // Takes the selection away, or without one selects what the window shows.
      canvas* doc = area ? area->GetCanvas() : nullptr;
      if (!doc) return;
      if (is_selection(doc, nullptr)) do_selection_none(doc);
      else sel_window();
      return;
    }
    case kMagnifierTool:
      // Back to 100 %, the canvas centred in the window.
      if (canvas* doc = area ? area->GetCanvas() : nullptr; doc && doc->zoom != kFixedOne) {
        const DocPoint centre(doc->width / 2, doc->height / 2);
        zoom_window(kFixedOne, area, &centre);
      }
      return;
    case kHandTool:
      if (area) zoom_to_fit(area, true);
      return;
    case kRotateTool: {
      canvas* doc = area ? area->GetCanvas() : nullptr;
      // An upright canvas needs neither a new transform nor a redraw.
      if (!doc || doc->rotation == 0) return;
      doc->rotation = 0;
      // The angle and its 2 by 2 matrix describe the same turn and must change together: 1.0 on
      // the diagonal and 0 elsewhere is no rotation. The view transform is set again before the
      // repaint.
      doc->rotation_matrix[0] = doc->rotation_matrix[3] = kFixedOne;
      doc->rotation_matrix[1] = doc->rotation_matrix[2] = 0;
      area->set_view_transform();
      area->Invalidate();
      return;
    }
    default:
      // Tools without a case above go to the hook, if one is installed, by id and not by toolbox
      // index.
      if (auto other = docwindow_hooks().tool_double_click) other(id);
      return;
  }
}
