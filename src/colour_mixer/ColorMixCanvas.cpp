/*
 * Keeps the mixer pad's pixel store, its view settings, the bounds of its changed rows and
 * columns, and the swatches, and tells the palette's controls through update hooks when they need
 * refreshing. Clear calls EnsureSetUp, which makes the store on first use and sets up both brush
 * tools. Changes of zoom or background set `dirty` before the refresh, so whatever the refresh
 * reaches already sees it. The swatches are static and stay apart from the pad's own state. The
 * free functions at the end forward palette commands to the one pad.
 */
#include "colour_mixer/ColorMixCanvas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "colour/ColourHooks.h"
#include "colour_mixer/ColorMixHooks.h"
#include "raster/math/Geometry.h"

namespace {

// An empty range, first above last, so min and max can widen it without a special case: a first
// change of 10 to 20 gives exactly 10 to 20.
constexpr long kUnchangedFirst = 0x7FFFFFFF, kUnchangedLast = -1;

constexpr std::array<uint32_t, kMixSwatchCount> kDefaultSwatches = {0xE01D2D, 0xF1A710, 0xFAF003, 0x8ECB2E,
                                                                    0x039940, 0x59B3D0, 0x354F97, 0x3C0A4F,
                                                                    0x070707, 0xB7B7B7, 0xFFFFFF};

// The palette controls, by the names of their update categories.
constexpr const char* kPadUpdate = "Mixer Palette Update";
constexpr const char* kToolUpdate = "Current Mixer Tool";
constexpr std::array<const char*, kMixSwatchCount> kSwatchUpdates = {
    "Compute Mixer Swatch 1", "Compute Mixer Swatch 2",  "Compute Mixer Swatch 3", "Compute Mixer Swatch 4",
    "Compute Mixer Swatch 5", "Compute Mixer Swatch 6",  "Compute Mixer Swatch 7", "Compute Mixer Swatch 8",
    "Compute Mixer Swatch 9", "Compute Mixer Swatch 10", "Compute Mixer Swatch 11"};

// The pad's cursor by tool; the zoom tool shows its zoom-out cursor while the command key is down.
constexpr std::array<short, 6> kToolCursors = {206, 215, 204, 255, 208, 205};
constexpr short kZoomOutCursor = 209;

// Does nothing while no update hook is installed, so the pad also works without a palette.
void refresh(const char* category, bool redraw) {
  if (auto f = colour_hooks().update_void) f(category, redraw);
}

}  // namespace

std::array<uint32_t, kMixSwatchCount> CColorMixCanvas::m_nSwatchColour = kDefaultSwatches;
// Starts past the last index, meaning no current swatch, so the first SetCurrentSwatch has no old
// control to refresh.
unsigned long CColorMixCanvas::m_nCurrentSwatch = 0xFFFFFFFF;

CColorMixCanvas& color_mix_canvas() {
  static CColorMixCanvas pad;
  return pad;
}

CColorMixCanvas::CColorMixCanvas() { SetMixerBrushSize(24.0f); }

// Clearing set_up makes the next EnsureSetUp build the store again. The static swatches and the
// current swatch keep their values.
void CColorMixCanvas::ResetForTest() {
  set_up = false;
  selected_tool = kMixNoTool;
  scale = 1.0f;
  pan = {0.5f, 0.5f};
  width = height = 0;
  busy = panning = false;
  dirty = true;
  pixels.reset();
  first_col.clear();
  last_col.clear();
  first_row = kUnchangedFirst, last_row = kUnchangedLast;
  background = 0xFFFFFFFB;
  flat_wells = {};
  grid = {};
  flat_loaded = grid_loaded = brush_loading = wells_reversed = false;
  noise.SetSeed(0);
  paint_tool.ResetState();
  smear_tool.ResetState();
}

unsigned char CColorMixCanvas::CreateProject(long w, long h) {
  if (w < 1 && h < 1) return kMixNoBuffer;
  width = w, height = h;
  const CRect r(0, 0, h, w);
  auto picture = std::unique_ptr<CPicture>(new (std::nothrow) CPicture(&r));
  // The old store goes even when the new one could not be made, so after that failure Row() gives
  // null, not pixels of the old size.
  pixels.reset();
  if (!picture || !picture->BaseAddress()) return kMixNoMemory;
  pixels = std::move(picture);
  // Cleared row by row, because the step between rows comes from RowInc32 and need not equal the
  // width.
  for (long y = 0; y < h; ++y) std::memset(Row(y), 0, size_t(w) * 4);
  try {
    first_col.assign(size_t(h), kUnchangedFirst);
    last_col.assign(size_t(h), kUnchangedLast);
  } catch (const std::bad_alloc&) {
    return kMixNoMemory;
  }
  first_row = kUnchangedFirst, last_row = kUnchangedLast;
  return kMixOk;
}

// The first failure becomes the result, yet the later steps still run: both tools get their
// profiles and the paint tool is selected even when the pad got no store.
unsigned char CColorMixCanvas::SetupColorMixCanvas() {
  unsigned char result = CreateProject(kMixPadSize, kMixPadSize);
  CTempVar<bool> hold(busy, true, false);
  if (unsigned char r = paint_tool.SetupTool(); result == kMixOk) result = r;
  if (unsigned char r = smear_tool.SetupTool(); result == kMixOk) result = r;
  SelectTool(kMixPaint);
  return result;
}

bool CColorMixCanvas::EnsureSetUp() {
  // A failed set-up leaves set_up false, so the next call tries again.
  if (!set_up) set_up = SetupColorMixCanvas() == kMixOk;
  return set_up;
}

uint32_t* CColorMixCanvas::Row(long y) const {
  return pixels ? pixels->BaseAddress32() + y * pixels->RowInc32() : nullptr;
}

void CColorMixCanvas::SelectTool(long n) {
  selected_tool = n;
  if (n == kMixSmear) smear_tool.SetupTool();
  if (n == kMixPaint) paint_tool.SetupTool();
  // Has to come before the hook call, so that a number outside 0 to 5 is reported as -1.
  if (n < 0 || n > 5) selected_tool = kMixNoTool;
  if (auto f = colour_hooks().update_short) f(kToolUpdate, short(selected_tool), true);
}

void CColorMixCanvas::SetCanvasColor(uint32_t colour) {
  background = colour;
  dirty = true;
  refresh(kPadUpdate, true);
}

void CColorMixCanvas::SetParams(float new_scale, gCRPoint new_pan, uint32_t new_background, bool redraw) {
  scale = new_scale, pan = new_pan, background = new_background;
  dirty = true;
  if (redraw) refresh(kPadUpdate, true);
}

void CColorMixCanvas::ResetScale() {
  scale = 1.0f;
  dirty = true;
  refresh(kPadUpdate, true);
}

void CColorMixCanvas::SetStartEndRow(long first, long last) {
  first_row = std::min(first_row, first);
  last_row = std::max(last_row, last);
}

// Does not touch the row bounds. The caller must report the row through SetStartEndRow too, or
// ResetInvLut passes over it and its columns stay widened.
void CColorMixCanvas::SetStartEndColumn(long row, long first, long last) {
  if (row < 0 || row >= long(first_col.size())) return;
  first_col[size_t(row)] = std::min(first_col[size_t(row)], first);
  last_col[size_t(row)] = std::max(last_col[size_t(row)], last);
}

long CColorMixCanvas::InvStartCol(long row) const {
  return row >= 0 && row < long(first_col.size()) ? first_col[size_t(row)] : kUnchangedFirst;
}

long CColorMixCanvas::InvEndCol(long row) const {
  return row >= 0 && row < long(last_col.size()) ? last_col[size_t(row)] : kUnchangedLast;
}

void CColorMixCanvas::ResetInvLut() {
  // Visits the changed rows alone. With no change lo is 0x7FFFFFFF and hi is -1, so the loop does
  // not run.
  const long lo = std::max(first_row, 0L), hi = std::min(last_row, long(first_col.size()) - 1);
  for (long r = lo; r <= hi; ++r)
    first_col[size_t(r)] = kUnchangedFirst, last_col[size_t(r)] = kUnchangedLast;
  first_row = kUnchangedFirst, last_row = kUnchangedLast;
}

// Leaves `dirty` and the change bounds as they are; DoMixerPaletteClear marks the pad dirty
// through SetParams.
void CColorMixCanvas::Clear() {
  if (!EnsureSetUp()) return;
  for (long y = 0; y < height; ++y) std::memset(Row(y), 0, size_t(width) * 4);
}

void CColorMixCanvas::ZoomIn() {
  // From 1 the scale doubles to 2, 4 and 8 and stays there, as 8 is not below 7.
  if (scale < 7.0f) scale *= 2;
  dirty = true;
  refresh(kPadUpdate, true);
}

void CColorMixCanvas::ZoomOut() {
  // From 1 the scale halves to 0.5 and 0.25 and stays there, as 0.25 is not above 0.26.
  if (scale > 0.26f) scale /= 2;
  dirty = true;
  refresh(kPadUpdate, true);
}

void CColorMixCanvas::ToggleMixingMode() {
  paint_tool.ToggleMixingMode();
  smear_tool.ToggleMixingMode();
}

void CColorMixCanvas::SetMixerBrushSize(float size) {
  paint_tool.SetToolSize(size);
  smear_tool.SetToolSize(size);
}

uint32_t CColorMixCanvas::GetSwatch(unsigned long n) {
  // The value for a bad index has its top byte set, which SetSwatch never stores because it masks
  // that byte off.
  return n < kMixSwatchCount ? m_nSwatchColour[n] : 0xFF000000;
}

// Stores the value unmasked and refreshes no control, unlike SetSwatch.
void CColorMixCanvas::SetSwatchColour(unsigned long n, uint32_t colour) {
  if (n < kMixSwatchCount) m_nSwatchColour[n] = colour;
}

void CColorMixCanvas::SetSwatch(unsigned long n, uint32_t colour) {
  if (n >= kMixSwatchCount) return;
  m_nSwatchColour[n] = colour & 0xFFFFFF;
  refresh(kSwatchUpdates[n], true);
}

void CColorMixCanvas::ResetSwatches() {
  m_nSwatchColour = kDefaultSwatches;
  // The redraw flag goes with the last swatch alone, after all the colours have been replaced.
  for (int i = 0; i < kMixSwatchCount; ++i) refresh(kSwatchUpdates[size_t(i)], i == kMixSwatchCount - 1);
}

void CColorMixCanvas::SetCurrentSwatch(unsigned long n) {
  if (n >= kMixSwatchCount) return;
  const unsigned long old = m_nCurrentSwatch;
  // Stored before both refreshes, so a control that asks for the current swatch while refreshing
  // gets the new one.
  m_nCurrentSwatch = n;
  if (old < kMixSwatchCount) refresh(kSwatchUpdates[old], false);
  refresh(kSwatchUpdates[n], true);
}

const std::array<uint32_t, kMixSwatchCount>& CColorMixCanvas::DefaultSwatches() { return kDefaultSwatches; }

short CColorMixCanvas::PadCursor(bool command_key) const {
  // Catches kMixNoTool too, which as -1 would index before the table.
  if (selected_tool < 0 || selected_tool >= long(kToolCursors.size())) return 0;
  if (selected_tool == kMixZoom && command_key) return kZoomOutCursor;
  return kToolCursors[size_t(selected_tool)];
}

void DoMixerPaletteSetTool(long n) { color_mix_canvas().SelectTool(n); }
long GetMixerPaletteTool() { return color_mix_canvas().SelectedTool(); }

void DoMixerPaletteClear(bool redraw) {
  CColorMixCanvas& pad = color_mix_canvas();
  pad.Clear();
  pad.SetParams(1.0f, pad.Pan(), pad.CanvasColor(), redraw);
}

void DoMixerPaletteZoomIn() { color_mix_canvas().ZoomIn(); }
void DoMixerPaletteZoomOut() { color_mix_canvas().ZoomOut(); }
void DoMixerColorSet() { color_mix_canvas().DoMixerColorSet(); }
