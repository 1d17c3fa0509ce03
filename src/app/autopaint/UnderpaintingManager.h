// The underpainting: the clone source given a colour scheme, a hue, saturation and value shift, a
// brightness and contrast correction, a smart blur and an edge effect before auto-painting paints
// from it. One manager keeps the settings, the backup of the pixels an applied but uncommitted
// effect changed, and the step from pending to committed (one undo step) or reverted.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "autopaint/ColourMatching.h"
#include "autopaint/UnderpaintingRecords.h"
#include "raster/RasterTypes.h"
#include "raster/tiles/PictureDatabase.h"

class canvas;
class picture;
struct popup_record;

namespace app {

// The update categories of the underpainting's controls.
inline constexpr short kUPSmartBlurCategory = 408, kUPPaletteCategory = 409, kUPLimboCategory = 410,
                       kUPColorSchemeCategory = 411, kUPEdgeAmountCategory = 431, kUPStyleCategory = 432,
                       kUPAddPresetCategory = 433, kUPDeletePresetCategory = 434, kUPHueCategory = 435,
                       kUPSaturationCategory = 436, kUPValueCategory = 437, kUPContrastCategory = 438,
                       kUPBrightnessCategory = 439, kUPEdgeTypeCategory = 441;
inline constexpr short kUndoKindUnderpainting = 342;
// The colour-scheme pop-up's menu.
inline constexpr short kUnderpaintingColorMenu = 208;
// Colour-scheme indexes from here on name the open documents, in the documents' order.
inline constexpr short kFirstDocumentScheme = 9;

class CUnderpaintingMgr {
 public:
  CUnderpaintingMgr();
  ~CUnderpaintingMgr();
  CUnderpaintingMgr(const CUnderpaintingMgr&) = delete;
  CUnderpaintingMgr& operator=(const CUnderpaintingMgr&) = delete;

  // Every setting back to neutral; the rectangles, the backup and the schemes stay.
  void Initialize();
  // Takes the target (the canvas or its current layer) and backs it up; a pending effect is first
  // undone so that it is applied again from the original pixels. False when no backup can be had.
  bool InitEffect(canvas* c);
  // Whether the edge effect is in force, and the backup's rectangle made to match: the whole
  // picture while it is, the selection's bounds otherwise.
  void InitForEdgeEffect(picture* p);
  void DoEffect();
  void PostEffect();
  // Commits a pending effect as one undo step. When the step cannot be made the effect stays
  // pending, its backup kept, so that the original pixels can still come back.
  void ApplyEffect();
  void ApplyIfNeeded(bool force);
  // Puts the backup back.
  void ResetEffect();
  void DisposeEffect();
  void ResetUI(bool notify);
  void DoEffectIfStyleChanged(bool fromSlider);
  void InitUnderpaintingColorSchemes();

  bool busy = false;
  bool effectActive = false;
  bool onLayer = false;
  bool mergeThroughSelection = false;
  bool canvasHasSelection = false;
  bool selectionRectMode = true;
  std::int32_t smartBlurFixed = 0;
  std::int32_t lastEdgeAmountFixed = 0;
  std::int32_t edgeAmountFixed = 0x4000;
  std::int32_t hueFixed = 0, saturationFixed = 0, valueFixed = 0;
  std::int32_t brightnessFixed = 0x8000, contrastFixed = 0x8000;
  std::int16_t lastEdgeType = 0, edgeType = 0;
  std::int16_t colorScheme = 0, lastColorScheme = 0;
  Rect backupRect{0, 0, 0, 0};
  Rect boundsRect{0, 0, 0, 0};
  Rect workRect{0, 0, 0, 0};
  picture* target = nullptr;
  picture_database backup;
  UnderpaintStyle style = empty_style;
  std::int32_t edgeTypeValue = 0;
  double edgeAmount = 0.25;
  std::int32_t colorSchemeValue = 0;
  UnderpaintStyle appliedStyle = empty_style;
  std::array<UnderpaintingColorScheme, kColorSchemes> schemes{};
  popup_record* edgeTypePopup = nullptr;
  popup_record* colorSchemePopup = nullptr;
  UnderpaintRandom random{0};

  // Set while the effect's steps run.
  bool running = false;
  // How the commit gets its scratch store of the target's size; tests make it fail.
  std::function<bool(picture_database& scratch, picture* target)> makeScratch;
};

CUnderpaintingMgr& g_underpaint();

// Whether the current document paints from its embedded clone source; and that clone source made
// again while it does and is marked invalid, which runs the effect anew.
bool currently_photopainting();
void RebuildCloneSourceIfInvalid();

// The whole effect on the clone source, committed (the last step of the clone source's rebuild).
void DoUnderpainting();
void ApplyUnderpainting();
void ResetUnderpainting();
void UpdateUnderpaintingControls();
// The style pop-up's presets and the sliders from the style, once at start-up.
void InitUnderpaintingStyles();
// Item `index` of the style pop-up (0 the neutral style, else the preset called `name`); the
// smart blur stays as it is whatever the preset holds.
void SetUnderpaintingStyle(short index, const std::string& name, bool fromUser);
void AddUnderpaintingStyle();
void RemoveUnderpaintingStyle();
void SelectColorScheme(short index);
void SetEdgeEffectType(short type);
// The sliders from the style (each value pushed into its category when `notify`).
void update_style_controls(bool toStyle);

// The picture steps of the effect.
// Colour scheme `index` (1..7 the schemes, 9 on the open documents) over `rect` of `target`.
void DoColorMatch(picture* target, const Rect& rect, short index, bool merge);
// Its progress moves in 6 × steps + 3 equal parts (smart_blur_steps), the last over the rows
// written back.
void SmartBlur(picture* target, const Rect& rect, bool merge, float amount);
// The picture faded out towards its sides outside the edge outline, feathered. Its progress
// moves in sevenths on the canvas and fifths on a layer.
void DoEdgeEffect(picture* target, bool keepSelection);
// `pixels` (the rectangle's rows) written into `target`, merged through the selection with its
// own pixels when `merge`; `progress`, when given, hears the part of the rows written before each.
void CopyResult(const std::uint32_t* pixels, picture* target, const Rect& rect, bool merge,
                const std::function<void(double)>& progress = {});

}  // namespace app
