/*
 * Builds a new layer in the fill colour whose top byte depends, pixel by pixel, on how far the
 * source lies from a chosen centre colour. create_spot_layer makes the layer, has spot_color_rect
 * fill it, then enters it for undo, notes the settings on it and records the token.
 * spot_color_rect turns a copy of the source into float potentials, softens them and converts them
 * to fill pixels, for the layer or for the preview pane. Settings and centre values are static,
 * and init_spot_center must run after the centre colour changes and before potential_function is
 * used.
 */
#include "effects/surface/SpotColor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "effects/focus/DatabaseConversions.h"
#include "effects/focus/FloatDatabase.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "picture/tree/LayerNaming.h"
#include "raster/Queue.h"
#include "raster/colour/ColourModel.h"
#include "scripting/Recorders.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/SelectionEffect.h"

SpotSettings& spot_settings() {
  static SpotSettings s;
  return s;
}

namespace {

constexpr float kR2C[3][3] = {
    {0.412453f, 0.357580f, 0.180423f}, {0.212671f, 0.715160f, 0.072169f}, {0.019334f, 0.119193f, 0.950227f}};
// The matrix taking 0..255 channels, made once as the model's set-up does.
constexpr auto kScaled = [] {
  std::array<std::array<float, 3>, 3> m{};
  for (int k = 0; k < 3; ++k)
    for (int j = 0; j < 3; ++j) m[size_t(k)][size_t(j)] = kR2C[k][j] * 0.003921569f;
  return m;
}();
// Applied to X, Y and Z, these bring white to about 1.0003, 1 and 1.0012, so its a and b come out
// close to 0 and CubeRoot stays within its range.
constexpr float kWhiteRecip[3] = {1.05244f, 1.0f, 0.919553f};
constexpr float kTwoPi = 6.2831855f;
constexpr short kTitleSpot = 611;
constexpr short kAlertNoLayer = 590;
constexpr short kUndoText = 306;
constexpr uint32_t kTokenLength = kTokenHeaderSize + 6 * 4 + 2 * 4;
constexpr int kBusyCursor = 4, kArrowCursor = -1;

struct Centre {
  LABcolor lab;
  float hue = 0, chroma = 0;
};
// Worked out once per run by init_spot_center, then read for every pixel; until that call the
// values do not follow a changed centre colour.
Centre& centre() {
  static Centre c;
  return c;
}

float Hue(const LABcolor& lab) {
  double h = std::atan2(double(lab.b), double(lab.a));
  // atan2 gives -pi .. pi; negative angles move up one turn so that the hue runs 0 .. 1. For a =
  // 0, b = -10 the angle -1.571 becomes 4.712 and the hue 0.75. A grey with a and b both 0 gets
  // hue 0.
  if (h < 0) h += kTwoPi;
  return float(h / kTwoPi);
}

// Each pixel of the rectangle becomes its potential, a float in its word.
void convert_to_affinity_LAB(picture_database db, const Rect* r, DatabaseProgress progress) {
  const short count = short(r->right - r->left);
  effects::RowBuffer row{size_t(count)};
  if (!row) return;
  for (short y = r->top; y < r->bottom; ++y) {
    db->pb_get(y, r->left, count, row.data());
    for (short i = 0; i < count; ++i) {
      const float p = potential_function(row[size_t(i)]);
      // The words now hold float bits, so nothing may read this store as colours until
      // convert_to_masked_pixel has run. memcpy moves the bits without converting the value.
      std::memcpy(&row[size_t(i)], &p, sizeof p);
    }
    db->pb_put(y, r->left, count, row.data());
    if (progress) progress(float(y - r->top) / float(r->bottom - r->top));
  }
}

bool NewScratch(picture_database& db, const picture* like) {
  return picture_database::new_database(db, nullptr, like->width, like->height, 0xFF000000u, kTileDataColour,
                                        false, 0, 0) &&
         db.valid();
}

}  // namespace

void RGBtoXYZ(uint32_t pixel, XYZcolor& xyz) {
  const float rgb[3] = {float(pixel >> 16 & 0xFF), float(pixel >> 8 & 0xFF), float(pixel & 0xFF)};
  float out[3];
  for (size_t k = 0; k < 3; ++k)
    out[k] = kScaled[k][0] * rgb[0] + kScaled[k][1] * rgb[1] + kScaled[k][2] * rgb[2];
  xyz = XYZcolor{out[0], out[1], out[2]};
}

// The cube root of 0.008856 .. 1.1 in single precision: an estimate from the exponent bits, then
// two Halley steps (each triples the correct digits), which land within a float's rounding of the
// exact root; the potentials of a whole picture take one per channel.
float CubeRoot(float t) {
  uint32_t bits = 0;
  std::memcpy(&bits, &t, sizeof bits);
  // Dividing the bit pattern by 3 divides the exponent by 3, and the constant makes up for the
  // bias lost. For t = 1 the estimate is about 0.981, and the first step below brings it within
  // 0.00001 of 1.
  bits = bits / 3 + 709921077u;
  float r = 0;
  std::memcpy(&r, &bits, sizeof r);
  for (int i = 0; i < 2; ++i) {
    const float r3 = r * r * r;
    r *= (r3 + 2.0f * t) / (2.0f * r3 + t);
  }
  return r;
}

float f(float t) {
  // Small values take a straight line, which keeps them out of CubeRoot; at 0.008856 both branches
  // give about 0.2069, so there is no jump.
  if (t > 0.008856f) return CubeRoot(t);
  return 7.787f * t + 0.13793f;
}

void RGBtoLAB(uint32_t pixel, LABcolor& lab) {
  XYZcolor xyz;
  RGBtoXYZ(pixel, xyz);
  const float x = xyz.X * kWhiteRecip[0], y = xyz.Y * kWhiteRecip[1], z = xyz.Z * kWhiteRecip[2];
  // f is written out for y because L needs the same root. The two forms of L meet at about 8.
  // Black gives L = 0 and, with all three terms at 0.13793, a = b = 0.
  float fy = 0;
  if (y > 0.008856f) {
    fy = CubeRoot(y);
    lab.L = 116.0f * fy - 16.0f;
  } else {
    lab.L = 903.3f * y;
    fy = 7.787f * y + 0.13793f;
  }
  lab.a = (f(x) - fy) * 500.0f;
  lab.b = (fy - f(z)) * 200.0f;
}

void PixeltoLAB(uint32_t pixel, LABcolor& lab) { RGBtoLAB(pixel, lab); }

void InitLABdist(uint32_t colour, LABcolor& lab, float& hue, float& chroma) {
  RGBtoLAB(colour, lab);
  hue = Hue(lab);
  chroma = std::sqrt(lab.a * lab.a + lab.b * lab.b);
}

void init_spot_center() {
  InitLABdist(spot_settings().center_color, centre().lab, centre().hue, centre().chroma);
}

float LABdist(const LABcolor& p, const LABcolor& c) {
  const float dl = c.L - p.L, da = c.a - p.a, db = c.b - p.b;
  return std::sqrt(dl * dl + da * da + db * db);
}

float LABhuedist(const LABcolor& p, float hue) {
  float d = Hue(p) - hue;
  // Hue is a circle, so the difference goes the short way round: 0.95 against 0.05 is 0.9, becomes
  // -0.1 and returns 0.1. The result stays within 0 .. 0.5.
  if (d > 0.5f) d -= 1.0f;
  else if (d < -0.5f) d += 1.0f;
  return std::fabs(d);
}

float LABsatdist(const LABcolor& p, float chroma) {
  return std::fabs(std::sqrt(p.a * p.a + p.b * p.b) - chroma);
}

float LABlumdist(const LABcolor& p, const LABcolor& c) { return std::fabs(c.L - p.L); }

float potential_function(uint32_t pixel) {
  const SpotSettings& s = spot_settings();
  const Centre& c = centre();
  LABcolor lab;
  PixeltoLAB(pixel, lab);
  float p = 0;
  // The 0.01 brings Lab distances nearer the scale of the hue distance. A colour 30 away in L
  // alone, with a distance weight of 1 and no other, gives 0.3. A weight of 0 skips the work of
  // its term.
  if (s.dist_weighting != 0) p += LABdist(lab, c.lab) * s.dist_weighting * 0.01f;
  if (s.hue_weighting != 0) p += s.hue_weighting * LABhuedist(lab, c.hue);
  if (s.sat_weighting != 0) p += s.sat_weighting * LABsatdist(lab, c.chroma) * 0.01f;
  if (s.lum_weighting != 0) p += s.lum_weighting * LABlumdist(lab, c.lab) * 0.01f;
  return p;
}

bool spot_color_rect(picture* source, picture* layer, Rect* rect, bool use_mask, bool preview) {
  if (!source || !rect || !source->color_db.valid()) return false;
  const SpotSettings& s = spot_settings();
  const Rect r = *rect;
  const short width = short(r.right - r.left);
  // An empty rectangle counts as success with nothing written, unlike a missing source, which
  // returns false.
  if (width <= 0 || r.bottom <= r.top) return true;
  // potential_function sums its weighted terms without dividing by the weights, so the threshold
  // grows with them: 0.2 with two weights of 1 becomes 0.4.
  const float t = (s.dist_weighting + s.hue_weighting + s.sat_weighting + s.lum_weighting) * s.threshold;
  // These take source coordinates to layer coordinates by way of the document, whose origin is 0.
  // A source layer at origin 30 and a new layer at 10 give 20, so source column 5 lands in layer
  // column 25.
  const short dh = layer ? short((source->is_document ? 0 : source->origin_h) - layer->origin_h) : 0;
  const short dv = layer ? short((source->is_document ? 0 : source->origin_v) - layer->origin_v) : 0;
  effects::RowBuffer fresh{size_t(width)}, old{size_t(width)};
  picture_database a, b;
  if (!fresh || !old || !NewScratch(a, source) || !NewScratch(b, source)) {
    if (a.valid()) a.dispose();
    if (b.valid()) b.dispose();
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }
  init_spot_center();
  const effects::PreviewRows& pane = effects::effects_state().preview_rows;
  uint32_t* scan = nullptr;
  uint32_t* next = nullptr;
  short rows = 0;
  DatabaseProgress progress = nullptr;
  if (preview) {
    scan = next = pane.start ? pane.start() : nullptr;
  } else {
    host_set_cursor(kBusyCursor);
    effects::wk_start(kTitleSpot);
    progress = fracproc;
  }
  // Five passes share the progress bar, a fifth each: copy, potentials, softening, fill pixels and
  // the row loop. Both values go back to 1 and 0 at the end, so that later work does not inherit
  // the split.
  wk_stepfactor = 0.2f;
  wk_offset = 0.0f;
  copy_database(source->color_db, a, &r, progress, false);
  wk_offset += 0.2f;
  convert_to_affinity_LAB(a, &r, progress);
  wk_offset += 0.2f;
  {
    CFloatDatabase floats;
    // The later passes go on with a; b serves only this call. The block ends the float database
    // before they start.
    floats.Soften(a, b, r, s.edge, progress);
  }
  wk_offset += 0.2f;
  convert_to_masked_pixel(a, &r, t, s.fill_color, progress);
  wk_offset += 0.2f;
  for (short y = r.top; y < r.bottom; ++y) {
    a->pb_get(y, r.left, width, fresh.data());
    // Under a mask the row is combined with what was there before: the source for the preview, the
    // new layer's own pixels otherwise. A masked run outside the preview therefore needs a layer.
    if (use_mask) {
      if (preview) source->color_db->pb_get(y, r.left, width, old.data());
      else layer->color_db->pb_get(short(y + dv), short(r.left + dh), width, old.data());
      restore_frisket_mask(source, y, r.left, width, fresh.data(), old.data(), false);
    }
    if (preview) {
      if (!next) continue;
      source->color_db->pb_get(y, r.left, width, old.data());
      for (short i = 0; i < width; ++i) {
        // The top byte works as transparency: 255 leaves the source pixel alone, 0 gives the most
        // fill. With 127, o is 128, and a channel of 200 heading for 100 becomes 200 + (-12800 >>
        // 8) = 150.
        const uint32_t top = fresh[size_t(i)] >> 24;
        if (top == 255) continue;
        const int o = int(255 - top);
        uint32_t w = old[size_t(i)] & 0xFF000000u;
        for (int shift : {16, 8, 0}) {
          const int c = int(old[size_t(i)] >> shift & 0xFF), fc = int(s.fill_color >> shift & 0xFF);
          w |= uint32_t(c + ((fc - c) * o >> 8)) << shift;
        }
        old[size_t(i)] = w;
      }
      std::copy_n(old.data(), width, next);
      next += pane.next_scan ? pane.next_scan(next, width) : width;
      ++rows;
    } else if (layer) {
      layer->color_db->pb_put(short(y + dv), short(r.left + dh), width, fresh.data());
      fracproc(float(y - r.top) / float(r.bottom - r.top));
    }
  }
  wk_stepfactor = 1.0f;
  wk_offset = 0.0f;
  if (preview) {
    if (scan && pane.end) pane.end(scan, rows);
  } else {
    effects::wk_done();
    host_set_cursor(kArrowCursor);
  }
  a.dispose();
  b.dispose();
  return true;
}

short spot_layer_name(uint32_t fill) {
  const uint32_t hsv = rgb2hsv(fill & 0x00FFFFFFu);  // hue, saturation, lightness from the top byte down
  const int hue = int(hsv >> 24 & 0xFF), sat = int(hsv >> 16 & 0xFF), light = int(hsv >> 8 & 0xFF);
  // Lightness and saturation are tested before hue, because the hue of a very dark, very light or
  // greyish colour says little. Hue is circular, so 615 serves both ends, up to 22 and from 235.
  if (light <= 24) return 620;
  if (light > 230) return 619;
  if (sat <= 49) return 612;
  if (hue <= 22) return 615;
  if (hue <= 63) return 618;
  if (hue <= 107) return 613;
  if (hue <= 150) return 616;
  if (hue <= 191) return 614;
  if (hue <= 234) return 617;
  return 615;
}

picture* effect_make_layer(short name_index, uint32_t fill) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return nullptr;
  bool plain = false, on_layer = false;
  is_selection_effect(doc, &plain, &on_layer, nullptr, nullptr, false);
  const Rect area = plain || on_layer ? doc->effect_rect : Rect{0, 0, doc->height, doc->width};
  layer* l = make_floating_picture(doc, &area, fill);
  if (!l) {
    host_stop_alert(kAlertNoLayer);
    return nullptr;
  }
  l->bounds = area;
  // The origin makes the first content column fall on area.left: with area.left 40 and
  // content_left 8 it is 32.
  l->origin_h = short(area.left - l->content_left);
  l->origin_v = short(area.top - l->content_top);
  l->opacity = 65535;
  l->changed = true;
  unsigned char base[256];
  GetIndexString(base, kProgressTitles, name_index);
  set_cruiser_name_to_highest_number(doc, base, l->name);
  // The layer goes in behind the last member. From here on the document's queue holds it, so a
  // caller giving it up must unlink it before disposing of it, as create_spot_layer does.
  insqueue(doc->members.prev, l);
  return l;
}

bool in_color_set(const uint32_t* colours, short count, uint32_t colour) {
  // The top byte is ignored, so 0xFF102030 matches 0x00102030; a count of 0 finds nothing.
  for (short i = 0; i < count; ++i)
    if ((colours[i] & 0x00FFFFFFu) == (colour & 0x00FFFFFFu)) return true;
  return false;
}

void info_string(picture* layer) {
  if (!layer) return;
  const SpotSettings& s = spot_settings();
  char text[512];
  std::snprintf(
      text, sizeof text,
      "spot_color edge %8.5f threshold %8.5f dist_weighting %8.5f hue_weighting %8.5f sat_weighting %8.5f "
      "lum_weighting %8.5f red1 %d green1 %d blue1 %d red2 %d green2 %d blue2 %d\n",
      double(s.edge), double(s.threshold), double(s.dist_weighting), double(s.hue_weighting),
      double(s.sat_weighting), double(s.lum_weighting), int(s.center_color >> 16 & 0xFF),
      int(s.center_color >> 8 & 0xFF), int(s.center_color & 0xFF), int(s.fill_color >> 16 & 0xFF),
      int(s.fill_color >> 8 & 0xFF), int(s.fill_color & 0xFF));
  unsigned char note[256];
  // The note's first byte is its length, so 255 characters are the most it can hold and longer
  // text is cut there.
  const size_t n = std::min<size_t>(std::strlen(text), 255);
  note[0] = static_cast<unsigned char>(n);
  std::memcpy(note + 1, text, n);
  layer->AddNote(note);
}

bool create_spot_layer(picture* source, Rect& r) {
  effects::aborted = false;
  SpotSettings& s = spot_settings();
  picture* made =
      effect_make_layer(spot_layer_name(s.fill_color), (s.fill_color & 0x00FFFFFFu) | 0xFF000000u);
  if (!made) return false;
  auto* l = static_cast<layer*>(made);
  if (!spot_color_rect(source, l, &r, s.ca_use_mask, false)) {
    // No rows or stores: the clear layer is no spot layer; it goes, and nothing is recorded.
    remqueue(l);
    dispose_picture(l);
    return false;
  }
  // The layer is entered for undo before the abort is looked at: after an abort it stays and can
  // be taken back, but gets no note and no token, and the result is still true.
  add_undo_insert(l, canvas::main_buffer);
  if (effects::aborted) {
    effects::aborted = false;
    return true;
  }
  info_string(l);
  rec_spot_color();
  host_flo_reset(true);
  host_inval_floating_selection(canvas::main_buffer, l);
  canvas::main_buffer->changed = true;
  host_menu_update();
  return true;
}

void do_spot_color(short scripted, SpotColorDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc) return;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, scripted != 0)) return;
  spot_settings().ca_use_mask = !t.plain;
  if (scripted) {
    // create_spot_layer enters its insertion in the undo step opened here, so the step must be
    // open before that call and closed after it.
    if (!init_operations_undo(kUndoText)) return;
    Rect r = t.rect;
    create_spot_layer(t.pic, r);
    done_with_undo();
    host_menu_update();
    return;
  }
  // This path creates no layer itself; it only hands the target and its rectangle to the dialog.
  if (dialog) dialog(t.pic, t.rect);
  host_menu_update();
}

void rec_spot_color() {
  const SpotSettings& s = spot_settings();
  token_header h{kTokenSpotColor, 0, kTokenLength};
  token_put(&h, sizeof h, kValueHeader);
  const float values[6] = {s.edge,          s.threshold,     s.dist_weighting,
                           s.hue_weighting, s.sat_weighting, s.lum_weighting};
  token_put(values, sizeof values, kValueLongs4);
  const uint32_t colours[2] = {s.center_color & 0x00FFFFFFu, s.fill_color & 0x00FFFFFFu};
  token_put(colours, sizeof colours, kValueLongs);
}

bool proc_spot_color(short op, session_channel* channel, token_header*, char** text, bool) {
  // One table serves parsing and the editor, so its order must stay that of the floats in the
  // token.
  static const struct {
    const char* name;
    double max;
    short label;
    double step;
  } fields[6] = {{"edge", 100, 461, 0.1},          {"threshold", 3, 463, 0.001},
                 {"dist_weighting", 1, 469, 0.01}, {"hue_weighting", 1, 468, 0.01},
                 {"sat_weighting", 1, 470, 0.01},  {"lum_weighting", 1, 471, 0.01}};
  static const char* const kChannels[6] = {"red1", "green1", "blue1", "red2", "green2", "blue2"};
  switch (op) {
    case kHandlerRegister:
      register_keyword("spot_color", proc_spot_color);
      register_token(kTokenSpotColor, proc_spot_color, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      float values[6];
      for (size_t i = 0; i < 6; ++i) {
        double v = 0;
        if (!kw_double(text, fields[i].name, &v, 0, fields[i].max)) return false;
        values[i] = float(v);
      }
      uint32_t colours[2] = {0, 0};
      for (size_t i = 0; i < 6; ++i) {
        short v = 0;
        if (!kw_short(text, kChannels[i], &v, 0, 255)) return false;
        // i / 3 picks the colour and the shift makes room for the next channel, so 1, 2, 3 becomes
        // 0x010203.
        colours[i / 3] = colours[i / 3] << 8 | uint32_t(v);
      }
      if (!assure_eol(text)) return false;
      token_header h{kTokenSpotColor, 0, kTokenLength};
      token_put_inner(channel, &h, sizeof h, kValueHeader);
      token_put_inner(channel, values, sizeof values, kValueLongs4);
      token_put_inner(channel, colours, sizeof colours, kValueLongs);
      return true;
    }
    case kHandlerEditorElement:
      for (const auto& field : fields) {
        add_sl_slider_float(field.label, get_session_offset(channel), 0.0f, float(field.max),
                            float(field.step), 3);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      }
      add_sl_Pixel(481, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 4, kValueLongs)) return false;
      add_sl_Pixel(482, get_session_offset(channel));
      return session_get_bytes(channel, nullptr, 4, kValueLongs) == kReadOk;
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      float values[6] = {};
      uint32_t colours[2] = {0, 0};
      if (session_get_bytes(channel, values, sizeof values, kValueLongs4) ||
          session_get_bytes(channel, colours, sizeof colours, kValueLongs))
        return false;
      if (op == kHandlerPrintText) {
        char line[400];
        std::snprintf(
            line, sizeof line,
            "spot_color edge %8.5f threshold %8.5f dist_weighting %8.5f hue_weighting %8.5f sat_weighting "
            "%8.5f lum_weighting %8.5f red1 %d green1 %d blue1 %d red2 %d green2 %d blue2 %d\n",
            double(values[0]), double(values[1]), double(values[2]), double(values[3]), double(values[4]),
            double(values[5]), int(colours[0] >> 16 & 0xFF), int(colours[0] >> 8 & 0xFF),
            int(colours[0] & 0xFF), int(colours[1] >> 16 & 0xFF), int(colours[1] >> 8 & 0xFF),
            int(colours[1] & 0xFF));
        script_output(line);
        return true;
      }
      SpotSettings& s = spot_settings();
      s.edge = values[0], s.threshold = values[1], s.dist_weighting = values[2], s.hue_weighting = values[3];
      s.sat_weighting = values[4], s.lum_weighting = values[5];
      // The cached centre is not refreshed here; spot_color_rect does that before it measures a
      // pixel.
      s.center_color = colours[0];
      s.fill_color = colours[1];
      do_spot_color(1);
      return true;
    }
    default:
      return true;
  }
}
