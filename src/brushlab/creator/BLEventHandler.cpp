/*
 * Builds the creator's controls and tabs over a document window and switches the program in and
 * out of its creator mode. Construction lays out the views, fills the tabs and then restores the
 * saved settings; destruction leaves the mode and saves them again. Window events arrive through
 * the window... methods and go on to the view tree, while slider, button and brush messages arrive
 * in listenToMessage. What entering the mode changes is noted in members (savedTool, gridWasOn,
 * perspectiveWasOn, tracingWasOn), which leaving it reads and resets. Updates of the active window
 * also drive the queue of brush previews.
 */
#include "brushlab/creator/BLEventHandler.h"

#include <cstdio>

#include "base/Clock.h"
#include "brushlab/BLBrushController.h"
#include "brushlab/BLMessages.h"
#include "brushlab/BLTrackerBuddy.h"
#include "brushlab/creator/BLRandomizer.h"
#include "brushlab/creator/BLStrokeDesigner.h"
#include "brushlab/creator/BLTransposer.h"
#include "brushlab/creator/BLWindowArrangement.h"
#include "brushlibrary/BrushVariables.h"
#include "docwindow/DocWindowHooks.h"
#include "docwindow/grids/GridToggles.h"
#include "docwindow/tools/ToolSwitch.h"
#include "docwindow/view/MacEditArea.h"
#include "docwindow/view/TsryEditArea.h"
#include "docwindow/view/ViewToggles.h"
#include "documents/FrameSheets.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "palettes/WindowObjects.h"
#include "palettes/layouts/PaletteLayoutData.h"
#include "palettes/layouts/PaletteLayouts.h"
#include "picture/hooks/PaletteHooks.h"
#include "picture/model/Canvas.h"
#include "picture/records/GridDefinition.h"
#include "platform/backends/Backend.h"
#include "platform/windows/Frame.h"
#include "platform/windows/Window.h"

namespace {

constexpr short kBrushCreatorCategory = 406;  // the palette objects that open the creator
constexpr short kCreatorOffCategory = 403;    // the palette objects of no use in the creator
constexpr short kToolboxPalette = 1;
constexpr short kBrushTool = 1;

std::string list_string(short index) {
  TKVStringUTF8 text;
  GetIndexString(text, kBLStrings, index);
  return text.ToUTF8();
}

platform::Backend* backend() { return window_object_hooks().backend; }

// get_tool answers the id less 1.
short current_tool_id() { return short(get_tool() + 1); }

// Does nothing when the palettes have not installed their hook.
void enable_category(bool on, short category) {
  if (auto f = palette_hooks().enable_disable_category) f(on, category, true);
}

}  // namespace

BLCreatorLayout bl_creator_layout(Rect const& c, std::string const& clearGeometry) {
  int height = 22, width = 65, offset = 6;
  // sscanf stops at the first number it cannot read and leaves the rest at their defaults: "30 80"
  // gives height 30 and width 80 with offset still 6.
  std::sscanf(clearGeometry.c_str(), "%d %d %d", &height, &width, &offset);
  auto R = [](int top, int left, int bottom, int right) {
    return Rect{short(top), short(left), short(bottom), short(right)};
  };
  BLCreatorLayout l{};
  l.scratchPad = R(c.top + 33, c.left + 379, c.bottom - 32, c.right - 7);
  l.scaleSlider = R(c.bottom - 24, c.right - 191, c.bottom - 8, c.right - 19);
  l.layerLabel = R(c.top + 12, c.left + 379, c.top + 24, c.right - 200);
  l.sizeSlider = R(c.top + 11, c.right - 190, c.top + 27, c.right - 9);
  // With the default offset 6 and a content bottom of 600 the button's top is 600 + 6 - 34 = 572,
  // and its bottom 594.
  const int clearTop = c.bottom + offset - 34, clearLeft = c.left + 379;
  l.clearButton = R(clearTop, clearLeft, clearTop + height, clearLeft + width);
  // These two are fixed coordinates that do not depend on the content rectangle; the other
  // controls are placed from its edges.
  l.mainPreview = R(421, 10, 511, 369);
  l.tabs = R(9, 10, 409, 369);
  return l;
}

short bl_layer_string_for_current_brush() {
  // The watercolour test comes first, so a brush that passed both tests would get 22.
  if (bdef.is_wet_brush() || bdef.is_water_color_bristle_brush()) return 22;
  if (bdef.is_liquid_ink_brush() || bdef.is_liquid_ink_bristle_brush()) return 21;
  return 20;
}

BLEventHandler::BLEventHandler(TsryEditArea* a, bool own)
    : BLWindow(a ? a->GetWindow() : nullptr), area(a), pad(a ? a->GetCanvas() : nullptr), ownLayout(own) {
  // Noted before create(), so that the tool in use when the creator opens is the one to return to.
  savedTool = current_tool_id();
  create();
}

// The order matters: the tabs need the tab control that buildControls makes, and restoreSettings
// hands values to the tabs. The view is hidden meanwhile and shown once complete.
void BLEventHandler::create() {
  show(false);
  BLBrushController::instance().addListener(this);
  buildControls();
  buildTabs();
  restoreSettings();
  show(true);
  if (window) window->setVisible(true);
}

void BLEventHandler::buildControls() {
  const BLCreatorLayout l = bl_creator_layout(viewRect, list_string(38));
  scratchPad = new BLScratchPad(l.scratchPad, pad);
  scratchPad->setBindings(true, true, true, true);
  addView(scratchPad);

  scaleSlider = new BLScaleSlider(l.scaleSlider, area);
  scaleSlider->setBindings(false, true, false, true);
  scaleSlider->setToolTip(kBLStrings, 33);
  addView(scaleSlider);

  layerLabel = new BLStaticText(l.layerLabel);
  addView(layerLabel);
  // layerString starts at -1, which no brush yields, so this first call does set the text. It has
  // to follow the label's creation: without a label the method returns early.
  updateCurrentLayer();

  sizeSlider = new BLBrushSizeSlider(l.sizeSlider);
  sizeSlider->setBindings(false, true, false, false);
  // A move of the slider comes back as kBLMsgBrushChanged, the same path by which other brush
  // changes refresh the label and the preview.
  sizeSlider->addListener(this);
  sizeSlider->setValueMessage(kBLMsgBrushChanged);
  sizeSlider->setToolTip(kBLStrings, 34);
  addView(sizeSlider);

  clearButton = new BLBevelButton(l.clearButton, list_string(24));
  clearButton->setBindings(false, false, false, true);
  clearButton->setValueMessage(kBLMsgClearPad);
  clearButton->addListener(this);
  clearButton->setToolTip(kBLStrings, 32);
  addView(clearButton);

  mainPreview = new BLMainPreview(l.mainPreview);
  mainPreview->setBindings(false, false, false, true);
  addView(mainPreview);
  mainPreview->setStrokeResourceID(3);

  tabControl = new BLTabControl(l.tabs);
  tabControl->setBindings(false, false, true, true);
  addView(tabControl);
}

// The positions are relied on elsewhere: 0 randomizer, 1 transposer, 2 stroke designer, with
// strings 28, 29 and 30 as titles. getSettings, setSettings and restoreSettings address the tabs
// by these indexes.
void BLEventHandler::buildTabs() {
  const Rect inside = tabControl->getInternalRect();
  for (int i = 0; i < 3; ++i) {
    if (i == 0) tabs[i] = new BLRandomizer(inside);
    else if (i == 1) tabs[i] = new BLTransposer(inside);
    else tabs[i] = new BLStrokeDesigner(inside);
    tabs[i]->setOpaque(false);
    tabs[i]->setBindings(false, false, true, true);
    tabControl->addTab(list_string(short(28 + i)), tabs[i]);
  }
  // A click the hosted brush controls took changed the brush.
  if (auto* designer = dynamic_cast<BLStrokeDesigner*>(tabs[2])) designer->addListener(this);
}

BLEventHandler::~BLEventHandler() {
  if (isActive()) {
    activate_event(false, false);
    deactivate_brush_lab_ui();
  }
  // Saved while the tab control and the tabs still exist, as getSettings reads from them.
  saveSettings();
  show(false);
  BLBrushController::instance().removeListener(this);
  // Last, because the activate_event call above arms the timer again, and its callback holds
  // `this`.
  removeUpdateTimer();
}

void BLEventHandler::listenToMessage(int32_t message, void*) {
  if (message == kBLMsgBrushChanged) currentBrushChanged();
  else if (message == kBLMsgClearPad) clearScratchPad();
}

void BLEventHandler::currentBrushChanged() {
  updateCurrentLayer();
  if (mainPreview) mainPreview->recalculatePreview();
  // Redrawing is enough here: the slider reads the global radius through its pointer, so there is
  // no value to set.
  if (sizeSlider) sizeSlider->invalidate();
}

void BLEventHandler::updateCurrentLayer() {
  const short index = bl_layer_string_for_current_brush();
  // Skips the text when the kind of brush has not changed, as this runs at each brush message.
  if (index == layerString || !layerLabel) return;
  layerString = index;
  layerLabel->setText(list_string(index));
}

void BLEventHandler::clearScratchPad() {
  // A number outside 40 to 44: the current background again.
  BrushLabCanvasMenu(0, pad);
}

void BLEventHandler::update_event(BLRegion const* rgn) {
  BLStBrushState scope;
  BLView::update_event(rgn);
  // Keeps the previews going: each update may arm one timer, the timer computes one preview and
  // invalidates its button, and that leads to the next update. An inactive creator leaves the
  // queue waiting.
  if (isActive()) BLPreviewButton::processNextPreview();
}

bool BLEventHandler::mouse_down_event(BLEvent const& event) { return BLView::mouse_down_event(event); }

void BLEventHandler::ShowToolTip(Point point) {
  BLView* last = LastMousedView();
  // The test against `this` prevents endless recursion when the window itself was the last view
  // under the mouse.
  if (last && last != this) last->ShowToolTip(point);
}

// Activation enters the creator mode, but deactivation alone does not leave it: that is done by
// documentSwitchedAway and the destructor.
void BLEventHandler::activate_event(bool active, bool flag) {
  armUpdateTimer();
  if (active) activate_brush_lab_ui();
  BLView::activate_event(active, flag);
}

// Arms a one-shot redraw and replaces one still pending, so at most one timer exists for each
// handler.
void BLEventHandler::armUpdateTimer() {
  removeUpdateTimer();
  platform::Backend* b = backend();
  if (!b) return;
  updateTimer = b->timers().add(platform::clock().ticks(), [this] {
    invalidate();
    // The id is copied and the member cleared before the removal, which comes last: removing a
    // timer may destroy this very callback and its captured `this`.
    const uint32_t id = updateTimer;
    updateTimer = 0;
    if (platform::Backend* again = backend()) again->timers().remove(id);
  });
}

void BLEventHandler::removeUpdateTimer() {
  if (!updateTimer) return;
  if (platform::Backend* b = backend()) b->timers().remove(updateTimer);
  updateTimer = 0;
}

void BLEventHandler::activate_brush_lab_ui() {
  // Activation and a document switch both lead here; the flag makes the second call harmless,
  // which would otherwise save the creator's palettes as the user's layout.
  if (creatorMode) return;
  creatorMode = true;
  enable_category(false, kBrushCreatorCategory);
  // The user's layout is saved before anything is rearranged, as deactivate_brush_lab_ui restores
  // it from this record. The standard creator arrangement is used when the handler keeps no layout
  // of its own or none can be restored.
  palettes::save_interface_data(kBLUserLayoutId, "", palettes::kBLSE);
  if (!ownLayout || !palettes::restore_palette_layout(palettes::kBLSE, kBLCreatorLayoutId))
    bl_switch_to_brush_lab(window);
  if (grid_tracing) {
    gridWasOn = true;
    // Read before toggling, so that leaving the mode knows which kind of grid to bring back.
    perspectiveWasOn = global_grid_definition.perspective;
    if (perspectiveWasOn) toggle_perspective_grid();
    else toggle_grid();
  }
  if (tracing_paper_shown()) {
    tracingWasOn = true;
    toggle_tracing_paper(false);
  }
  if (BLTrackerBuddy* tracker = *get_tracker_buddy("main")) tracker->addCurrentBrush();
  // On the first entry the constructor has already noted the tool; on later ones savedTool is -1
  // and the current tool is taken. Either way it must happen before set_tool below.
  if (savedTool < 0) savedTool = current_tool_id();
  if (auto state = palette_hooks().change_palette_state) state(kToolboxPalette, 3, false);
  set_tool(kBrushTool);
  if (auto menus = docwindow_hooks().brush_lab_menu_bar) menus(true);
  BLCommonTab::updateCurrentBrushSelectors(false);
  enable_category(false, kCreatorOffCategory);
}

void BLEventHandler::deactivate_brush_lab_ui() {
  if (!creatorMode) return;
  creatorMode = false;
  enable_category(true, kBrushCreatorCategory);
  if (auto menus = docwindow_hooks().brush_lab_menu_bar) menus(false);
  // The creator's arrangement has to be saved before the user's layout is restored, or the record
  // would hold the user's palettes.
  if (ownLayout) palettes::save_interface_data(kBLCreatorLayoutId, "", palettes::kBLSE);
  if (auto state = palette_hooks().change_palette_state) state(kToolboxPalette, 1, false);
  palettes::restore_palette_layout(palettes::kBLSE, kBLUserLayoutId);
  if (savedTool > 0) set_tool(savedTool);
  // Marks the tool as handed back, so the next entry notes a new one.
  savedTool = -1;
  enable_category(true, kCreatorOffCategory);
  // Only what activation switched off is toggled back, and the flags are cleared so that the next
  // entry starts afresh.
  if (tracingWasOn) toggle_tracing_paper(false);
  tracingWasOn = false;
  if (gridWasOn) {
    toggle_grid();
    if (perspectiveWasOn) toggle_perspective_grid();
  }
  gridWasOn = perspectiveWasOn = false;
}

void BLEventHandler::documentSwitchedAway() {
  activate_event(false, false);
  deactivate_brush_lab_ui();
}

void BLEventHandler::windowUpdate() {
  if (!window) return;
  update_event(nullptr);
}

bool BLEventHandler::windowMouseDown(Point local, uint32_t modifiers) {
  return mouse_down_event(BLEvent{local, modifiers});
}

bool BLEventHandler::windowTrackCursor(Point local, uint32_t modifiers) {
  return track_cursor(BLEvent{local, modifiers});
}

void BLEventHandler::windowToolTip(Point local) { ShowToolTip(local); }

void BLEventHandler::windowResized(int dw, int dh) {
  applyForeBackColor();
  if (dw || dh) resize(dw, dh);
  invalidate();
}

void BLEventHandler::getSettings(BLSettings& s) {
  // Starts from an empty record, so nothing the caller left in it survives. Version 1 is the
  // lowest that setSettings accepts; a record below it is ignored.
  s = BLSettings{};
  s.version = 1;
  s.currentTab = tabControl ? tabControl->getCurrentTab() : 0;
  if (window) {
    const platform::Rect c = platform::contentRect(*window);
    s.windowBounds = Rect{short(c.y), short(c.x), short(c.y + c.height), short(c.x + c.width)};
  }
  s.userColor = GetBLUserColor();
  if (auto* randomizer = dynamic_cast<BLRandomizer*>(tabs[0])) randomizer->getSettings(s);
  if (auto* transposer = dynamic_cast<BLTransposer*>(tabs[1])) transposer->getSettings(s);
  if (auto* designer = dynamic_cast<BLStrokeDesigner*>(tabs[2])) designer->getSettings(s);
}

void BLEventHandler::setSettings(BLSettings const& s) {
  if (s.version < 1) return;
  if (tabControl) tabControl->setCurrentTab(s.currentTab);
  SetBLUserColor(s.userColor);
  if (auto* randomizer = dynamic_cast<BLRandomizer*>(tabs[0])) randomizer->setSettings(s);
  if (auto* transposer = dynamic_cast<BLTransposer*>(tabs[1])) transposer->setSettings(s);
  if (auto* designer = dynamic_cast<BLStrokeDesigner*>(tabs[2])) designer->setSettings(s);
  Rect const& b = s.windowBounds;
  // Empty or inverted bounds leave the window where it is; the tabs and the colour have been set
  // by then.
  if (!window || b.bottom <= b.top || b.right <= b.left) return;
  const platform::Rect before = platform::contentRect(*window);
  const platform::Rect wanted{b.left, b.top, b.right - b.left, b.bottom - b.top};
  // The record holds the content's rectangle, while moveTo and resize get the outer frame, so the
  // frame's borders are worked out first.
  const platform::Rect frame = platform::structureForContent(platform::frameStyle(*window), wanted);
  window->moveTo(platform::Point{frame.x, frame.y});
  if (wanted.width == before.width && wanted.height == before.height) return;
  window->resize(frame.width, frame.height);
  // Saved bounds of 400 by 300 over a window of 420 by 300 give a change of -20 and 0. Once the
  // window forwards to this handler, OnBoundsChanged is left to deliver that change; calling
  // windowResized as well would shift the views twice.
  if (auto* docWindow = TsryMacDocWindow::FromWindow(window))
    docWindow->OnBoundsChanged(platform::contentRect(*window));
  // While the handler is being made the window does not forward to it yet.
  if (!area || area->GetBrushLabEvents() != this)
    windowResized(wanted.width - before.width, wanted.height - before.height);
}

void BLEventHandler::saveSettings() {
  BLSettings s;
  getSettings(s);
  write_bl_settings(s);
}

void BLEventHandler::restoreSettings() {
  BLSettings s;
  // With no stored record the stroke designer (tab 2) opens and the transposer loads its defaults.
  if (read_bl_settings(s)) setSettings(s);
  else {
    if (tabControl) tabControl->setCurrentTab(2);
    if (auto* transposer = dynamic_cast<BLTransposer*>(tabs[1])) transposer->getDefaults();
  }
}
