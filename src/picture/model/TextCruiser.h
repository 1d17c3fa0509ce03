// A text item as the layer tree stores it: the settings the compositors and the output path read.
// Setting and rendering text belong to the text code, which installs its renderer in
// text_renderer_hooks() at start-up; the layer tree calls it only through CText, so the picture library
// never links the text code.
#pragma once

#include <cstdint>

#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "picture/records/FloatGeometry.h"
#include "raster/RasterTypes.h"

class canvas;
class text_cruiser;
class CFont;
class COffsetAffine2D;

class CText {
 public:
  explicit CText(text_cruiser* owner_item = nullptr) : owner(owner_item) {}

  // Renders into a buffer of rows x columns pixels through the installed text renderer.
  void Render(DTAffine2D const& transform, uint32_t* buffer, long rows, long columns, Rect* clip);
  // Generates the item's outlines as shapes into `into` through the installed text renderer.
  void GenerateShapes(canvas* doc, cruiser_group* into);
  // The point (document pixels) lies in the item's text box.
  bool PointInsideTextBox(short h, short v) const;

  // What the text placement asks of its text object: the font new characters are set in, how the
  // layout follows the path (0 straight, 1 bent as a whole, 2 character by character), the view's
  // picture-to-window transform while the text is edited (null otherwise), and a redraw of a
  // document area.
  CFont* GetFont() const { return font; }
  unsigned char GetCurveMode() const { return curve_mode; }
  COffsetAffine2D const* GetViewTransform() const { return view_transform; }
  // True when nothing is installed to redraw.
  bool DrawBounds(DTBounds const& bounds);

  float GetOpacity() const { return opacity; }
  short GetShadowMethod() const { return shadow_method; }
  float GetShadowOpacity() const { return shadow_opacity; }
  short GetBlurMethod() const { return blur_method; }
  float GetBlurAmplitude() const { return blur_amplitude; }
  short GetShadowBlurMethod() const { return shadow_blur_method; }
  float GetShadowBlurAmplitude() const { return shadow_blur_amplitude; }

  text_cruiser* owner;
  float opacity = 1.0f;
  short shadow_method = 0;
  float shadow_opacity = 1.0f;
  short blur_method = 2;
  float blur_amplitude = 0;
  short shadow_blur_method = 2;
  float shadow_blur_amplitude = 0;
  CFont* font = nullptr;
  unsigned char curve_mode = 0;
  COffsetAffine2D const* view_transform = nullptr;
};

class text_cruiser : public cruiser {
 public:
  text_cruiser() : text(this) { kind = kCruiserText; }
  ~text_cruiser() override = default;
  CText text;
};

// The text library's hooks; none installed means text is neither drawn nor converted.
struct TextRendererHooks {
  void (*render)(text_cruiser* item, DTAffine2D const& transform, uint32_t* buffer, long rows, long columns,
                 Rect* clip) = nullptr;
  void (*generate_shapes)(text_cruiser* item, canvas* doc, cruiser_group* into) = nullptr;
  // Redraws a document area of the item; false when the redraw failed.
  bool (*draw_bounds)(text_cruiser* item, DTBounds const& bounds) = nullptr;
};
// The one record of the process.
TextRendererHooks& text_renderer_hooks();
