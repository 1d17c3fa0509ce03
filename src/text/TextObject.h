// The text object, which lays out, edits and renders the text of a layer whose settings CText
// (picture/model/TextCruiser.h) holds, and the text layer functions around it: making, copying and
// moving text layers, and what the text code installs for the layer tree.
#pragma once

#include <cstdint>

#include "picture/model/TextCruiser.h"
#include "shapes/float/ColorPattern.h"

class canvas;
class CanvasTransforms;
class layer;

class CTextObject final : public CText {
 public:
  // The placement, the path, the default font, size and position; HasFailed() tells whether it
  // could be had.
  CTextObject(text_cruiser* layer, canvas* doc, CanvasTransforms* transforms);
  // Releases the placement and the path.
  ~CTextObject() override;

  bool CreateTextPlacement(CPixel& colour, DTCurveTransformation& curve);

  bool InsertCharacter(unsigned int ch, bool record);
  bool DeleteCharacter(bool record);
  bool InsertCarriageReturn(bool record);
  bool DeleteSelection();
  // The Edit commands on the selection (see CTextPlacement), the text copied back after.
  void Copy();
  void Cut();
  void Clear();
  void Paste();
  void PasteInner(char const* s);
  void SelectAll();
  void MoveCaret(char arrow);
  void SetCaretPos(unsigned pos);
  void SetSelection(unsigned start, unsigned end);
  void GetSelection(unsigned& start, unsigned& end) const;
  bool Empty() const;
  void BlinkCaret();
  // A press of the text tool at a document point: false outside the text box; the drag follows
  // with SelectionDrag and SelectionUp.
  bool SelectionDown(Vector2D const& p, bool shift);
  void SelectionDrag(Vector2D const& p);
  void SelectionUp();
  using CText::PointInsideTextBox;
  bool PointInsideTextBox(long const* fixedPoint);
  void GetDisplayBounds(DTBounds* b);
  unsigned GetCharCount() const;
  bool ChangeText(char const* s);
  bool ChangeTextReally();

  int ChangeFont(CFont* f);
  int TryToChangeFont(char const* name);
  void SetDefaultFont();
  void GetFontName(char* out) const;
  bool SetPointSize(float size);
  bool SetPixelSize(float size);
  void SetDefaultPointSize();
  bool SetRatio(float r);
  void ResetRatio() { SetRatio(0.5f); }
  bool SetSlant(float s);
  bool SetAngle(float radians);
  bool SetTracking(float t);
  bool SetLeading(float l);
  bool SetJustification(uint8_t j);
  void ResetJustification() { SetJustification(0); }
  bool SetOpacity(float v);
  bool SetShadowOpacity(float v);
  bool SetBlurAmplitude(float v);
  bool SetMotionDirection(float v);
  bool SetShadowBlurAmplitude(float v);
  bool SetShadowMotionDirection(float v);
  bool SetBlurMethod(uint8_t m);
  bool SetShadowBlurMethod(uint8_t m);
  void UpdateBlur();
  void UpdateShadowBlur();
  bool SetCompositeMethod(short m);
  bool SetShadowCompositeMethod(short m);
  bool SetShadowMethod(uint8_t m);
  bool SetColorMethod(uint8_t m);
  bool SetShadowColorMethod(uint8_t m);
  void ResetColor() { SetColorMethod(0); }
  bool ResetShadowColor();
  // A colour other than the one held also drops a pattern fill.
  void ColorChange(uint32_t pixel);
  void ShadowColorChange(uint32_t pixel);
  bool SetCurveMode(uint8_t m);
  bool SetTextOffset(float position);
  float GetTextOffset() const;
  void UpdateScaling();

  void GetCenter(Vector2D& c) const;
  void GetCenter(Point& c) const;
  void SetCenter(Vector2D const& c);
  void SetPosition(Point const& p);
  void MovePosition(Point const& delta);
  void ResetPosition();
  void SetShadowPosition(Point const& p);
  void ResetShadowPosition();
  void MoveShadowOffset(Vector2D const& d);
  void GetShadowOffset(Vector2D& o) const;
  void SetShadowOffset(Vector2D const& o);

  // Rendering into a buffer of width x height 32-bit pixels, clipped to `clip`.
  void RenderAll(DTAffine2D const& affine, uint32_t* pixels, long width, long height, Rect* clip);
  void RenderTextOnly(DTAffine2D const& affine, uint32_t* pixels, long width, long height, Rect* clip);
  void RenderShadowOnly(DTAffine2D const& affine, uint32_t* pixels, long width, long height, Rect* clip);
  // The editing decorations over the rendered text.
  void RenderSelection(DTAffine2D const& affine, uint32_t* pixels, long width, long height, Rect* clip);
  void RenderMasksOnePixel(DTAffine2D const& affine, unsigned char* body, unsigned char* shadow,
                           bool& shadowOutside);
  void GetTextDisplayBounds(DTBounds& b);
  void GetShadowDisplayBounds(DTBounds& b);
  // The body and shadow as new floating layers lined up with the document (either may be null
  // when it has nothing to show); `name`, length-prefixed, names the body. False, with nothing
  // made, when a layer cannot be had. `shadowSeparate`: the shadow is a drop shadow.
  bool RasterizeTextIntoLayers(layer*& body, layer*& shadow, bool& shadowSeparate, unsigned char* name);
  // Fills a new layer with the body or the shadow in 240 x 240 tiles, then names it and gives it
  // the opacity. A tile that cannot be had ends the filling, the layer left as it was made.
  bool TileRenderText(layer* l, float opacity, CPixel& colour, unsigned char* name, bool shadow);

  void UpdateFloaterBounds();
  void RedrawFloater();
  void RedrawCompletelyFloater();
  void RedrawCompletelyFloaterImmediate(DTBounds const& old);
  void ToolChangeRedraw();
  void TotalUpdate();

  // The record of the layer's settings and characters (big-endian, version 4); a new handle the
  // caller disposes, or null without memory.
  char** PackData() const;
  // Reads a record into this object; false when it is damaged or names no usable font.
  bool UnpackData(char** handle, bool floatsNative);
  long GetPackedCurveSize() const;
  void PackCurveData(char*& p) const;
  bool UnpackCurveData(char const*& p, long available);

  // Pattern fills a record brought, written back with it until another colour is chosen, and
  // drawn in place of the colours (the placement holds them).
  CColorPattern body_pattern, shadow_pattern;
};

// The text object of a text layer; null for a layer whose text the text code did not make. Like the
// layer's own pointer, it does not carry the layer's constness.
CTextObject* text_object(text_cruiser const* layer);

// String list 1 item 635 names a new text layer; list 3004 item 2 is the font used when the
// text settings show none.
inline constexpr short kTextLayerNameList = 1;
inline constexpr short kTextLayerNameItem = 635;
inline constexpr short kDefaultFontList = 3004;
// String list 1 item 636 names a text layer after its text ("%s").
inline constexpr short kTextLayerNameFormat = 636;
inline constexpr short kDefaultFontItem = 2;

// A new text layer at a 16.16 picture point (x then y), or null.
text_cruiser* new_text(int32_t const* point, canvas* doc, CanvasTransforms* transforms);
// A copy of a text layer with a text object of its own, or null.
text_cruiser* copytext(text_cruiser* source);
// Moves a text layer by a 16.16 delta (x then y), rounded to whole pixels.
void translate_text(text_cruiser* t, int32_t const* fixedDelta);
// Names a text layer after its text (line breaks as blanks, at most 31 bytes).
void update_text_layer_name(text_cruiser* text);
// The name update_text_layer_name gives the layer; its own name when it has no text object.
TKVStringUTF8 text_layer_name(text_cruiser const* text);
// The body and shadow coverage of window pixel pt through a view's picture-to-window transform,
// with the layer shown moved by `drag` (whole pixels) when one is given.
void text_mask_pixels(COffsetAffine2D const& pictureToWindow, text_cruiser* t, unsigned char* body,
                      unsigned char* shadow, bool& shadowOutside, Point const& pt, Point const* drag);
// One character at p (a two-byte value for a lead byte on a Japanese system); advances p.
unsigned GetNextChar(char const*& p);
struct text_parameters;
struct undo_record;
// A text layer's settings into an undo record, and exchanged with it.
void save_text_parameters(text_cruiser* layer, text_parameters& p);
void swap_text_parameters(text_cruiser* layer, text_parameters& p);
// Keeps the layer's settings in the open undo frame.
void add_undo_text_parameters(text_cruiser* layer);
struct text_curve_parameters;
// A text layer's path into an undo record (the block stays null without memory), and exchanged
// with it: the record's path and centre go to the text, the text's to the record.
void save_text_curve_parameters(text_cruiser* layer, text_curve_parameters& p);
void swap_text_curve_parameters(text_cruiser* layer, text_curve_parameters& p);
// Keeps the layer's path in the open undo frame.
void add_undo_text_curve_parameters(text_cruiser* layer);
// Undoes (or redoes) one text record of an operations frame.
void text_record(undo_record* r, bool undoing);
// Fills the layer tree's text hooks.
void install_text_renderer_hooks();
