// The Brush Creator window: the root of the creator's views over a creator document's window. It
// lays out the controls left of and around the scratch pad, builds the three tabs, keeps the
// settings record and, while the creator is the current document, puts the program into its
// creator mode (palettes rearranged, the brush tool, grids and tracing paper off).
#pragma once

#include <cstdint>
#include <string>

#include "brushlab/BLBroadcaster.h"
#include "brushlab/creator/BLBackgrounds.h"
#include "brushlab/creator/BLControls.h"
#include "brushlab/creator/BLCreatorViews.h"
#include "brushlab/creator/BLPreviews.h"
#include "brushlab/creator/BLSettings.h"
#include "brushlab/creator/BLView.h"
#include "docwindow/view/BrushLabEvents.h"

class canvas;
class TsryEditArea;

constexpr short kBLStrings = 800;

// Where the controls go in a content rectangle (top, left, bottom, right of the handler's view).
struct BLCreatorLayout {
  Rect scratchPad, scaleSlider, layerLabel, sizeSlider, clearButton, mainPreview, tabs;
};
// `clearGeometry`: "height width offset" (string 38); numbers missing keep 22, 65 and 6.
BLCreatorLayout bl_creator_layout(Rect const& content, std::string const& clearGeometry);

// The label's string: 22 a watercolour brush, 21 a liquid-ink brush, 20 otherwise.
short bl_layer_string_for_current_brush();

class BLEventHandler : public BLWindow, public BLListener, public BrushLabEvents {
 public:
  BLEventHandler(TsryEditArea* area, bool ownLayout);
  ~BLEventHandler() override;

  void listenToMessage(int32_t message, void* data) override;
  void update_event(BLRegion const* rgn) override;
  bool mouse_down_event(BLEvent const& event) override;
  void ShowToolTip(Point point) override;
  void activate_event(bool active, bool flag) override;

  void activate_brush_lab_ui();
  void deactivate_brush_lab_ui();
  bool inCreatorMode() const { return creatorMode; }

  void currentBrushChanged();
  void updateCurrentLayer();
  short currentLayerString() const { return layerString; }

  void getSettings(BLSettings& settings);
  void setSettings(BLSettings const& settings);
  void saveSettings();
  void restoreSettings();

  BLScaleSlider* GetScaleSlider() const { return scaleSlider; }
  BLTabControl* getTabControl() const { return tabControl; }
  BLStaticText* getLayerLabel() const { return layerLabel; }
  BLBevelButton* getClearButton() const { return clearButton; }
  BLBrushSizeSlider* getSizeSlider() const { return sizeSlider; }
  BLMainPreview* getMainPreview() const { return mainPreview; }
  BLScratchPad* getScratchPad() const { return scratchPad; }
  // The scratch pad's chosen colour (0x00RRGGBB).
  uint32_t getUserColor() const { return GetBLUserColor(); }
  void setUserColor(uint32_t c) { SetBLUserColor(c); }

  // BrushLabEvents: what the document window hands over.
  void windowUpdate() override;
  bool windowMouseDown(Point local, uint32_t modifiers) override;
  bool windowTrackCursor(Point local, uint32_t modifiers) override;
  void windowToolTip(Point local) override;
  void windowActivate(bool active) override { activate_event(active, false); }
  void windowResized(int dw, int dh) override;
  void documentSwitchedAway() override;
  void documentSwitchedTo() override { activate_brush_lab_ui(); }
  short getSaveTool() const override { return savedTool; }
  void clearScratchPad() override;

 protected:
  void create() override;

 private:
  void buildControls();
  void buildTabs();
  void armUpdateTimer();
  void removeUpdateTimer();

  TsryEditArea* area;
  canvas* pad;
  BLMainPreview* mainPreview = nullptr;
  BLBrushSizeSlider* sizeSlider = nullptr;
  BLStaticText* layerLabel = nullptr;
  BLBevelButton* clearButton = nullptr;
  BLTabControl* tabControl = nullptr;
  BLView* tabs[3] = {};
  BLScaleSlider* scaleSlider = nullptr;
  BLScratchPad* scratchPad = nullptr;
  short layerString = -1;
  bool perspectiveWasOn = false, gridWasOn = false, tracingWasOn = false;
  short savedTool = -1;
  bool ownLayout;
  bool creatorMode = false;
  uint32_t updateTimer = 0;
};
