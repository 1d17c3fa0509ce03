// Undoing and redoing text steps: typed and deleted characters, and a layer's settings exchanged
// with the copy an undo record keeps.
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "picture/hooks/UndoHooks.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoSave.h"
#include "raster/RIP.h"
#include "text/TextObject.h"
#include "text/TextPlacement.h"

namespace {

CTextObject* TextOf(cruiser* item) { return text_object(dynamic_cast<text_cruiser*>(item)); }

// The number of characters in a byte string.
unsigned CountChars(char const* s) {
  unsigned n = 0;
  for (char const* p = s; p && *p; ++n) GetNextChar(p);
  return n;
}

void InsertAt(CTextObject& t, unsigned pos, char const* s) {
  t.SetSelection(pos, pos);
  for (char const* p = s; p && *p;) t.InsertCharacter(GetNextChar(p), false);
}

void DeleteAt(CTextObject& t, unsigned pos, char const* s) {
  t.SetSelection(pos, pos + CountChars(s));
  t.DeleteSelection();
}

// A pattern fill in its packed form, nothing for a plain colour (or when there is no room: the
// undo step then gives back the colour alone).
std::vector<uint8_t> PackedFill(CColorPattern const& fill) {
  std::vector<uint8_t> bytes;
  if (!fill.IsPattern()) return bytes;
  try {
    bytes.resize(std::size_t(fill.GetPackedSize()));
  } catch (std::bad_alloc const&) {
    return {};
  }
  uint8_t* p = bytes.data();
  fill.PackData(p);
  return bytes;
}

// Puts back the fill saved with PackedFill; the colour word stays as the colour change set it.
void RestoreFill(CColorPattern& fill, std::vector<uint8_t> const& bytes) {
  if (bytes.empty()) return fill.FreePattern();
  CColorPattern read(fill.Colour());
  uint8_t const* p = bytes.data();
  if (read.UnpackData(p, long(bytes.size()))) fill = std::move(read);
}

}  // namespace

void save_text_parameters(text_cruiser* layer, text_parameters& p) {
  CTextObject const& t = *text_object(layer);
  Vector2D c;
  t.GetCenter(c);
  p.centre_x = c.x;
  p.centre_y = c.y;
  p.font = t.font;
  p.justification = t.justification;
  p.point_size = t.point_size;
  p.ratio = t.ratio;
  p.angle = t.angle;
  p.slant = t.slant;
  p.tracking = t.tracking;
  p.leading = t.leading;
  p.shadow_method = t.shadow_method;
  p.curve_mode = t.curve_mode;
  p.text_position = t.GetTextOffset();
  p.colour = t.colour.v;
  p.opacity = t.opacity;
  p.composite_method = t.composite_method;
  p.blur_amplitude = t.blur_amplitude;
  p.blur_method = t.blur_method;
  p.motion_direction = t.motion_direction;
  p.shadow_colour = t.shadow_colour.v;
  p.shadow_opacity = t.shadow_opacity;
  p.shadow_composite_method = t.shadow_composite_method;
  p.shadow_blur_amplitude = t.shadow_blur_amplitude;
  p.shadow_blur_method = t.shadow_blur_method;
  p.shadow_motion_direction = t.shadow_motion_direction;
  Vector2D o;
  t.GetShadowOffset(o);
  p.shadow_offset_x = o.x;
  p.shadow_offset_y = o.y;
  p.body_fill = PackedFill(t.body_pattern);
  p.shadow_fill = PackedFill(t.shadow_pattern);
}

void swap_text_parameters(text_cruiser* layer, text_parameters& p) {
  CTextObject& t = *text_object(layer);
  text_parameters now;
  save_text_parameters(layer, now);
  // The small-change rule would keep values within 0.005 of the current ones: those are set
  // directly so that undo gives back exactly what was saved.
  t.SetCenter(Vector2D(p.centre_x, p.centre_y));
  t.ChangeFont(p.font);
  t.SetJustification(uint8_t(p.justification));
  t.SetPointSize(p.point_size);
  t.SetRatio(p.ratio);
  t.SetAngle(p.angle);
  t.SetSlant(p.slant);
  t.SetTracking(p.tracking);
  t.SetLeading(p.leading);
  t.SetShadowMethod(uint8_t(p.shadow_method));
  t.SetCurveMode(uint8_t(p.curve_mode));
  t.SetTextOffset(p.text_position);
  t.ColorChange(p.colour);
  t.opacity = p.opacity + 1;  // forces the setter to take the saved value
  t.SetOpacity(p.opacity);
  t.SetCompositeMethod(p.composite_method);
  t.blur_amplitude = p.blur_amplitude + 1;
  t.SetBlurAmplitude(p.blur_amplitude);
  t.SetBlurMethod(uint8_t(p.blur_method));
  t.motion_direction = p.motion_direction + 1;
  t.SetMotionDirection(p.motion_direction);
  t.ShadowColorChange(p.shadow_colour);
  t.shadow_opacity = p.shadow_opacity + 1;
  t.SetShadowOpacity(p.shadow_opacity);
  t.SetShadowCompositeMethod(p.shadow_composite_method);
  t.shadow_blur_amplitude = p.shadow_blur_amplitude + 1;
  t.SetShadowBlurAmplitude(p.shadow_blur_amplitude);
  t.SetShadowBlurMethod(uint8_t(p.shadow_blur_method));
  t.shadow_motion_direction = p.shadow_motion_direction + 1;
  t.SetShadowMotionDirection(p.shadow_motion_direction);
  t.SetShadowOffset(Vector2D(p.shadow_offset_x, p.shadow_offset_y));
  // The colour changes above drop a pattern the text held; the saved ones come back after them.
  RestoreFill(t.body_pattern, p.body_fill);
  RestoreFill(t.shadow_pattern, p.shadow_fill);
  p = std::move(now);
  t.RedrawCompletelyFloater();
}

void add_undo_text_parameters(text_cruiser* layer) {
  if (!layer || !layer->text) return;
  text_parameters p;
  save_text_parameters(layer, p);
  add_undo_text_parameters(static_cast<cruiser*>(layer), p);
}

void save_text_curve_parameters(text_cruiser* layer, text_curve_parameters& p) {
  CTextObject const& t = *text_object(layer);
  delete[] p.packed;
  p.packed = nullptr;
  p.size = 0;
  const long size = t.GetPackedCurveSize();
  if (size > 0) {
    RIP_memory_prep((unsigned long long)size);  // room first; the block is asked for either way
    p.packed = new (std::nothrow) char[size_t(size)];
  }
  if (p.packed) {
    char* at = p.packed;
    t.PackCurveData(at);
    p.size = size;
  }
  Vector2D c;
  t.GetCenter(c);
  p.centre_x = c.x;
  p.centre_y = c.y;
}

void swap_text_curve_parameters(text_cruiser* layer, text_curve_parameters& p) {
  if (!p.packed) return;
  CTextObject& t = *text_object(layer);
  text_curve_parameters now;
  save_text_curve_parameters(layer, now);
  if (!now.packed) return;
  char const* from = p.packed;
  if (!t.UnpackCurveData(from, p.size)) return;  // a block this code made always fits
  std::swap(p.packed, now.packed);
  std::swap(p.size, now.size);
  t.SetCenter(Vector2D(p.centre_x, p.centre_y));
  p.centre_x = now.centre_x;
  p.centre_y = now.centre_y;
  t.TotalUpdate();
  t.RedrawCompletelyFloater();
}

void add_undo_text_curve_parameters(text_cruiser* layer) {
  if (!layer || !layer->text) return;
  text_curve_parameters p;
  save_text_curve_parameters(layer, p);
  add_undo_text_curve_parameters(static_cast<cruiser*>(layer), p);
}

void text_record(undo_record* r, bool undoing) {
  CTextObject* t = TextOf(r->item);
  if (!t) return;
  switch (r->rec_kind) {
    case kRecTextInsert:
      if (undoing) DeleteAt(*t, r->pos, r->chars);
      else InsertAt(*t, r->pos, r->chars);
      break;
    case kRecTextDelete:
      if (undoing) InsertAt(*t, r->pos, r->chars);
      else DeleteAt(*t, r->pos, r->chars);
      break;
    case kRecTextParameters:
      if (r->text_params) swap_text_parameters(static_cast<text_cruiser*>(r->item), *r->text_params);
      break;
    case kRecTextCurveParameters:
      if (r->text_curve) swap_text_curve_parameters(static_cast<text_cruiser*>(r->item), *r->text_curve);
      break;
    default:
      break;
  }
  if (r->rec_kind == kRecTextInsert || r->rec_kind == kRecTextDelete)
    update_text_layer_name(static_cast<text_cruiser*>(r->item));
}
