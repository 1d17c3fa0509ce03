/*
 * Warps a rect by a list of circular fields, each of which shifts the place a pixel is read from.
 * Positions live in a frame whose y grows upwards, and are kept in 2.30 fixed point in the script
 * token. The view functions keep a grid of displaced positions for a preview, while
 * image_warp_rect works on the real pixels. Dialog and playback meet in field_dialog, which saves
 * the target for undo, warps it, has the command recorded and then empties the shared field list.
 */
#include "effects/surface/ImageWarp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsState.h"
#include "effects/core/RowBuffer.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/pixels/SelectionWrites.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptLines.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "selection/paths/FrisketSet.h"

namespace effects {

ImageWarpSettings& image_warp_settings() {
  static ImageWarpSettings settings;
  return settings;
}

// Only the shorter side's extent and offset are set here; the rest keep WarpFrame's own initial
// values. A 100 by 200 rect gets dw 0.5 and xoff 0.25, so x runs to 0.75; a 200 by 100 rect gets
// dh 0.5 and yoff 0.75, so y runs to 1.25.
WarpFrame warp_frame(int ncols, int nrows) {
  WarpFrame f;
  if (ncols < nrows) {
    f.dw = double(ncols) / double(nrows);
    f.xoff = (1 - f.dw) * 0.5;
  } else if (nrows < ncols) {
    f.dh = double(nrows) / double(ncols);
    f.yoff = (1 - f.dh) * -0.5 + 1;
  }
  f.xmax = f.dw + f.xoff;
  f.ymax = f.dh + f.yoff;
  return f;
}

// One unit is 2^30, so 0.5 becomes 536870912. The product is clamped before the cast, which is
// undefined for values outside the int32_t range.
int32_t to_fract(double value) {
  const double scaled = std::trunc(value * 1073741824.0);
  // Only NaN differs from itself; it becomes 0, since the clamp would let it through to the cast.
  if (!(scaled == scaled)) return 0;
  return int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

double from_fract(int32_t value) { return double(value) / 1073741824.0; }

WarpField pack_field(short type, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t r) {
  WarpField f;
  f.type = type;
  f.x = from_fract(x);
  f.y = from_fract(y);
  f.dx = from_fract(dx);
  f.dy = from_fract(dy);
  f.r = from_fract(r);
  f.r2 = f.r * f.r;
  // A zero radius keeps zero inverses instead of dividing by zero. Such a field moves nothing, as
  // no squared distance is below an r2 of 0.
  f.inv_r = f.r != 0 ? 1 / f.r : 0;
  f.inv_r2 = f.r2 != 0 ? 1 / f.r2 : 0;
  return f;
}

// Fields made by pack_field come back bit for bit, because a double holds every 2.30 value
// exactly. A recorded warp therefore replays with the same numbers.
void get_warp_fields(const WarpField& f, int32_t& x, int32_t& y, int32_t& dx, int32_t& dy, int32_t& r) {
  x = to_fract(f.x);
  y = to_fract(f.y);
  dx = to_fract(f.dx);
  dy = to_fract(f.dy);
  r = to_fract(f.r);
}

// Gives the field's push at a point: its vector times a strength that depends on the distance from
// the centre. On or outside the circle it returns false and leaves vx and vy untouched.
bool field_vector_function(const WarpField& f, double x, double y, double& vx, double& vy) {
  const double d2 = (x - f.x) * (x - f.x) + (y - f.y) * (y - f.y);
  if (d2 >= f.r2) return false;
  const double d = std::sqrt(d2);
  double s = d2;
  // The three named shapes have strength 1 at the centre. Halfway to the rim linear and smooth
  // both give 0.5 and spherical gives 0.866; a quarter of the way out linear gives 0.75 and smooth
  // 0.844.
  switch (f.type) {
    case kWarpLinear:
      s = 1 - d * f.inv_r;
      break;
    case kWarpSmooth: {
      const double u = 1 - d * f.inv_r;
      s = 3 * u * u - 2 * u * u * u;
      break;
    }
    case kWarpSpherical:
      s = std::sqrt(1 - d2 * f.inv_r2);
      break;
    default:
      break;
  }
  vx = s * f.dx;
  vy = s * f.dy;
  return true;
}

// Fields act in list order, each on the position the earlier ones have left, so swapping two
// overlapping fields can change the result. When none reaches the point, the output is the input
// and the return is false.
bool total_vector_transform(const std::vector<WarpField>& fields, double x, double y, double& ox,
                            double& oy) {
  bool moved = false;
  for (const WarpField& f : fields) {
    double vx = 0, vy = 0;
    if (!field_vector_function(f, x, y, vx, vy)) continue;
    x += vx;
    y += vy;
    moved = true;
  }
  ox = x;
  oy = y;
  return moved;
}

bool fit_warp_view(WarpView& view, short item_left, short item_top, short w, short h, int ncols, int nrows) {
  view.left = item_left;
  view.top = item_top;
  view.width = w;
  view.height = h;
  // The source's shape within the item: as wide as it may be, else as high.
  if (long(ncols) * h < long(nrows) * w) {
    // At least 2 pixels are kept each way, because field_from_drag divides by the width and height
    // less 1. A 200 by 100 source in a 100 by 100 item becomes 100 by 50, placed 25 down.
    view.width = short(std::max<long>(2, long(ncols) * h / nrows));
    view.left = short(item_left + (w - view.width + 1) / 2);
  } else if (long(ncols) * h > long(nrows) * w) {
    view.height = short(std::max<long>(2, long(nrows) * w / ncols));
    view.top = short(item_top + (h - view.height + 1) / 2);
  }
  view.frame = warp_frame(ncols, nrows);
  try {
    // Two floats a view pixel, the x and y of the place it shows.
    view.field_array.assign(size_t(view.width) * size_t(view.height) * 2, 0.0f);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void calc_field_array(WarpView& view, const std::vector<WarpField>& fields) {
  const WarpFrame& f = view.frame;
  float* out = view.field_array.data();
  for (int r = 0; r < view.height; ++r)
    for (int c = 0; c < view.width; ++c) {
      double x = 0, y = 0;
      // Row 0 lies at ymax and y falls as r grows, since the frame's y points up.
      total_vector_transform(fields, f.xoff + c * f.dw / view.width, f.ymax - r * f.dh / view.height, x, y);
      *out++ = float(x);
      *out++ = float(y);
    }
}

// Pushes the stored positions through one more field. That matches appending it to the list and
// calling calc_field_array, apart from float rounding, without running the earlier fields again.
void add_to_field_array(WarpView& view, const WarpField& field) {
  for (size_t i = 0; i + 1 < view.field_array.size(); i += 2) {
    double vx = 0, vy = 0;
    if (!field_vector_function(field, view.field_array[i], view.field_array[i + 1], vx, vy)) continue;
    view.field_array[i] = float(view.field_array[i] + vx);
    view.field_array[i + 1] = float(view.field_array[i + 1] + vy);
  }
}

uint32_t warp_view_pixel(picture* source, const Rect& rect, const WarpView& view, int c, int r) {
  const WarpFrame& f = view.frame;
  const size_t at = (size_t(r) * size_t(view.width) + size_t(c)) * 2;
  const double x = view.field_array[at], y = view.field_array[at + 1];
  // Written as a negated test so that a NaN position also ends up white.
  if (!(x >= f.xoff && x < f.xmax && y >= f.yoff && y < f.ymax)) return 0x00FFFFFFu;
  const int ncols = rect.right - rect.left, nrows = rect.bottom - rect.top;
  const int col = std::min(ncols - 1, int(std::trunc((x - f.xoff) * ncols / f.dw)));
  // A y equal to yoff passes the test above and works out to nrows, one row too far; the min
  // brings it back to the last row.
  const int row = std::min(nrows - 1, int(std::trunc((f.ymax - y) * nrows / f.dh)));
  return load_pixel(source, short(rect.left + col), short(rect.top + row));
}

// The field is centred where the drag ends, and its vector points back to the start, so the centre
// shows what lay towards the start. The vector is the drag times amount and the radius the drag
// divided by it: 30 pixels at 0.5 give a shift of 15 and a radius of 60.
bool field_from_drag(const WarpView& view, Point start, Point end, double amount, short type,
                     WarpField& out) {
  if (amount <= kWarpMinAmount || view.width < 2 || view.height < 2) return false;
  const WarpFrame& f = view.frame;
  auto fx = [&](Point p) { return float((p.h - view.left) * f.dw / (view.width - 1) + f.xoff); };
  auto fy = [&](Point p) { return float(f.ymax - (p.v - view.top) * f.dh / (view.height - 1)); };
  const double hs = start.h - end.h, vs = start.v - end.v;
  const double D = std::sqrt(hs * hs + vs * vs) / amount;
  const double r = D * f.dw / (view.width - 1);
  // A drag without length has no radius and makes no field.
  if (r == 0) return false;
  const float x0 = fx(start), y0 = fy(start), x1 = fx(end), y1 = fy(end);
  // Held to what the token can carry, so a replay warps as the dialog did.
  out = pack_field(type, to_fract(x1), to_fract(y1), to_fract((x0 - x1) * amount),
                   to_fract((y0 - y1) * amount), to_fract(r));
  return true;
}

// The same length over amount that field_from_drag uses, left in view pixels. Here a tiny amount
// is raised to the minimum instead of being refused.
int drag_circle_radius(Point start, Point end, double amount) {
  const double hs = start.h - end.h, vs = start.v - end.v;
  return int(std::lround(std::sqrt(hs * hs + vs * vs) / std::max(amount, kWarpMinAmount)));
}

// Needs the target saved for undo first: samples are read through pb_get_tmap_undo, so that rows
// already written do not feed into later ones, and a stopped run is taken back with undo.
bool image_warp_rect(picture* target, const Rect& rect, bool on_layer, bool use_mask) {
  const short ncols = short(rect.right - rect.left), nrows = short(rect.bottom - rect.top);
  // Nothing to warp counts as success, so the caller carries on to finish the effect.
  if (!target || ncols <= 0 || nrows <= 0) return true;
  RowBuffer row{size_t(ncols)}, kept{size_t(ncols)};
  if (!row || !kept) return false;
  const std::vector<WarpField>& fields = image_warp_settings().fields;
  const WarpFrame f = warp_frame(ncols, nrows);
  const double sx = ncols / f.dw, sy = nrows / f.dh;
  canvas* doc = canvas::main_buffer;
  wk_start(kImageWarpProgressTitle);
  for (short i = 0; i < nrows; ++i) {
    const short y = short(rect.top + i);
    target->color_db->pb_get(y, rect.left, ncols, row.data());
    // The unwarped row is kept for restore_frisket_mask, which gets both versions.
    std::copy_n(row.data(), ncols, kept.data());
    const double py = f.ymax - i / sy;
    for (short j = 0; j < ncols; ++j) {
      double x = 0, yy = 0;
      // Pixels no field reaches keep their own value and are not resampled.
      if (!total_vector_transform(fields, f.xoff + j / sx, py, x, yy)) continue;
      uint32_t& p = row[size_t(j)];
      if (!(x >= f.xoff && x < f.xmax && yy >= f.yoff && yy < f.ymax)) {
        // Places from outside the rect turn white: fully opaque on a layer, with the old top byte
        // elsewhere.
        p = on_layer ? 0xFFFFFFFFu : (p & 0xFF000000u) | 0x00FFFFFFu;
        continue;
      }
      // The position in 16.16 fixed point, half a pixel added. With rect.left 10 and a source 2.5
      // columns in, X is 655360 + 32768 + 163840 = 851968, which is 13.0.
      const long X = long(rect.left) * 65536 + 0x8000 + long(std::trunc((x - f.xoff) * sx * 65536 + 0.5));
      const long Y = long(rect.top) * 65536 + 0x8000 + long(std::trunc((f.ymax - yy) * sy * 65536 + 0.5));
      const uint32_t s = pb_get_tmap_undo(doc, X, Y);
      p = on_layer ? s : (p & 0xFF000000u) | (s & 0x00FFFFFFu);
    }
    if (use_mask) restore_frisket_mask(target, y, rect.left, ncols, row.data(), kept.data(), false);
    target->color_db->pb_put(y, rect.left, ncols, row.data());
    // The fraction done runs up to 65536 at the last row. A true return ends the run: the rows
    // written so far are undone and the abort flag is cleared, so that it does not linger.
    if (wk_fraction((long(i + 1) << 16) / nrows, true)) {
      wk_done();
      undo(true);
      aborted = false;
      return false;
    }
  }
  wk_done();
  return true;
}

// A script call expects the fields to be in the settings already; otherwise the list is emptied
// and the dialog has to fill it. Every way out clears the list, so no fields carry over into the
// next run.
void field_dialog(short from_script, ImageWarpDialog dialog) {
  ImageWarpSettings& s = image_warp_settings();
  auto done = [&] { s.fields.clear(); };
  EffectTarget t;
  if (!resolve_target(t, from_script != 0)) return done();
  if (!from_script) {
    s.fields.clear();
    if (!dialog || !dialog(t.pic, t.rect)) return done();
  }
  aborted = false;
  // Without an undo frame the warp must not start, as it has nothing to sample from.
  if (!save_target_for_undo(t, t.rect, short(kTokenImageWarp)) || !top_undo_frame(t.doc)) {
    host_stop_alert(kAlertNoUndo);
    return done();
  }
  if (!image_warp_rect(t.pic, t.rect, t.layer, !t.plain)) return done();
  // The layer's own paths no longer fit what it shows: they go, and its selection is all of it.
  if (t.layer) {
    // The list is a ring, empty when its head points to itself.
    if (t.pic->friskets.next != &t.pic->friskets) delete_all_friskets(t.pic);
    t.pic->selection_bounds = Rect{0, 0, t.pic->height, t.pic->width};
  }
  // Has to precede done(): rec_image_warp reads the fields from the settings, which done() clears.
  finish_effect(t, rec_image_warp);
  done();
}

namespace {

// A 2-byte type and five 4-byte values.
constexpr uint32_t kFieldBytes = 22;

// Two fields give 2 + 44 = 46 bytes after the header.
uint32_t TokenLength(size_t count) { return uint32_t(kTokenHeaderSize + 2 + count * kFieldBytes); }

// A field as the token stores it; v holds x, y, dx, dy and the radius, the order of
// get_warp_fields and pack_field.
struct RawField {
  int16_t type = 0;
  int32_t v[5] = {0, 0, 0, 0, 0};
};

// ReadFields mirrors this order and these value kinds, so the two must change together.
void PutFields(session_channel* channel, const std::vector<RawField>& fields) {
  token_header h{kTokenImageWarp, 0, TokenLength(fields.size())};
  token_put_to(channel, &h, sizeof h, kValueHeader);
  const auto count = uint16_t(fields.size());
  token_put_to(channel, &count, 2, kValueShorts);
  for (const RawField& f : fields) {
    token_put_to(channel, &f.type, 2, kValueShorts);
    for (const int32_t v : f.v) token_put_to(channel, &v, 4, kValueLongs3);
  }
}

bool ReadFields(session_channel* channel, const token_header* header, std::vector<RawField>& out) {
  uint16_t count = 0;
  if (session_get_bytes(channel, &count, 2, kValueShorts) != kReadOk) return false;
  // The length must agree with the count before the list is sized from it. The test is left out
  // when no header is given.
  if (header && header->length != TokenLength(count)) return false;
  out.assign(count, RawField{});
  for (RawField& f : out) {
    if (session_get_bytes(channel, &f.type, 2, kValueShorts) != kReadOk) return false;
    for (int32_t& v : f.v)
      if (session_get_bytes(channel, &v, 4, kValueLongs3) != kReadOk) return false;
  }
  return true;
}

}  // namespace

void rec_image_warp() {
  std::vector<RawField> raw;
  for (const WarpField& f : image_warp_settings().fields) {
    RawField r;
    r.type = f.type;
    get_warp_fields(f, r.v[0], r.v[1], r.v[2], r.v[3], r.v[4]);
    raw.push_back(r);
  }
  PutFields(nullptr, raw);
}

// Parsing and playback share the token as their meeting point: text becomes a token through
// PutFields, and playback turns the token into settings and runs field_dialog.
bool proc_image_warp(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("image_warp", proc_image_warp);
      register_token(short(kTokenImageWarp), proc_image_warp, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      short count = 0;
      // The count must match the vector_field lines that follow. Nothing is written until
      // end_image_warp has been read, so a bad line leaves no partial token.
      if (!kw_short(text, "fields", &count, 0, 255) || !assure_eol(text)) return false;
      std::vector<RawField> fields(static_cast<size_t>(count));
      char line[kScriptLineBuffer];
      for (RawField& f : fields) {
        char* cursor = nullptr;
        if (!continuation_line(&cursor, line, "vector_field")) return false;
        short type = 0;
        double v[5] = {0, 0, 0, 0, 0};
        if (!kw_short(&cursor, "type", &type, 0, 255) || !kw_double(&cursor, "x", &v[0], -1, 2) ||
            !kw_double(&cursor, "y", &v[1], -1, 2) || !kw_double(&cursor, "dx", &v[2], -2, 2) ||
            !kw_double(&cursor, "dy", &v[3], -2, 2) || !kw_double(&cursor, "radius", &v[4], 0, 3) ||
            !assure_eol(&cursor))
          return false;
        f.type = type;
        // Values of 2 and more are held just under 2, the most 2.30 fixed point holds.
        for (int i = 0; i < 5; ++i) f.v[i] = to_fract(v[i]);
      }
      char* cursor = nullptr;
      if (!continuation_line(&cursor, line, "end_image_warp") || !assure_eol(&cursor)) return false;
      PutFields(channel, fields);
      return true;
    }
    case kHandlerPrintText: {
      std::vector<RawField> fields;
      if (!ReadFields(channel, header, fields)) return false;
      char out[200];
      std::snprintf(out, sizeof out, "image_warp fields %d\n", int(fields.size()));
      script_output(out);
      for (const RawField& f : fields) {
        // The keywords and their order are those the parser reads. Five decimals are coarser than
        // 2.30 steps, so a trip through text can alter the low bits.
        std::snprintf(out, sizeof out,
                      "  vector_field type %d x %7.5f y %7.5f dx %7.5f dy %7.5f radius %7.5f\n", int(f.type),
                      from_fract(f.v[0]), from_fract(f.v[1]), from_fract(f.v[2]), from_fract(f.v[3]),
                      from_fract(f.v[4]));
        script_output(out);
      }
      script_output("end_image_warp\n");
      return true;
    }
    case kHandlerPlayBack: {
      std::vector<RawField> fields;
      if (!ReadFields(channel, header, fields)) return false;
      ImageWarpSettings& s = image_warp_settings();
      s.fields.clear();
      for (const RawField& f : fields)
        s.fields.push_back(pack_field(f.type, f.v[0], f.v[1], f.v[2], f.v[3], f.v[4]));
      // The 1 marks a script call, which keeps field_dialog from clearing the fields just loaded.
      field_dialog(1);
      return true;
    }
    case kHandlerEditorElement: {
      add_sl_short(148, get_session_offset(channel), 1, 255);
      uint16_t count = 0;
      if (session_get_bytes(channel, &count, 2, kValueShorts) != kReadOk) return false;
      for (uint16_t i = 0; i < count; ++i) {
        // Each offset is taken before its value is read, while the channel still stands at the
        // value's start.
        add_sl_radio_buttons(149, get_session_offset(channel), 3);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts) != kReadOk) return false;
        for (short k = 0; k < 5; ++k) {
          add_sl_Fract(short(152 + k), get_session_offset(channel), 0, 0x40000000);
          if (session_get_bytes(channel, nullptr, 4, kValueLongs3) != kReadOk) return false;
        }
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace effects
