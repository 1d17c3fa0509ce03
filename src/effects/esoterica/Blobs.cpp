/*
 * Scatters random round stones over a rectangle, fills each with a colour or a scaled picture, and
 * bends the picture between them. do_blobs resolves the target, saves it for undo, has make_stone
 * paint the rows and finally records the settings through rec_blobs. proc_blobs turns script text
 * into a token and plays a token back by loading the shared settings and calling do_blobs without
 * a dialog. The undo frame must exist before make_stone runs, since the background is read through
 * the undo readers, not from the plane being written.
 */
#include "effects/esoterica/Blobs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "colour/PickerControls.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/Sampling.h"
#include "picture/model/UndoFrame.h"
#include "picture/model/UndoRedo.h"
#include "picture/model/UndoSave.h"
#include "picture/pixels/SelectionWrites.h"
#include "raster/RandomStreams.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"

namespace {

constexpr short kBusyCursor = 4;
constexpr short kTitleBlobs = 216;  // progress title, string list 1
constexpr double kGeneratorModulus = 2147483647.0;
// Token lengths: the oldest form carries neither fill nor seed, the next no seed.
constexpr std::uint32_t kLengthOldest = 20, kLengthNoSeed = 22, kLengthFull = 26;
// Script editor labels (list 24) of the count, the sizes and the sub-samples, and of the seed.
constexpr short kLabelCount = 8, kLabelMinimum = 9, kLabelMaximum = 10, kLabelSubSamples = 11,
                kLabelSeed = 246;

// The fill's source picture and its extents (16.16, as floats), or none for a colour fill.
struct Source {
  picture* pic = nullptr;
  float w = 0, h = 0;
};

// Looks up the fill's picture and may change the settings: when the hook is missing or finds no
// picture, the fill becomes colour. Since rec_blobs reads the same settings afterwards, the
// recorded token carries the fill that was really used.
Source FindSource(BlobSettings& s) {
  Source src;
  picture* (*find)() = nullptr;
  if (s.fill == kBlobFillClipboard) find = effects_hooks().clipboard_image;
  else if (s.fill == kBlobFillCloneSource) find = effects_hooks().clone_source_picture;
  if (s.fill == kBlobFillColour) return src;
  src.pic = find ? find() : nullptr;
  if (!src.pic) {
    s.fill = kBlobFillColour;  // stays so for later runs
    return src;
  }
  // A picture 100 pixels wide gives 6553600. A width of zero tells solve_point that there is no
  // source to map into.
  src.w = float(src.pic->bounds.right - src.pic->bounds.left) * 65536.0f;
  src.h = float(src.pic->bounds.bottom - src.pic->bounds.top) * 65536.0f;
  return src;
}

// One draw of the engine's generator: its new state over 2^31 - 1.
double urand_local() { return double(rnd()) / kGeneratorModulus; }

// Fixed and Whole are the two ends of the 16.16 coordinates: Fixed(2.5) is 163840, and Whole of
// that rounds the half up to 3.
std::int32_t Fixed(double v) { return std::int32_t(v * 65536.0 + 0.5); }
short Whole(std::int32_t v) { return short((v + 0x8000) >> 16); }

}  // namespace

// One set of settings serves the dialog, play-back and the recorder, and keeps its values between
// runs.
BlobSettings& blob_settings() {
  static BlobSettings settings;
  return settings;
}

// Follows one point through the stones in array order. The first stone that contains the point, as
// moved by the stones before it, wins, so the order of the array is part of the layout. For a
// stone hit without a source picture the output coordinates are not written, so callers set them
// beforehand.
void solve_point(const blob* stones, short n, float source_w, float source_h, double x, double y,
                 std::uint16_t* stone, std::int32_t* x_out, std::int32_t* y_out) {
  for (short i = 0; i < n; ++i) {
    const blob& b = stones[i];
    const double dx = x - b.x, dy = y - b.y, d = dx * dx + dy * dy;
    if (b.r2 > d) {
      *stone = std::uint16_t(i);
      if (source_w != 0) {
        *x_out = std::int32_t((dx * b.k + 0.5) * source_w);
        *y_out = std::int32_t((dy * b.k + 0.5) * source_h);
      }
      return;
    }
    // Outside: the point seen from here lies nearer the stone's centre, pushed out by its area.
    const double pull = (d - b.r2) / d;
    x = b.x + dx * pull;
    y = b.y + dy * pull;
  }
  *stone = kNoStone;
  *x_out = Fixed(x);
  *y_out = Fixed(y);
}

// Paints the stones into `rect` of the target, row by row. It returns false when memory or the
// colour plane cannot be had or when the run is stopped, and true without painting when the
// rectangle or the count is empty.
bool make_stone(picture* target, canvas* doc, Rect* rect, short n, double minimum, double maximum,
                short sub_samples, std::int32_t seed, bool use_mask, bool) {
  host_set_cursor(kBusyCursor);
  BlobSettings& settings = blob_settings();
  const Source src = FindSource(settings);
  const short fill = settings.fill;
  const short left = rect->left, top = rect->top;
  const int w = rect->right - rect->left, h = rect->bottom - rect->top;
  if (w <= 0 || h <= 0 || n <= 0) return true;
  const bool layer = target != doc;
  // Stones are laid out and solved in canvas coordinates, so a layer's origin is added to its own
  // coordinates and taken off again where the background is read.
  const double oh = layer ? target->origin_h : 0, ov = layer ? target->origin_v : 0;

  std::vector<blob> stones;
  std::vector<std::uint32_t> row, saved;
  std::vector<std::uint16_t> index;
  // All memory is taken before the first pixel is written, so a refusal leaves the picture
  // unchanged.
  try {
    stones.resize(size_t(n));
    row.resize(size_t(w));
    if (use_mask) saved.resize(size_t(w));
    index.resize(size_t(w));
  } catch (const std::bad_alloc&) {
    host_stop_alert(kAlertEffectOutOfMemory);
    return false;
  }

  // The seed fixes the whole layout. The draws for each stone must keep their number and order (x,
  // y, size, colour), or recorded seeds would give other pictures.
  rnd_seed() = seed;
  const double rmin = minimum / 2, rmax = maximum / 2;
  for (blob& b : stones) {
    const double u1 = urand_local(), u2 = urand_local(), u3 = urand_local();
    b.x = float(left + oh + w * u1);
    b.y = float(top + ov + h * u2);
    // Sizes are diameters: minimum 10, maximum 30 and a draw of 0.5 give radius 10, so k is 0.05
    // and r2 is 100.
    const double r = rmin + (rmax - rmin) * u3;
    b.k = float(0.5 / r);
    b.r2 = float(r * r);
    b.colour = compute_variable_pixel();  // drawn for every stone, so layouts match across fills
  }

  const int s = std::max<short>(sub_samples, 1);
  // Centres the sub-samples on the pixel: two a side give a step of 0.5 and an offset of -0.25, so
  // they lie at -0.25 and +0.25. One a side lands on the pixel itself.
  const double step = 1.0 / s, offset = step / 2 - 0.5;
  const std::uint64_t samples = std::uint64_t(s) * std::uint64_t(s);
  IPictureDatabase* colour = target->plane(kColourPlane);
  if (!colour) return false;
  // One point's colour at the nearest pixel, for the sub-samples.
  auto sample = [&](double x, double y) -> std::uint32_t {
    std::uint16_t i = kNoStone;
    std::int32_t px = 0, py = 0;
    solve_point(stones.data(), n, src.w, src.h, x, y, &i, &px, &py);
    // Sub-samples take the nearest pixel for background and source alike, and the averaging below
    // does the smoothing.
    if (i == kNoStone)
      return load_pixel_undo(doc, short(Whole(px) - short(oh)), short(Whole(py) - short(ov)));
    if (fill == kBlobFillColour) return stones[i].colour;
    return load_pixel(src.pic, Whole(px), Whole(py));
  };

  effects::wk_start(kTitleBlobs);
  effects::aborted = false;
  for (int yy = 0; yy < h; ++yy) {
    const short y = short(top + yy);
    colour->pb_get(y, left, short(w), row.data());
    if (use_mask) saved = row;
    for (int xx = 0; xx < w; ++xx) {
      const short x = short(left + xx);
      std::uint16_t i = kNoStone;
      std::int32_t px = 0, py = 0;
      solve_point(stones.data(), n, src.w, src.h, x + oh, y + ov, &i, &px, &py);
      std::uint32_t c;
      // The position is already 16.16, so the layer's origin is scaled by 65536 before it is taken
      // off.
      if (i == kNoStone) c = pb_get_tmap_undo(doc, long(px) - long(oh * 65536), long(py) - long(ov * 65536));
      else if (fill == kBlobFillColour) c = stones[i].colour;
      else c = pb_get_tmap(src.pic, px, py);
      // One index a column: left of here it is already this row's, here and to the right still
      // the row above's.
      const bool edge = (xx > 0 && index[size_t(xx - 1)] != i) || (yy > 0 && index[size_t(xx)] != i) ||
                        (yy > 0 && xx < w - 1 && index[size_t(xx)] == i && index[size_t(xx + 1)] != i);
      // Only pixels where the stone changes against the left, upper or upper right neighbour pay
      // for the s by s samples. The top left pixel has no such neighbour and is never smoothed.
      if (edge) {
        // The sums need 64 bits: the largest setting, 30000 a side, gives 900 million samples of
        // up to 255 each.
        std::uint64_t red = 0, green = 0, blue = 0;
        for (int b = 0; b < s; ++b)
          for (int a = 0; a < s; ++a) {
            const std::uint32_t p = sample(x + oh + offset + a * step, y + ov + offset + b * step);
            red += p >> 16 & 0xFF;
            green += p >> 8 & 0xFF;
            blue += p & 0xFF;
          }
        // Adding half the sample count rounds the mean to nearest: with four samples, a sum of 10
        // gives 3.
        const std::uint64_t half = samples / 2;
        c = std::uint32_t((red + half) / samples) << 16 | std::uint32_t((green + half) / samples) << 8 |
            std::uint32_t((blue + half) / samples);
      }
      // Only the colour changes; the pixel's top byte stays as it was read.
      row[size_t(xx)] = (row[size_t(xx)] & 0xFF000000u) | (c & 0x00FFFFFFu);
      index[size_t(xx)] = i;
    }
    // The masked write also gets the row as it stood before painting, which is why `saved` is
    // copied ahead of the pixel loop.
    if (use_mask) pic_put_obey_frisket(target, y, left, short(w), row.data(), saved.data());
    else colour->pb_put(y, left, short(w), row.data());
    // Progress is a 16.16 fraction: row 50 of 200 gives 16384, a quarter. A true answer ends the
    // loop.
    if (effects::wk_fraction((long(yy) << 16) / h, true)) break;
  }
  effects::wk_done();
  // Rows painted before the stop are taken back through undo, and the flag is cleared so that it
  // does not reach the next effect.
  if (effects::aborted) {
    undo(true);
    effects::aborted = false;
    return false;
  }
  return true;
}

namespace {

constexpr short kMenuTextBlobs = 60;

// The settings' fields as the token stores them, in order; `length` says how many are there.
struct TokenFields {
  short count;
  float min_size, max_size;
  short sub_samples;
  short fill;
  std::int32_t seed;
};

// Both the recorder and the text parser write tokens through this, so their layouts cannot drift
// apart. The fields go out one at a time because the struct may hold padding between them. They
// add up to 12, 14 or 18 bytes, and each token length is eight more than that.
template <class Put>
void PutFields(const TokenFields& f, std::uint32_t length, Put put) {
  token_header h{kTokenBlobs, 0, length};
  put(&h, sizeof h, kValueHeader);
  put(&f.count, sizeof f.count, kValueShorts);
  put(&f.min_size, sizeof f.min_size, kValueLongs4);
  put(&f.max_size, sizeof f.max_size, kValueLongs4);
  put(&f.sub_samples, sizeof f.sub_samples, kValueShorts);
  if (length > 21) put(&f.fill, sizeof f.fill, kValueShorts);
  if (length == kLengthFull) put(&f.seed, sizeof f.seed, kValueLongs3);
}

// Reads the fields after the header: the fill is 1 and the seed 0 where the token has none.
bool GetFields(session_channel* channel, std::uint32_t length, TokenFields* f) {
  *f = TokenFields{0, 0, 0, 0, kBlobFillClipboard, 0};
  // A nonzero result is a failed read, and the order must match PutFields exactly.
  if (session_get_bytes(channel, &f->count, 2, kValueShorts) ||
      session_get_bytes(channel, &f->min_size, 4, kValueLongs4) ||
      session_get_bytes(channel, &f->max_size, 4, kValueLongs4) ||
      session_get_bytes(channel, &f->sub_samples, 2, kValueShorts))
    return false;
  if (length > 21 && session_get_bytes(channel, &f->fill, 2, kValueShorts)) return false;
  if (length == kLengthFull && session_get_bytes(channel, &f->seed, 4, kValueLongs3)) return false;
  return true;
}

// A stored diameter brought into the dialog's range (a damaged token's NaN too).
float SizeWithin(float v) { return v >= 0.1f ? std::min(v, 1000.0f) : 0.1f; }

// Prints the line in the syntax the parser reads. A seed of 0 is left out, and the parser then
// writes a token without a seed.
void PrintFields(const TokenFields& f) {
  char line[200];
  if (f.seed != 0)
    std::snprintf(line, sizeof line,
                  "blobs n %d min_size %10.5f max_size %10.5f subsample %d method %d seed %ld\n", f.count,
                  double(f.min_size), double(f.max_size), f.sub_samples, f.fill, long(f.seed));
  else
    std::snprintf(line, sizeof line, "blobs n %d min_size %10.5f max_size %10.5f subsample %d method %d\n",
                  f.count, double(f.min_size), double(f.max_size), f.sub_samples, f.fill);
  script_output(line);
}

}  // namespace

// A null `dialog` means play-back: the settings are used as they stand, and no new seed is
// proposed.
void do_blobs(bool (*dialog)(BlobSettings* settings)) {
  const bool from_script = dialog == nullptr;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, from_script)) return;
  effects::aborted = false;
  BlobSettings& s = blob_settings();
  if (!from_script) {
    // Stepping the generator first gives each opening of the dialog a new seed to propose.
    rnd();
    s.seed = rnd_seed();  // the proposed seed
    if (!dialog(&s)) return;
  }
  effects::save_target_for_undo(t, t.rect, kMenuTextBlobs);
  undo_stack_entry* frame = top_undo_frame(t.doc);
  // Saving reports nothing here, so success is judged by finding this effect's own frame on top.
  // Without it make_stone would have no saved background to read.
  if (!frame || frame->menu_text_id != kMenuTextBlobs) {
    host_stop_alert(kAlertNoUndoFrame);
    return;
  }
  const bool use_mask = !t.layer && !t.whole;
  if (!make_stone(t.pic, t.doc, &t.rect, s.count, s.min_size, s.max_size, s.sub_samples, s.seed, use_mask)) {
    // After a stop, undo has already run and the frame may be gone from the top. After a failure
    // it is still there and is dropped here, so no empty undo step remains.
    if (top_undo_frame(t.doc) == frame) done_with_undo();
    return;
  }
  effects::finish_effect(t, rec_blobs);
}

void rec_blobs() {
  const BlobSettings& s = blob_settings();
  const TokenFields f{s.count, s.min_size, s.max_size, s.sub_samples, s.fill, s.seed};
  // The full form is written each time, so the seed goes along and play-back repeats the layout.
  PutFields(f, kLengthFull, [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

bool proc_blobs(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("blobs", proc_blobs);
      register_token(short(kTokenBlobs), proc_blobs, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      TokenFields f{0, 0, 0, 0, kBlobFillClipboard, 0};
      double lo = 0, hi = 0;
      // The lower limit lets 0.0999 through; play-back raises it to 0.1.
      if (!kw_short(text, "n", &f.count, 1, 30000) || !kw_double(text, "min_size", &lo, 0.0999, 1000.0) ||
          !kw_double(text, "max_size", &hi, 0.0999, 1000.0) ||
          !kw_short(text, "subsample", &f.sub_samples, 1, 30000))
        return false;
      if (kw_optional(text, "method")) {
        if (!kw_short(text, nullptr, &f.fill, 1, 3)) return false;
        // A seed is accepted only after a method, just as the token has no form with a seed but no
        // fill.
        if (kw_optional(text, "seed") && !kw_long(text, nullptr, &f.seed, 1, 0)) return false;
      }
      // The whole line is checked before anything is put, so a bad line leaves no partial token in
      // the channel.
      if (!assure_eol(text)) return false;
      f.min_size = float(lo);
      f.max_size = float(hi);
      PutFields(f, f.seed != 0 ? kLengthFull : kLengthNoSeed, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerEditorElement: {
      // Without a header the token is taken as the oldest form, so only the values that each form
      // has are described.
      const std::uint32_t length = header ? header->length : kLengthOldest;
      // Each offset is taken before its value is passed over, so the editor gets the place where
      // the value starts.
      add_sl_short(kLabelCount, get_session_offset(channel), 1, 30000);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      for (short label : {kLabelMinimum, kLabelMaximum}) {
        add_sl_float(label, get_session_offset(channel), 0.1f, 1000.0f);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs4)) return false;
      }
      add_sl_short(kLabelSubSamples, get_session_offset(channel), 1, 30000);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      if (length > 21) {
        add_sl_popup(kBlobsFillMenu, get_session_offset(channel), 0);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      }
      if (length == kLengthFull) {
        add_sl_long(kLabelSeed, get_session_offset(channel), 1, 0);
        if (session_get_bytes(channel, nullptr, 4, kValueLongs3)) return false;
      }
      return true;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      TokenFields f{};
      if (!header || !GetFields(channel, header->length, &f)) return false;
      if (op == kHandlerPrintText) {
        PrintFields(f);
        return true;
      }
      BlobSettings& s = blob_settings();
      // A token's values may lie outside the dialog's ranges, so they are clamped before they
      // reach the shared settings. A count of 0 becomes 1.
      s.count = std::clamp<short>(f.count, 1, 30000);
      s.min_size = SizeWithin(f.min_size);
      s.max_size = SizeWithin(f.max_size);
      s.sub_samples = std::clamp<short>(f.sub_samples, 1, 30000);
      s.fill = std::clamp<short>(f.fill, kBlobFillClipboard, kBlobFillCloneSource);
      s.seed = f.seed;
      // The new seed is stored in the settings, so the token recorded for this run holds it and
      // not 0.
      if (s.seed == 0) s.seed = rnd();  // a fresh layout
      do_blobs(nullptr);
      return true;
    }
    default:
      return true;
  }
}
