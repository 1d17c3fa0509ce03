/*
 * Sends the marks that follow a plate's image by filling entries of string list 5 with coordinates
 * and posting them in order through the caller's send function. print_separation_marks finds the
 * visible image area, places the register marks around it and has swop_bar draw the colour bar,
 * which ends with print_job_line. The order of posts matters, since PostScript runs each fragment
 * in the state left by those before it. A fragment that is absent or does not fit its arguments is
 * left out without any report.
 */
#include "documents/print/PrintMarks.h"

#include <algorithm>

#include "documents/print/PostScriptText.h"
#include "documents/print/Screens.h"
#include "framework/IndexString.h"
#include "kvcore/strings/KVString.h"
#include "picture/model/Canvas.h"

namespace {

// Indices into string list 5. The kFirst entries are bases to which a plate number 0 to 3 is
// added, so 48 to 51, 52 to 55 and 56 to 59 must each stay a run of four in plate order.
enum Entry : short {
  kMarkLine = 1,
  kMarkCircle = 2,
  kBarPatchWidth = 3,
  kBarPatchHeight = 4,
  kBarSetUp = 5,
  kBarSetUpMore = 6,
  kTintPatch = 7,
  kMarkSetUp = 8,
  kMarkStroke = 9,
  kMarkInnerCross = 10,
  kGreyPage = 16,
  kCloseBlock = 24,
  kMarksBlock = 25,
  kPlatePatch = 38,
  kAfterTintRow = 43,
  kAfterTintRowMore = 44,
  kBalanceText = 45,
  kTintRowText = 47,
  kFirstPlateSetUp = 48,
  kFirstPlateName = 52,
  kFirstPlateLabel = 56,
  kTintLabel = 60,
  kJobLine = 63,
};

// A plate's balance row: the tints of its patches at 0, 6, 12 and 18 patch widths from the bar's
// start (0 where a plate leaves the patch out). Together the plates print neutral greys in the first
// three and black in the last.
struct PlateRow {
  double tints[4];
};
constexpr PlateRow kPlateRows[4] = {
    {{0.50, 0.50, 0.45, 0}},
    {{0.50, 0.50, 0.55, 0}},
    {{0.50, 0.60, 0.65, 0}},
    {{0, 0, 0, 0.50}},
};

constexpr double kTintRow[6] = {1.00, 1.00, 0.05, 0.25, 0.50, 0.75};

std::string plate_name(short plate) { return print_fragment(short(kFirstPlateName + plate)); }

std::string document_name() {
  canvas* doc = canvas::main_buffer;
  std::string name = doc ? doc->getFileName().ToUTF8() : std::string();
  if (name.empty()) {
    std::wstring untitled;
    GetIndexString(untitled, 1, 6);
    name = w_to_utf8(untitled);
  }
  return name;
}

// strftime gives 0 when the text does not fit the buffer, and the result is then empty; building
// the string from the count keeps the buffer's unset contents out of it.
std::string formatted_time(char const* format, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[128];
  std::size_t n = std::strftime(text, sizeof text, format, &local);
  return std::string(text, n);
}

}  // namespace

void register_mark(IPSWriter* writer, double x, double y, double w, double h, PostScriptSend send) {
  post_fragment(writer, send, kMarkSetUp);
  post_fragment(writer, send, kMarkStroke);
  post_fragment(writer, send, kMarkLine, x - w / 2, y, x + w / 2, y);
  post_fragment(writer, send, kMarkLine, x, y - h / 2, x, y + h / 2);
  post_fragment(writer, send, kMarkCircle, x, y, 0.2 * w);
  post_fragment(writer, send, kMarkInnerCross);
  post_fragment(writer, send, kMarkLine, x - 0.2 * w, y, x + 0.2 * w, y);
  post_fragment(writer, send, kMarkLine, x, y - 0.2 * h, x, y + 0.2 * h);
  post_fragment(writer, send, kMarkStroke);
}

double pr_comp(double tint, short) { return tint; }

void swop_bar(IPSWriter* writer, short plate, double x, double y, double pw, double ph, PostScriptSend send) {
  if (plate < 0 || plate > 3) return;
  post_fragment(writer, send, kBarPatchWidth, pw);
  post_fragment(writer, send, kBarPatchHeight, ph);
  post_fragment(writer, send, kBarSetUp);
  post_fragment(writer, send, kBarSetUpMore);

  // Each plate's six patches start where the previous plate's end, so the rows do not overlap when
  // the plates are printed together: with pw 13.5, plate 2 starts 162 points right of x.
  double const xp = x + 6 * pw * plate;
  for (int k = 0; k < 6; ++k)
    post_fragment(writer, send, kTintPatch, 1 - pr_comp(kTintRow[k], plate), xp + k * pw, y);
  post_fragment(writer, send, kAfterTintRow);
  post_fragment(writer, send, kAfterTintRowMore);
  post_fragment(writer, send, kTintRowText, xp + 0.2 * pw, y - 0.7 * ph);

  post_fragment(writer, send, short(kFirstPlateSetUp + plate));
  for (int n = 0; n < 4; ++n) {
    // A zero tint sends no patch. Plate 2 sends 0.5, 0.4 and 0.35 (one minus the tint) at 0, 6 and
    // 12 patch widths; plate 3 sends just one patch, at 18.
    double const tint = kPlateRows[plate].tints[n];
    if (tint > 0) post_fragment(writer, send, kPlatePatch, 1 - pr_comp(tint, plate), x + 6 * n * pw, y - ph);
  }

  post_fragment(writer, send, kBalanceText, x + 6 * pw, y - 2 * ph);
  post_fragment(writer, send, kBalanceText, x + 18 * pw, y - 2 * ph);
  for (int n = 0; n < 4; ++n)
    post_fragment(writer, send, short(kFirstPlateLabel + n), x + 0.2 * pw + n * 6 * pw, y - 2.7 * ph);
  post_fragment(writer, send, kTintLabel, x + 0.2 * pw, y + 0.3 * ph);

  print_job_line(writer, send, document_name(), std::time(nullptr), plate);
}

void print_job_line(IPSWriter* writer, PostScriptSend send, std::string const& name, std::time_t when,
                    short plate) {
  // The converted texts are kept in named strings because post_fragment receives bare pointers
  // into them. A plate outside 0 to 3 gives an empty plate text.
  std::string const date = ps_string_text(formatted_time("%x", when));
  std::string const time = ps_string_text(formatted_time("%X", when));
  std::string const safe_name = ps_string_text(name);
  std::string const plate_text = ps_string_text(plate >= 0 && plate <= 3 ? plate_name(plate) : std::string());
  post_fragment(writer, send, kJobLine, safe_name.c_str(), date.c_str(), time.c_str(), plate_text.c_str());
}

void print_separation_marks(IPSWriter* writer, short plate, PrintBox page, PrintBox image, double hres,
                            double vres, PostScriptSend send) {
  post_fragment(writer, send, kMarksBlock);
  set_postscript_screen(writer, &print_screen_state().main_halftones, send, plate);
  post_fragment(writer, send, kGreyPage);

  // Marks are placed around the part of the image that lies on the page. With the image from 100
  // to 500 across and 72 dpi, the side marks centre on 73 and 527, the bar runs from 138 to 462
  // and the lower marks centre on 111 and 489, clear of the bar's ends.
  double const L = std::max(image.left, page.left);
  double const T = std::max(image.top, page.top);
  double const R = std::min(image.right, page.right);
  double const B = std::min(image.bottom, page.bottom);
  double const mx = (L + R) / 2, my = (T + B) / 2;
  double const h = 0.375 * hres, v = 0.375 * vres;

  register_mark(writer, R + h, my, h, v, send);
  register_mark(writer, L - h, my, h, v, send);
  register_mark(writer, mx, T - v, h, v, send);
  swop_bar(writer, plate, mx - 2.25 * hres, B + 0.75 * vres, 0.1875 * hres, 0.1875 * vres, send);
  register_mark(writer, mx - 2.625 * hres, B + v, h, v, send);
  register_mark(writer, mx + 2.625 * hres, B + v, h, v, send);
  post_fragment(writer, send, kCloseBlock);
}
