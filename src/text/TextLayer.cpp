// Text layers as layers: rendering into buffers, keeping the layer's rectangle with the text,
// making, copying and moving them, and the hooks through which the layer tree reaches them.
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "framework/IndexString.h"
#include "kvcore/strings/KVTextEncoding.h"
#include "picture/display/DrawPicture.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/hooks/UndoHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/LayerKinds.h"
#include "picture/records/OffsetAffine2D.h"
#include "raster/Mask8.h"
#include "raster/MemoryHelpers.h"
#include "raster/Picture.h"
#include "shapes/float/CurveTransformation.h"
#include "picture/model/UndoSave.h"
#include "raster/Queue.h"
#include "text/TextConvert.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"

namespace {

// Nothing is drawn at or below this opacity (a NaN opacity counts as visible).
bool Invisible(float opacity) { return opacity <= 0.001f; }

// Common frame of the four Render methods: it refuses what cannot be drawn, wraps the caller's
// pixels in a picture, narrows the clip and then runs draw. Nothing is copied back afterwards, so
// the picture works directly on the caller's buffer. The opacity passed in decides only whether to
// draw at all.
template <typename Draw>
void RenderWith(CTextObject& t, float opacity, uint32_t* pixels, long width, long height, Rect* clip,
                Draw draw) {
  if (!t.placement || Invisible(opacity) || !pixels || width <= 0 || height <= 0) return;
  CPicture picture;
  // Init takes the height before the width, and both are narrowed to short, so the buffer's sides
  // must fit one.
  picture.Init(short(height), short(width), reinterpret_cast<CPixel*>(pixels));
  CRect rect(0, 0, height, width);
  // The clip can only shrink the area: a right edge of 300 on a buffer 200 wide ends at 200. An
  // empty overlap leaves before the placement is touched.
  if (clip) rect.Intersect(CRect(clip->top, clip->left, clip->bottom, clip->right));
  if (rect.Width() <= 0 || rect.Height() <= 0) return;
  t.placement->Invalidate();
  draw(picture, rect);
}

// The hook is given rows before columns, while RenderAll takes the width first, so the two change
// places in the call.
void RenderHook(text_cruiser* item, DTAffine2D const& transform, uint32_t* buffer, long rows, long columns,
                Rect* clip) {
  if (CTextObject* x = text_object(item)) x->RenderAll(transform, buffer, columns, rows, clip);
}

void RenderSelectionHook(text_cruiser* item, DTAffine2D const& transform, uint32_t* buffer, long rows,
                         long columns, Rect* clip) {
  if (CTextObject* x = text_object(item)) x->RenderSelection(transform, buffer, columns, rows, clip);
}

// Body and shadow each in a group of their own when the text has both, stacked as they are drawn.
void GenerateShapesHook(text_cruiser* item, canvas* doc, cruiser_group* into) {
  if (!item || !item->text || !item->text->placement || !into) return;
  CTextPlacement* placement = item->text->placement;
  bool const body = text_body_exists(item), shadow = text_shadow_exists(item);
  // With a single part, its shapes go straight into the given group; with neither, nothing is
  // made.
  if (body && !shadow) return placement->GenerateShapesBody(doc, into);
  if (shadow && !body) return placement->GenerateShapesShadow(doc, into);
  if (!body) return;
  cruiser_group* bodyGroup = make_empty_cruiser_group();
  // The second group is tried only if the first was made, so shadowGroup is null when either
  // failed and one test covers both. Nothing has been linked into the document by then.
  cruiser_group* shadowGroup = bodyGroup ? make_empty_cruiser_group() : nullptr;
  if (!shadowGroup) {
    dispose_cruiser(bodyGroup);
    return;
  }
  bodyGroup->name = into->name;
  TKVStringUTF8 suffix;
  GetIndexString(suffix, kShadowNameList, kShadowNameItem);
  shadowGroup->name = suffix;
  bool const drop = item->text->shadow_method != 2;
  // The pair is linked in order: shadow before body, or body before shadow when shadow_method is
  // 2. Both groups are in place and recorded for undo before their shapes are generated.
  for (cruiser_group* g : {drop ? shadowGroup : bodyGroup, drop ? bodyGroup : shadowGroup}) {
    insqueue(into->members.prev, g);
    add_undo_insert(g, doc);
  }
  placement->GenerateShapesBody(doc, bodyGroup);
  placement->GenerateShapesShadow(doc, shadowGroup);
}

// Having nothing to draw counts as success: no text, null bounds, no document or an area wholly
// outside it. Otherwise the result is that of draw_picture.
bool DrawBoundsHook(text_cruiser* item, DTBounds const& bounds) {
  if (!item || !item->text || bounds.Null()) return true;
  canvas* doc = item->text->doc;
  if (!doc) return true;
  CRect r;
  bounds.ConvertToRect(&r);
  // Cut to the document before narrowing to short, so a left edge of -40 becomes 0 and far-off
  // bounds cannot wrap round.
  r.Intersect(CRect(0, 0, doc->height, doc->width));
  if (r.Width() <= 0 || r.Height() <= 0) return true;
  const Rect area{short(r.top), short(r.left), short(r.bottom), short(r.right)};
  return draw_picture(doc, &area, nullptr);
}

bool PointInsideHook(CText* text, short h, short v) {
  auto* t = dynamic_cast<CTextObject*>(text);
  if (!t || !t->placement) {
    // A text that was never laid out: its layer's bounds stand for its box.
    if (!text->owner) return false;
    Rect const& box = text->owner->bounds;
    // Left and top belong to the box, right and bottom do not: from 10 to 20, a point at 10 is
    // inside and one at 20 is outside.
    return box.left <= h && h < box.right && box.top <= v && v < box.bottom;
  }
  // The point is passed in 16.16 fixed point, horizontal first, so 5 becomes 327680.
  const long point[2] = {long(h) << 16, long(v) << 16};
  return t->PointInsideTextBox(point);
}

}  // namespace

// ---- rendering ----

void CTextObject::RenderAll(DTAffine2D const& affine, uint32_t* pixels, long width, long height, Rect* clip) {
  RenderWith(*this, opacity, pixels, width, height, clip,
             [&](CPicture& p, CRect const& r) { placement->RenderIntoPicture(&p, r, affine); });
}

void CTextObject::RenderTextOnly(DTAffine2D const& affine, uint32_t* pixels, long width, long height,
                                 Rect* clip) {
  RenderWith(*this, opacity, pixels, width, height, clip,
             [&](CPicture& p, CRect const& r) { placement->RenderBodyIntoLayer(p, r, affine); });
}

// Tested against the shadow's own opacity, so the shadow can still be rendered alone when the body
// is fully transparent.
void CTextObject::RenderShadowOnly(DTAffine2D const& affine, uint32_t* pixels, long width, long height,
                                   Rect* clip) {
  RenderWith(*this, shadow_opacity, pixels, width, height, clip,
             [&](CPicture& p, CRect const& r) { placement->RenderShadowIntoLayer(p, r, affine); });
}

void CTextObject::RenderSelection(DTAffine2D const& affine, uint32_t* pixels, long width, long height,
                                  Rect* clip) {
  RenderWith(*this, opacity, pixels, width, height, clip,
             [&](CPicture& p, CRect const& r) { placement->RenderSelectionIntoPicture(&p, r, affine); });
}

void CTextObject::RenderMasksOnePixel(DTAffine2D const& affine, unsigned char* body, unsigned char* shadow,
                                      bool& shadowOutside) {
  *body = 0;
  *shadow = 0;
  // One visible part is enough to go on. On this return both bytes are 0 and shadowOutside keeps
  // the caller's value.
  if (!placement || (Invisible(opacity) && Invisible(shadow_opacity))) return;
  placement->TransformUpdate();  // the bounds the masks are clipped to follow the last edit
  unsigned char b = 0, s = 0;
  CMask8 bodyMask, shadowMask;
  // The masks are one pixel large and write into b and s, so affine must already bring the wanted
  // pixel to the origin. Opacity is applied afterwards: coverage 200 at opacity 0.5 gives 100.
  bodyMask.Init(1, 1, &b);
  shadowMask.Init(1, 1, &s);
  const CRect one(0, 0, 1, 1);
  placement->RenderIntoMask8s(&bodyMask, &shadowMask, one, affine, shadowOutside);
  *body = static_cast<unsigned char>(std::lround(b * double(opacity)));
  *shadow = static_cast<unsigned char>(std::lround(s * double(shadow_opacity)));
}

// The bounds are cleared first, so a text without a placement yields null bounds rather than the
// caller's old ones.
void CTextObject::GetTextDisplayBounds(DTBounds& b) {
  b.Nullify();
  if (placement) placement->GetTextDisplayBounds(b);
}

void CTextObject::GetShadowDisplayBounds(DTBounds& b) {
  b.Nullify();
  if (placement) placement->GetShadowDisplayBounds(b);
}

// ---- layer upkeep ----

void CTextObject::UpdateFloaterBounds() {
  if (!owner) return;
  // The cache and thumbnail are refreshed before the bounds are looked at, so a text with nothing
  // to show still updates them. Its layer then keeps its last rectangle and origin.
  owner->SetCacheDirty(true);
  if (auto thumb = picture_hooks().update_layer_thumb) thumb(owner);
  DTBounds b;
  GetDisplayBounds(&b);
  if (b.Null()) return;
  CRect r;
  b.ConvertToRect(&r);
  // One pixel of margin on each side: 10 to 50 becomes 9 to 51. The layer's origin follows the
  // enlarged corner.
  owner->bounds = Rect{short(r.top - 1), short(r.left - 1), short(r.bottom + 1), short(r.right + 1)};
  owner->origin_h = owner->bounds.left;
  owner->origin_v = owner->bounds.top;
}

// The area is invalidated twice because the layer's bounds change in between: first where the text
// was, then where it is now.
void CTextObject::RedrawFloater() {
  host_inval_floating_selection(doc, owner);
  UpdateFloaterBounds();
  host_inval_floating_selection(doc, owner);
}

// The old place is invalidated before the layout is recomputed. The character bounds are dropped
// after TransformUpdate, so that RedrawFloater measures the text in its new state.
void CTextObject::RedrawCompletelyFloater() {
  host_inval_floating_selection(doc, owner);
  if (placement) {
    placement->TransformUpdate();
    placement->InvalidateCharacterBounds();
  }
  RedrawFloater();
}

// Draws at once instead of invalidating. The caller must take old before changing the text, since
// it cannot be recovered here. Old and new bounds are joined into one area, and they are asked for
// again after UpdateFloaterBounds, so a single drawing both erases and shows the text.
void CTextObject::RedrawCompletelyFloaterImmediate(DTBounds const& old) {
  if (placement) {
    placement->TransformUpdate();
    placement->InvalidateCharacterBounds();
  }
  DTBounds all = old, b;
  GetDisplayBounds(&b);
  all.Add(b);
  UpdateFloaterBounds();
  GetDisplayBounds(&b);
  all.Add(b);
  DrawBounds(all);
}

void CTextObject::ToolChangeRedraw() {
  DTBounds b;
  GetDisplayBounds(&b);
  DrawBounds(b);
}

void CTextObject::TotalUpdate() {
  if (!placement) return;
  placement->TransformUpdate();
  placement->UpdateProperties();
  placement->InitCaretBlink();
}

// ---- text layers ----

text_cruiser* new_text(int32_t const* point, canvas* doc, CanvasTransforms* transforms) {
  auto* layer = new (std::nothrow) text_cruiser(nullptr);
  if (!layer) return nullptr;
  layer->depth = 1;  // the text-layer word the document keeps
  // Rounds 16.16 fixed point to the nearest whole pixel, halves upwards: 0x18000, which is 1.5,
  // gives 2. The horizontal value comes first in point.
  layer->origin_h = short((point[0] + 0x8000) >> 16);
  layer->origin_v = short((point[1] + 0x8000) >> 16);
  // The layer starts as an empty rectangle at the point and gets its size once UpdateFloaterBounds
  // finds bounds that are not null.
  layer->bounds = Rect{layer->origin_v, layer->origin_h, layer->origin_v, layer->origin_h};
  TKVStringUTF8 name;
  GetIndexString(name, kTextLayerNameList, kTextLayerNameItem);
  layer->name = name;
  layer->text = new (std::nothrow) CTextObject(layer, doc, transforms);
  // The text can be allocated and still have failed inside, so both are tested and the caller gets
  // a complete layer or null.
  if (!layer->text || layer->text->HasFailed()) {
    delete layer;
    return nullptr;
  }
  return layer;
}

text_cruiser* copytext(text_cruiser* source) {
  CTextObject* from = text_object(source);
  if (!from || !kind_of(source).text_item) return nullptr;
  auto* copy = new (std::nothrow) text_cruiser(*source);
  if (!copy) return nullptr;
  copy->CleanLMAttr();
  copy->text = nullptr;  // the copy's pointer named the source's text until now
  // The copy belongs to the main buffer when there is one, and to the source's document otherwise,
  // so the two texts may name different documents.
  canvas* doc = canvas::main_buffer ? canvas::main_buffer : source->text->doc;
  CanvasTransforms* view = source->text->view_transforms;
  auto* made = new (std::nothrow) CTextObject(copy, doc, view);
  copy->text = made;
  // The content travels as packed data, from the source's PackData to the copy's UnpackData. The
  // handle is disposed of before the result is looked at, so the failure path does not leak it.
  char** packed = made && !made->HasFailed() ? from->PackData() : nullptr;
  const bool ok = packed && made->UnpackData(packed, false);
  FullDisposeHandle(packed);
  if (!ok) {
    delete copy;
    return nullptr;
  }
  // The centre is set after unpacking, so the copy stands exactly where the source does.
  Vector2D centre;
  from->GetCenter(centre);
  made->SetCenter(centre);
  return copy;
}

void text_mask_pixels(COffsetAffine2D const& pictureToWindow, text_cruiser* t, unsigned char* body,
                      unsigned char* shadow, bool& shadowOutside, Point const& pt, Point const* drag) {
  *body = *shadow = 0;
  CTextObject* x = text_object(t);
  if (!x) return;
  int32_t a, b, c, d, dx, dy, sx, sy;
  pictureToWindow.Fetch(&a, &b, &c, &d, &dx, &dy, &sx, &sy);
  // Shifts the mapping so that the window pixel pt falls on (0,0), the one pixel the masks have.
  // For pt.h 300, dx drops by 19660800.
  dx -= int32_t(pt.h) * 65536;  // the window pixel at the origin
  dy -= int32_t(pt.v) * 65536;
  if (drag) {
    sx -= int32_t(drag->h) * 65536;  // the layer shown where the drag has it
    sy -= int32_t(drag->v) * 65536;
  }
  COffsetAffine2D m;
  m.Init(a, b, c, d, dx, dy, sx, sy);
  DTAffine2D A;
  A.Init(&m);
  x->RenderMasksOnePixel(A, body, shadow, shadowOutside);
}

void translate_text(text_cruiser* t, int32_t const* fixedDelta) {
  CTextObject* x = text_object(t);
  if (!x) return;
  // fixedDelta holds the horizontal part first and Point the vertical, hence the crossed indexes.
  // A move of less than half a pixel rounds to 0, and the layer's bounds are still updated.
  x->MovePosition(Point{short((fixedDelta[1] + 0x8000) >> 16), short((fixedDelta[0] + 0x8000) >> 16)});
  x->UpdateFloaterBounds();
}

TKVStringUTF8 text_layer_name(text_cruiser const* t) {
  if (!t) return TKVStringUTF8();
  if (!t->text) return t->name;
  char text[kTextBytes + 1];
  t->text->GetText(text, sizeof text);
  for (char* p = text; *p; ++p)
    if (*p == 13) *p = ' ';
  unsigned char format[256];
  GetIndexString(format, 1, kTextLayerNameFormat);
  std::string fmt(reinterpret_cast<char const*>(format + 1), format[0]);
  // A format without a place for the text is replaced, so the find further down is sure to
  // succeed.
  if (fmt.find("%s") == std::string::npos) fmt = "%s";
  // The name may have 31 bytes, and the two of "%s" disappear from the format, hence 33. A format
  // of 10 bytes leaves room for 23 of text: 8 + 23 = 31. A format over 33 leaves no room and is
  // itself cut below.
  std::size_t room = fmt.size() < 33 ? 33 - fmt.size() : 0;
  std::string body(text);
  if (body.size() > room) body.resize(room);
  std::string name = fmt;
  name.replace(name.find("%s"), 2, body);
  if (name.size() > 31) name.resize(31);
  std::string utf8;
  // When the conversion fails, the bytes are used as they are, so the layer still gets a name.
  if (!KVConvertText(name, KVSystemTextEncoding(), KVTextEncoding::kUTF8, utf8)) utf8 = name;
  return TKVStringUTF8(utf8.c_str());
}

void update_text_layer_name(text_cruiser* t) {
  if (!t || !t->text) return;
  t->name = text_layer_name(t);
}

// Connects the layer tree to the functions above, which have no outside linkage and are reached
// through these pointers. It has to run before a text layer is drawn or hit-tested through the
// hooks.
void install_text_renderer_hooks() {
  text_renderer_hooks().render = RenderHook;
  text_renderer_hooks().render_selection = RenderSelectionHook;
  text_renderer_hooks().generate_shapes = GenerateShapesHook;
  text_renderer_hooks().draw_bounds = DrawBoundsHook;
  text_renderer_hooks().point_inside_text_box = PointInsideHook;
  // A CText that is not a CTextObject is passed over silently.
  text_renderer_hooks().select_all = [](CText* text) {
    if (auto* object = dynamic_cast<CTextObject*>(text)) object->SelectAll();
  };
  undo_hooks().text_record = text_record;
  undo_hooks().text_undo_hook = [](undo_stack_entry*, bool) {};
}
