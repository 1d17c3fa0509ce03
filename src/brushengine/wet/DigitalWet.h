// The digital-watercolour state of a picture (the canvas or a layer): whether wet paint waits to
// diffuse, whether the wet plane is dry, the undo kind a diffusion saves under and the rectangle
// that holds wet paint. It makes the wet plane (and the markers' fifth plane), marks the pixels
// that may diffuse, dries the paint into the colour plane through the Lumivane framework, reads
// and writes wet rows with clamped edges, and runs the diffusion (WetDiffusion.cpp).
//
// A wet word: the coverage byte on top (its bit 1, the wet bit, keeps a pixel from giving paint
// in a diffusion), red, green and blue below (255 no paint); 0 is an empty pixel.
#pragma once

#include <cstdint>

#include "picture/records/DigitalWet.h"
#include "raster/RasterTypes.h"

class picture;
class canvas;
class picture_database;

namespace brush_wet {

constexpr short kDiffuseUndoKind = 153;
constexpr uint32_t kWetBit = 0x02000000u;
constexpr uint32_t kDiffusedCoverage = 0x41000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr short kOutOfMemoryAlert = 11;

class DigitalWet : public ::DigitalWet {
 public:
  // The state of a picture that a digital-wet brush touches; makes the plane it needs.
  DigitalWet(picture* p, short undoKind, bool wetPlaneToo);
  DigitalWet(const DigitalWet&) = default;
  DigitalWet& operator=(const DigitalWet&) = default;

  // Makes the planes a new state needs (false when one cannot be had) and resets the state.
  bool CreateWetDB(picture* p, bool wetPlaneToo);
  // Scans the wet plane: wetRect around every non-empty word (right and bottom the last wet
  // column and row), dry when there is none.
  void SetWetRect(picture* p);
  Rect GetWetRect() const override { return wetRect; }
  void Translate(int dh, int dv);
  bool AllDry() const override { return dry; }
  // Clear (Mark) or set (Restore) the wet bit of every non-empty wet word in the tiles r touches.
  void MarkWetMask(picture* p, const Rect* r);
  void RestoreWetMask(picture* p, const Rect* r);
  // Merges the wet plane into the colour plane and empties it; records a dry step. False (stop
  // alert 11, nothing changed, nothing recorded) when the row buffers cannot be had.
  bool DryAll(picture* p, long fringe);
  bool DryInto(picture* p) override { return DryAll(p, global_wet_fringe); }
  ::DigitalWet* MakeFor(picture* p, bool wetPlane) const override;
  void PrepareForResampling(picture* p, picture_database& plane) override;
  void FindWetRect(picture* p) override { SetWetRect(p); }
  // Merges the markers' fifth plane into the colour plane and empties it.
  bool DryMarker(picture* p);
  void ApplyWetPaint(uint32_t* pixels, uint32_t* wet, long count, long fringe) override;
  void ApplyWetPaintLayer(uint32_t* pixels, uint32_t* wet, long count, long fringe) override;

  // The wet effects after painting r (during a stroke) or over the whole picture.
  void ApplyEffects(picture* p, canvas* c, const Rect& r, bool diffuse, bool inStroke,
                    bool preserveTransparency);
  // Lets all the wet paint flow once more (the diffuse command).
  void PostDiffuse(picture* p, canvas* c, bool preserveTransparency);
  // The sweeps; wet_diffuse grows *r by 2 x passes (cut to the picture) and writes it back.
  void wet_diffuse(picture* p, canvas* c, Rect* r, short passes, bool noUndo, bool preserveTransparency);
  bool wet_diffuse_frisket(canvas* c, picture* p, Rect* r, short passes, bool isLayer,
                           bool preserveTransparency);

  bool dry = true;
  short undoKind = kDiffuseUndoKind;
  Rect wetRect{0, 0, 0, 0};
};

// The state of p as the brush engine's, or none.
DigitalWet* digital_wet_of(picture* p);
// Gives p a state (undo kind 153) when it has none, or makes the plane the current brush needs.
// False when a plane cannot be had.
bool ensure_digital_wet(picture* p);

void ActivateTransparency(picture* p, picture_database& plane);
// Rows with clamped edges: the row is held to the picture, columns left or right of it repeat the
// first or last word read. xpb_get reads the colour plane.
void xpb_get_wet(picture* p, short row, short start, short count, uint32_t* buffer);
void xpb_get(picture* p, short row, short start, short count, uint32_t* buffer);
// Writes count wet words of a row, clipped to the picture.
void xpb_put(picture* p, short row, short start, short count, const uint32_t* buffer);
void normalize_outside_data(uint32_t* buffer, short count);

// The density moved in a diffusion: the share diff_factor / 16 of a difference.
extern short diff_factor;

// One candidate's cost for the centre colour (red, green, blue) and grain.
short COST(uint32_t neighbour, int neighbourGrain, int red, int green, int blue, int centreGrain);
// Moves density from centre c (working word) to the target (stored word `target`, working word
// t), the centre's stored word receiving what it gives.
void STORE(uint32_t c, uint32_t& target, uint32_t t, uint32_t& centre, bool isLayer);

}  // namespace brush_wet
