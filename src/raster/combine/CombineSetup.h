// The combine set-up: turns a layer's composite method, opacity and mask
// modes into one combine procedure, once per layer, and keeps it with the
// opacity as the engine's process-wide combine state. The engine's facade
// IRIP inherits these members, so callers write IRIP::float_combine_opacity,
// RIP_instance()->float_combine_setup(...) and so on.
#pragma once

#include <string_view>

#include "raster/combine/CompositeMethods.h"

// Composite method numbers run from 0 to one less than the rows of the method
// table (CompositeMethodTable.def); rows of family none name nothing.
constexpr short kCompositeMethodCount = 0
#define COMPOSITE_METHOD(number, family, scan_role, scan, key) +1
#include "raster/combine/CompositeMethodTable.def"
#undef COMPOSITE_METHOD
    ;
constexpr short kCompositeMethodNormal = 0;
constexpr short kCompositeMethodDissolve = 9;
constexpr short kCompositeMethodGelCover = 25;

// The family a method number selects; false for numbers that name no method.
bool RIP_composite_method_family(short method, unsigned short opacity, CompositeFamily* family);

// The key by which the merge-mode data source names a method ("alg_screen"),
// or null for a method it does not name; and back, -1 for an unknown key.
const char* RIP_composite_method_key(short method);
short RIP_composite_method_for_key(std::string_view key);

struct CombineSelection {
  FloatCombineProc proc;
  void (*coords)(int x, int y);  // the coordinate hook: only the dissolve method has one
};

// The procedure a layer's settings select. A method that names nothing is
// combined with the normal method, so a layer always has a valid procedure.
CombineSelection RIP_select_combine(unsigned short opacity, bool view_mask, short method, bool item_mask,
                                    bool item_inverted, bool background_mask, bool background_inverted,
                                    bool alpha);
// The same for a vector shape's fill or stroke: item masking on, background
// masking off, no alpha variant, no mask view; gel cover is not offered and
// falls back to the normal method; a dissolving shape gets no hook.
CombineSelection RIP_select_shape_combine(unsigned short opacity, short method);

class IRIPCombine {
 public:
  // The opacity the procedures apply: 0 none, 65535 full; read at each call.
  static unsigned short float_combine_opacity;
  static FloatCombineProc float_combine_proc;
  static void (*set_combine_coords)(int x, int y);

  void float_combine_setup(unsigned short opacity, bool view_mask, short method, bool item_mask,
                           bool item_inverted, bool background_mask, bool background_inverted, bool alpha);
  void float_combine_setup_shapes(unsigned short opacity, short method);
  void SetFloatCombineOpacity(unsigned short opacity) { float_combine_opacity = opacity; }
  unsigned short GetFloatCombineOpacity() const { return float_combine_opacity; }
  FloatCombineProc GetFloatCombineProc() const { return float_combine_proc; }
  // Passes the first pixel's column and row of the next run to the hook, if any.
  void SetCombineCoordinates(int x, int y) {
    if (set_combine_coords) set_combine_coords(x, y);
  }
};
