// The layout of a text: its characters, each with its glyph as float outlines in placement space
// (36 units to the em, y down, the first baseline through the base point), advanced by width,
// tracking and pair kerning, stepped down by the leading at each carriage return, and each line
// justified about the base point. The placement's transform then maps placement space to the
// document and along the path.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "kvcore/arrays/KVPtrArray.h"
#include "text/ObjectPlacement.h"

class CAALine;
class CFont;
class CTextPlacement;
class canvas;
class cruiser_group;

inline constexpr long kCarriageReturn = 13;
// The undo menu texts of typing, deleting, cut, paste and clear.
inline constexpr short kUndoTextTyping = 310;
inline constexpr short kUndoTextDelete = 311;
inline constexpr short kUndoTextCut = 316;
inline constexpr short kUndoTextPaste = 317;
inline constexpr short kUndoTextClear = 318;
// Stop alerts of the layout: a glyph that cannot be built while typing or while laying out, and a
// contour that cannot be finished.
inline constexpr short kAlertGlyphWhileTyping = 4;
inline constexpr short kAlertGlyphWhileLayingOut = 164;
inline constexpr short kAlertContourUnfinished = 2;
// What an outline callback returns to stop the font's walk.
inline constexpr long kOutlineWalkFailed = long(0x80014005u);
// The caret, the origin cross and the text box are drawn in this colour, the selected characters
// are highlighted in the other (0xAARRGGBB).
inline constexpr uint32_t kDecorationColour = 0x008080FFu;
inline constexpr uint32_t kSelectionHighlightColour = 0x00FFC000u;

class CCharacter {
 public:
  CCharacter() = default;
  ~CCharacter() = default;  // the shapes must have gone with Dispose
  CCharacter(CCharacter const&) = delete;
  CCharacter& operator=(CCharacter const&) = delete;
  static void* operator new(std::size_t bytes, std::nothrow_t const&) noexcept;
  static void operator delete(void* p) noexcept;

  void Init(CTextPlacement* placement, long code, CFont* font, CPixel const& colour);
  // Builds the glyph's outlines through the glyph transform; false when the font reports an error
  // (the complete contours made so far stay).
  bool GetCharacter(unsigned short code, DTAffine2D* glyphTransform, CFont* font);

  void SetCharPoint(Vector2D const& p) { charPoint_ = p; }
  Vector2D const& GetCharPoint() const { return charPoint_; }
  float GetWidth() const { return float(advance_[0]) / 65536.0f; }
  Vector2D GetMiddlePoint() const { return charPoint_ + Vector2D(GetWidth() / 2, 0); }
  CFont* GetFont() const { return font_; }
  void SetFont(CFont* f) { font_ = f; }
  long GetCode() const { return code_; }
  bool IsReturn() const { return code_ == kCarriageReturn; }
  void SetOpacity(float opacity);
  void SetColor(CPixel const& colour);
  bool Translate(Vector2D const& d);
  void InvalidateBounds() { boundsValid_ = false; }
  void Dispose();
  TKVPtrArray<DTShape>& Shapes() { return shapes_; }
  int32_t const* SideBearing() const { return sideBearing_; }
  int32_t const* Advance() const { return advance_; }

  // Rendering about the middle point (see TextRender.cpp).
  // An Active fill (in the picture's pixels) stands for the colour, as the text's pattern.
  bool RenderIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine, short method,
                         bool intoLayer, PatternFill const* fill = nullptr);
  bool RenderIntoPictureShadow(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                               CPixel const& colour, float opacity, short method, bool intoLayer,
                               PatternFill const* fill = nullptr);
  bool RenderInsideShadowIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine,
                                     short bodyMethod, CMask8* shadowMask, CRect* shadowRect,
                                     CPixel const& shadowColour, float shadowOpacity, short shadowMethod,
                                     PatternFill const* fill = nullptr,
                                     PatternFill const* shadowFill = nullptr);
  bool RenderIntoMask(Vector2D const& offset, CMask8* mask, CRect const& rect, DTAffine2D const& affine);
  bool RenderIntoMaskShadow(CMask8* mask, CRect const& rect, DTAffine2D const& affine);

  // Bounds (see TextBounds.cpp).
  DTBounds const& BoundsAfterCurveTransform();
  void GetCharacterTextAndShadowBounds(DTBounds& b);

 private:
  long code_ = 0;
  TKVPtrArray<DTShape> shapes_;
  int32_t sideBearing_[2] = {0, 0};
  int32_t advance_[2] = {0, 0};
  CTextPlacement* placement_ = nullptr;
  CFont* font_ = nullptr;
  CPixel colour_ = kPixelBlack;
  Vector2D charPoint_{0, 0};
  DTBounds bounds_;
  bool boundsValid_ = false;
};

class CTextPlacement : public CObjectPlacement {
 public:
  CTextPlacement(CText* text, CFont* font, CPixel const& colour, DTCurveTransformation& curve);
  ~CTextPlacement() override;

  // Deletes the cached masks and every character with its shapes.
  void Dispose();
  bool Empty() const { return characters_.GetElemCount() == 0; }
  uint32_t Count() const { return characters_.GetElemCount(); }
  CCharacter* Character(uint32_t i) const { return characters_[i]; }

  void InitBasePoint(Vector2D const& p);
  bool SetHJust(char h);
  bool SetVJust(char v);
  char GetHJust() const { return hJust_; }
  char GetVJust() const { return vJust_; }
  bool SetFont(CFont* font);
  bool SetTracking(float tracking);
  bool SetLeading(float leading);
  float GetTracking() const { return tracking_; }
  float GetLeading() const { return leading_; }
  void SetOpacity(float opacity);
  void ColorChange(CPixel const& colour);
  void InvalidateCharacterBounds() override;
  void TransformUpdate() override;

  bool UpdateProperties();
  bool Rejustify(DTBounds& changed);
  // While held, characters added are not justified one by one: a whole text is laid out once
  // by UpdateProperties when it is let go, instead of once per character.
  void HoldJustification(bool hold) { holdJustification_ = hold; }
  // 1, or -1 when the character cannot be added.
  int AddAnotherCharacter(long code, DTBounds& dirty, bool record);
  bool AddCarriageReturn(bool record);
  // The text as bytes into out (room for size bytes, the terminating zero included).
  void GetText(char* out, std::size_t size) const;
  // Characters from .. to - 1 as bytes, whole however many there are.
  std::string Bytes(uint32_t from, uint32_t to) const;
  static void AppendChar(char*& p, unsigned code);

  // The caret and selection, as far as layout and editing need them.
  void RecomputeCaret();
  void InitCaretBlink();
  void SetSelection(uint32_t start, uint32_t end);
  void GetSelection(uint32_t& start, uint32_t& end) const {
    start = selStart_;
    end = selEnd_;
  }
  bool DeleteSelection();
  // The Delete key: the selection, or the character before the caret (none at index 0); false
  // only when the text cannot be justified after its last character went.
  bool DeleteLastCharacter(bool record);
  // The Edit commands on the selection (TextEditing.cpp). Copy puts the selected text on the
  // clipboard; Cut and Clear remove it (nothing without a selection); Paste inserts the
  // clipboard's text at the selection, PasteInner a given one. Each but Copy records its step
  // and one undo step. A paste is cut to the whole characters the text's record still holds.
  void Copy();
  void Cut();
  void Clear();
  void Paste();
  void PasteInner(char const* text);
  void CalculateCaretBounds(DTBounds* b);
  void CharRangeBounds(uint32_t from, uint32_t to, DTBounds* b);
  void SelectAll();
  // 28 left, 29 right; other keys do nothing.
  void MoveCaret(char key);
  void BlinkCaret();
  bool PointInsideTextBox(Vector2D const& p);
  uint32_t FindInsertionPoint(Vector2D const& p);
  void WordSearch(uint32_t index, uint32_t& start, uint32_t& end);
  // A press of the text tool at document point p: false when p is outside the text box; otherwise
  // the caret, a word (double click) or an extended selection (shift) is set, and the drag
  // follows with SelectionDrag for each mouse position and SelectionUp at the release.
  bool SelectionDown(Vector2D const& p, bool shift);
  void SelectionDrag(Vector2D const& p);
  void SelectionUp();

  Vector2D const& GetBasePoint() const { return basePoint_; }
  Vector2D const& GetPen() const { return pen_; }
  Vector2D const& GetCaretPoint() const { return caretPoint_; }
  Vector2D const& GetLineStart() const { return lineStart_; }
  CFont* GetFont() const { return font_; }
  bool CaretVisible() const { return caretVisible_; }

  // Rendering (TextRender.cpp).
  bool RenderIntoMask(Vector2D const& offset, CMask8* mask, CRect const& rect,
                      DTAffine2D const& affine) override;
  bool RenderShadow(CPicture* picture, CRect const& rect, DTAffine2D const& affine, bool intoLayer) override;
  bool RenderShadowMask(CMask8* mask, CRect const& rect, DTAffine2D const& affine) override;
  bool RenderBody(CPicture* picture, CRect const& rect, DTAffine2D const& affine, bool intoLayer) override;
  bool RenderBodyMask(CMask8* mask, CRect const& rect, DTAffine2D const& affine) override;
  void OneDatabasePixel(float* x, float* y) const override;
  void GenerateShapesBody(canvas* doc, cruiser_group* group);
  // The editing decorations (TextDecorations.cpp), through `affine` (document to picture pixels)
  // into `rect` of the picture: the caret or the highlighted selection, the cross at the base
  // point, the text box and the path's handles. Each is true unless a part could not be drawn.
  bool RenderSelectionIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine);
  bool RenderCaretIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine);
  bool RenderOriginIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine);
  bool RenderTextBoundsIntoPicture(CPicture* picture, CRect const& rect, DTAffine2D const& affine);
  void GenerateShapesShadow(canvas* doc, cruiser_group* group);

  // Bounds (TextBounds.cpp).
  void GetTextBoundsNoBlur(DTBounds& b);
  void GetTextDisplayBounds(DTBounds& b);
  void GetShadowDisplayBounds(DTBounds& b);
  void GetDisplayBounds(DTBounds* b);
  void ExtendBoundsWithBlur(DTBounds& b, TStandardProperties const& p) const;
  void CalculatePlacementSpaceTextBounds(DTBounds& b);
  void CalculateTextBoxBounds(DTBounds* out, DTAffine2D const& affine);
  void CalculateOriginBounds(DTBounds* b);

  // One unit of tracking in placement units, and the pair kerning as the layout takes them.
  float TrackingAdvance() const;
  static float KerningAdvance(CFont* font, long a, long b);

  CText* Text() const { return text_; }

 private:
  // Builds c's glyph at the pen and advances the pen; false (with the alert once per font) when it
  // cannot be built.
  bool BuildAtPen(CCharacter* c, CFont* font, short alert);
  // A new character, with one retry after freeing memory; null when none can be had.
  CCharacter* NewCharacter();
  // Opens the undo frame of typing and records the selection it replaces.
  void RecordInsertion(long code);
  // The selected range, lower index first.
  uint32_t SelectionFrom() const { return selStart_ < selEnd_ ? selStart_ : selEnd_; }
  uint32_t SelectionTo() const { return selStart_ < selEnd_ ? selEnd_ : selStart_; }
  // The selected range's text kept as a deletion in the open undo frame.
  void KeepSelectionForUndo();
  // Cut and Clear after any copy: the token, one undo step, the deletion.
  void RemoveSelection(bool cut);
  void CharacterBox(uint32_t i, DTBounds& box);
  void RecordDeletion(uint32_t from, uint32_t to, short menuText);
  // The caret's bounds, or the selected range's.
  void SelectionBounds(DTBounds& b);
  void Redraw(DTBounds const& b);

  TKVPtrArray<CCharacter> characters_;
  bool caretVisible_ = false;
  bool holdJustification_ = false;
  char hJust_ = 0;
  char vJust_ = 2;
  float tracking_ = 0;
  float leading_ = 1.0f;
  CFont* font_;
  Vector2D basePoint_{0, 0};
  Vector2D lineStart_{0, 0};
  Vector2D pen_{0, 0};
  Vector2D caretPoint_{0, 0};
  uint32_t selStart_ = 0;
  uint32_t selEnd_ = 0;
  uint32_t nextBlink_ = 0;
  Vector2D lastClickPoint_{0, 0};
  uint32_t lastClickTime_ = 0;
  // The drag of a press: the end that stays, the moving end, and the first word of a double click.
  uint32_t anchor_ = 0;
  uint32_t active_ = 0;
  uint32_t wordStart_ = 0;
  uint32_t wordEnd_ = 0;
  bool wordDrag_ = false;
};

bool is_whitespace(long code);
// Within 3 document units on each axis.
bool Near(Vector2D const& a, Vector2D const& b);
// 1 or -1 when a ray from p towards +x crosses the edge a-b (by the edge's direction), else 0.
short FindCrossing(Vector2D const& p, Vector2D const& a, Vector2D const& b);
// Counts the crossings of a placement-space edge bent through F, halving it where it bends.
void PITBTransformedLine(Vector2D const& p, short& crossings, Vector2D& a, Vector2D& b,
                         DTFullTransform const& F);

// Whether the next glyph that cannot be built is reported; SetFont re-arms it.
extern bool gDisplayMessage;

// Draws the placement-space segment a-b bent by F and mapped by `affine` (picture pixels) with the
// line drawer, halved until each piece lies within a quarter pixel of its chord (at most 16
// halvings); a piece through a point that maps to no finite point is not drawn.
void DrawTransformedLine(CAALine& line, Vector2D& a, Vector2D& b, DTFullTransform const& F,
                         DTAffine2D const& affine, long width, unsigned long colour);

// Bounds of a placement-space segment after a bending transform, subdivided until each piece lies
// within a quarter of a target pixel of its chord (at most 16 halvings, and none through a
// non-finite point).
void TransformedLinePictureBounds(Vector2D& a, Vector2D& b, DTFullTransform const& F,
                                  DTAffine2D const& affine, DTBounds& out);
