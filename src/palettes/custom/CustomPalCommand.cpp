/*
 * Reads and writes command records and ties menu commands to their buttons. The base class handles
 * the common lines (icon block, name, tool tip, grid cell) and then calls a virtual hook for the
 * lines a subclass adds, so reader and writer must keep the same line order. Text is cut to its
 * limit on the way in, and the writers refuse anything longer. The line reader is shared by the
 * parsers here and treats a carriage return as the end of a line.
 */
#include "palettes/custom/CustomPalCommand.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>

#include "palettes/PaletteObj.h"
#include "palettes/UpdateTable.h"
#include "palettes/WindowObjects.h"
#include "palettes/controls/DropDownListControl.h"
#include "palettes/custom/CommandMgr.h"

namespace Vonti::Tessary::Commands {

namespace {

constexpr char kEnd = '\r';
constexpr const char* kHasIcon = "Has Icon";
constexpr const char* kNoIcon = "No Icon";
constexpr int kPixelsPerLine = 10;
// An icon block claiming more pixels than this is taken for damage, not a picture.
constexpr long kMostIconPixels = 1L << 22;

// Reads one decimal number from its own line.
bool read_number_line(std::istream& in, long& value) {
  std::string line;
  if (!read_record_line(in, line)) return false;
  std::istringstream text(line);
  // Text after the number is ignored: "12 x" gives 12. A line that does not start with a number
  // fails.
  return static_cast<bool>(text >> value);
}

// The rest of the current line, up to and with its carriage return.
void skip_line(std::istream& in) {
  for (int c = in.get(); c != EOF && c != kEnd; c = in.get()) {
  }
}

// Constructing this static object enters the class in the registry; without it DeserializeCommand
// would not find the name and would return null.
const CCommandRegistrar<CCmdMenuCmd> cmdRegCCmdMenuCmd;

}  // namespace

void CCommand::Serialize(std::ostream& out) const { out << GetCommandName() << kEnd; }

bool read_record_line(std::istream& in, std::string& line, std::size_t max) {
  line.clear();
  for (;;) {
    const int c = in.get();
    if (c == EOF) {
      // A last line without its carriage return still counts; an empty end does not.
      if (line.empty()) return false;
      // Reading at the end sets both eofbit and failbit. Clearing failbit lets the caller use this
      // last line, while eofbit stays, so the next call finds an empty end and returns false.
      in.clear(in.rdstate() & ~std::ios::failbit);
      return true;
    }
    if (c == kEnd) return true;
    // A line of exactly `max` bytes passes, since its carriage return is tested first; one more
    // byte fails the stream.
    if (line.size() == max) {
      in.setstate(std::ios::failbit);
      return false;
    }
    line.push_back(static_cast<char>(c));
  }
}

std::string cut_text(std::string text, std::size_t max) {
  if (text.size() <= max) return text;
  // text[end] is the first byte dropped. If it continues a character, the cut moves back to where
  // that character begins: "aé" is three bytes, and cut to 2 it becomes "a", as the second byte of
  // "é" cannot stand alone.
  std::size_t end = max;
  // Back to the first byte of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  text.resize(end);
  return text;
}

void write_icon_block(std::ostream& out, const std::vector<std::uint8_t>& icon) {
  // The buffer starts with four 16-bit values in the order top, left, bottom, right, followed by 4
  // bytes a pixel. A picture of 2 rows and 3 columns therefore needs 8 + 4 * 6 = 32 bytes; a
  // shorter buffer or an empty rectangle is written as no icon.
  std::int16_t b[4] = {};
  if (icon.size() >= sizeof b) std::memcpy(b, icon.data(), sizeof b);
  const long rows = b[2] - b[0], columns = b[3] - b[1];
  const std::size_t pixels = rows > 0 && columns > 0 ? std::size_t(rows * columns) : 0;
  if (pixels == 0 || icon.size() < 8 + 4 * pixels) {
    out << kNoIcon << kEnd;
    return;
  }
  out << kHasIcon << kEnd << 8 + 4 * pixels << kEnd;
  // The file's order is top, bottom, left, right, which differs from the buffer's; read_icon_block
  // reads it in this order.
  out << b[0] << kEnd << b[2] << kEnd << b[1] << kEnd << b[3] << kEnd;
  out << std::hex;
  for (std::size_t i = 0; i < pixels; ++i) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, icon.data() + 8 + 4 * i, sizeof pixel);
    out << pixel;
    // The last pixel ends its line even when the line is not full: 12 pixels make a line of 10 and
    // a line of 2.
    out << ((i + 1) % kPixelsPerLine == 0 || i + 1 == pixels ? kEnd : ' ');
  }
  // Hex output stays set on a stream, and the grid numbers that follow must be decimal.
  out << std::dec;
}

bool read_icon_block(std::istream& in, std::vector<std::uint8_t>& icon) {
  icon.clear();
  std::string first;
  if (!read_record_line(in, first)) return false;
  if (first.rfind(kHasIcon, 0) != 0) return true;  // "No Icon", or anything else: no icon
  long size = 0, top = 0, bottom = 0, left = 0, right = 0;
  if (!read_number_line(in, size) || !read_number_line(in, top) || !read_number_line(in, bottom) ||
      !read_number_line(in, left) || !read_number_line(in, right))
    return false;
  const long rows = bottom - top, columns = right - left;
  // The limits on both sides are tested before the product, so the multiplication stays small.
  const bool shaped =
      rows > 0 && columns > 0 && rows <= 32767 && columns <= 32767 && rows * columns <= kMostIconPixels;
  const bool whole = shaped && size == 8 + 4 * rows * columns;
  // A block that does not add up keeps no icon; its values are read past all the same, as many
  // as its rectangle (or, without one, its size) says.
  long count = shaped ? rows * columns : (size >= 8 ? std::min((size - 8) / 4, kMostIconPixels) : 0);
  if (whole) {
    icon.resize(8 + 4 * std::size_t(count));
    const std::int16_t b[4] = {std::int16_t(top), std::int16_t(left), std::int16_t(bottom),
                               std::int16_t(right)};
    std::memcpy(icon.data(), b, sizeof b);
  }
  in >> std::hex;
  for (long i = 0; i < count; ++i) {
    unsigned long pixel = 0;
    // Extraction skips white space, carriage returns included, so the number of pixels on a line
    // does not matter here.
    if (!(in >> pixel)) {
      in >> std::dec;
      icon.clear();
      return false;
    }
    if (whole) {
      const std::uint32_t value = std::uint32_t(pixel);
      std::memcpy(icon.data() + 8 + 4 * std::size_t(i), &value, sizeof value);
    }
  }
  in >> std::dec;
  // The last pixel leaves its carriage return unread, and the name would otherwise be read as an
  // empty line. With no pixels the last number's line has already been taken whole, and skipping
  // here would lose the name.
  if (count > 0) skip_line(in);
  return true;
}

// ---- CCustomPalCommand ----------------------------------------------------------------------

CCustomPalCommand::CCustomPalCommand(std::string name, std::string toolTip)
    : m_name(cut_text(std::move(name), kCommandNameMax)),
      m_toolTip(cut_text(std::move(toolTip), kCommandToolTipMax)) {}

void CCustomPalCommand::SetToolTip(std::string toolTip) {
  m_toolTip = cut_text(std::move(toolTip), kCommandToolTipMax);
}

// Leaves both outputs untouched when the command has no cell yet, which a -1 in either value
// marks.
bool CCustomPalCommand::GridPosition(short& r, short& c) const {
  if (row < 0 || column < 0) return false;
  r = row;
  c = column;
  return true;
}

void CCustomPalCommand::Serialize(std::ostream& out) const {
  // Checked before the first byte goes out, so a refused command leaves no partial record.
  if (m_name.size() > kCommandNameMax) return;
  CCommand::Serialize(out);
  write_icon_block(out, m_icon);
  out << m_name << kEnd << m_toolTip << kEnd;
  // Column comes before row: "2*0*3" is column 2, row 0, width 3.
  out << column << '*' << row << '*' << width << kEnd;
  SerializeMore(out);
}

bool CCustomPalCommand::Deserialize(std::istream& in) {
  std::string name, tip, grid;
  if (!read_icon_block(in, m_icon) || !read_record_line(in, name) || !read_record_line(in, tip) ||
      !read_record_line(in, grid))
    return false;
  m_name = cut_text(std::move(name), kCommandNameMax);
  m_toolTip = cut_text(std::move(tip), kCommandToolTipMax);
  std::istringstream numbers(grid);
  long c = 0, r = 0, w = 0;
  char star1 = 0, star2 = 0;
  // All three numbers and both stars are required; the command's own position is not changed until
  // they have been found.
  if (!(numbers >> c >> star1 >> r >> star2 >> w) || star1 != '*' || star2 != '*') return false;
  column = short(c);
  row = short(r);
  width = short(w);
  return DeserializeMore(in);
}

const std::vector<std::uint8_t>* CCustomPalCommand::GetIcon() {
  // Once filled, the copy is used without asking the selector again. The pointer returned leads
  // into this command, so it must not outlive it.
  if (!m_icon.empty()) return &m_icon;
  CDropDownListControl* selector = getSelector();
  if (!selector) return nullptr;
  for (int i = 0; i < selector->GetCellCount(); ++i) {
    const CDropDownListControl::CellInfo* cell = selector->GetCell(i);
    if (!cell || cell->key != m_name) continue;
    // The first cell with this key decides; a match without an icon ends the search.
    if (cell->Icon().empty()) return nullptr;
    m_icon = cell->Icon();
    return &m_icon;
  }
  return nullptr;
}

// ---- CCustomPalLibCommand -------------------------------------------------------------------

CCustomPalLibCommand::CCustomPalLibCommand(std::string library, std::string name, std::string toolTip)
    : CCustomPalCommand(std::move(name), std::move(toolTip)),
      m_library(cut_text(std::move(library), kLibraryNameMax)) {}

void CCustomPalLibCommand::SerializeMore(std::ostream& out) const { out << m_library << kEnd; }

bool CCustomPalLibCommand::DeserializeMore(std::istream& in) {
  std::string library;
  // A library name over the limit fails the record, whereas names, tool tips and functions are
  // cut.
  if (!read_record_line(in, library, kLibraryNameMax)) return false;
  m_library = std::move(library);
  return true;
}

// ---- CCmdMenuCmd ----------------------------------------------------------------------------

CCmdMenuCmd::CCmdMenuCmd(std::string name, std::string toolTip, std::string function)
    : CCustomPalCommand(std::move(name), std::move(toolTip)),
      m_function(cut_text(std::move(function), kFunctionNameMax)) {}

std::string CCmdMenuCmd::GetCommandName() const { return std::string(kCommandNamespace) + "CCmdMenuCmd"; }

void CCmdMenuCmd::Execute() {
  auto run = window_object_hooks().run_procedure;
  if (!run || m_function.empty()) return;
  unsigned char name[256] = {};
  // The dispatcher gets a length-prefixed name: "Save" becomes the byte 4 and then four letters.
  // The cap at 255 keeps the length in one byte and the copy inside the buffer.
  name[0] = static_cast<unsigned char>(std::min<std::size_t>(m_function.size(), 255));
  std::memcpy(name + 1, m_function.data(), name[0]);
  run(name, nullptr, 0, 0);
}

void CCmdMenuCmd::Serialize(std::ostream& out) const {
  // Tested ahead of the base writer, so that an oversized function does not leave a record lacking
  // its last line.
  if (m_function.size() > kFunctionNameMax) return;
  CCustomPalCommand::Serialize(out);
  out << m_function << kEnd;
}

bool CCmdMenuCmd::DeserializeMore(std::istream& in) {
  std::string function;
  if (!read_record_line(in, function)) return false;
  m_function = cut_text(std::move(function), kFunctionNameMax);
  return true;
}

void CCmdMenuCmd::AddToUpdateTable(palettes::palette_obj* button) {
  if (!button || m_function.empty()) return;
  unsigned char name[256] = {};
  name[0] = static_cast<unsigned char>(std::min<std::size_t>(m_function.size(), 255));
  std::memcpy(name + 1, m_function.data(), name[0]);
  // The flag remembers that the hook was used, so that RemoveFromUpdateTable knows whether there
  // is a filing to undo.
  if (auto file = window_object_hooks().file_menu_command) {
    file(button, name);
    button->filed_as_menu_command = true;
  }
  palettes::update_table_manager(true, name, button);
}

void CCmdMenuCmd::RemoveFromUpdateTable(palettes::palette_obj* button) {
  if (!button) return;
  if (button->filed_as_menu_command)
    if (auto file = window_object_hooks().file_menu_command) file(button, nullptr);
  // Cleared so that a second removal does not call the hook again.
  button->filed_as_menu_command = false;
  palettes::leave_every_update_category(button);
}

}  // namespace Vonti::Tessary::Commands
