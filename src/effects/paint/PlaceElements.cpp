/*
 * Scatters brush dabs over a fractal sphere surface and makes the result scriptable.
 * place_elements runs the dialog, has arrange_elements grow the surface and sort its points from
 * far to near, and passes them to place_elements_records, which paints one dab for each and
 * records a token with the settings and the packed points. proc_place_elements handles that token
 * and its text form; on playback it stores the settings and paints the recorded points without
 * arranging them again. The field order in PutToken, GetFields, the text and the script list must
 * stay the same.
 */
#include "effects/paint/PlaceElements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "brushengine/DabOfPaint.h"
#include "brushengine/core/HostRecords.h"
#include "effects/core/EffectFrame.h"
#include "effects/core/EffectsHooks.h"
#include "effects/core/EffectsState.h"
#include "framework/IndexString.h"
#include "materials/patterns/NozzleState.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "picture/model/UndoRedo.h"
#include "raster/RIP.h"
#include "raster/RandomStreams.h"
#include "scripting/listeditor/ScriptListElement.h"
#include "scripting/sessions/Sessions.h"
#include "scripting/text/ScriptReaders.h"
#include "scripting/text/ScriptText.h"
#include "scripting/tokens/DataBlocks.h"
#include "scripting/tokens/ScriptRegistry.h"
#include "scripting/tokens/TokenStream.h"
#include "strokes/DrawingTarget.h"
#include "strokes/NozzleParams.h"
#include "strokes/StrokeUpdates.h"

namespace {

// Adds up to 62. An extended value counts 12 bytes in the token, not the 8 a double usually takes
// in memory, so sizeof(double) cannot be used for this sum.
constexpr std::uint32_t kFixedBytes = 8 + 3 * 2 + 3 * 12 + 4 * 2 + 4;  // header to size
// 2 + 2 for y and x, 4 for the depth and 3 * 4 for the normal, as pack_elements writes them.
constexpr std::uint32_t kRecordBytes = 20;
constexpr std::uint32_t kMostBytes = 100000000;
constexpr short kProgressList = 400, kProgressEntry = 8;
constexpr short kLabelFirst = 392;  // script list labels 392 .. 401

// Writes the high byte first whatever the machine's own order: 0x0102 in 2 bytes goes out as 01,
// 02.
void PutBE(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}
std::uint32_t GetBE(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}
std::uint32_t Bits(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}
float Float(std::uint32_t b) {
  float f;
  std::memcpy(&f, &b, 4);
  return f;
}

// PutToken and GetFields pass the addresses of these members with fixed sizes of 2 and 4 bytes or
// sizeof(double), so a member's type cannot change without changing both.
struct Fields {
  short niterations = 0, npoints = 0, nlevels = 0;
  double radius_fraction = 0, win_oversizing = 0, ambient = 0;
  short dot_power = 0, display = 0, delay = 0, cull = 0;
  std::int32_t size = 0;
};

Fields FieldsOf(const PlaceSettings& s, std::int32_t size) {
  // Filled by position, so this order has to follow the members of Fields.
  return Fields{s.n_iterations,      s.nspherepoints,         s.totallevels, s.radfraction,
                s.window_oversizing, s.ambientamount,         s.dotpower,    short(s.display_iteration),
                s.delaytime,         short(s.cull_interiors), size};
}

template <class Put>
void PutToken(const Fields& f, const std::vector<std::uint8_t>& data, Put put) {
  // The length counts the header and the records. Playback compares it with 62 plus the size
  // field, so f.size has to equal data.size().
  token_header h{kTokenPlaceElements, 0, kFixedBytes + std::uint32_t(data.size())};
  put(&h, sizeof h, kValueHeader);
  put(&f.niterations, 2, kValueShorts);
  put(&f.npoints, 2, kValueShorts);
  put(&f.nlevels, 2, kValueShorts);
  put(&f.radius_fraction, sizeof(double), kValueExtended);
  put(&f.win_oversizing, sizeof(double), kValueExtended);
  put(&f.ambient, sizeof(double), kValueExtended);
  put(&f.dot_power, 2, kValueShorts);
  put(&f.display, 2, kValueShorts);
  put(&f.delay, 2, kValueShorts);
  put(&f.cull, 2, kValueShorts);
  put(&f.size, 4, kValueLongs3);
  // The records in pieces of at most 32000 bytes.
  for (std::size_t at = 0; at < data.size(); at += kBodyPieceBytes)
    put(data.data() + at, std::min(kBodyPieceBytes, data.size() - at), kValueBytes);
}

bool GetFields(session_channel* channel, Fields* f) {
  // A nonzero result is a failed read and ends the chain at once, leaving the later fields at 0.
  return !(session_get_bytes(channel, &f->niterations, 2, kValueShorts) ||
           session_get_bytes(channel, &f->npoints, 2, kValueShorts) ||
           session_get_bytes(channel, &f->nlevels, 2, kValueShorts) ||
           session_get_bytes(channel, &f->radius_fraction, sizeof(double), kValueExtended) ||
           session_get_bytes(channel, &f->win_oversizing, sizeof(double), kValueExtended) ||
           session_get_bytes(channel, &f->ambient, sizeof(double), kValueExtended) ||
           session_get_bytes(channel, &f->dot_power, 2, kValueShorts) ||
           session_get_bytes(channel, &f->display, 2, kValueShorts) ||
           session_get_bytes(channel, &f->delay, 2, kValueShorts) ||
           session_get_bytes(channel, &f->cull, 2, kValueShorts) ||
           session_get_bytes(channel, &f->size, 4, kValueLongs3));
}

// The settings from a token's fields, within their ranges.
void Store(const Fields& f) {
  PlaceSettings& s = place_settings();
  s.n_iterations = std::clamp<short>(f.niterations, 0, 1000);
  s.nspherepoints = std::clamp<short>(f.npoints, 4, 1000);
  s.totallevels = std::clamp<short>(f.nlevels, 1, 3);
  // NaN is caught first, because its comparisons are false and clamp would let it through.
  // Infinities end up at a limit.
  auto within = [](double v, double hi) { return std::isnan(v) ? 0.0f : float(std::clamp(v, 0.0, hi)); };
  s.radfraction = within(f.radius_fraction, 2.0);
  s.window_oversizing = within(f.win_oversizing, 10.0);
  s.ambientamount = within(f.ambient, 2.0);
  s.dotpower = std::clamp<short>(f.dot_power, 0, 10);
  s.display_iteration = f.display != 0;
  s.delaytime = std::clamp<short>(f.delay, 0, 30);
  s.cull_interiors = f.cull != 0;
}

}  // namespace

PlaceSettings& place_settings() {
  static PlaceSettings settings;
  return settings;
}

std::vector<std::uint8_t> pack_elements(const std::vector<pe_sort>& records) {
  std::vector<std::uint8_t> out;
  out.reserve(records.size() * kRecordBytes);
  for (const pe_sort& r : records) {
    // y goes before x. A y of -1 is written as FF FF and becomes -1 again through the cast to
    // short in unpack_elements. Floats travel as bit patterns, so they lose no precision.
    PutBE(out, std::uint16_t(r.y), 2);
    PutBE(out, std::uint16_t(r.x), 2);
    PutBE(out, Bits(r.depth), 4);
    for (float n : r.normal) PutBE(out, Bits(n), 4);
  }
  return out;
}

std::vector<pe_sort> unpack_elements(const std::vector<std::uint8_t>& bytes) {
  std::vector<pe_sort> out;
  // A tail shorter than one record is dropped: 50 bytes give two records and the last 10 are
  // ignored.
  for (std::size_t at = 0; at + kRecordBytes <= bytes.size(); at += kRecordBytes) {
    const std::uint8_t* p = bytes.data() + at;
    pe_sort r;
    r.y = short(GetBE(p, 2));
    r.x = short(GetBE(p + 2, 2));
    r.depth = Float(GetBE(p + 4, 4));
    for (int k = 0; k < 3; ++k) r.normal[k] = Float(GetBE(p + 8 + 4 * k, 4));
    out.push_back(r);
  }
  return out;
}

std::vector<pe_sort> arrange_elements(const PlaceSettings& s, const Rect& rect) {
  SphereRun run;
  run.settings =
      SphereSettings{s.n_iterations, s.dotpower, s.display_iteration, s.delaytime, s.cull_interiors};
  if (auto invert = effects_hooks().invert_points)
    run.show = [invert](const std::vector<Point>& points) { invert(points.data(), int(points.size())); };
  fss_parms root;
  root.nlevels = s.totallevels;
  root.npoints = s.nspherepoints;
  root.radius_fraction = s.radfraction;
  const float at[3] = {3, 4, 2}, eye[3] = {0, 0, 0}, up[3] = {0, 0, 1};
  set_view(run, at, eye, up, s.window_oversizing, rect);
  long expected = s.nspherepoints;
  // The number of points to the power of the levels: 10 points on 3 levels make 1000, or 20000
  // bytes. A quarter of that count, but at least one record, is reserved below, and the vector can
  // still grow past it.
  for (short l = 1; l < s.totallevels; ++l) expected *= s.nspherepoints;
  RIP_memory_prep((unsigned long long)expected * kRecordBytes);
  run.records.reserve(size_t(std::max(expected / 4, 1L)));
  grow_fractal_sphere_surface(run, 0, &root, nullptr);
  // Lack of memory comes back as an empty list, on which place_elements stops without painting.
  if (run.memory_error) return {};
  // Nearer elements must be painted over farther ones. The stable sort keeps points of equal depth
  // in the order they were grown, so the same points give the same painting order.
  std::stable_sort(run.records.begin(), run.records.end(),
                   [](const pe_sort& a, const pe_sort& b) { return a.depth > b.depth; });  // far to near
  return run.records;
}

// Shared by the command and by playback. The records are painted in the order given, so they must
// already be sorted; the token is written after the last dab, and a cancelled run leaves none.
bool place_elements_records(std::vector<pe_sort> records) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !glbTessary.bdef) return false;  // no brush to paint the elements with
  if (!set_drawing_buffer()) {
    host_stop_alert(kAlertPlaceNoDrawing);
    return false;
  }
  const PlaceSettings& s = place_settings();
  // Matched to the records by index, so the list must not be reordered after this.
  const std::vector<float> factors = depth_factors(records);
  // Opened before the first dab, so that a cancel can take back what has been painted by then.
  start_undo_for_painting(kMenuTextPlaceElements);
  // The progress title lives in string list 400.
  effects::aborted = false;
  TKVStringUTF8 title;
  GetIndexString(title, kProgressList, kProgressEntry);
  host_progress_start(title.ToUTF8().c_str());
  StructuredCloneParams clone = structured_clone_params(nozzle_state);
  for (size_t i = 0; i < records.size(); ++i) {
    const pe_sort& r = records[i];
    long point[2] = {long(r.x) << 16, long(r.y) << 16};
    // Elements facing away get the ambient amount alone; the others rise from there toward 1 with
    // the normal. Ambient 0.25 and a normal of 0.5 give 0.25 + 0.75 * 0.5 = 0.625, passed on as
    // 40960.
    const float light =
        r.normal[2] >= 0 ? s.ambientamount + (1 - s.ambientamount) * r.normal[2] : s.ambientamount;
    // Drawn one by one because C++ leaves the order in which call arguments are evaluated open;
    // calling FixRand inside the argument list could deal the same draws out differently.
    const long r1 = FixRand(), r2 = FixRand(), r3 = FixRand(), r4 = FixRand();
    Rect out{};
    dab_of_paint(point, &out, long(std::trunc(factors[i] * 65536.0f + 0.5f)), r4, 0x10000,
                 long(std::trunc(light * 65536.0f + 0.5f)), r3, r2, r1, false, clone);
    // A true result is taken as a cancel: the dabs so far are undone, the whole document is
    // redrawn and nothing is recorded.
    if (effects::wk_fraction(long(std::trunc(double(i) / double(records.size()) * 65536.0)), true)) {
      effects::wk_done();
      effects::aborted = false;
      undo(true);
      Rect all{0, 0, doc->height, doc->width};
      inval_picture_rect(doc, &all);
      return false;
    }
  }
  effects::wk_done();
  if (effects::aborted) {
    effects::aborted = false;
    return false;
  }
  // Takes the settings from place_settings, not from the records, so they must still be the ones
  // this run was made with.
  rec_place_elements(records);
  doc->changed = true;
  host_menu_update();
  Rect all{0, 0, doc->height, doc->width};
  inval_picture_rect(doc, &all);
  return true;
}

void place_elements(PlaceDialog dialog) {
  canvas* doc = canvas::main_buffer;
  if (!doc || !dialog) return;
  // The dialog edits the shared settings in place. The target is resolved after it agrees, so a
  // refusal leaves the document alone.
  if (!dialog(&place_settings())) return;
  effects::EffectTarget t;
  if (!effects::resolve_target(t, false)) return;
  Rect rect = t.rect;
  // A layer's rectangle is moved by the layer's origin before the view is set up: with origin_v at
  // 30, a top of 0 becomes 30.
  if (t.layer) {
    rect.top = short(rect.top + t.pic->origin_v);
    rect.bottom = short(rect.bottom + t.pic->origin_v);
    rect.left = short(rect.left + t.pic->origin_h);
    rect.right = short(rect.right + t.pic->origin_h);
  }
  std::vector<pe_sort> records = arrange_elements(place_settings(), rect);
  if (records.empty()) return;
  if (place_elements_records(std::move(records))) effects::effects_state().completed = true;
}

void rec_place_elements(const std::vector<pe_sort>& records) {
  const std::vector<std::uint8_t> data = pack_elements(records);
  PutToken(FieldsOf(place_settings(), std::int32_t(data.size())), data,
           [](const void* p, size_t n, short kind) { token_put(p, std::int32_t(n), kind); });
}

// Serves both the keyword and the token, with `op` choosing the stage. False reports a failed
// parse, read or check; an op without a case here returns true.
bool proc_place_elements(short op, session_channel* channel, token_header* header, char** text, bool) {
  switch (op) {
    case kHandlerRegister:
      register_keyword("place_elements", proc_place_elements);
      register_token(short(kTokenPlaceElements), proc_place_elements, kNeedsDocument);
      return true;
    case kHandlerParseText: {
      Fields f;
      // The keys are read in the order in which the print branch writes them, so a printed line
      // can be parsed again.
      if (!kw_short(text, "niterations", &f.niterations, 0, 1000) ||
          !kw_short(text, "npoints", &f.npoints, 4, 1000) || !kw_short(text, "nlevels", &f.nlevels, 1, 3) ||
          !kw_double(text, "radius_fraction", &f.radius_fraction, 0.0, 2.0) ||
          !kw_double(text, "win_oversizing", &f.win_oversizing, 0.0, 10.0) ||
          !kw_double(text, "ambient_amt", &f.ambient, 0.0, 2.0) ||
          !kw_short(text, "dot_power", &f.dot_power, 0, 10) ||
          !kw_short(text, "display_iterations", &f.display, 0, 1) ||
          !kw_short(text, "delay_time", &f.delay, 0, 30) ||
          !kw_short(text, "cull_interiors", &f.cull, 0, 1) ||
          !kw_long_within(text, "size", &f.size, 0, kMostBytes) || !assure_eol(text))
        return false;
      std::vector<std::uint8_t> data;
      if (f.size > 0 && !input_hex_data(std::size_t(f.size), data, true)) return false;
      PutToken(f, data, [channel](const void* p, size_t n, short kind) {
        token_put_inner(channel, p, std::int32_t(n), kind);
      });
      return true;
    }
    case kHandlerEditorElement: {
      const short labels[] = {392, 393, 394};
      const short ranges[][2] = {{0, 1000}, {4, 1000}, {1, 3}};
      for (int i = 0; i < 3; ++i) {
        // The offset has to be taken before the read moves the channel past the value. The null
        // buffer skips the value, as the list needs just its place and range.
        add_sl_short(labels[i], get_session_offset(channel), ranges[i][0], ranges[i][1]);
        if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      }
      const double highs[] = {2.0, 10.0, 2.0};
      for (int i = 0; i < 3; ++i) {
        // Labels 395 to 397, for the radius fraction, the window oversizing and the ambient
        // amount.
        add_sl_double(short(kLabelFirst + 3 + i), get_session_offset(channel), 0.0, highs[i]);
        if (session_get_bytes(channel, nullptr, sizeof(double), kValueExtended)) return false;
      }
      add_sl_short(398, get_session_offset(channel), 0, 10);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_check_box(399, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_short(400, get_session_offset(channel), 0, 30);
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      add_sl_check_box(401, get_session_offset(channel));
      if (session_get_bytes(channel, nullptr, 2, kValueShorts)) return false;
      std::int32_t size = 0;
      if (session_get_bytes(channel, &size, 4, kValueLongs3)) return false;
      if (size < 0 || std::uint32_t(size) > kMostBytes) return false;
      std::vector<std::uint8_t> skipped;
      // The records get no row in the list but are still read, so the channel ends up behind the
      // whole token.
      return session_get_body(channel, std::uint32_t(size), skipped) == kReadOk;
    }
    case kHandlerPrintText:
    case kHandlerPlayBack: {
      Fields f;
      if (!header || !GetFields(channel, &f)) return false;
      // A size of 40 needs a header length of 62 + 40 = 102. The check comes before memory is
      // requested, so a damaged size cannot ask for a huge block.
      if (f.size < 0 || std::uint32_t(f.size) > kMostBytes ||
          kFixedBytes + std::uint32_t(f.size) != header->length)
        return false;
      std::vector<std::uint8_t> data;
      if (f.size > 0) {
        if (!RIP_memory_prep(std::uint64_t(f.size))) {
          host_stop_alert(kAlertEffectOutOfMemory);
          return false;
        }
        const int got = session_get_body(channel, std::uint32_t(f.size), data);
        if (got == kBodyNoMemory) host_stop_alert(kAlertEffectOutOfMemory);
        if (got != kReadOk) return false;
      }
      if (op == kHandlerPrintText) {
        const std::string tabs(10, '\t');
        char line[400];
        // Five decimals are kept, so a value that is printed and parsed again can differ slightly
        // from the one in the token.
        std::snprintf(
            line, sizeof line,
            "place_elements niterations %d npoints %d nlevels %d %s radius_fraction %8.5f win_oversizing "
            "%8.5f ambient_amt %8.5f dot_power %d %s display_iterations %d delay_time %d cull_interiors %d "
            "size %ld\n",
            f.niterations, f.npoints, f.nlevels, tabs.c_str(), f.radius_fraction, f.win_oversizing, f.ambient,
            f.dot_power, tabs.c_str(), f.display, f.delay, f.cull, long(f.size));
        script_output(line);
        if (!data.empty()) output_hex_data(data);
        return true;
      }
      // Comes first because painting reads the ambient amount from the shared settings and the new
      // token copies the rest. The result of painting is not passed on: a cancelled playback also
      // returns true.
      Store(f);
      place_elements_records(unpack_elements(data));
      return true;
    }
    default:
      return true;
  }
}
