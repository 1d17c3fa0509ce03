// What every brush object shares: the globals, the object table and the base class the engine
// drives one stroke step at a time (SetUpStroke, PaintVector per step, EndStroke).
#pragma once

#include <memory>

#include "brushengine/core/BrushTracking.h"
#include "brushes/BrushSlots.h"
#include "raster/math/Geometry.h"
#include "raster/Pixel.h"
#include "raster/RandomStreams.h"

class picture;
class canvas;
struct user_mask;
class CBrush;

// The record shared by all brush objects.
struct CBrushGlobals {
  CPixel color = kPixelBlack;       // the brush colour: the foreground colour at selection
  std::unique_ptr<CRandom> random;  // the brush random generator; its seed is the brush seed
  CBrush* currentBrush = nullptr;

  void Init();
};

// The brush object table: an object per slot, none where the class could not be made.
struct CBrushTable {
  CBrush* slot[kBrushSlotCount] = {};
};

// The shared record and the table as the host context points the engine at them; CBrushInit
// fills both.
struct BrushObjectsState {
  CBrushGlobals* fBrushGlobals = nullptr;
  CBrushTable* fBrushes = nullptr;
};
extern BrushObjectsState brush_objects_state;

// A pen point as brush objects compute with it.
struct CStrokeData {
  float x = 0, y = 0;  // pixels
  float pressure = 0;  // 0..1
  float pressureCubed = 0;
  float bearing = 0;   // radians
  float tilt = 0;      // radians
  float wheel = 0;     // 0..1
  float rotation = 0;  // radians
};

class CBrush {
 public:
  CBrush(CBrushType type, CBrushGlobals* globals) : type(type), globals(globals) {}
  virtual ~CBrush() = default;
  CBrush(const CBrush&) = delete;
  CBrush& operator=(const CBrush&) = delete;

  // Rebuilds the object from the current brush definition.
  virtual void SetUp() = 0;
  // Binds the object to the stroke's picture, document and mask (the engine's drawing mask; may be none).
  virtual void SetUpStroke(picture* p, canvas* c, user_mask* m) = 0;
  virtual void PaintVector(BrushTrackingState* previous, BrushTrackingState* current, bool first,
                           bool pickUpOnly, bool mirror) = 0;
  // Finishes the stroke and returns the rectangle still to be reported.
  virtual void EndStroke(CRect& changed) = 0;
  virtual CPixel GetColor() = 0;
  virtual void SetColor(CPixel c) = 0;
  virtual void DoSetUp() {}
  virtual void ComputeBristles(BrushTrackingState*, BrushTrackingState*, bool) {}
  virtual void PaintFirstPoint(BrushTrackingState*, BrushTrackingState*) {}
  virtual void PaintNextPoint(BrushTrackingState*, BrushTrackingState*, bool, CRect&) {}

  static void ConvertTrackingState(BrushTrackingState* state, CStrokeData* out);
  // Reports a non-empty rectangle to the host and marks the document changed; force redraws the
  // screen at once.
  static void Update(CRect& changed, bool force);

  // The paint well (see BrushWell.cpp).
  CPixel WellStrokeInitialize(BrushSavePnt* point, CPixel color, bool cloneSample, bool mapClone);
  static CPixel WellPreprocess(CPixel source, CPixel well, float resat, BrushTrackingState* state);
  static CPixel WellPostprocess(CPixel color, CPixel pickedUp, BrushTrackingState* state);

  // Steps (x, y) through the eight wrap-around aliases of a point; false, back at the start, after
  // the last (and at once on a picture without wrap-around).
  static bool NextWrapAroundAlias(short& index, float& x, float& y, picture* p);

  bool IsBristleSpray() const { return kBrushSlots[type].bristle_spray; }
  bool IsFlat() const { return kBrushSlots[type].flat; }
  bool IsLiquidInkBristleBrush() const { return kBrushSlots[type].liquid_ink_bristle; }
  CBrushType Type() const { return type; }

 protected:
  CBrushType type;
  CBrushGlobals* globals;
  picture* fPicture = nullptr;
  canvas* fCanvas = nullptr;
  user_mask* fMask = nullptr;
  picture* liquidInkLayer = nullptr;
};

// The shared globals and the table, as the engine reaches them (none before CBrushInit).
CBrushGlobals* brush_globals();
CBrushTable* brush_table();
