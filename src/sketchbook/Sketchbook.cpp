#include "sketchbook/Sketchbook.h"

#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

#include "base/ParamText.h"
#include "base/hooks/HooksRegistry.h"
#include "documents/DocumentsHooks.h"
#include "documents/saving/NewDocumentSettings.h"
#include "documents/riff/RiffOpen.h"
#include "framework/DataSourceNames.h"
#include "framework/StringTable.h"
#include "framework/controls/Button.h"
#include "framework/windows/Dialog.h"
#include "picture/model/Canvas.h"
#include "picture/model/Picture.h"
#include "sketchbook/NewPageBookDialogData.h"
#include "sketchbook/SketchbookDefaults.h"
#include "sketchbook/SketchbookText.h"

JOT_HOOKS_RECORD(SketchbookHooks, sketchbook_hooks)

namespace Vonti::Tessary::Quillard {

namespace {

using Framework::DataSource;
using Framework::DataSourceRegistry;
using Framework::IDataSource;
using Framework::String::Table;

constexpr char kMruKey[] = "Sketchbook-MRU-URL";
constexpr char kNewPageName[] = "//unique_name/unique_name.unique_name";

// The path with the book file extension, whether or not it had it.
std::wstring withBookExtension(std::wstring path, std::wstring const& extension) {
  if (path.size() >= extension.size() &&
      path.compare(path.size() - extension.size(), extension.size(), extension) == 0)
    path.erase(path.size() - extension.size());
  return path + extension;
}

// Loads the New Page or New Book dialog and, with `run`, runs it modally. False when it cannot be
// loaded or something other than its OK button ended it; true unrun.
bool ConfirmNewDialog(char const* dialogName, bool run = true) {
  std::unique_ptr<Framework::Dialog> dialog(Framework::Dialog::load(TKVStringUTF8(dialogName)));
  if (!dialog) return false;
  if (!run) return true;
  Framework::Button const* ended = dialog->doModal();
  return ended && ended == dialog->getOKButton();
}

std::vector<TKVStringUTF8>::const_iterator find(std::vector<TKVStringUTF8> const& keys,
                                                TKVStringUTF8 const& key) {
  return std::find(keys.begin(), keys.end(), key);
}

}  // namespace

// --- the more-than-one-page source

SketchPageMoreThanOne::SketchPageMoreThanOne()
    : DataSource(Framework::DataSourceNames::kMoreThanOneSketchbookPage, false) {}

void SketchPageMoreThanOne::onSourceChanged(IDataSource const*) {
  Sketchbook* book = Sketchbook::getInstance();
  setValue(book && book->getPageCount() > 1);
}

// --- the list binding: a temporary book saves the instance whenever the instance's list changes

Sketchbook::SketchbookListBinding::SketchbookListBinding(Sketchbook* owner) : book(owner) {
  if (IDataSource* list =
          DataSourceRegistry::instance().find(Framework::DataSourceNames::kSketchbookPagesThumbnailSource))
    list->registerForChangeNotifications(this, true);
}

void Sketchbook::SketchbookListBinding::onSourceChanged(IDataSource const*) { saveBook(true); }

// --- the navigation responder: a click on a page's thumbnail

Sketchbook::SketchbookNavigationResponder::SketchbookNavigationResponder(Sketchbook& owner)
    : EventResponder(Framework::EventResponderNames::kSketchbookNavigatePageEvent), book(owner) {}

void Sketchbook::SketchbookNavigationResponder::onClick(Framework::Object const* sender) {
  auto const* button = dynamic_cast<Framework::Button const*>(sender);
  auto const* key = button ? static_cast<std::wstring const*>(button->getUserData()) : nullptr;
  if (!key) return;
  canvas* shown = book.currentPageCanvas;
  if (shown && shown->changed) book.savePage(shown, shown->getFileName(), true);
  book.saveAll(true);
  // A page that cannot be opened leaves the page shown current.
  if (!book.openPage(TKVStringUTF8(*key)) && shown) book.currentPage.setPage(shown->getFileName());
}

// --- construction

Sketchbook::Sketchbook(bool noBook) : SketchbookSQLiteIO(getScrivelleExtension()) {
  if (!noBook) CreateFromMRU();
}

Sketchbook::Sketchbook(std::wstring const& path) : SketchbookSQLiteIO(getScrivelleExtension()) {
  createSketchbook(path, getDefaultParams());
}

Sketchbook::~Sketchbook() {
  navigationResponder.reset();
  setCurrentPage(nullptr);
  saveAll(true);
}

namespace {
// Made on first use; closed by the shut-down step (never by the exit handlers, when the text
// converters the file names need may already be gone).
Sketchbook* gInstance = nullptr;

// While start-up holds new pages: the largest held, and the instance's new page not yet written.
struct NewPageHold {
  std::size_t pixels = 0;
  canvas* waiting = nullptr;
};
NewPageHold& new_page_hold() {
  static NewPageHold hold;
  return hold;
}
}  // namespace

void Sketchbook::holdNewPageSaves(std::size_t pixels) { new_page_hold().pixels = pixels; }
bool Sketchbook::pageWaiting() { return new_page_hold().waiting != nullptr; }

Sketchbook* Sketchbook::getInstance() {
  if (!gInstance) gInstance = new Sketchbook(true);
  return gInstance;
}

void Sketchbook::forgetPage(canvas* doc) {
  if (doc && doc == new_page_hold().waiting) new_page_hold().waiting = nullptr;
  if (gInstance && doc && gInstance->currentPageCanvas == doc) gInstance->currentPageCanvas = nullptr;
}

void Sketchbook::destroyInstance() {
  saveWaitingPage();  // the window opened on it cleared its changes flag: the close would not
  delete gInstance;
  gInstance = nullptr;
  resetSketchbookDefaults();
}

// --- start-up

bool Sketchbook::initInstance(short mode) {
  Sketchbook* book = getInstance();
  if (book->pages.size() != 0) return true;
  // A run works out its defaults afresh, now that the string tables and the screens are there.
  resetSketchbookDefaults();
  book->bookExtension = getScrivelleExtension();
  book->navigationResponder = std::make_unique<SketchbookNavigationResponder>(*book);
  book->pages.makeNamed(Framework::DataSourceNames::kSketchbookPagesThumbnailSource);
  book->moreThanOnePage = std::make_unique<SketchPageMoreThanOne>();
  book->pages.registerForChangeNotifications(book->moreThanOnePage.get(), true);
  book->currentPage.makeNamed(Framework::DataSourceNames::kCurrentSketchbookPage);
  if (!book->mru) {
    book->ownMru = std::make_unique<DataSource<std::wstring>>(kMruKey, std::wstring(), true);
    book->mru = book->ownMru.get();
  }
  switch (mode) {
    case 3:
      return true;  // the caller opens the book it was started with
    case 0:
      if (newBook()) return true;
      [[fallthrough]];
    default:
      if (!book->CreateFromMRU()) return false;
      book->openSomePage();
      book->tellBookUsed();
      return true;
    case 2:
      if (!book->CreateFromMRU()) return false;
      if (!book->newPage(true, false)) book->openSomePage();
      book->tellBookUsed();
      return true;
  }
}

bool Sketchbook::openSomePage() {
  if (openCurrentPage()) return true;
  // A page that cannot be read stays in the book as it is; the next one that can be read opens.
  for (TKVStringUTF8 const& key : std::vector<TKVStringUTF8>(pages.keys()))
    if (!(key == currentPage.getKey()) && openPage(key)) return true;
  return openPage(getFreePageName());
}

namespace {

// What start-up says when the book used last is left as it is and it goes on with a stand-in:
// ^1 the book used last, ^2 what a refused schema holds, ^3 the stand-in book.
struct StartUpRefusal {
  BookRefusal why;
  char const* message;
};
constexpr StartUpRefusal kStartUpRefusals[] = {
    {BookRefusal::kInUse, "Message Boxes|Last Sketchbook In Use"},
    {BookRefusal::kForeign, "Message Boxes|Last Sketchbook Refused"},
    {BookRefusal::kUnreadable, "Message Boxes|Last Sketchbook Not Opened"},
    {BookRefusal::kNone, "Message Boxes|Last Sketchbook Not Opened"},
};
constexpr char kNoDocumentsFolderMessage[] = "Message Boxes|Sketchbook Without Documents Folder";

char const* startUpMessage(BookRefusal why) {
  for (StartUpRefusal const& entry : kStartUpRefusals)
    if (entry.why == why) return entry.message;
  return kStartUpRefusals[std::size(kStartUpRefusals) - 1].message;
}

std::string utf8(std::wstring const& text) { return TKVStringUTF8(text).ToUTF8(); }

bool takenPath(std::wstring const& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(utf8(path), error));
}

}  // namespace

bool Sketchbook::openBookAt(std::wstring const& path) {
  try {
    createSketchbook(path, getDefaultParams());
  } catch (CppSQLite3Exception const&) {
    return false;
  }
  return isBookOpen();
}

std::wstring Sketchbook::openStandInBook(std::wstring const& refused) {
  // The first untitled name in the Documents folder that no file takes: nothing the user has is
  // written over, least of all the book left alone.
  if (std::wstring const& folder = getDocumentsFolder(); !folder.empty()) {
    for (int tries = 0; tries < 100; ++tries) {
      std::wstring const path = folder + getUntitledSketchbookName(true) + bookExtension;
      if (path == refused || takenPath(path)) continue;
      if (openBookAt(path)) return path;
      break;
    }
  }
  // Else a new folder of the program's own among the temporary items.
  std::string pattern = (temporaryItemsFolder() / "Jotterine-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return {};
  std::wstring const path =
      std::wstring(TKVStringUTF8(pattern)) + L"/" + getUntitledSketchbookName(false) + bookExtension;
  if (openBookAt(path)) return path;
  std::error_code error;
  std::filesystem::remove_all(pattern, error);
  return {};
}

bool Sketchbook::CreateFromMRU() {
  std::wstring path = mru ? mru->getValue() : std::wstring();
  if (path.empty()) {
    std::wstring const& folder = getDocumentsFolder();
    if (!folder.empty()) path = folder + getUntitledSketchbookName(true) + bookExtension;
  }
  BookRefusal why = BookRefusal::kNone;
  std::string detail;
  if (!path.empty()) {
    // Start-up says a refusal in words of its own, with the book it goes on with.
    setHoldRefusals(true);
    bool const opened = openBookAt(path);
    setHoldRefusals(false);
    if (opened) return true;
    why = lastRefusal();
    detail = lastRefusalDetail();
  }
  // The book is left as it is; the user paints on in a new, empty book and may open another.
  std::wstring const standIn = openStandInBook(path);
  if (standIn.empty()) {
    show_message_box("Message Boxes|Cannot find MRU Scrivelle", kMessageInformation);
    return false;
  }
  platform::setParamText(1, utf8(path));
  platform::setParamText(2, detail);
  platform::setParamText(3, utf8(standIn));
  show_message_box(path.empty() ? kNoDocumentsFolderMessage : startUpMessage(why), kMessageInformation);
  return true;
}

// --- books

bool Sketchbook::newBook() {
  Sketchbook* instance = getInstance();
  NewPageBookDialogData data(nullptr);
  for (;;) {
    std::wstring const remembered = data.saveLocation.getValue();
    if (!ConfirmNewDialog("New Scrivelle Dialog")) return false;
    try {
      instance->saveAll(true);
      std::wstring const path =
          withBookExtension(data.saveLocation.getValue() + data.name.getValue(), instance->bookExtension);
      instance->tellBookUsed();
      Sketchbook other(path);
      data.applyTo(other.params);
      other.finalizeIO();
      instance->copyFrom(other);
      instance->openSomePage();
      instance->saveAll(true);
      return true;
    } catch (CppSQLite3Exception const&) {
      show_message_box("Message Boxes|Scrivelle Location Is Not Valid", kMessageInformation);
      data.saveLocation.setValue(remembered);
    }
  }
}

bool Sketchbook::validateBookPath(std::wstring const& path) {
  if (path.empty()) return false;
  std::error_code error;
  std::filesystem::path const file(TKVStringUTF8(path).ToUTF8());
  if (!std::filesystem::is_regular_file(file, error)) return false;
  return TKVStringUTF8(file.extension().string()) == TKVStringUTF8(getScrivelleExtension());
}

void Sketchbook::openBook(std::wstring const& path) {
  Sketchbook* instance = getInstance();
  if (!validateBookPath(path)) {
    show_message_box("Message Boxes|Scrivelle Not Found", kMessageInformation);
    return;
  }
  if (instance->mru) instance->mru->setValue(path);
  std::wstring const normalised = withBookExtension(path, instance->bookExtension);
  if (instance->getBookURL() == normalised) return;
  if (validateBookPath(instance->getBookURL())) instance->saveAll(true);
  try {
    Sketchbook other(normalised);
    other.finalizeIO();
    instance->copyFrom(other);
    instance->updateThumbnails();
    instance->openSomePage();
    instance->saveAll(true);
    instance->tellBookUsed();
  } catch (CppSQLite3Exception const&) {
    show_message_box("Message Boxes|Scrivelle Not Found", kMessageInformation);
  }
}

void Sketchbook::tellBookUsed() const {
  if (auto used = sketchbook_hooks().book_used; used && !getBookURL().empty()) used(getBookURL());
}

void Sketchbook::saveBook(bool notify) { getInstance()->saveAll(notify); }

void Sketchbook::saveAll(bool notify) {
  if (!isBookOpen()) return;
  // While the new page waits, so does the order that names it: both go to disk with the page.
  if (new_page_hold().pixels && currentPageCanvas && currentPageCanvas == new_page_hold().waiting) return;
  saveSketchbook();
  savePage(currentPageCanvas, TKVStringUTF8(), notify);
}

bool Sketchbook::saveWaitingPage() {
  canvas* page = std::exchange(new_page_hold().waiting, nullptr);
  if (!page || !gInstance || page != gInstance->currentPageCanvas || !gInstance->isBookOpen()) return false;
  // The book's order first, then the page under its key, whatever became of its changes flag
  // since: the window opened on it clears it.
  gInstance->saveSketchbook();
  TKVStringUTF8 const key = gInstance->currentPage.getKey();
  return gInstance->savePage(page, key, true) && !page->changed;
}

void Sketchbook::holdWriteChecks(bool hold) { getInstance()->setDeferWriteCheck(hold); }

bool Sketchbook::writeCheckWaiting() {
  return gInstance && gInstance->SketchbookSQLiteIO::writeCheckWaiting();
}

void Sketchbook::checkWaitingWrites() {
  if (gInstance) gInstance->checkWrites();
}

void Sketchbook::copyFrom(Sketchbook const& other) {
  setCurrentPage(nullptr);
  SketchbookSQLiteIO::copyFrom(other);
}

bool Sketchbook::saveAs(std::wstring const& path) {
  saveAll(true);
  if (!saveBookToLocation(path)) return false;
  try {
    Sketchbook other(path);
    other.finalizeIO();
    copyFrom(other);
    openSomePage();
    saveAll(true);
    tellBookUsed();
    return true;
  } catch (CppSQLite3Exception const&) {
    return false;
  }
}

void Sketchbook::finalize() {
  tellBookUsed();
  setCurrentPage(nullptr);
  if (mru) mru->setValue(getBookURL());
  navigationResponder.reset();
  cleanUp();
}

// --- pages

void Sketchbook::refreshCutCopyPaste() const {
  if (sketchbook_hooks().update_cut_copy_paste_state) sketchbook_hooks().update_cut_copy_paste_state();
}

canvas* Sketchbook::createPage(TKVStringUTF8 const& key, bool& isNew) {
  SketchbookHooks const& host = sketchbook_hooks();
  canvas* before = host.current_document ? host.current_document() : nullptr;
  isNew = false;
  if (canvas* read = readPage(key)) {
    isNew = true;
    return read;
  }
  canvas* now = host.current_document ? host.current_document() : nullptr;
  if (now && now != before) return now;
  // A page the book holds but cannot read is left as it is: a new page would write over it.
  if (hasStoredPage(key)) return nullptr;
  if (host.last_operation_aborted && host.last_operation_aborted()) return nullptr;
  SketchbookPersistentData const& book = getParams();
  NewDocumentSettings const& settings = new_document_settings;
  canvas* page = make_picture(book.height, book.width, TKVStringUTF8(kNewPageName),
                              settings.new_picture_paper_color, false);
  if (!page) return nullptr;
  page->resolution = float(book.resolution);
  page->width_unit = page->height_unit = std::uint16_t(book.dimensionUnit);
  page->resolution_unit = std::uint16_t(book.resolutionUnit);
  page->paper_color = settings.new_picture_paper_color;
  if (this == gInstance && std::size_t(page->width) * std::size_t(page->height) <= new_page_hold().pixels) {
    namePage(page, key);
    new_page_hold().waiting = page;
  } else {
    savePage(page, key, true);
  }
  isNew = true;
  return page;
}

void Sketchbook::makePageActive(canvas* page) {
  SketchbookHooks const& host = sketchbook_hooks();
  if (host.make_edit_window) host.make_edit_window(page);
  if (host.page_activated) host.page_activated(page);
}

void Sketchbook::setCurrentPage(canvas* page) {
  if (page == currentPageCanvas) return;
  canvas* leaving = currentPageCanvas;
  currentPageCanvas = page;
  if (leaving && sketchbook_hooks().close_document_window) sketchbook_hooks().close_document_window(leaving);
}

bool Sketchbook::openPage(TKVStringUTF8 const& key) {
  bool isNew = false;
  canvas* page = createPage(key, isNew);
  if (!page) {
    refreshCutCopyPaste();
    return false;
  }
  if (isNew) makePageActive(page);
  currentPage.setPage(key);
  setCurrentPage(page);
  if (pages.indexOf(key) == pages.size()) pages.append(key);
  if (isNew && sketchbook_hooks().update_window_title) sketchbook_hooks().update_window_title(page);
  saveAll(true);
  refreshCutCopyPaste();
  return true;
}

bool Sketchbook::newPage(bool after, bool noDialog) {
  bool confirmed = false;
  {
    NewPageBookDialogData data(this);
    confirmed = ConfirmNewDialog("New Page Dialog", !noDialog);
    if (confirmed) {
      savePage(currentPageCanvas, TKVStringUTF8(), true);
      data.applyTo(params);  // the defaults of the next page too
      TKVStringUTF8 const key = getFreePageName();
      bool isNew = false;
      if (canvas* page = createPage(key, isNew)) {
        std::vector<TKVStringUTF8> keys = pages.keys();
        auto const at = find(keys, currentPage.getKey());
        if (at != keys.end()) {
          currentPage.setPage(key);
          keys.insert(after ? at + 1 : at, key);
        }
        pages.setKeys(keys);
        if (isNew) makePageActive(page);
        currentPage.setPage(key);
        setCurrentPage(page);
        if (isNew && sketchbook_hooks().update_window_title) sketchbook_hooks().update_window_title(page);
      }
    }
  }
  saveAll(true);
  return confirmed;
}

void Sketchbook::navigatePage(bool forward) {
  savePage(currentPageCanvas, TKVStringUTF8(), true);
  std::vector<TKVStringUTF8> const keys = pages.keys();
  auto const at = find(keys, currentPage.getKey());
  if (at != keys.end()) {
    if (forward) {
      if (at + 1 == keys.end()) newPage(true, false);
      else openPage(*(at + 1));
    } else {
      if (at == keys.begin()) newPage(false, false);
      else openPage(*(at - 1));
    }
  }
  saveAll(true);
}

void Sketchbook::insertPage(canvas* page) {
  savePage(currentPageCanvas, TKVStringUTF8(), true);
  if (!page) return;
  TKVStringUTF8 const key = getFreePageName();
  savePage(page, key, true);
  std::vector<TKVStringUTF8> keys = pages.keys();
  auto const at = find(keys, currentPage.getKey());
  if (at != keys.end()) {
    currentPage.setPage(key);
    keys.insert(at + 1, key);
  } else {
    keys.push_back(currentPage.getKey());
  }
  setCurrentPage(page);
  pages.setKeys(keys);
  makePageActive(page);
  saveAll(true);
}

void Sketchbook::duplicatePage(canvas* page) {
  if (!page) return;
  savePage(page, TKVStringUTF8(), true);
  if (canvas* copy = duplicate_canvas(page)) insertPage(copy);
}

void Sketchbook::removeCurrentPage(bool ask) {
  if (pages.size() <= 1) return;
  if (ask && show_message_box("Message Boxes|Remove Page", kMessageQuestion) != 2) return;
  TKVStringUTF8 const key = currentPage.getKey();
  std::vector<TKVStringUTF8> keys = pages.keys();
  auto const at = find(keys, key);
  if (at == keys.end()) return;
  openPage(at + 1 == keys.end() ? *(at - 1) : *(at + 1));
  keys = pages.keys();
  keys.erase(find(keys, key));
  deletePage(key);
  if (currentPageCanvas && currentPageCanvas->edit_area && sketchbook_hooks().update_window_title)
    sketchbook_hooks().update_window_title(currentPageCanvas);
  pages.setKeys(keys);
  saveAll(true);
}

bool Sketchbook::isPage(TKVStringUTF8 const& key) const { return pages.indexOf(key) < pages.size(); }

std::wstring Sketchbook::getPageName(TKVStringUTF8 const& key) const {
  std::wstring name = Table::instance().getString(kSketchbookStrings, L"Default_Pagename_Format");
  // Before any book is open, pages go by the name the first new book would get.
  replaceAll(name, L"{0}", getBookName().empty() ? getUntitledSketchbookName(false) : getBookName());
  if (std::size_t const at = pages.indexOf(key); at < pages.size())
    replaceAll(name, L"{1}", std::to_wstring(at + 1));
  return name;
}

}  // namespace Vonti::Tessary::Quillard
