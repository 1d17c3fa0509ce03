/*
 * Turns a document into the image hose's nozzle by way of its note. Both entry points, the dialog
 * load and the script playback, first clear the old nozzle, then read a document and pass it to
 * TakeNozzle, which parses the note into the shared nozzle_state, allocates the row buffers, shows
 * the name and records the load. The parse has to come before the allocation, because the buffers
 * take their size from the item width it finds. Once accepted, nozzle_state owns the document
 * until ResetSCloneGlobals disposes of it.
 */
#include "materials/patterns/NozzleLoad.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "documents/opening/ReadFile.h"
#include "documents/files/SavedSFState.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "materials/MaterialHooks.h"
#include "materials/patterns/NozzleTokens.h"
#include "picture/model/Canvas.h"
#include "raster/MemoryHelpers.h"
#include "scripting/text/ScriptReaders.h"

namespace {

constexpr short kAlertNoMemory = 11;
// The loop that fills NozzleState::rank_items runs to this count, and that array has three
// entries, so the two must change together.
constexpr int kRanks = 3;

// The note's form for each index rank.
constexpr std::array<const char*, kRanks> kNoteForms = {
    "image hose %d items (height %d, width %d)",
    "image hose %d by %d items (height %d, width %d)",
    "image hose %d by %d by %d items (height %d, width %d)",
};

// The note's words and numbers, read as a script line is: identifiers in capitals, 16-bit numbers.
class NoteReader {
 public:
  // The added zero byte is what stops skip_blanks and at_end. cursor_ points into text_, so a
  // copied reader would still walk the first one's text.
  explicit NoteReader(std::string_view note) : text_(note.begin(), note.end()) {
    text_.push_back('\0');
    cursor_ = text_.data();
  }
  // Reads through a copy of the cursor and moves on only after a match. A failed test for "BY"
  // therefore leaves the word in place for the test for "ITEMS".
  bool word(const char* expected) {
    skip_blanks();
    char id[kIdentifierLength + 1] = {};
    char* at = cursor_;
    if (!getid(&at, id, true) || std::string_view(id) != expected) return false;
    cursor_ = at;
    return true;
  }
  bool number(short& value) {
    skip_blanks();
    return getshort(&cursor_, &value);
  }
  bool mark(char c) {
    skip_blanks();
    if (*cursor_ != c) return false;
    ++cursor_;
    return true;
  }
  bool at_end() {
    skip_blanks();
    return *cursor_ == '\0';
  }

 private:
  void skip_blanks() {
    while (*cursor_ && char_class(*cursor_) == CharClass::kBlank) ++cursor_;
  }
  std::string text_;
  char* cursor_ = nullptr;
};

// The note is a counted string: byte 0 holds its length and the text follows. A null picture, null
// note or zero length gives empty text, which then fails to parse as a nozzle.
std::string NoteText(const picture* source) {
  const unsigned char* note = source ? source->note : nullptr;
  if (!note || !note[0]) return {};
  return std::string(reinterpret_cast<const char*>(note + 1), note[0]);
}

// Makes `doc` the nozzle when its note describes one; otherwise stop alert 334 and it is disposed
// of. With no memory for the buffers: stop alert 11, nothing loaded.
bool TakeNozzle(canvas* doc) {
  if (!get_structured_clone_info(doc, nozzle_state)) {
    // The name is fetched before Dispose because the alert still needs it afterwards.
    const std::string name = doc->getFileName().ToUTF8();
    doc->Dispose();
    material_stop_alert(kAlertNotANozzle, name);
    material_update_text(kUpdateNozzleName, {});
    return false;
  }
  nozzle_state.nozzle = doc;
  if (!allocate_nozzle_buffers(nozzle_state)) {
    // The document already belongs to nozzle_state here, so the reset disposes of it together with
    // the layout.
    ResetSCloneGlobals();
    material_stop_alert(kAlertNoMemory);
    material_update_text(kUpdateNozzleName, {});
    return false;
  }
  for (short& last : nozzle_state.last_rank) last = 0;
  const std::string name = doc->getFileName().ToUTF8();
  nozzle_state.file_name = name;
  material_update_text(kUpdateNozzleName, name);
  // Reached only after a complete load, so a rejected document leaves no token in a script.
  // Playback comes through here too.
  rec_nozzle_load(name);
  return true;
}

canvas* ReadNozzleDocument(const std::string& path) {
  TKVStringUTF8 file(path.c_str());
  canvas* doc = read_file(path.empty() ? nullptr : &file, false, true, false, false, true, false, true, false,
                          nullptr, nullptr);
  // kFileChosenOnly is a marker, not a document; turning it into null leaves callers a single
  // failure to test.
  return doc == kFileChosenOnly ? nullptr : doc;
}

}  // namespace

// Parses the whole note before touching `into`. For "image hose 3 by 4 items (height 40, width
// 30)" on a 120 by 120 picture, ranks become 3, 4, 1 and the grid 4 columns by 3 rows, whose 12
// cells just hold the 12 items.
bool get_structured_clone_info(std::string_view note, int width, int height, NozzleState& into) {
  NoteReader r(note);
  short ranks[kRanks] = {1, 1, 1};
  short index_rank = 1;
  if (!r.word("IMAGE") || !r.word("HOSE") || !r.number(ranks[0])) return false;
  // Stops at three ranks; a fourth "BY" stays unread and makes the "ITEMS" test fail.
  while (index_rank < kRanks && r.word("BY")) {
    if (!r.number(ranks[index_rank])) return false;
    ++index_rank;
  }
  short item_height = 0, item_width = 0;
  if (!r.word("ITEMS") || !r.mark('(') || !r.word("HEIGHT") || !r.number(item_height) || !r.mark(',') ||
      !r.word("WIDTH") || !r.number(item_width) || !r.mark(')') || !r.at_end())
    return false;
  // A size of 0 gives no grid; a count below 1 would send the hose outside the picture.
  if (item_width < 1 || item_height < 1) return false;
  for (short count : ranks)
    if (count < 1) return false;
  const int cols = width / item_width, rows = height / item_height;
  if (cols < 1 || rows < 1) return false;
  // Widened to 64 bits because three 16-bit counts multiplied together can overflow 32. Spare
  // cells are allowed, missing ones are not.
  if (int64_t(cols) * rows < int64_t(ranks[0]) * ranks[1] * ranks[2]) return false;
  into.item_width = item_width;
  into.item_height = item_height;
  into.cols = int16_t(cols);
  into.rows = int16_t(rows);
  into.index_rank = uint16_t(index_rank);
  for (int i = 0; i < kRanks; ++i) into.rank_items[i] = uint16_t(ranks[i]);
  return true;
}

bool get_structured_clone_info(picture* source, NozzleState& into) {
  if (!source) return false;
  return get_structured_clone_info(NoteText(source), source->width, source->height, into);
}

std::string structured_clone_note(const NozzleState& state) {
  char text[128] = {};
  const int h = state.item_height, w = state.item_width;
  const int r1 = state.rank_items[0], r2 = state.rank_items[1], r3 = state.rank_items[2];
  switch (state.index_rank) {
    case 3:
      std::snprintf(text, sizeof text, kNoteForms[2], r1, r2, r3, h, w);
      break;
    case 2:
      std::snprintf(text, sizeof text, kNoteForms[1], r1, r2, h, w);
      break;
    default:
      std::snprintf(text, sizeof text, kNoteForms[0], r1, h, w);
      break;
  }
  return text;
}

void ResetSCloneGlobals() {
  if (nozzle_state.nozzle) nozzle_state.nozzle->Dispose();
  nozzle_state.nozzle = nullptr;
  // The buffers must go before the state is overwritten below, since that assignment drops the
  // only pointers to them.
  release_nozzle_buffers(nozzle_state);
  const bool grid = nozzle_state.grid;  // a hose option, not part of the nozzle
  nozzle_state = NozzleState{};
  nozzle_state.grid = grid;
}

bool structured_clone_open() {
  // The old nozzle goes before the dialog opens, so cancelling leaves none loaded.
  ResetSCloneGlobals();
  canvas* doc = ReadNozzleDocument({});
  if (!doc) {
    material_update_text(kUpdateNozzleName, {});
    return false;
  }
  return TakeNozzle(doc);
}

bool load_nozzle_playback(const std::string& name) {
  ResetSCloneGlobals();
  canvas* doc = nullptr;
  const SFDirectory* folder = SavedSFState::ImageHose();
  // The name comes from a script: a file of the folder, never a way out of it.
  const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
  if (folder && !folder->path.empty() && plain)
    doc = ReadNozzleDocument((std::filesystem::path(folder->path) / name).string());
  // Serves both a name that was turned down and a file that could not be read.
  if (!doc) doc = ReadNozzleDocument({});
  if (!doc) {
    material_stop_alert(kAlertNozzleNotChosen);
    return false;
  }
  return TakeNozzle(doc);
}
