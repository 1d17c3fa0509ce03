// A sketchbook file from outside bytes, opened as start-up and File > Open open a book: the checks
// of what the file is and what its schema holds, the load of its parameters and page order, the
// save that follows every opening, then the page list and the first page read with its preview.
// Whatever the bytes, the book opens, is set aside or is refused, and nothing it carries runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzScratchHome.h"
#include "documents/image_readers_common.h"
#include "sketchbook/SketchbookIO.h"

namespace {

namespace fs = std::filesystem;
using Vonti::Tessary::Quillard::SketchbookPersistentData;
using Vonti::Tessary::Quillard::SketchbookSQLiteIO;

constexpr char kTarget[] = "sketchbook_file_fuzz";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!ImageReadersReady()) return 0;
  // The book's folder is made afresh: a file set aside as ".invalid" or a journal left by the last
  // run would make this one another test.
  const std::string folder = FuzzScratchHome(kTarget) + "/book";
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  // The Trash a damaged book may go to lies in the scratch home too.
  setenv("XDG_DATA_HOME", FuzzScratchHome(kTarget).c_str(), 1);
  setenv("HOME", FuzzScratchHome(kTarget).c_str(), 1);
  const std::string path = WriteFuzzInput(kTarget, "book/Fuzz.scrivelle", data, size);
  if (path.empty()) return 0;

  SketchbookPersistentData defaults;
  defaults.width = 8;
  defaults.height = 6;
  defaults.resolution = 72;
  SketchbookSQLiteIO book(L".scrivelle");
  try {
    book.createSketchbook(std::wstring(TKVStringUTF8(path)), defaults);
  } catch (CppSQLite3Exception const&) {
    return 0;  // refused, in use or unreadable: left as it is
  }
  book.saveSketchbook();
  const std::vector<TKVStringUTF8> pages = book.pageList().keys();
  if (pages.empty()) {
    book.getFreePageName();  // the key a book without pages gives its first page
    return 0;
  }
  FreeImageDocument(book.readPage(pages.front()));
  book.readPreview(pages.front());
  book.hasStoredPage(pages.front());
  return 0;
}
