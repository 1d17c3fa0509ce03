// The colour mixer's pad: an 800 x 800 store of paint (AARRGGBB, alpha the amount of paint), the
// rows and columns changed since the last render, drawing into the mixer palette's view at a zoom
// level, the mapping from view to pad, every mixer tool's press, the eleven swatches, and the wells
// the brush engine takes from it. One pad per program: color_mix_canvas().
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brushengine/core/ColorMixPoints.h"
#include "brushengine/core/ColorMixRandom.h"
#include "colour_mixer/ColorMixTabletServices.h"
#include "colour_mixer/ColorMixTools.h"
#include "colour_mixer/ColorMixView.h"
#include "raster/Picture.h"

// The pad's fixed size; the mapping and the samplers use it directly.
constexpr long kMixPadSize = 800;
constexpr unsigned long kMixPadLast = 799;
constexpr int kMixSwatchCount = 11;
constexpr long kMixNoTool = -1;
// The mixer's tools, by their number.
enum MixerTool : long {
  kMixPaint = 0,
  kMixSmear = 1,
  kMixSampler = 2,
  kMixLoader = 3,
  kMixZoom = 4,
  kMixPan = 5
};
// The command key among a press's modifiers.
constexpr short kMixCommandKey = 0x100;

using MixGrid = std::array<std::array<uint32_t, kMixWells>, kMixWells>;

class CColorMixCanvas {
 public:
  // Life cycle and state. Results: 0, 5 (no memory), 6 (bad size or missing view image).
  unsigned char CreateProject(long width, long height);
  unsigned char SetupColorMixCanvas();
  // Sets the pad up when it is not yet; true when it is.
  bool EnsureSetUp();
  bool IsSetUp() const { return set_up; }
  void SelectTool(long n);
  long SelectedTool() const { return selected_tool; }
  CPicture* Canvas() { return pixels.get(); }
  // Row y's first pixel; null before the pad is made.
  uint32_t* Row(long y) const;
  long Width() const { return width; }
  long Height() const { return height; }
  float Scale() const { return scale; }
  gCRPoint Pan() const { return pan; }
  uint32_t CanvasColor() const { return background; }
  uint32_t ColorMixCanvasColour() const { return background; }
  void SetCanvasColor(uint32_t colour);
  void SetParams(float new_scale, gCRPoint new_pan, uint32_t new_background, bool redraw);
  void ResetScale();
  bool IsBusy() const { return busy; }
  bool IsPanning() const { return panning; }
  bool IsDirty() const { return dirty; }

  // Change tracking: bounds only ever widen until ResetInvLut.
  void SetCanvasDirty() { dirty = true; }
  void SetStartEndRow(long first, long last);
  void SetStartEndColumn(long row, long first, long last);
  long InvStartRow() const { return first_row; }
  long InvEndRow() const { return last_row; }
  long InvStartCol(long row) const;
  long InvEndCol(long row) const;
  void ResetInvLut();

  void Clear();
  void ZoomIn();
  void ZoomOut();
  void ToggleMixingMode();
  bool IsSubtractiveMode() const { return paint_tool.IsSubtractiveMode(); }
  void SetMixerBrushSize(float size);
  CColorMixOilPaint& PaintTool() { return paint_tool; }
  CColorMixSmearTool& SmearTool() { return smear_tool; }

  // Swatches, 0x00RRGGBB.
  static uint32_t GetSwatch(unsigned long n);
  static void SetSwatchColour(unsigned long n, uint32_t colour);
  // Stores the colour and refreshes the swatch's control (category 227 + n).
  static void SetSwatch(unsigned long n, uint32_t colour);
  static void ResetSwatches();
  static unsigned long CurrentSwatch() { return m_nCurrentSwatch; }
  static void SetCurrentSwatch(unsigned long n);
  static const std::array<uint32_t, kMixSwatchCount>& DefaultSwatches();

  // Drawing and input. `rect` is in pad pixels; none renders the whole view.
  unsigned char Render(const ColorMixView* view, const gCRect* rect);
  void RedrawCanvas(const ColorMixView* view);
  // Makes a window sample a pad position.
  void ScalePanMousePoint(const ColorMixView* view, CColorMixTabletPoint& sample) const;
  // The visible window's origin on the pad.
  gCRPoint ViewOrigin(const ColorMixView& view) const;
  // A press on the pad at `point` (relative to the control).
  unsigned char ColorMixCanvasLDown(const ColorMixView* view, Point point, short modifiers);
  unsigned char Sample(const ColorMixView* view);
  unsigned char ColorMixCanvasPan(const ColorMixView* view);
  // The pad's colour at a pad position as the sampler takes it (composited over the background).
  uint32_t SampledColour(float x, float y) const;
  // The pad's cursor for the selected tool; 0 without one.
  short PadCursor(bool command_key) const;
  // A new colour set of the pad's 256 colours by median cut.
  void DoMixerColorSet();

  // Wells shared with the brush engine.
  bool MixerBrushLoaded() const { return flat_loaded; }
  bool Mixer2DWellsLoaded() const { return grid_loaded; }
  bool IsMixerBrushLoading() const { return brush_loading; }
  bool ToggleUseMixerBrushLoading();
  void SetFlatWellsFromMixerBrush(bool flag);
  void Set2DWellsFromMixerBrush(bool flag);
  const uint32_t* GetCanvasWells(long& count, bool& reversed) const;
  void SetCanvasWells(const uint32_t* new_wells, bool reversed, gCRPoint stroke_direction);
  void Set2DWells(const uint32_t* new_wells, bool reversed, gCRPoint stroke_direction);
  void FlattenWells();
  void CopyToMixerBrushWells(const uint32_t* new_wells, bool reversed);
  void CopyTo2DMixerBrushWells(const uint32_t* grid);
  bool GetMixerBrushWells(uint32_t* a, uint32_t* b, bool& reversed) const;
  unsigned char MultiSample(const ColorMixView* view);
  void MultiColourSampleAroundPoint2D(const CColorMixTabletPoint& s, float radius);
  uint32_t MixerWellColor(float u, float v) const;
  const MixWells& FlatWells() const { return flat_wells; }
  const MixGrid& Grid() const { return grid; }
  bool WellsReversed() const { return wells_reversed; }

  // Back to the state at construction (tests, workspace switches): the pad is dropped.
  void ResetForTest();

  static std::array<uint32_t, kMixSwatchCount> m_nSwatchColour;
  static unsigned long m_nCurrentSwatch;

 private:
  // Made only as color_mix_canvas()'s static object (see grid).
  CColorMixCanvas();
  friend CColorMixCanvas& color_mix_canvas();

  unsigned char StrokeLoop(const ColorMixView* view, Point point, CColorMixToolBase& tool);
  // Reads samples until the mouse is released, calling `each` with every new mapped one.
  void TrackSamples(const ColorMixView* view, bool mapped,
                    const std::function<void(CColorMixTabletPoint&)>& each);
  uint32_t AverageBlock(long row, long row_end, long col, long col_end) const;

  bool set_up = false;
  long selected_tool = kMixNoTool;
  float scale = 1.0f;
  gCRPoint pan{0.5f, 0.5f};
  CColorMixOilPaint paint_tool;
  CColorMixSmearTool smear_tool;
  long width = 0, height = 0;
  bool busy = false;
  bool panning = false;
  bool dirty = true;
  std::unique_ptr<CPicture> pixels;
  std::vector<long> first_col, last_col;
  long first_row = 0x7FFFFFFF, last_row = -1;
  uint32_t background = 0xFFFFFFFB;
  CColorMixTabletServices tablet;
  gCRandom noise{0};
  MixWells flat_wells{};
  // Not cleared by the constructor: the one pad has static storage, zero before it is made, and
  // clearing it again would touch its 40 KB at start-up, which makes the pad.
  MixGrid grid;
  bool flat_loaded = false;
  bool grid_loaded = false;
  bool brush_loading = false;
  bool wells_reversed = false;
};

CColorMixCanvas& color_mix_canvas();

// The positions that turn a tool from its last sample towards a press: along the last (at most
// five) pixels before the press, one a pixel; the press alone when it is less than a pixel away.
std::vector<gCRPoint> PrimingPoints(gCRPoint last, gCRPoint press);

// The alpha-weighted blend of four pixels (p1, p2 the far row, p3, p4 the near one) at the fraction
// (fx, fy); transparent when they hold next to no paint.
uint32_t BilinearFilter(uint32_t p1, uint32_t p2, uint32_t p3, uint32_t p4, float fx, float fy);

// The palette's commands on the pad.
void DoMixerPaletteSetTool(long n);
long GetMixerPaletteTool();
void DoMixerPaletteClear(bool redraw);
void DoMixerPaletteZoomIn();
void DoMixerPaletteZoomOut();
void DoMixerColorSet();

// The brush engine's host entries 65 to 70, forwarding to the pad.
void InvalidateMixerWells();
bool GetMixerBrushWells(uint32_t* wells_a, uint32_t* wells_b, bool* reversed);
void CopyToMixerBrushWells(uint32_t* wells, bool reversed);
void CopyTo2DMixerBrushWells(uint32_t* grid);
bool ChargeWellFromMixer();
uint32_t MixerWellColor(float u, float v);
