// A text layer as the layer tree stores it: a text_cruiser owning its CText, the characters and
// every typographic and effect setting of the layer, which the compositors and the output path
// read. Setting, laying out and rendering text belong to the text code (src/text/), whose text
// object (CTextObject) derives from CText and installs text_renderer_hooks() at start-up; the layer
// tree reaches rendering and shapes only through those hooks, so the picture library never links the
// text code.
#pragma once

#include <cstdint>

#include "picture/model/Cruiser.h"
#include "picture/model/Shape.h"
#include "picture/records/FloatGeometry.h"
#include "raster/Pixel.h"
#include "raster/RasterTypes.h"

class canvas;
class text_cruiser;
class CFont;
class COffsetAffine2D;
class CanvasTransforms;
class CTextPlacement;
class DTCurveTransformation;

// The longest text and font name a text layer holds, in bytes.
inline constexpr int kTextBytes = 1023;
inline constexpr int kFontNameBytes = 63;

class CText {
 public:
  // A text with the initial settings and no placement: what the layer tree needs to composite an
  // item it was handed (the text code's constructor below makes a working one).
  explicit CText(text_cruiser* owner_item = nullptr) : owner(owner_item) {}
  // The text code's object releases its placement and path in its own destructor.
  virtual ~CText() = default;
  CText(CText const&) = delete;
  CText& operator=(CText const&) = delete;

  // ---- reached by the layer tree, through the installed text renderer ----
  // Renders into a buffer of rows x columns pixels.
  void Render(DTAffine2D const& transform, uint32_t* buffer, long rows, long columns, Rect* clip);
  // Generates the item's outlines as shapes into `into`.
  void GenerateShapes(canvas* doc, cruiser_group* into);
  // The point (document pixels) lies in the item's text box.
  bool PointInsideTextBox(short h, short v) const;
  // Redraws a document area at once; true when nothing is installed to redraw.
  bool DrawBounds(DTBounds const& bounds);

  // ---- what the text placement asks of its text object ----
  CFont* GetFont() const { return font; }
  unsigned char GetCurveMode() const { return curve_mode; }
  // The view's picture-to-window transform while the text is edited in a view (null otherwise).
  COffsetAffine2D const* GetViewTransform() const;

  bool HasFailed() const { return failed; }
  void FailedToCreate() { failed = true; }
  CPixel GetFill() const { return colour; }
  CPixel GetShadowFill() const { return shadow_colour; }
  bool UseRotation() const { return curve_mode < 2; }
  void GetShadowPosition(Point& p) const { p = shadow_position; }
  // The characters, cut to `len` bytes with their terminator.
  void GetText(char* dst, int len) const;

  // ---- the fields, in the order of the record that describes them ----
  char requested_text[kTextBytes + 1] = {};
  char text[kTextBytes + 1] = {};
  int32_t font_number = 0;
  CFont* font = nullptr;
  float point_size = 24.0f;
  float pixel_size = 24.0f;
  float ratio = 0.5f;
  float angle = 0;
  float slant = 0;
  float tracking = 0;
  float leading = 1.0f;
  uint8_t justification = 0;
  float opacity = 1.0f;
  float blur_amplitude = 0;
  float motion_direction = 0;
  uint8_t blur_method = 0;  // 0 defocus, otherwise directional
  uint8_t color_method = 0;
  uint8_t curve_mode = 0;  // 0 straight, 1 bent as a whole, 2 character by character
  short composite_method = 0;
  uint8_t shadow_method = 0;  // 0 none, 1 drop shadow, 2 inside shadow
  float shadow_opacity = 1.0f;
  float shadow_blur_amplitude = 0;
  float shadow_motion_direction = 0;
  uint8_t shadow_blur_method = 0;
  uint8_t shadow_color_method = 0;
  short shadow_composite_method = 0;
  Point shadow_position{4, 4};
  CTextPlacement* placement = nullptr;
  CPixel colour = kPixelBlack;
  CPixel shadow_colour = kPixelBlack;
  text_cruiser* owner;
  DTCurveTransformation* curve = nullptr;  // owned by the text code's object
  uint8_t first_flag = 1;
  uint8_t second_flag = 0;
  canvas* doc = nullptr;
  CanvasTransforms* view_transforms = nullptr;
  bool failed = false;

  // Kept for the compositors' readers.
  float GetOpacity() const { return opacity; }
  short GetShadowMethod() const { return shadow_method; }
  float GetShadowOpacity() const { return shadow_opacity; }
  short GetBlurMethod() const { return blur_method; }
  float GetBlurAmplitude() const { return blur_amplitude; }
  short GetShadowBlurMethod() const { return shadow_blur_method; }
  float GetShadowBlurAmplitude() const { return shadow_blur_amplitude; }
};

// A text layer (kind 6): a layer that owns one CText. A copy names the same CText as its original
// until copytext gives it one of its own.
class text_cruiser : public cruiser {
 public:
  text_cruiser() : text(new CText(this)) { kind = kCruiserText; }
  // Takes `own` (made for this layer) as its text.
  explicit text_cruiser(CText* own) : text(own) { kind = kCruiserText; }
  text_cruiser(text_cruiser const& other) = default;
  text_cruiser& operator=(text_cruiser const& other) = default;
  ~text_cruiser() override;
  CText* text;
};

// The text library's hooks; none installed means text is neither drawn nor converted.
struct TextRendererHooks {
  void (*render)(text_cruiser* item, DTAffine2D const& transform, uint32_t* buffer, long rows, long columns,
                 Rect* clip) = nullptr;
  void (*generate_shapes)(text_cruiser* item, canvas* doc, cruiser_group* into) = nullptr;
  // Redraws a document area of the item; false when the redraw failed.
  bool (*draw_bounds)(text_cruiser* item, DTBounds const& bounds) = nullptr;
  // Whether a document point (pixels) lies in the text's box.
  bool (*point_inside_text_box)(CText* text, short h, short v) = nullptr;
  // Draws the editing decorations of the item (caret or highlight, origin cross, text box, path
  // handles) like render, over what render drew.
  void (*render_selection)(text_cruiser* item, DTAffine2D const& transform, uint32_t* buffer, long rows,
                           long columns, Rect* clip) = nullptr;
  // Selects all the characters of the text (Select All under the text tool).
  void (*select_all)(CText* text) = nullptr;
};
// The one record of the process.
TextRendererHooks& text_renderer_hooks();
