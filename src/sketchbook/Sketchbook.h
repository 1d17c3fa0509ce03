// The sketchbook model: the one open book of the application. File > New, Open, Open Recent and
// Save work on it; it keeps exactly one page of the book open in a document window and saves
// the page, the page order and the book's parameters whenever it leaves a page.
//
// One instance lives for the whole run (getInstance); the other books are short-lived: they open
// or make a book file and hand it over to the instance (copyFrom).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "framework/DataSource.h"
#include "framework/Events.h"
#include "kvcore/strings/KVStringUTF8.h"
#include "sketchbook/SketchbookHooks.h"
#include "sketchbook/SketchbookIO.h"

class canvas;

namespace Vonti::Tessary::Quillard {

// "more-than-one-sketchbook-page": whether the instance's book has more than one page.
class SketchPageMoreThanOne : public Framework::DataSource<bool>, public Framework::IDataListener {
 public:
  SketchPageMoreThanOne();
  void onSourceChanged(Framework::IDataSource const* source) override;
};

class Sketchbook : private SketchbookSQLiteIO {
 public:
  // Without a book (true), or with the book used last (false).
  explicit Sketchbook(bool noBook);
  // The book at `path`, made when missing.
  explicit Sketchbook(std::wstring const& path);
  ~Sketchbook() override;
  Sketchbook(Sketchbook const&) = delete;
  Sketchbook& operator=(Sketchbook const&) = delete;

  static Sketchbook* getInstance();
  // Saves and closes the instance's book at the end of the run.
  static void destroyInstance();
  // A document about to go: when it is the instance's current page, the instance lets it go.
  static void forgetPage(canvas* doc);
  // Start-up: names the sources and opens a book by the at-launch mode (0 a new book, 1 the last
  // book, 2 the last book with a new page, 3 none yet). False ends the start-up.
  static bool initInstance(short mode);
  // The New Book dialog and the new book; true when the dialog was confirmed.
  static bool newBook();
  static void openBook(std::wstring const& path);
  static void saveBook(bool notify);
  // A path that names an existing file with the book file extension.
  static bool validateBookPath(std::wstring const& path);

  // While start-up holds them, a page made new (blank) of up to `pixels` is named and marked
  // changed but not yet written, nor the book's order that names it: the book gets both from
  // saveWaitingPage, or from the first save after the hold. A larger one is written at once: its
  // save would keep a quit waiting. 0 ends the hold.
  static void holdNewPageSaves(std::size_t pixels);
  static bool pageWaiting();
  // Writes the book's order and the page that waits, when it is still the current page; true
  // when the page was written.
  static bool saveWaitingPage();

  // While start-up holds them, the book opened leaves its check that the file takes writes
  // waiting (four flushes to disk): checkWaitingWrites runs it, as does the book's first write.
  static void holdWriteChecks(bool hold);
  static bool writeCheckWaiting();
  static void checkWaitingWrites();

  // The book's parameters, current page key and page order, then the current page.
  void saveAll(bool notify);
  bool newPage(bool after, bool noDialog);
  void navigatePage(bool forward);
  void removeCurrentPage(bool ask);
  bool isAllowedToRemoveCurrentPage() const { return pages.size() > 1; }
  // Adds a document as a new page after the current one and makes it current.
  void insertPage(canvas* page);
  void duplicatePage(canvas* page);
  // Continues the book under a new path; false when it could not be copied there.
  bool saveAs(std::wstring const& path);
  // Ends the use of the book at quit: the page window closes, the book is remembered.
  void finalize();
  // Tells the shell that the open book was used (opened or saved), for the recent documents.
  void tellBookUsed() const;

  bool openPage(TKVStringUTF8 const& key);
  bool openCurrentPage() { return openPage(currentPage.getKey()); }
  // The current page, or else the first other page that can be read, or else a new page: a page
  // that cannot be read keeps the book from opening none of the others.
  bool openSomePage();
  canvas* createPage(TKVStringUTF8 const& key, bool& isNew);
  void makePageActive(canvas* page);
  void setCurrentPage(canvas* page);
  void copyFrom(Sketchbook const& other);
  // Start-up's book: the one used last, else a new untitled one in the Documents folder. A book
  // that cannot be opened (in use, refused, unreadable) is left as it is and a stand-in book
  // made (openStandInBook), with one alert saying both; false only when none can be made.
  bool CreateFromMRU();

  // "Sketchbook Strings|Default_Pagename_Format" with the book name and the page's place.
  std::wstring getPageName(TKVStringUTF8 const& key) const;
  // Whether `key` is a page of the book; a document saved under a name of its own is none.
  bool isPage(TKVStringUTF8 const& key) const;
  // A page thumbnail's name is the page's name.
  std::wstring getReadableString(TKVStringUTF8 const& key) const override { return getPageName(key); }
  std::wstring getSketchbookFileName() const { return getBookName() + bookExtension; }
  TKVStringUTF8 getPageByIndex(long index) const { return allocatePageByIndex((unsigned long)index); }
  canvas* getCurrentPage() const { return currentPageCanvas; }
  std::wstring const& getBookPath() const { return getBookURL(); }
  std::size_t getPageCount() const { return pages.size(); }

  // What the rest of the program may see of the storage.
  using SketchbookSQLiteIO::currentPageKey;
  using SketchbookSQLiteIO::getBookName;
  using SketchbookSQLiteIO::getBookURL;
  using SketchbookSQLiteIO::getFreePageName;
  using SketchbookSQLiteIO::getParams;
  using SketchbookSQLiteIO::isBookOpen;
  using SketchbookSQLiteIO::pageList;
  using SketchbookSQLiteIO::retrievePicture;
  using SketchbookSQLiteIO::savePage;

  // The preference that names the book used last ("Sketchbook-MRU-URL"). The instance makes a
  // persistent one at start-up; any other book may be given one.
  void setMRUSource(Framework::DataSource<std::wstring>* source) { mru = source; }

 private:
  // "onSketchbookNavigatePage": a click on a page's thumbnail (a button whose user data is the
  // page key) opens that page.
  class SketchbookNavigationResponder : public Framework::EventResponder {
   public:
    explicit SketchbookNavigationResponder(Sketchbook& book);
    void onClick(Framework::Object const* sender) override;

   private:
    Sketchbook& book;
  };

  class SketchbookListBinding : public Framework::IDataListener {
   public:
    explicit SketchbookListBinding(Sketchbook* book);
    void onSourceChanged(Framework::IDataSource const* source) override;

   private:
    Sketchbook* book;
  };

  void refreshCutCopyPaste() const;
  // Binds the storage to the book at `path`; false, with no book open, when it cannot be.
  bool openBookAt(std::wstring const& path);
  // A new, empty book that is not `refused`: the first free untitled name in the Documents
  // folder, else in a new folder among the temporary items. Its path, or empty.
  std::wstring openStandInBook(std::wstring const& refused);

  canvas* currentPageCanvas = nullptr;
  SketchbookListBinding listBinding{this};
  Framework::DataSource<std::wstring>* mru = nullptr;
  // What the instance owns from start-up on.
  std::unique_ptr<Framework::DataSource<std::wstring>> ownMru;
  std::unique_ptr<SketchPageMoreThanOne> moreThanOnePage;
  std::unique_ptr<SketchbookNavigationResponder> navigationResponder;
};

}  // namespace Vonti::Tessary::Quillard

using Sketchbook = Vonti::Tessary::Quillard::Sketchbook;
