// The custom palettes file: text with lines ended by a carriage return. Each palette is a card line
// "<card>slot,body height,title</card>", one record a button (see CustomPalCommand.h), and an
// empty line. The user's file keeps the slots; an export writes -1 for each, so that an import
// appends the palettes.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/DocumentsHooks.h"
#include "palettes/PaletteObj.h"
#include "palettes/custom/CommandMgr.h"
#include "palettes/custom/CustomPalCommand.h"
#include "palettes/custom/CustomPalettes.h"
#include "palettes/scorecards/ScoreCardLayout.h"
#include "palettes/scorecards/ScoreCards.h"

namespace Vonti::Tessary::UI::Palettes {

namespace {

namespace fs = std::filesystem;
using Commands::CCmdMenuCmd;
using Commands::CCommandMgr;
using Commands::CCustomPalCommand;
using palettes::CScoreCardMgr;

constexpr std::size_t kCardLineMax = 511;
constexpr std::size_t kPathMax = 1023;
constexpr char kEnd = '\r';

// Writes through a temporary beside `path`, renamed over it once complete: false (and the old
// file untouched, no temporary left) when any step fails.
bool write_file(const std::string& path, const std::string& bytes) {
  // Also stops a save for which GetDefaultFileName found no usable path and returned an empty
  // string.
  if (path.empty() || path.size() > kPathMax) return false;
  // In the same folder as the target, because rename cannot move a file to another file system.
  // mkstemp fills in the six X characters in place, so temp then holds the real name.
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // The file keeps the permissions it had; a new one gets the usual ones.
  struct stat old {};
  // mkstemp creates the file readable by its owner alone, and the rename would carry those
  // permissions over to the target.
  bool ok = ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644) == 0;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    // write may take fewer bytes than offered, so the loop goes on from the count already done.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) ok = false;
    else done += std::size_t(n);
  }
  // The calls stand before "&& ok" so that they run even after a failed write; otherwise the
  // descriptor would stay open. Data is flushed before the rename makes it the real file.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temp.c_str());
  return ok;
}

// The card line's fields: "<card>", a number, ",", a number, ",", a title up to "<", "</card>".
bool parse_card_line(const std::string& line, long& index, long& height, std::string& title) {
  // sizeof counts the terminating zero, hence the - 1: six characters are compared and skipped.
  static constexpr char kOpen[] = "<card>";
  if (line.compare(0, sizeof kOpen - 1, kOpen) != 0) return false;
  std::istringstream in(line.substr(sizeof kOpen - 1));
  char comma1 = 0, comma2 = 0;
  // The second comma is taken with get, which skips no white space, so it must follow the height
  // directly, and spaces at the start of the title survive. "<card>27,180,My Tools</card>" gives
  // 27, 180 and "My Tools".
  if (!(in >> index >> comma1) || comma1 != ',' || !(in >> height) || in.get(comma2).fail() || comma2 != ',')
    return false;
  title.clear();
  for (int c = in.get(); c != EOF && c != '<'; c = in.get()) title.push_back(char(c));
  return !title.empty();
}

std::string records_of(score_card_object* const* cards, short count, bool withIndex) {
  std::ostringstream out;
  for (short i = 0; i < count; ++i) CustomPalettes::WriteScoreCardData(cards[i], out, withIndex);
  return out.str();
}

}  // namespace

std::string CustomPalettes::GetDefaultFileName() {
  auto user = documents_hooks().user_folder;
  const std::string folder = user ? user() : std::string();
  if (folder.empty()) return {};
  std::string path = (fs::path(folder) / kCustomPalettesFileName).string();
  return path.size() <= kPathMax ? path : std::string();
}

void CustomPalettes::WriteScoreCardData(score_card_object* card, std::ostream& stream, bool withIndex) {
  // Null entries are accepted and add nothing, so callers may pass empty slots straight from the
  // card manager.
  if (!card || !card->palette || !card->palette->window) return;
  stream << "<card>" << (withIndex ? card->card_number : -1) << ',' << card->open_height << ','
         << std::string(reinterpret_cast<const char*>(card->name + 1), card->name[0]) << "</card>" << kEnd;
  // The children form a ring whose head is the card's own member, so reaching the head again ends
  // the walk. Buttons are written in list order and are added in that order when read.
  for (const palettes::TQueue* q = card->children.next; q != &card->children; q = q->next) {
    const auto* o = static_cast<const palette_obj*>(q);
    if (o->command) o->command->Serialize(stream);
  }
  // The empty line makes DeserializeCommand return null, which is how the loader sees the end of
  // the palette.
  stream << kEnd;
}

bool CustomPalettes::SaveCustomPalettes() {
  std::vector<score_card_object*> cards;
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n)
    cards.push_back(CScoreCardMgr::GetAt(n));
  return write_file(GetDefaultFileName(), records_of(cards.data(), short(cards.size()), true));
}

void CustomPalettes::SaveAtQuit() {
  bool any = false;
  for (short n = CScoreCardMgr::kFirstCustomCard; n < CScoreCardMgr::GetCount(); ++n)
    if (const score_card_object* card = CScoreCardMgr::GetAt(n);
        card && card->palette && card->palette->window)
      any = true;
  const std::string path = GetDefaultFileName();
  std::error_code ec;
  // With no palette left, an existing file is still rewritten, to empty, so that deleted palettes
  // do not return at the next load. Where there was no file, none is made.
  if (path.empty() || (!any && !fs::exists(path, ec))) return;
  SaveCustomPalettes();
}

bool CustomPalettes::SaveCustomPalettes(const char* path, score_card_object* const* cards, short count) {
  if (!path || !cards) return false;
  return write_file(path, records_of(cards, count, false));
}

int CustomPalettes::LoadCustomPalettes(const char* path) {
  // A null path means the user's own file, whose cards are made without windows and get them later
  // from GiveWindowsToUnplaced. A named file gets its windows at once.
  const bool withWindows = path != nullptr;
  const std::string file = path ? std::string(path) : GetDefaultFileName();
  std::ifstream in;
  if (!file.empty()) in.open(file, std::ios::binary);
  int made = 0;
  // In the order top, left, bottom, right: 200 high and 64 wide. It moves by kPaletteStep after
  // each card so that the windows do not cover one another exactly.
  Rect r{100, 100, 300, 164};
  std::string line;
  while (in && Commands::read_record_line(in, line, kCardLineMax)) {
    long index = 0, height = 0;
    std::string title;
    // A line that is no card line ends the load; the cards made up to there stay and are counted.
    if (!parse_card_line(line, index, height, title)) break;
    score_card_object* card =
        Create(r, short(index), Commands::cut_text(title, 31).c_str(), short(height), withWindows);
    if (!card) break;
    ++made;
    r = Rect{short(r.top + kPaletteStep), short(r.left + kPaletteStep), short(r.bottom + kPaletteStep),
             short(r.right + kPaletteStep)};
    while (std::unique_ptr<Commands::CCommand> command = CCommandMgr::getInstance()->DeserializeCommand(in)) {
      if (auto* menu = dynamic_cast<CCmdMenuCmd*>(command.get())) {
        // The cast pointer and `command` name the same object, so ownership is released before the
        // new pointer takes it, and it is not deleted twice. Menu commands are tested first
        // because they also pass the second cast, which leads to AddObjectButton, where a command
        // without an icon is dropped.
        command.release();
        AddMenuCommand(card, std::unique_ptr<CCmdMenuCmd>(menu));
      } else if (auto* custom = dynamic_cast<CCustomPalCommand*>(command.get())) {
        command.release();
        AddObjectButton(card, std::unique_ptr<CCustomPalCommand>(custom));
      }
    }
  }
  // Done once after the loop, since Create leaves the menu alone for cards without a window.
  RebuildCustomPalettesMenu();
  palettes::score_card_update_all_menus();
  return made;
}

}  // namespace Vonti::Tessary::UI::Palettes
