/*
 * Turns a movie into one document whose cells are the frames, laid row by row from the top left.
 * The command takes the current movie, builds the grid at that movie's resolution, opens a window
 * on it and refreshes the menus. A null result at any step means there is no document to use.
 */
#include "app/files/MovieNozzle.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "app/dialogs/Cursor.h"
#include "docwindow/Documents.h"
#include "docwindow/newfile/NewFile.h"
#include "documents/FrameStack.h"
#include "framework/StringTable.h"
#include "picture/hooks/PictureHooks.h"
#include "picture/model/Canvas.h"
#include "workspace/ContentsManager.h"

namespace fw = Vonti::Tessary::Framework;

namespace {

constexpr char const* kNewDocumentNameKey = "Str#|1_6";
constexpr std::uint32_t kBlack = 0xFF000000u, kWhite = 0xFFFFFFFFu;

}  // namespace

NozzleGrid movie_nozzle_grid(int frames) {
  for (int n = frames < 1 ? 1 : frames;; ++n) {
    // c ends as the largest divisor of n not above its square root; the corrections before the
    // divisor search undo rounding in sqrt. For 7 frames, c falls to 1 and 7 / 1 is too long, so n
    // becomes 8 and gives 2 × 4.
    int c = int(std::sqrt(double(n)));
    while (c * c > n) --c;
    while ((c + 1) * (c + 1) <= n) ++c;
    while (n % c != 0) --c;
    if (n / (c * c) <= 2) return {c, n / c};
  }
}

canvas* movie_nozzle_document(multiframe_file* mf, float resolution) {
  if (!mf) return nullptr;
  const int n = int(mf->header.frame_count);
  if (n < 1) return nullptr;
  const int h = mf->header.height, w = mf->header.width;
  const NozzleGrid grid = movie_nozzle_grid(n);
  // Tested in long before the sides are narrowed to 16 bits for the canvas and the cell offsets.
  if (long{grid.rows} * h > kLargestNozzleSide || long{grid.columns} * w > kLargestNozzleSide) return nullptr;
  const std::string name =
      TKVStringUTF8(fw::String::Table::instance().getString(std::string(kNewDocumentNameKey))).ToUTF8();
  const std::string folder = ContentsManager::GetInstance().GetUserContentsFolder();
  const TKVStringUTF8 path(folder.empty() ? name : folder + "/" + name);
  canvas* doc = new_canvas(std::int16_t(grid.columns * w), std::int16_t(grid.rows * h), resolution, 1, 1, 1,
                           kBlack, path, true);
  if (!doc) return nullptr;
  for (int i = 0; i < n; ++i) {
    const int row = i / grid.columns, column = i % grid.columns;
    load_frame_at(mf, i, doc, short(row * h), short(column * w));
  }
  doc->paper_color = kWhite;
  doc->changed = true;
  // A length-prefixed string: the text starts at byte 1 and byte 0 takes its length.
  char note[256];
  const int length =
      std::snprintf(note + 1, sizeof note - 1, "image hose %d items (height %d, width %d)", n, h, w);
  note[0] = char(length);
  doc->AddNote(reinterpret_cast<unsigned char const*>(note));
  return doc;
}

canvas* movie_to_structured_clone() {
  canvas* movie = canvas::main_buffer;
  multiframe_file* mf = get_frame_stack(movie);
  // The document in front must own the current movie, since its resolution is used for that
  // movie's frames.
  if (!mf || mf != frame_chan) return nullptr;
  set_wait_cursor();
  canvas* doc = movie_nozzle_document(mf, movie->resolution);
  // A window that cannot be opened disposes the document.
  if (doc && !make_edit_window(doc)) doc = nullptr;
  if (doc) doc->changed = true;
  set_arrow_cursor();
  host_menu_update();
  return doc;
}

void CMDMakeNozzleFromMovie(const CMDParams&) { movie_to_structured_clone(); }
